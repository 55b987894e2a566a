#include "ui/Skin.h"

#include <filesystem>

#include <QApplication>
#include <QDir>

#include "core/SafeFile.h"

namespace vantrel {

int AttachSkin(QApplication& instance) {
    return ApplySkinFile(
        instance,
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("skin.qss")));
}

int ApplySkinFile(QApplication& instance, const QString& file) {
    // A style sheet is read like every other file of the tool: a regular file
    // of bounded size, never a FIFO or a device.
    const FileContent skin =
        ReadFileBounded(std::filesystem::path(file.toStdU16String()), kTextFileLimit);
    if (!skin.IsRead()) {
        return 0;
    }
    QString text = QString::fromUtf8(skin.bytes.data(), static_cast<qsizetype>(skin.bytes.size()));
    text.remove(QLatin1Char('\r'));  // as a text-mode read gives it
    instance.setStyleSheet(text);
    return 1;
}

}  // namespace vantrel
