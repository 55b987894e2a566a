#include <functional>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>

#include <gtest/gtest.h>

#include "dialogs/DialogTemplates.h"
#include "ui/BandedPaint.h"
#include "ui/DialogBuilder.h"
#include "ui/QtOwnership.h"

namespace vantrel {
namespace {

using Drawing = std::function<void(QPainter&, const QRect&)>;

/// `draw` over `area` of a transparent image, in one pass or band by band;
/// what falls outside the area is dropped, as a widget's edge drops it.
QImage Render(const Drawing& draw, const QRect& area, bool inBands) {
    QImage image(area.right() + 8, area.bottom() + 8, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (inBands) {
        PaintInBands(painter, area, [&]() { draw(painter, area); });
    } else {
        painter.setClipRect(area);
        draw(painter, area);
    }
    return image;
}

// Band by band is the same pixels as one pass, whatever the height against
// the band's and wherever the area starts: no row lost, none drawn twice.
TEST(PaintInBands, DrawsTheSamePixelsAsOnePass) {
    QPixmap pattern(12, 12);
    pattern.fill(Qt::transparent);
    {
        QPainter painter(&pattern);
        painter.fillRect(0, 0, 6, 12, QColor(200, 30, 30, 120));
        painter.fillRect(6, 3, 6, 6, QColor(20, 90, 200, 255));
    }
    const struct {
        const char* name;
        Drawing draw;
    } drawings[] = {
        {"stretched pixmap",
         [&](QPainter& p, const QRect& r) { p.drawPixmap(r, pattern, pattern.rect()); }},
        {"translucent outline",
         [](QPainter& p, const QRect& r) {
             p.setPen(QColor(0, 0, 0, 40));
             p.drawRect(r.adjusted(0, 0, -1, -1));
         }},
        {"tab page frame",
         [](QPainter& p, const QRect& r) {
             QStyleOptionTabWidgetFrame option;
             option.rect = r;
             option.palette = QApplication::palette();
             option.state = QStyle::State_Enabled;
             QApplication::style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p);
         }},
        {"antialiased ellipse",
         [](QPainter& p, const QRect& r) {
             p.setRenderHint(QPainter::Antialiasing);
             p.setBrush(QColor(10, 160, 60, 200));
             p.drawEllipse(r);
         }},
    };
    for (const auto& drawing : drawings) {
        for (int height : {1, kPaintBandHeight - 1, kPaintBandHeight, kPaintBandHeight + 1,
                           2 * kPaintBandHeight + 1, 500}) {
            for (const QPoint& origin : {QPoint(0, 0), QPoint(5, 3)}) {
                const QRect area(origin, QSize(37, height));
                EXPECT_EQ(Render(drawing.draw, area, true), Render(drawing.draw, area, false))
                    << drawing.name << ", " << height << " rows from y " << origin.y();
            }
        }
    }
}

// The builder's group boxes paint their frame band by band: the same image
// as Qt's group box with the same title, font, place and style.
TEST(PaintInBands, GroupBoxesLookLikeQtsOwn) {
    QWidget dialog;
    const DialogControls controls = BuildDialog(KeyboardPageTemplate(), dialog);
    int compared = 0;
    for (QGroupBox* box : dialog.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        auto* plain = MakeChild<QGroupBox>(&dialog, box->title());
        plain->setStyle(box->style());
        plain->setGeometry(box->geometry());
        plain->lower();
        EXPECT_EQ(box->grab().toImage(), plain->grab().toImage())
            << box->title().toStdString() << " " << box->height() << " px high";
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace vantrel
