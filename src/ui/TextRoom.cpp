#include "ui/TextRoom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWidget>

namespace vantrel {

namespace {

/// Space kept between a grown control and its neighbour, in pixels: enough
/// that a text does not seem to touch the next control's frame.
constexpr int kGap = 4;
/// Space kept inside the frame of a group box: its two etched lines and one
/// clear pixel, as close as the templates themselves put texts.
constexpr int kFrameMargin = 3;
/// Space a text that grows keeps inside a frame where there is room for it:
/// six pixels, as the templates keep their texts from the frames mostly.
constexpr int kRoomyFrameMargin = 6;
/// Room a text keeps from the bevel of its push button on either side.
constexpr int kButtonTextMargin = 2;
/// The edit field of a combo box shows its text after a margin of 2 pixels
/// and keeps room for the cursor after it.
constexpr int kEditTextMargin = 5;

bool OverlapsVertically(const QRect& a, const QRect& b) {
    return a.top() < b.top() + b.height() && b.top() < a.top() + a.height();
}

bool OverlapsHorizontally(const QRect& a, const QRect& b) {
    return a.left() < b.left() + b.width() && b.left() < a.left() + a.width();
}

/// Whether `box` is a group box framing a control at `rect`: it holds the
/// control's centre and is the larger of the two.
bool Frames(const QWidget& box, const QRect& rect) {
    const QRect frame = box.geometry();
    return qobject_cast<const QGroupBox*>(&box) != nullptr && frame.contains(rect.center()) &&
           frame.width() * frame.height() > rect.width() * rect.height();
}

/// The part of `control` a neighbour on the given side may not take: all of
/// it, less what its text leaves free on that side (a one-line label or a
/// button wider than its text).
QRect TextExtent(const QWidget& control, bool neighbourOnLeft) {
    QRect rect = control.geometry();
    const auto* label = qobject_cast<const QLabel*>(&control);
    if (label != nullptr && (label->alignment() & Qt::AlignHCenter) != 0) {
        return rect;
    }
    const int width = WidthForText(control);
    if (width == 0 || width >= rect.width()) {
        return rect;
    }
    if (neighbourOnLeft) {
        rect.setLeft(rect.right() + 1 - width);
    } else {
        rect.setWidth(width);
    }
    return rect;
}

/// How far `control` may reach on each side (exclusive right and bottom
/// edges) without covering another control of `dialog` or crossing a frame
/// around it.
struct Reach {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    /// The top of the inside of the frame around the control: a control may
    /// lie beside the frame's title, not on its line.
    int frameTop = 0;
};

Reach FreeReach(const QWidget& dialog, const QWidget& control, int frameMargin = kFrameMargin) {
    const QRect own = control.geometry();
    Reach reach{0, dialog.width(), 0, dialog.height()};
    for (const QWidget* other : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other == &control || other->isHidden() || other->isWindow()) {
            continue;
        }
        const QRect rect = other->geometry();
        if (Frames(*other, own)) {
            const int title = QFontMetrics(other->font()).height();
            reach.left = std::max(reach.left, rect.left() + frameMargin);
            reach.right = std::min(reach.right, rect.left() + rect.width() - frameMargin);
            reach.top = std::max(reach.top, rect.top() + title);
            reach.frameTop = std::max(reach.frameTop, rect.top() + title / 2 + kFrameMargin);
            reach.bottom = std::min(reach.bottom, rect.top() + rect.height() - kFrameMargin);
            continue;
        }
        if (qobject_cast<const QGroupBox*>(other) != nullptr) {
            continue;
        }
        if (OverlapsVertically(own, rect)) {
            if (rect.left() >= own.left() + own.width()) {
                reach.right = std::min(reach.right, TextExtent(*other, true).left() - kGap);
            } else if (rect.left() + rect.width() <= own.left()) {
                const QRect used = TextExtent(*other, false);
                reach.left = std::max(reach.left, used.left() + used.width() + kGap);
            }
        }
        if (OverlapsHorizontally(own, rect)) {
            if (rect.top() >= own.top() + own.height()) {
                reach.bottom = std::min(reach.bottom, rect.top());
            } else if (rect.top() + rect.height() <= own.top()) {
                reach.top = std::max(reach.top, rect.top() + rect.height());
            }
        }
    }
    return reach;
}

/// Gives a dialog of fixed size (as the windows have it) or of free size
/// another size, keeping it fixed or free.
void Resize(QWidget& dialog, const QSize& size) {
    if (dialog.minimumSize() == dialog.maximumSize()) {
        dialog.setFixedSize(size);
    } else {
        dialog.resize(size);
    }
}

/// A frame, list, tab control or other control without a text of its own,
/// around what lies in it.
bool IsContainer(const QWidget& control) {
    return HeightForText(control) == 0;
}

/// Moves `control` back inside the frame around it and off a title above
/// it, where a layout scaled down has put it too close: into the free room
/// on the other side where there is some, else by a band that grows the
/// frame.
void KeepInsideReach(QWidget& dialog, QWidget& control) {
    // A control with a text moves on its own; a container does not, as what
    // lies in it would not move with it.
    const bool movable = !IsContainer(control);
    const Reach reach = FreeReach(dialog, control);
    const QRect rect = control.geometry();
    if (const int under = reach.frameTop - rect.top(); under > 0) {
        if (movable && rect.bottom() + 1 + under <= reach.bottom) {
            control.move(rect.left(), rect.top() + under);
        } else {
            // The control and what lies below it move down.
            InsertBand(dialog, rect.top(), under);
        }
        return;
    }
    if (const int over = rect.bottom() + 1 - reach.bottom; over > 0) {
        if (movable && rect.top() - over >= reach.top) {
            control.move(rect.left(), rect.top() - over);
        } else {
            // What lies below moves down, the frame around grows: the band
            // opens at the inside of the frame for a control with a text,
            // below a frame or list, which would grow with it there.
            const int y = movable ? std::min(reach.bottom, rect.bottom() + 1) : rect.bottom() + 1;
            InsertBand(dialog, y, over);
        }
    }
}

bool WrapsWords(const QLabel& label) {
    return label.wordWrap() && label.pixmap().isNull();
}

/// The height a label that wraps its words needs at its width.
int WrappedHeight(const QLabel& label) {
    const QFontMetrics metrics(label.font());
    return metrics.boundingRect(QRect(0, 0, label.width(), 10000), Qt::TextWordWrap, label.text())
               .height() +
           2 * label.margin();
}

/// Grows `span` (start, length) towards `need` within [low, high): first
/// after it, then before it when `beforeFirst` is false, the other way round
/// when it is true. A span that reaches past the bounds is trimmed to them
/// when what it needs still fits.
void FitSpan(int& start, int& length, int need, int low, int high, bool beforeFirst) {
    const auto growAfter = [&]() {
        const int end = std::min(start + need, high);
        length = std::max(length, end - start);
    };
    const auto growBefore = [&]() {
        const int shortBy = need - length;
        if (shortBy > 0) {
            const int newStart = std::min(start, std::max(start - shortBy, low));
            length += start - newStart;
            start = newStart;
        }
    };
    if (need > length) {
        if (beforeFirst) {
            growBefore();
            growAfter();
        } else {
            growAfter();
            growBefore();
        }
    }
    const int trimmedStart = std::max(start, low);
    const int trimmedEnd = std::min(start + length, high);
    if (trimmedEnd - trimmedStart >= need &&
        (trimmedStart != start || trimmedEnd != start + length)) {
        start = trimmedStart;
        length = trimmedEnd - trimmedStart;
    }
}

}  // namespace

