/*
 * Builds the keyboard page's template, number 130, once through the Control helper, and returns
 * that same object on every call. The helper's defaulted styles and items leave most radios with
 * kNoStyle and no items. The template has an empty title. Its controls are listed radios first,
 * then the group boxes that frame them, the modifier check boxes, and the two entries with their
 * labels. The radios carrying kOpensGroup (1022, 1041, 1054, 1067 and 1068) mark where the
 * special-key, Fn and multimedia runs and the two lone 无 radios begin.
 */
#include "dialogs/DialogTemplates.h"

#include <QtGlobal>

namespace vantrel {

namespace {

// Short aliases for the control kinds, so each Control call fits on one or two lines.
constexpr ControlKind kRadio = ControlKind::RadioButton;
constexpr ControlKind kCheck = ControlKind::CheckBox;
constexpr ControlKind kGroup = ControlKind::GroupBox;
constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kEdit = ControlKind::Edit;
// Style set of the two text entries: 1020 for a typed character and 1065 for a HID key code. On
// screen each entry is followed by a 无 radio, 1067 and 1068 respectively.
constexpr unsigned kEntry = kBorder | kTabStop | kAutoHScroll;

}  // namespace

// The keyboard page: modifiers, special keys, function keys, multimedia keys
// and the two entries for a typed character and a raw HID key code.
const DialogTemplate& KeyboardPageTemplate() {
    // Special-key ids rise by one down each column and by five from one column to the next. Column
    // x 59 holds 1022 无, 1023 Enter, 1024 Esc, 1025 Delete and 1026 Back, and column x 134 starts
    // at 1027 Insert. The template order, however, runs across the rows: 1022, 1027, 1032, 1037.
    // The Fn row lists the odd keys F1 to F11 before the even keys F2 to F12, yet the x positions
    // 31, 57, 81, 107 and so on put F1 to F12 left to right. The multimedia row likewise lists odd
    // ids before even ones but places 1055 to 1062 in ascending order from left to right.
    static const DialogTemplate dialog{
        130,
        "",
        344,
        211,
        "宋体",
        9,
        {
            Control(1022, kRadio, QT_TRANSLATE_NOOP("Dialog130", "无"), 59, 27, 24, 10,
                    kOpensGroup),
            Control(1027, kRadio, "Insert", 134, 27, 40, 10),
            Control(1032, kRadio, "Tab", 225, 27, 28, 10),
            Control(1037, kRadio, QT_TRANSLATE_NOOP("Dialog130", "上"), 304, 27, 21, 10),
            Control(1023, kRadio, "Enter", 59, 43, 36, 10),
            Control(1028, kRadio, "Home", 134, 41, 32, 10),
            Control(1033, kRadio, "Caps", 225, 42, 32, 10),
            Control(1038, kRadio, QT_TRANSLATE_NOOP("Dialog130", "下"), 304, 43, 21, 10),
            Control(1024, kRadio, "Esc", 59, 58, 28, 10),
            Control(1029, kRadio, "End", 134, 56, 28, 10),
            Control(1034, kRadio, "PgUp", 225, 57, 32, 10),
            Control(1039, kRadio, QT_TRANSLATE_NOOP("Dialog130", "左"), 304, 58, 23, 10),
            Control(1025, kRadio, "Delete", 59, 73, 40, 10),
            Control(1030, kRadio, "Prtsc", 134, 71, 36, 10),
            Control(1035, kRadio, "PgDn", 225, 72, 31, 10),
            Control(1040, kRadio, QT_TRANSLATE_NOOP("Dialog130", "右"), 304, 73, 21, 10),
            Control(1026, kRadio, "Back", 59, 88, 31, 10),
            Control(1031, kRadio, "Power", 134, 86, 39, 10),
            Control(1036, kRadio, QT_TRANSLATE_NOOP("Dialog130", "空格"), 225, 87, 32, 10),
            Control(1041, kRadio, QT_TRANSLATE_NOOP("Dialog130", "无"), 7, 123, 20, 10,
                    kOpensGroup),
            Control(1042, kRadio, "F1", 31, 123, 24, 10),
            Control(1044, kRadio, "F3", 81, 123, 24, 10),
            Control(1046, kRadio, "F5", 131, 123, 24, 10),
            Control(1048, kRadio, "F7", 181, 123, 24, 10),
            Control(1050, kRadio, "F9", 229, 123, 24, 10),
            Control(1052, kRadio, "F11", 281, 123, 25, 10),
            Control(1043, kRadio, "F2", 57, 123, 24, 10),
            Control(1045, kRadio, "F4", 107, 123, 24, 10),
            Control(1047, kRadio, "F6", 157, 123, 24, 10),
            Control(1049, kRadio, "F8", 207, 123, 21, 10),
            Control(1051, kRadio, "F10", 253, 123, 26, 10),
            Control(1053, kRadio, "F12", 307, 123, 23, 10),
            Control(1054, kRadio, QT_TRANSLATE_NOOP("Dialog130", "无"), 9, 150, 22, 10,
                    kOpensGroup),
            Control(1055, kRadio, QT_TRANSLATE_NOOP("Dialog130", "静音"), 38, 150, 28, 10),
            Control(1057, kRadio, QT_TRANSLATE_NOOP("Dialog130", "音量加"), 99, 150, 35, 10),
            Control(1059, kRadio, QT_TRANSLATE_NOOP("Dialog130", "上一首"), 176, 150, 35, 10),
            Control(1061, kRadio, QT_TRANSLATE_NOOP("Dialog130", "暂停/播放"), 252, 150, 47, 10),
            Control(1056, kRadio, QT_TRANSLATE_NOOP("Dialog130", "停止"), 69, 150, 27, 10),
            Control(1058, kRadio, QT_TRANSLATE_NOOP("Dialog130", "音量减"), 137, 150, 36, 10),
            Control(1060, kRadio, QT_TRANSLATE_NOOP("Dialog130", "下一首"), 214, 150, 35, 10),
            Control(1062, kRadio, QT_TRANSLATE_NOOP("Dialog130", "快进"), 302, 150, 28, 10),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog130", "键盘设置（支持所有按键）"), 1, 0,
                    337, 204),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog130", "组合键"), 5, 15, 43, 94),
            Control(1016, kCheck, "Ctrl", 13, 29, 32, 10, kTabStop),
            Control(1017, kCheck, "Alt", 13, 50, 28, 10, kTabStop),
            Control(1018, kCheck, "Shift", 13, 71, 36, 10, kTabStop),
            Control(1019, kCheck, "WIN", 13, 92, 28, 10, kTabStop),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog130", "特殊键"), 53, 14, 280, 96),
            Control(-1, kGroup, "Fn", 5, 113, 328, 23),
            Control(-1, kLabel, QT_TRANSLATE_NOOP("Dialog130", "数字/字母/符号"), 8, 182, 57, 8,
                    kOpensGroup),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog130", "自定义"), 5, 169, 328, 27),
            Control(1020, kEdit, "", 68, 179, 21, 14, kEntry),
            Control(-1, kLabel, QT_TRANSLATE_NOOP("Dialog130", "按键HID码"), 247, 180, 38, 8,
                    kOpensGroup),
            Control(1065, kEdit, "", 285, 177, 20, 14, kEntry),
            Control(-1, kGroup, QT_TRANSLATE_NOOP("Dialog130", "多媒体键"), 5, 140, 328, 26),
            Control(1067, kRadio, QT_TRANSLATE_NOOP("Dialog130", "无"), 91, 181, 21, 10,
                    kOpensGroup),
            Control(1068, kRadio, QT_TRANSLATE_NOOP("Dialog130", "无"), 307, 179, 22, 10,
                    kOpensGroup),
        },
    };
    // The static is initialised once, even if the first calls come from several threads at the
    // same time, and lives until the program ends, so the returned reference stays valid for every
    // caller.
    return dialog;
}

}  // namespace vantrel
