#include "ui/MessageBoxReporter.h"

#include <utility>

#include <QMessageBox>

namespace vantrel {

MessageBoxReporter::MessageBoxReporter(QString caption) : m_caption(std::move(caption)) {}

void MessageBoxReporter::ShowMessage(std::string_view text) {
    QMessageBox box(QMessageBox::Warning, m_caption,
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, m_owner.data());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace vantrel
