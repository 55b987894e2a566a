#pragma once

#include <vector>

class QWidget;

namespace vantrel {

/// The width a control needs to show its whole text on one line: the text of
/// a label, a button's text with its box or frame, or the widest item of a
/// combo box with its frame and arrow. 0 for other controls and for labels
/// laid out on more than one line.
int WidthForText(const QWidget& control);

/// Gives texts the room their wording needs in the font in use. Each of
/// `controls` (direct children of `dialog`, in template order) whose text is
/// wider than the control grows into the free space beside it: to the right
/// first (to the left first for a right-aligned label), then the other way,
/// up to the next visible control of its row, the inside of the group box
/// that frames it or the edge of the dialog; a label that wraps its words
/// grows downwards, then upwards, the same way. A control that reaches
/// across a frame or onto a neighbour is trimmed to the free space when its
/// text still fits there. Any other control keeps its rectangle, so the
/// templates' layout stays where their texts fit. A neighbour wider than its
/// own text gives up the rest of its rectangle on the side it is taken from.
void MakeRoomForTexts(QWidget& dialog, const std::vector<QWidget*>& controls);

/// How much wider the layout must be for the text of each of `controls` to
/// fit its rectangle on one line: 1 when every one fits, more when one does
/// not (the largest need over the width it has, a pixel over).
double WidthShortfall(const std::vector<QWidget*>& controls);

/// Widens the layout of `dialog` by `factor`: the dialog and the horizontal
/// edges of each of its direct children, scaled alike, so that what lay side
/// by side still does and nothing overlaps. Used when a text finds no free
/// room beside it: the dialog's horizontal base unit grows instead.
void StretchHorizontally(QWidget& dialog, double factor);

/// Gives texts the room their wording needs: MakeRoomForTexts, then, when a
/// text still does not fit, the whole layout stretched as much as it needs.
void FitTexts(QWidget& dialog, const std::vector<QWidget*>& controls);

/// Ends the group boxes of `window` that reach past its edges at them, so
/// that every frame is drawn whole (a page placed in less room than its
/// template asks for).
void KeepFramesInside(QWidget& window);

}  // namespace vantrel
