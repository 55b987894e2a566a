#include "dialogs/DialogTemplates.h"

namespace vantrel {

const DialogTemplate& KeyboardPageTemplate()
{
    static const DialogTemplate dialog{130, "", 0, 0, "宋体", 9, {}};
    return dialog;
}

}  // namespace vantrel
