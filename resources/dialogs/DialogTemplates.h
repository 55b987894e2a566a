#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ui/DialogTemplate.h"

namespace vantrel {

// The numbered dialog templates of the tool.
const DialogTemplate& AboutDialogTemplate();   // 100
const DialogTemplate& MainDialogTemplate();    // 102
const DialogTemplate& KeyboardPageTemplate();  // 130
const DialogTemplate& MousePageTemplate();     // 131
const DialogTemplate& GamepadPageTemplate();   // 132

/// One control of a template, its combo items (if any) last.
inline ControlTemplate Control(int id, ControlKind kind, const char* text, int x, int y, int width,
                               int height, unsigned styles = kNoStyle,
                               std::vector<std::string> items = {}) {
    ControlTemplate control;
    control.id = id;
    control.kind = kind;
    control.text = text;
    control.x = x;
    control.y = y;
    control.width = width;
    control.height = height;
    control.styles = styles;
    control.items = std::move(items);
    return control;
}

/// The template with this number, or null when the tool has none.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace vantrel
