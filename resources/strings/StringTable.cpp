#include "strings/StringTable.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QtGlobal>

// Resources compiled into a static library have to be registered by hand;
// registering them again is harmless.
static void RegisterCompiledResources() {
    Q_INIT_RESOURCE(vantrel);
}

namespace vantrel {

std::string LoadResourceString(int id) {
    switch (id) {
        case kIdsAboutBox:
            return QT_TRANSLATE_NOOP("StringTable", "关于 Vantrel V2.0(&A)...");
        default:
            return {};
    }
}

QString LoadResourceText(int id) {
    const std::string text = LoadResourceString(id);
    if (text.empty()) {
        return {};
    }
    return QCoreApplication::translate("StringTable", text.c_str());
}

QIcon LoadResourceIcon(int id) {
    RegisterCompiledResources();
    if (id != kIdrMainFrame) {
        return {};
    }
    return QIcon(QPixmap(QStringLiteral(":/icons/128.png")));
}

}  // namespace vantrel