int WidthForText(const QWidget& control) {
    const QFontMetrics metrics(control.font());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (WrapsWords(*label) || !label->pixmap().isNull() ||
            label->height() >= 2 * metrics.height()) {
            return 0;
        }
        return metrics.horizontalAdvance(label->text()) + 2 * label->margin();
    }
    const QStyle* style = control.style();
    if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
        }
        if (widest == 0) {
            return 0;
        }
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.rect = QRect(QPoint(0, 0), combo->size());
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option,
                                                  QStyle::SC_ComboBoxEditField, combo);
        return widest + kEditTextMargin + (combo->width() - field.width());
    }
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    if (button == nullptr || button->text().isEmpty()) {
        return 0;
    }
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
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &control) +
               2 * kButtonTextMargin;
    }
    return 0;
}

void MakeRoomForTexts(QWidget& dialog, const std::vector<QWidget*>& controls) {
    for (QWidget* control : controls) {
        if (control->isHidden() || qobject_cast<QGroupBox*>(control) != nullptr) {
            continue;
        }
        const auto* label = qobject_cast<const QLabel*>(control);
        const bool wraps = label != nullptr && WrapsWords(*label);
        const int needed = wraps ? WrappedHeight(*label) : WidthForText(*control);
        if (needed == 0) {
            continue;
        }
        const Reach reach = FreeReach(dialog, *control);
        const QRect old = control->geometry();
        int left = old.left();
        int width = old.width();
        int top = old.top();
        int height = old.height();
        if (wraps) {
            FitSpan(top, height, needed, reach.top, reach.bottom, false);
        } else {
            const bool rightAligned =
                label != nullptr && (label->alignment() & Qt::AlignRight) != 0;
            // A text that must grow keeps clear of the frame around it where
            // it can, growing the other way first; only where that is not
            // enough does it go up to the frame.
            if (needed > width) {
                const Reach roomy = FreeReach(dialog, *control, kRoomyFrameMargin);
                FitSpan(left, width, needed, roomy.left, roomy.right, rightAligned);
                if (width < needed) {
                    left = old.left();
                    width = old.width();
                }
            }
            FitSpan(left, width, needed, reach.left, reach.right, rightAligned);
        }
        const QRect grown(left, top, width, height);
        control->setGeometry(grown);
        // Its neighbours give up what it has taken of their rectangles.
        for (QWidget* other : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QRect rect = other->geometry();
            if (other == control || other->isHidden() ||
                qobject_cast<QGroupBox*>(other) != nullptr || !rect.intersects(grown)) {
                continue;
            }
            if (rect.left() < grown.left()) {
                rect.setRight(grown.left() - 1);
            } else {
                rect.setLeft(grown.right() + 1);
            }
            other->setGeometry(rect);
        }
    }
}

