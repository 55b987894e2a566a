#include "ui/MessageBoxReporter.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>

#include "dialogs/DialogTemplates.h"
#include "ui/DialogBuilder.h"

namespace vantrel {

namespace {

/// What a title bar holds besides its caption: the window icon and up to
/// three buttons (minimise, maximise, close) at about 32 px each, and the
/// caption's padding at both ends. Window managers differ; this leaves the
/// common ones room enough not to shorten the caption.
constexpr int kTitleBarRoom = 4 * 32 + 2 * 16;

/// A box with details is wide enough for lines of this many Chinese
/// characters in them, so that an explanation reads as lines, not as a
/// column of a few words.
constexpr int kDetailsLineCharacters = 32;

}  // namespace

MessageBoxReporter::MessageBoxReporter(QString caption) : m_caption(std::move(caption)) {}

QString MessageBoxReporter::MessageText(std::string_view text) {
    // The translators look texts up by their NUL-terminated bytes.
    const std::string source(text);
    return QCoreApplication::translate("Messages", source.c_str());
}

int MessageBoxReporter::MinimumBoxWidth(const QString& caption) {
    // Window managers commonly draw the caption bold: the wider of the two.
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarRoom;
}

void MessageBoxReporter::ShowMessage(std::string_view text) {
    ShowBox(MessageText(text));
}

void MessageBoxReporter::ShowPatternMessage(std::string_view pattern,
                                            const std::vector<std::string>& args) {
    const std::string translated = MessageText(pattern).toStdString();
    ShowBox(QString::fromStdString(FillMessage(translated, args)));
}

void MessageBoxReporter::ShowDetailedMessage(std::string_view text, std::string_view details) {
    ShowBox(MessageText(text),
            QString::fromUtf8(details.data(), static_cast<qsizetype>(details.size())));
}

void MessageBoxReporter::ShowBox(const QString& text, const QString& details) {
    // A box over a window that is not on the screen yet (a message of its
    // initialisation) is centred on the screen instead of on it.
    QWidget* parent = m_owner != nullptr && m_owner->isVisible() ? m_owner.data() : nullptr;
    QMessageBox box(QMessageBox::Warning, m_caption, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    if (!details.isEmpty()) {
        box.setDetailedText(details);
    }
    // In the dialog's font, also before the dialog exists.
    const DialogTemplate& main = MainDialogTemplate();
    box.setFont(m_owner != nullptr ? m_owner->font()
                                   : ChooseDialogFont(main.fontName, main.fontPointSize));
    // QMessageBox sizes itself to its layout's minimum width (when it is shown,
    // and when its details are shown or hidden): the row of buttons, which
    // spans the box, keeps it wide enough for the caption and its details.
    int width = MinimumBoxWidth(m_caption);
    if (!details.isEmpty()) {
        width = std::max(width, kDetailsLineCharacters *
                                    QFontMetrics(box.font()).horizontalAdvance(QChar(0x4E2D)));
    }
    if (auto* buttons = box.findChild<QDialogButtonBox*>(); buttons != nullptr && box.layout()) {
        const QMargins margins = box.layout()->contentsMargins();
        buttons->setMinimumWidth(width - margins.left() - margins.right());
    }
    box.exec();
}

}  // namespace vantrel
