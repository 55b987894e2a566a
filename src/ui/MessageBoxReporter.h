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
/// warning (exclamation) icon, captioned with the application's name.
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

    /// A message text (UTF-8) as the operator is shown it.
    static QString MessageText(std::string_view text);

private:
    void ShowBox(const QString& text);

    QString m_caption;
    QPointer<QWidget> m_owner;
};

}  // namespace vantrel
