/*
 * Builds the gamepad page's template, number 132, once on the first call. Every later call, and
 * FindDialogTemplate for id 132, gets that same object.
 */
#include "dialogs/DialogTemplates.h"

#include <QtGlobal>

namespace vantrel {

namespace {

constexpr ControlKind kRadio = ControlKind::RadioButton;
constexpr ControlKind kGroup = ControlKind::GroupBox;
// Given only to the four direction radios 1096 to 1099 at the top of the list.
constexpr unsigned kHiddenDisabled = kHidden | kDisabled;

}  // namespace

// The gamepad page: eight buttons and " 无"; the four directions are there but
// hidden and disabled. No control opens a group, so all radios form one.
const DialogTemplate& GamepadPageTemplate() {
    // The eight buttons sit in two columns, 1083 to 1086 at x 199 and 1087 to 1090 at x 276, on
    // rows near y 54, 81, 108 and 135. The hidden directions form a cross: up at (81,70), down at
    // (82,124), left at (37,94) and right at (127,96). The 无 radio 1095 sits apart at (34,35).
    static const DialogTemplate dialog{
        132,
        "",
        348,
        213,
        "宋体",
        9,
        {
            Control(1098, kRadio, QT_TRANSLATE_NOOP("Dialog132", "左"), 37, 94, 24, 10,
                    kHiddenDisabled),
            Control(1096, kRadio, QT_TRANSLATE_NOOP("Dialog132", "上"), 81, 70, 24, 10,
                    kHiddenDisabled),
            Control(1097, kRadio, QT_TRANSLATE_NOOP("Dialog132", "下"), 82, 124, 24, 10,
                    kHiddenDisabled),
            Control(1099, kRadio, QT_TRANSLATE_NOOP("Dialog132", "右"), 127, 96, 24, 10,
                    kHiddenDisabled),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog132", "游戏杆设置"), 1, 0, 335, 199),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog132", "按键"), 10, 14, 320, 172),
            Control(1083, kRadio, QT_TRANSLATE_NOOP("Dialog132", "按键1"), 199, 55, 36, 10),
            Control(1084, kRadio, QT_TRANSLATE_NOOP("Dialog132", "按键2"), 199, 81, 36, 10),
            Control(1085, kRadio, QT_TRANSLATE_NOOP("Dialog132", "按键3"), 199, 109, 36, 10),
            Control(1086, kRadio, QT_TRANSLATE_NOOP("Dialog132", "按键4"), 199, 135, 36, 10),
            Control(1087, kRadio, QT_TRANSLATE_NOOP("Dialog132", "按键5"), 276, 53, 36, 10),
            Control(1088, kRadio, QT_TRANSLATE_NOOP("Dialog132", "按键6"), 276, 81, 36, 10),
            Control(1089, kRadio, QT_TRANSLATE_NOOP("Dialog132", "按键7"), 276, 107, 36, 10),
            Control(1090, kRadio, QT_TRANSLATE_NOOP("Dialog132", "按键8"), 276, 135, 36, 10),
            Control(1095, kRadio, QT_TRANSLATE_NOOP("Dialog132", " 无"), 34, 35, 28, 10),
        },
    };
    return dialog;
}

}  // namespace vantrel
