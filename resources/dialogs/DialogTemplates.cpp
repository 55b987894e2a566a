/*
 * Maps the five dialog numbers to their templates by returning the address of each function's
 * static object.
 */
#include "dialogs/DialogTemplates.h"

namespace vantrel {

const DialogTemplate* FindDialogTemplate(int id) {
    switch (id) {
        case 100:
            return &AboutDialogTemplate();
        case 102:
            return &MainDialogTemplate();
        case 130:
            return &KeyboardPageTemplate();
        case 131:
            return &MousePageTemplate();
        case 132:
            return &GamepadPageTemplate();
        default:
            // Any other number gets null.
            return nullptr;
    }
}

}  // namespace vantrel
