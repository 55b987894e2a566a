#include "ui/SystemMenu.h"

#include <utility>

#include <QAction>
#include <QWidget>

#include "ui/QtOwnership.h"

// Elsewhere the platform gives no access to the system menu: the item is in
// the context menu of the window's background.

namespace vantrel {

void AddAboutItem(QWidget& window, const QString& text, std::function<void()> onAbout) {
    if (text.isEmpty()) {
        return;
    }
    auto* action = MakeChild<QAction>(&window, text);
    QObject::connect(action, &QAction::triggered, &window,
                     [handler = std::move(onAbout)]() { handler(); });
    window.addAction(action);
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace vantrel
