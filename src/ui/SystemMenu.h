#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace vantrel {

/// System command of the About item.
constexpr unsigned kIdmAboutBox = 0x0010;

/// Offers the About item (system command 16, text `text`) on `window`. On
/// Windows it is appended, after a separator, to the window's system menu and
/// `onAbout` runs when the window receives that system command. Where the
/// platform gives no access to the system menu, the same item is offered in
/// the context menu of the window's background. Does nothing for an empty
/// text.
void AddAboutItem(QWidget& window, const QString& text, std::function<void()> onAbout);

}  // namespace vantrel
