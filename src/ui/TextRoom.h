#pragma once

#include <vector>

class QWidget;

namespace vantrel {

/// The width a control needs to show its whole text on one line: the text of
/// a label, or a button's text with its box or frame. 0 for other controls
/// and for labels laid out on more than one line.
int WidthForText(const QWidget& control);

/// Gives translated texts the room their wording needs. Each of `controls`
/// (direct children of `dialog`, in template order) whose text is wider than
/// the control grows into the free space beside it: to the right first (to
/// the left first for a right-aligned label), then the other way, up to the
/// next visible control of its row, the group box that frames it or the edge
/// of the dialog. A control that fits keeps its rectangle, so texts in the
/// templates' own language keep the templates' layout.
void MakeRoomForTexts(QWidget& dialog, const std::vector<QWidget*>& controls);

}  // namespace vantrel
