#include "ui/TextRoom.h"

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

namespace vantrel {

namespace {

/// Space kept between a grown control and its neighbour, and inside the frame
/// of a group box, in pixels.
constexpr int kGap = 2;
constexpr int kFrameMargin = 1;

bool OverlapsVertically(const QRect& a, const QRect& b) {
    return a.top() < b.top() + b.height() && b.top() < a.top() + a.height();
}

/// How far `control` may reach to the left and to the right (exclusive right
/// edge) without covering another control of `dialog`.
struct Reach {
    int left = 0;
    int right = 0;
};

Reach FreeReach(const QWidget& dialog, const QWidget& control) {
    const QRect own = control.geometry();
    Reach reach{0, dialog.width()};
    for (const QWidget* other : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == &control || other->isHidden() || other->isWindow()) {
            continue;
        }
        const QRect rect = other->geometry();
        if (qobject_cast<const QGroupBox*>(other) != nullptr && rect.contains(own)) {
            // The frame around the control.
            reach.left = std::max(reach.left, rect.left() + kFrameMargin);
            reach.right = std::min(reach.right, rect.left() + rect.width() - kFrameMargin);
            continue;
        }
        if (!OverlapsVertically(own, rect)) {
            continue;
        }
        if (rect.left() >= own.left() + own.width()) {
            reach.right = std::min(reach.right, rect.left() - kGap);
        } else if (rect.left() + rect.width() <= own.left()) {
            reach.left = std::max(reach.left, rect.left() + rect.width() + kGap);
        }
    }
    return reach;
}

}  // namespace

int WidthForText(const QWidget& control) {
    const QFontMetrics metrics(control.font());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->wordWrap() || !label->pixmap().isNull() ||
            label->height() >= 2 * metrics.height()) {
            return 0;
        }
        return metrics.horizontalAdvance(label->text()) + 2 * label->margin();
    }
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    if (button == nullptr || button->text().isEmpty()) {
        return 0;
    }
    const QStyle* style = control.style();
    const int textWidth = metrics.horizontalAdvance(button->text());
    if (qobject_cast<const QRadioButton*>(&control) != nullptr) {
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, &control) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, &control) +
               textWidth;
    }
    if (qobject_cast<const QCheckBox*>(&control) != nullptr) {
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &control) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, &control) + textWidth;
    }
    if (qobject_cast<const QPushButton*>(&control) != nullptr) {
        return textWidth + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &control) +
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &control);
    }
    return 0;
}

void MakeRoomForTexts(QWidget& dialog, const std::vector<QWidget*>& controls) {
    for (QWidget* control : controls) {
        const int needed = WidthForText(*control);
        QRect geometry = control->geometry();
        if (needed <= geometry.width()) {
            continue;
        }
        const Reach reach = FreeReach(dialog, *control);
        const auto growRight = [&]() {
            const int right = std::min(geometry.left() + needed, reach.right);
            geometry.setWidth(std::max(geometry.width(), right - geometry.left()));
        };
        const auto growLeft = [&]() {
            const int shortBy = needed - geometry.width();
            if (shortBy > 0) {
                geometry.setLeft(
                    std::min(geometry.left(), std::max(geometry.left() - shortBy, reach.left)));
            }
        };
        const auto* label = qobject_cast<const QLabel*>(control);
        if (label != nullptr && (label->alignment() & Qt::AlignRight) != 0) {
            growLeft();
            growRight();
        } else {
            growRight();
            growLeft();
        }
        control->setGeometry(geometry);
    }
}

}  // namespace vantrel
