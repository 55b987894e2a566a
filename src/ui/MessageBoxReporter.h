#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/Reporter.h"

namespace vantrel {

/// Shows every message in a modal message box with an OK button and the
/// warning (exclamation) icon, captioned with the application's name.
class MessageBoxReporter : public Reporter {
public:
    explicit MessageBoxReporter(QString caption);

    /// The window the boxes are centred on and block; none before it exists.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    const QString& Caption() const { return m_caption; }

    void ShowMessage(std::string_view text) override;

private:
    QString m_caption;
    QPointer<QWidget> m_owner;
};

}  // namespace vantrel
