#include "dialogs/DialogTemplates.h"

namespace vantrel {

const DialogTemplate& AboutDialogTemplate()
{
    static const DialogTemplate dialog{100, "", 0, 0, "宋体", 9, {}};
    return dialog;
}

}  // namespace vantrel
