#pragma once

#include "ui/DialogTemplate.h"

namespace vantrel {

// The numbered dialog templates of the tool.
const DialogTemplate& AboutDialogTemplate();   // 100
const DialogTemplate& MainDialogTemplate();    // 102
const DialogTemplate& KeyboardPageTemplate();  // 130
const DialogTemplate& MousePageTemplate();     // 131
const DialogTemplate& GamepadPageTemplate();   // 132

/// The template with this number, or null when the tool has none.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace vantrel
