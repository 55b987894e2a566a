/*
 * Builds the mouse page's template, number 131, on the first call and returns that same object
 * afterwards. Radios 1074 to 1078 choose 无 or one pointer direction, and check boxes 1070 to 1073
 * choose the buttons. The wheel row pairs radio 1089 with the direction combo 1091 and the edit
 * 1090.
 */
#include "dialogs/DialogTemplates.h"

#include <QtGlobal>

namespace vantrel {

namespace {

constexpr ControlKind kRadio = ControlKind::RadioButton;
constexpr ControlKind kCheck = ControlKind::CheckBox;
constexpr ControlKind kGroup = ControlKind::GroupBox;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kEdit = ControlKind::Edit;
// Style set of the five edits: the four pixel counts 1079 to 1082 and the wheel's count 1090
// before the 刻度 label.
constexpr unsigned kEntry = kBorder | kTabStop | kAutoHScroll;

}  // namespace

// The mouse page: the three buttons, a pointer move in one of four directions
// and the wheel.
const DialogTemplate& MousePageTemplate() {
    // Each pixel edit sits just below its direction radio: 上移 1075 at (177,38) has edit 1079 at
    // (177,50), 下移 1076 at (175,91) has 1080 at (177,102), 左移 1077 at (133,61) has 1081 at
    // (132,73), and 右移 1078 at (223,63) has 1082 at (223,73).
    static const DialogTemplate dialog{
        131,
        "",
        348,
        211,
        "宋体",
        9,
        {
            Control(1074, kRadio, QT_TRANSLATE_NOOP("Dialog131", "无"), 59, 30, 24, 10,
                    kOpensGroup),
            Control(1077, kRadio, QT_TRANSLATE_NOOP("Dialog131", "左移"), 133, 61, 32, 10),
            Control(1075, kRadio, QT_TRANSLATE_NOOP("Dialog131", "上移"), 177, 38, 32, 10),
            Control(1076, kRadio, QT_TRANSLATE_NOOP("Dialog131", "下移"), 175, 91, 32, 10),
            Control(1078, kRadio, QT_TRANSLATE_NOOP("Dialog131", "右移"), 223, 63, 32, 10),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog131", "鼠标设置"), 1, 0, 335, 199),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog131", "按键"), 5, 15, 43, 117),
            Control(1070, kCheck, QT_TRANSLATE_NOOP("Dialog131", "无"), 13, 29, 24, 10, kTabStop),
            Control(1071, kCheck, QT_TRANSLATE_NOOP("Dialog131", "左键"), 13, 50, 32, 10, kTabStop),
            Control(1072, kCheck, QT_TRANSLATE_NOOP("Dialog131", "中键"), 13, 71, 32, 10, kTabStop),
            Control(1073, kCheck, QT_TRANSLATE_NOOP("Dialog131", "右键"), 13, 92, 32, 10, kTabStop),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog131", "鼠标像素移动"), 53, 14, 278, 119),
            Control(1079, kEdit, "", 177, 50, 28, 14, kEntry),
            Control(1080, kEdit, "", 177, 102, 28, 14, kEntry),
            Control(1081, kEdit, "", 132, 73, 28, 14, kEntry),
            Control(1082, kEdit, "", 223, 73, 28, 14, kEntry),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog131", "滚轮操作"), 2, 138, 330, 44),
            Control(1089, kRadio, QT_TRANSLATE_NOOP("Dialog131", "无"), 16, 159, 24, 10),
            Control(1090, kEdit, "", 131, 155, 51, 14, kEntry),
            Control(-1, kLabel, QT_TRANSLATE_NOOP("Dialog131", "刻度"), 189, 157, 17, 8,
                    kOpensGroup),
            Control(1091, ControlKind::ComboBox, "", 67, 155, 57, 58, kVScroll | kTabStop,
                    {QT_TRANSLATE_NOOP("Dialog131", "往前滚动"),
                     QT_TRANSLATE_NOOP("Dialog131", "往后滚动")}),
        },
    };
    // FindDialogTemplate hands out this object's address for id 131.
    return dialog;
}

}  // namespace vantrel
