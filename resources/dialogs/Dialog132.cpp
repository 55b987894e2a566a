#include "dialogs/DialogTemplates.h"

namespace vantrel {

const DialogTemplate& GamepadPageTemplate()
{
    static const DialogTemplate dialog{132, "", 0, 0, "宋体", 9, {}};
    return dialog;
}

}  // namespace vantrel
