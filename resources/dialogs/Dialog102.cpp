/*
 * Builds the main dialog's template, number 102, as a function-local static: it is constructed on
 * the first call, and every later call, including FindDialogTemplate's for id 102, gets the same
 * object. Each brace entry gives a control's id (-1 where it has none), kind, text, position,
 * size, styles and, for combo boxes, their items. Combos 1004 and 1005 start with a single empty
 * item, and 1006 and 1008 end with one. QT_TRANSLATE_NOOP only marks a text for translation in the
 * context Dialog102 and leaves the Chinese source text in the template; "MS" and the baud-rate
 * numbers are not marked.
 */
#include "dialogs/DialogTemplates.h"

#include <QtGlobal>

namespace vantrel {

namespace {

// Hidden and disabled together. It goes to the baud-rate, work-mode and trigger-level labels and
// to combos 1002, 1003 and 1006, where it is ORed with kCombo. Buttons 1000 and 1001 stay visible
// and carry plain kDisabled instead.
constexpr unsigned kHiddenControl = kHidden | kDisabled;
// Every combo box in this template carries this set; the three hidden ones add kHiddenControl.
constexpr unsigned kCombo = kVScroll | kTabStop;
// Used only by list box 1013, which fills most of the group box titled 日志显示 (log display).
constexpr unsigned kLogList = kBorder | kVScroll | kNotify | kSort | kTabStop;
// Used only by edit 1096, the debounce field between its label and the "MS" label after it.
constexpr unsigned kNumberEdit = kBorder | kCentered | kAutoHScroll | kTabStop;

}  // namespace

// The main dialog. Controls in template order; hidden controls are created
// hidden and disabled and still hold the values the dialog reads and writes.
// Labels 1100-1102 hold placeholders that the configuration replaces.
const DialogTemplate& MainDialogTemplate() {
    // clang-format off
    static const DialogTemplate dialog{102, "Vantrel V2.0 Dize", 357, 455, "宋体", 9, {
        {1021, ControlKind::TabControl, "", 7, 27, 343, 215, kTabStop, {}},
        {-1, ControlKind::GroupBox, QT_TRANSLATE_NOOP("Dialog102", "参数设置"),
         5, 249, 195, 74, kNoStyle, {}},
        {-1, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog102", "波特率"),
         121, 293, 25, 8, kHiddenControl, {}},
        {1002, ControlKind::ComboBox, "", 153, 289, 43, 61, kCombo | kHiddenControl,
         {QT_TRANSLATE_NOOP("Dialog102", "禁用"), "4800", "9600", "115200"}},
        {-1, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog102", "工作模式"),
         12, 261, 33, 8, kHiddenControl, {}},
        {1003, ControlKind::ComboBox, "", 48, 259, 57, 56, kCombo | kHiddenControl,
         {QT_TRANSLATE_NOOP("Dialog102", "单键盘"),
          QT_TRANSLATE_NOOP("Dialog102", "单鼠标"),
          QT_TRANSLATE_NOOP("Dialog102", "键鼠组合"),
          QT_TRANSLATE_NOOP("Dialog102", "单游戏柄"),
          QT_TRANSLATE_NOOP("Dialog102", "键鼠游戏柄组合")}},
        {1000, ControlKind::PushButton, QT_TRANSLATE_NOOP("Dialog102", "参数写入"),
         9, 305, 45, 14, kTabStop | kDisabled, {}},
        {1010, ControlKind::PushButton, QT_TRANSLATE_NOOP("Dialog102", "查找模块"),
         301, 261, 44, 16, kTabStop, {}},
        {-1, ControlKind::GroupBox, QT_TRANSLATE_NOOP("Dialog102", "日志显示"),
         5, 328, 345, 125, kNoStyle, {}},
        {1013, ControlKind::ListBox, "", 10, 340, 291, 93, kLogList, {}},
        {-1, ControlKind::GroupBox, QT_TRANSLATE_NOOP("Dialog102", "操作"),
         205, 249, 145, 73, kNoStyle, {}},
        {1015, ControlKind::PushButton, QT_TRANSLATE_NOOP("Dialog102", "清空显示"),
         305, 340, 41, 14, kTabStop, {}},
        {1001, ControlKind::PushButton, QT_TRANSLATE_NOOP("Dialog102", "恢复出厂"),
         57, 305, 45, 14, kTabStop | kDisabled, {}},
        {1004, ControlKind::ComboBox, "", 235, 279, 61, 61, kCombo, {""}},
        {1011, ControlKind::PushButton, QT_TRANSLATE_NOOP("Dialog102", "键值写入"),
         307, 301, 37, 17, kTabStop | kDisabled, {}},
        {1005, ControlKind::ComboBox, "", 235, 261, 61, 61, kCombo, {""}},
        {-1, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog102", "模块"),
         215, 263, 18, 8, kNoStyle, {}},
        {-1, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog102", "按键"),
         215, 282, 18, 8, kNoStyle, {}},
        {1006, ControlKind::ComboBox, "", 153, 273, 43, 61, kCombo | kHiddenControl,
         {QT_TRANSLATE_NOOP("Dialog102", "低电平"),
          QT_TRANSLATE_NOOP("Dialog102", "高电平"),
          ""}},
        {-1, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog102", "按键消抖"),
         12, 293, 33, 8, kNoStyle, {}},
        {1096, ControlKind::Edit, "", 47, 290, 33, 13, kNumberEdit, {}},
        {-1, ControlKind::Label, "MS", 83, 293, 9, 8, kNoStyle, {}},
        {-1, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog102", "长按连击"),
         11, 277, 33, 8, kNoStyle, {}},
        {1008, ControlKind::ComboBox, "", 48, 275, 57, 61, kCombo,
         {QT_TRANSLATE_NOOP("Dialog102", "是"), QT_TRANSLATE_NOOP("Dialog102", "否"), ""}},
        {-1, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog102", "触发电平"),
         119, 275, 33, 8, kHiddenControl, {}},
        {1100, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog102", "厂家名称"),
         8, 1, 339, 8, kCentered, {}},
        {1101, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog102", "联系方式"),
         8, 13, 169, 8, kNoStyle, {}},
        {1102, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog102", "网址"),
         195, 13, 151, 8, kRightAligned, {}},
        {1103, ControlKind::Label,
         QT_TRANSLATE_NOOP("Dialog102", "注意：键值写入后，需拔掉USB手柄（开关），3S后重新插上，方可正常使用。"),
         10, 439, 313, 8, kNoStyle, {}},
        {1104, ControlKind::Label,
         QT_TRANSLATE_NOOP("Dialog102", "注意:参数写入按钮,只有更改模块长按连接,按键消抖的参数,才能点击。"),
         8, 258, 189, 16, kNoStyle, {}},
    }};
    // clang-format on
    return dialog;
}

}  // namespace vantrel
