#include "ui/Skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace vantrel {

int AttachSkin(QApplication& instance) {
    return ApplySkinFile(
        instance,
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("skin.qss")));
}

int ApplySkinFile(QApplication& instance, const QString& file) {
    QFile skin(file);
    if (!skin.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return 0;
    }
    instance.setStyleSheet(QString::fromUtf8(skin.readAll()));
    return 1;
}

}  // namespace vantrel
