#pragma once

#include <QPainter>
#include <QRect>

namespace vantrel {

/// Rows of one band of PaintInBands.
inline constexpr int kPaintBandHeight = 40;

/// Runs `paint` once for each band of kPaintBandHeight rows of `area`, with
/// the painter clipped to the band; what `paint` draws outside `area` is
/// dropped, as at a widget's edge.
///
/// Qt's raster engine hands every fill of more than 95 spans to the global
/// thread pool, in pieces of 64, and waits for them. A tall frame (a group
/// box, the tab page's border) is drawn with such fills, one or two spans a
/// scan line, whose hand-offs cost more than the drawing they spread; the
/// first one also starts the pool's threads. Drawn band by band the frame is
/// the same pixels, drawn on the painting thread.
template <class Paint>
void PaintInBands(QPainter& painter, const QRect& area, Paint&& paint) {
    for (int top = area.top(); top <= area.bottom(); top += kPaintBandHeight) {
        painter.save();
        painter.setClipRect(QRect(area.left(), top, area.width(), kPaintBandHeight) & area,
                            Qt::IntersectClip);
        paint();
        painter.restore();
    }
}

}  // namespace vantrel
