/*
 * Adds the About item to a window's Windows system menu and routes its command to a handler.
 * AddAboutItem appends a separator and the item, then creates a SystemCommandFilter as a child of
 * the window. The filter is installed application-wide as a native event filter, so it picks out
 * WM_SYSCOMMAND messages for that window's handle. Its destructor uninstalls it when the window
 * deletes it.
 */
#include "ui/SystemMenu.h"

#include <utility>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QObject>
#include <QWidget>

#include "core/WindowsApi.h"
#include "ui/QtOwnership.h"

// Windows: the item in the window's system menu.

namespace vantrel {

namespace {

/// Routes WM_SYSCOMMAND of one window's About item to its handler. A child of
/// that window, so it is removed with it.
class SystemCommandFilter : public QObject, public QAbstractNativeEventFilter {
public:
    SystemCommandFilter(HWND window, std::function<void()> onAbout)
        : m_window(window), m_onAbout(std::move(onAbout)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SystemCommandFilter() override {
        // The window may be destroyed after the application object, and then there is nothing to
        // uninstall from.
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override {
        if (eventType != "windows_generic_MSG") {
            return false;
        }
        const MSG* msg = static_cast<const MSG*>(message);
        // Windows uses the low four bits of wParam itself, so they are masked off before comparing
        // with kIdmAboutBox.
        if (msg->hwnd != m_window || msg->message != WM_SYSCOMMAND ||
            (msg->wParam & 0xFFF0) != kIdmAboutBox) {
            return false;
        }
        m_onAbout();
        *result = 0;
        return true;
    }

private:
    HWND m_window;
    std::function<void()> m_onAbout;
};

}  // namespace

void AddAboutItem(QWidget& window, const QString& text, std::function<void()> onAbout) {
    if (text.isEmpty()) {
        return;
    }
    // winId creates the native window if it has none yet, so GetSystemMenu gets a real handle.
    HWND hwnd = reinterpret_cast<HWND>(window.winId());
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (menu == nullptr) {
        return;
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kIdmAboutBox, reinterpret_cast<LPCWSTR>(text.utf16()));
    MakeChild<SystemCommandFilter>(&window, hwnd, std::move(onAbout));
}

}  // namespace vantrel
