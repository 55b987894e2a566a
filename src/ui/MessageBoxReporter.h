#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/Reporter.h"

namespace vantrel {

/// Shows every message in a modal message box with an OK button and the
/// warning (exclamation) icon, captioned with the application's name. The
/// details of a message are the box's details; the box is at least as wide
/// as its caption needs in the title bar (MinimumBoxWidth).
///
/// Messages are shown as the installed translators give them in the context
/// "Messages" (the Chinese text itself when there is no translation); a
/// pattern message is translated first and then filled in.
class MessageBoxReporter : public Reporter {
public:
    explicit MessageBoxReporter(QString caption);

    /// The window the boxes are centred on and block; none before it exists.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    const QString& Caption() const { return m_caption; }

    void ShowMessage(std::string_view text) override;
    void ShowPatternMessage(std::string_view pattern,
                            const std::vector<std::string>& args) override;
    void ShowDetailedMessage(std::string_view text, std::string_view details) override;

    /// A message text (UTF-8) as the operator is shown it.
    static QString MessageText(std::string_view text);

    /// The narrowest a box captioned `caption` is made: room for the caption
    /// in the title bar's font and for the title bar's icon and buttons, so
    /// that a window manager need not shorten it.
    static int MinimumBoxWidth(const QString& caption);

private:
    void ShowBox(const QString& text, const QString& details = {});

    QString m_caption;
    QPointer<QWidget> m_owner;
};

}  // namespace vantrel
