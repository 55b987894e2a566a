#include "ui/MessageBoxReporter.h"

#include <utility>

#include <QCoreApplication>
#include <QMessageBox>

#include "dialogs/DialogTemplates.h"
#include "ui/DialogBuilder.h"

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
    // A box over a window that is not on the screen yet (a message of its
    // initialisation) is centred on the screen instead of on it.
    QWidget* parent = m_owner != nullptr && m_owner->isVisible() ? m_owner.data() : nullptr;
    QMessageBox box(QMessageBox::Warning, m_caption, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    // In the dialog's font, also before the dialog exists.
    const DialogTemplate& main = MainDialogTemplate();
    box.setFont(m_owner != nullptr ? m_owner->font()
                                   : ChooseDialogFont(main.fontName, main.fontPointSize));
    box.exec();
}

}  // namespace vantrel
