#include "dialogs/DialogTemplates.h"

namespace vantrel {

const DialogTemplate& MousePageTemplate()
{
    static const DialogTemplate dialog{131, "", 0, 0, "宋体", 9, {}};
    return dialog;
}

}  // namespace vantrel
