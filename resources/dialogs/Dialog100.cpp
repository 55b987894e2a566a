#include "dialogs/DialogTemplates.h"

#include <QtGlobal>

namespace vantrel {

// About box: the application icon (icon resource 128), the product name, one
// more line and the OK button (command 1) that closes it.
const DialogTemplate& AboutDialogTemplate() {
    // clang-format off
    static const DialogTemplate dialog{100, QT_TRANSLATE_NOOP("Dialog100", "关于Vantrel V2.0 Dize"),
                                       235, 55, "宋体", 9, {
        {-1, ControlKind::Icon, "128", 11, 17, 20, 20, kNoStyle, {}},
        {-1, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog100", "Vantrel V2.0 Zaro版"),
         40, 10, 119, 8, kNoStyle, {}},
        {-1, ControlKind::Label, QT_TRANSLATE_NOOP("Dialog100", "USB 可编程按键模块配置工具"),
         40, 25, 119, 8, kNoStyle, {}},
        {1, ControlKind::PushButton, QT_TRANSLATE_NOOP("Dialog100", "确定"),
         178, 7, 50, 14, kOpensGroup | kTabStop, {}},
    }};
    // clang-format on
    return dialog;
}

}  // namespace vantrel