double WidthShortfall(const std::vector<QWidget*>& controls) {
    double factor = 1.0;
    for (const QWidget* control : controls) {
        const auto* label = qobject_cast<const QLabel*>(control);
        if (control->isHidden() || (label != nullptr && WrapsWords(*label)) ||
            control->width() <= 0) {
            continue;
        }
        const int needed = WidthForText(*control);
        if (needed > control->width()) {
            factor = std::max(factor, static_cast<double>(needed + 1) / control->width());
        }
    }
    return factor;
}

void StretchHorizontally(QWidget& dialog, double factor) {
    // Edges are scaled, not widths: the mapping keeps their order, so
    // neighbours stay apart and frames keep what they held.
    const auto scaled = [factor](int x) { return static_cast<int>(std::lround(x * factor)); };
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect rect = child->geometry();
        const int left = scaled(rect.left());
        const int right = scaled(rect.left() + rect.width());
        child->setGeometry(left, rect.top(), right - left, rect.height());
    }
    Resize(dialog, QSize(scaled(dialog.width()), dialog.height()));
}

int HeightForText(const QWidget& control) {
    const QFontMetrics metrics(control.font());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (!label->pixmap().isNull() || label->text().isEmpty()) {
            return 0;
        }
        return WrapsWords(*label) ? WrappedHeight(*label) : metrics.height() + 2 * label->margin();
    }
    const QStyle* style = control.style();
    if (qobject_cast<const QRadioButton*>(&control) != nullptr) {
        return std::max(metrics.height(),
                        style->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, &control));
    }
    if (qobject_cast<const QCheckBox*>(&control) != nullptr) {
        return std::max(metrics.height(),
                        style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &control));
    }
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &control);
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        return metrics.height() + (edit->hasFrame() ? 2 * frame : 0);
    }
    if (qobject_cast<const QComboBox*>(&control) != nullptr ||
        qobject_cast<const QPushButton*>(&control) != nullptr) {
        return metrics.height() + 2 * frame;
    }
    return 0;
}

void InsertBand(QWidget& dialog, int y, int height) {
    if (height <= 0) {
        return;
    }
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) {
            continue;
        }
        QRect rect = child->geometry();
        if (rect.top() >= y) {
            rect.translate(0, height);
        } else if (rect.top() + rect.height() > y && IsContainer(*child)) {
            // A frame, list or tab control around the band: it holds the band.
            rect.setHeight(rect.height() + height);
        } else {
            continue;
        }
        child->setGeometry(rect);
    }
    Resize(dialog, QSize(dialog.width(), dialog.height() + height));
}

