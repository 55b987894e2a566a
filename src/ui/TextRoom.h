#pragma once

#include <utility>
#include <vector>

#include <QRect>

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

/// The height a control needs to show its text: a line of its font for a
/// label, check box or radio button (all its lines for a label that wraps its
/// words), and the frame around it for an edit field, combo box or push
/// button. 0 for other controls.
int HeightForText(const QWidget& control);

/// Gives texts the height their font needs. Dialog units follow the font's
/// character height, and a font whose lines are taller than its characters
/// (most Chinese fonts have extra room above and below) needs more than the
/// template gives. Each of `controls` (direct children of `dialog`, in
/// template order) that is lower than its text grows into the free space
/// below it, then above it, as MakeRoomForTexts grows widths. Where there is
/// not enough, the layout below it moves down to make room: a band as wide
/// as the dialog opens under the control, frames and other containers that
/// reach across it grow with it, and the dialog gets taller.
void MakeRoomForTextHeights(QWidget& dialog, const std::vector<QWidget*>& controls);

/// Opens a band of `height` pixels at `y` across `dialog`: every direct child
/// that starts at or below `y` moves down, and every group box, list, tab
/// control or other child without a text of its own that reaches across `y`
/// grows; the dialog grows by as much.
void InsertBand(QWidget& dialog, int y, int height);

/// Scales the layout of `dialog` vertically by `factor`, as
/// StretchHorizontally does across: the dialog's height and the top and
/// bottom edges of each direct child.
void StretchVertically(QWidget& dialog, double factor);

/// Gives texts the room their wording needs: MakeRoomForTexts, then, when a
/// text still does not fit, the whole layout stretched as much as it needs;
/// then MakeRoomForTextHeights.
void FitTexts(QWidget& dialog, const std::vector<QWidget*>& controls);

/// Keeps the edges the template lines up: controls of one kind whose left
/// (or right) edges were the same in `templateRects` (each control with its
/// rectangle before texts were given room) get the same edge again, the one
/// of them that reaches furthest, where that covers no other control and
/// crosses no frame.
void AlignTemplateEdges(QWidget& dialog,
                        const std::vector<std::pair<QWidget*, QRect>>& templateRects);

}  // namespace vantrel
