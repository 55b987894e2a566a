#include "ui/MessageBoxReporter.h"

#include <utility>

#include <QCoreApplication>
#include <QMessageBox>

namespace vantrel {

MessageBoxReporter::MessageBoxReporter(QString caption) : m_caption(std::move(caption)) {}

QString MessageBoxReporter::MessageText(std::string_view text) {
    // The translators look texts up by their NUL-terminated bytes.
    const std::string source(text);
    return QCoreApplication::translate("Messages", source.c_str());
}

void MessageBoxReporter::ShowMessage(std::string_view text) {
    ShowBox(MessageText(text));
}

void MessageBoxReporter::ShowPatternMessage(std::string_view pattern,
                                            const std::vector<std::string>& args) {
    const std::string translated = MessageText(pattern).toStdString();
    ShowBox(QString::fromStdString(FillMessage(translated, args)));
}

void MessageBoxReporter::ShowBox(const QString& text) {
    QMessageBox box(QMessageBox::Warning, m_caption, text, QMessageBox::Ok, m_owner.data());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace vantrel