void MakeRoomForTextHeights(QWidget& dialog, const std::vector<QWidget*>& controls) {
    for (QWidget* control : controls) {
        if (control->isHidden() || qobject_cast<QGroupBox*>(control) != nullptr) {
            continue;
        }
        const int needed = HeightForText(*control);
        if (needed == 0) {
            continue;
        }
        if (needed > control->height()) {
            const Reach reach = FreeReach(dialog, *control);
            QRect rect = control->geometry();
            int top = rect.top();
            int height = rect.height();
            FitSpan(top, height, needed, reach.top, reach.bottom, false);
            rect.setTop(top);
            rect.setHeight(height);
            if (height < needed) {
                // No free room: the rows below move down.
                InsertBand(dialog, rect.top() + rect.height(), needed - height);
                rect.setHeight(needed);
            }
            control->setGeometry(rect);
        }
    }
    // Then every control, frames and lists included, back inside its frame
    // where a layout scaled down has put it too close.
    for (QWidget* control : controls) {
        if (!control->isHidden()) {
            KeepInsideReach(dialog, *control);
        }
    }
}

void StretchVertically(QWidget& dialog, double factor) {
    const auto scaled = [factor](int y) { return static_cast<int>(std::lround(y * factor)); };
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) {
            continue;
        }
        const QRect rect = child->geometry();
        const int top = scaled(rect.top());
        const int bottom = scaled(rect.top() + rect.height());
        child->setGeometry(rect.left(), top, rect.width(), bottom - top);
    }
    Resize(dialog, QSize(dialog.width(), scaled(dialog.height())));
}

void FitTexts(QWidget& dialog, const std::vector<QWidget*>& controls) {
    std::vector<QRect> before;
    for (const QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        before.push_back(child->geometry());
    }
    MakeRoomForTexts(dialog, controls);
    const double factor = WidthShortfall(controls);
    if (factor > 1.0) {
        // The layout is widened as it came, and the texts given room in it
        // again, so that none is left squeezed against a frame or neighbour
        // from the first try.
        std::size_t index = 0;
        for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->setGeometry(before[index++]);
        }
        StretchHorizontally(dialog, factor);
        MakeRoomForTexts(dialog, controls);
        const double still = WidthShortfall(controls);
        if (still > 1.0) {
            StretchHorizontally(dialog, still);
        }
    }
    MakeRoomForTextHeights(dialog, controls);
}

void AlignTemplateEdges(QWidget& dialog,
                        const std::vector<std::pair<QWidget*, QRect>>& templateRects) {
    const auto sameKind = [](const QWidget* a, const QWidget* b) {
        return std::strcmp(a->metaObject()->className(), b->metaObject()->className()) == 0;
    };
    // One edge (left or right) of each group of controls that share it in
    // the template: where each can reach the outermost of their edges they
    // all go there, else to the innermost, where each keeps room for its
    // text.
    const auto align = [&](bool leftEdges) {
        for (const auto& [control, rect] : templateRects) {
            if (control->isHidden() || qobject_cast<QGroupBox*>(control) != nullptr) {
                continue;
            }
            std::vector<QWidget*> group;
            for (const auto& [other, otherRect] : templateRects) {
                const bool shared =
                    leftEdges ? otherRect.left() == rect.left() : otherRect.right() == rect.right();
                if (shared && !other->isHidden() && sameKind(control, other)) {
                    group.push_back(other);
                }
            }
            if (group.size() < 2 || group.front() != control) {
                continue;  // each group once, from its first control
            }
            const auto edge = [leftEdges](const QWidget* widget) {
                return leftEdges ? widget->x() : widget->x() + widget->width();
            };
            int outer = edge(group.front());
            int inner = outer;
            for (const QWidget* member : group) {
                outer = leftEdges ? std::min(outer, edge(member)) : std::max(outer, edge(member));
                inner = leftEdges ? std::max(inner, edge(member)) : std::min(inner, edge(member));
            }
            const bool reachable = std::all_of(group.begin(), group.end(), [&](QWidget* member) {
                const Reach reach = FreeReach(dialog, *member);
                return leftEdges ? outer >= reach.left : outer <= reach.right;
            });
            const int target = reachable ? outer : inner;
            for (QWidget* member : group) {
                const int left = leftEdges ? target : member->x();
                const int right = leftEdges ? member->x() + member->width() : target;
                if (right - left >= WidthForText(*member)) {
                    member->setGeometry(left, member->y(), right - left, member->height());
                }
            }
        }
    };
    align(true);
    align(false);
}

}  // namespace vantrel
