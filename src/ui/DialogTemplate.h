#pragma once

#include <string>
#include <vector>

namespace vantrel {

/// Kinds of control a dialog template can hold.
enum class ControlKind {
    GroupBox,
    Label,
    Icon,
    PushButton,
    CheckBox,     ///< automatic check box
    RadioButton,  ///< automatic radio button
    Edit,         ///< single-line edit
    ComboBox,     ///< drop-down combo box with an edit field
    ListBox,
    TabControl,
};

/// Style flags of one control, as the template states them.
enum ControlStyle : unsigned {
    kNoStyle = 0,
    kOpensGroup = 1u << 0,    ///< starts a new radio group (WS_GROUP)
    kHidden = 1u << 1,        ///< created without the visible style
    kDisabled = 1u << 2,      ///< created disabled
    kTabStop = 1u << 3,       ///< reached with the Tab key
    kBorder = 1u << 4,        ///< edit or list with a border
    kAutoHScroll = 1u << 5,   ///< edit scrolls horizontally as text is typed
    kVScroll = 1u << 6,       ///< vertical scroll bar (lists, combo boxes)
    kCentered = 1u << 7,      ///< text centred
    kRightAligned = 1u << 8,  ///< text right-aligned
    kSort = 1u << 9,          ///< list box keeps its items sorted
    kNotify = 1u << 10,       ///< list box notifies its parent
};

/// One control of a dialog template. Positions and sizes are dialog units.
struct ControlTemplate {
    int id = -1;  ///< -1 for controls the code never addresses
    ControlKind kind = ControlKind::Label;
    std::string text;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    unsigned styles = kNoStyle;
    std::vector<std::string> items;  ///< initial items of a combo box
};

/// A numbered dialog template: size in dialog units, font, caption and the
/// controls in template order (which sets the tab order and bounds the radio
/// groups).
struct DialogTemplate {
    int id = 0;
    std::string caption;
    int width = 0;
    int height = 0;
    std::string fontName = "宋体";
    int fontPointSize = 9;
    std::vector<ControlTemplate> controls;
};

}  // namespace vantrel
