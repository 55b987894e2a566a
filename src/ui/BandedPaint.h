#pragma once

#include <QPainter>
#include <QRect>

namespace vantrel {

/// Rows of one band of PaintInBands.
inline constexpr int kPaintBandHeight = 40;

/// Runs `paint` once for each band of kPaintBandHeight rows of `area`, with
/// the painter clipped to the band.
///
/// Qt's raster engine hands every fill of more than 95 spans to the global
/// thread pool, in pieces of 64, and waits for them. The tall edges of a frame
/// (a group box, the tab page's border) are such fills, one or two spans a
/// scan line: a few thousand pixels whose hand-offs cost more than drawing
/// them, and the first one starts the pool's threads. Drawn band by band the
/// frame is the same pixels, drawn on the painting thread.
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
