#include "dialogs/DialogTemplates.h"

namespace vantrel {

const DialogTemplate& MainDialogTemplate()
{
    static const DialogTemplate dialog{102, "", 0, 0, "宋体", 9, {}};
    return dialog;
}

}  // namespace vantrel
