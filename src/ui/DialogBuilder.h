#pragma once

#include <functional>
#include <map>

#include <QFont>
#include <QWidget>

#include "ui/DialogTemplate.h"

namespace vantrel {

/// The controls a template produced, addressable by id.
struct DialogControls {
    std::map<int, QWidget*> byId;  ///< controls with an id (owned by the dialog widget)
    QFont font;                    ///< the dialog font
    double unitX = 0;              ///< pixels per horizontal dialog unit
    double unitY = 0;              ///< pixels per vertical dialog unit

    template <class T>
    T* Get(int id) const
    {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : qobject_cast<T*>(it->second);
    }
};

/// Creates a control of its own for a template entry (the main dialog's tab
/// control, for instance); returning null lets the builder create its default.
using ControlFactory = std::function<QWidget*(const ControlTemplate&, QWidget* parent)>;

/// Turns a dialog template into child widgets of `dialog`: sizes the dialog
/// and places every control by converting dialog units to pixels from the
/// dialog font's metrics, applies styles, and forms the radio groups by
/// template order as automatic radio buttons do.
DialogControls BuildDialog(const DialogTemplate& dialogTemplate, QWidget& dialog,
                           const ControlFactory& factory = {});

}  // namespace vantrel
