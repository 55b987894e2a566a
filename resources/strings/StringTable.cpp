#include "strings/StringTable.h"

#include <QPixmap>

// Resources compiled into a static library have to be registered by hand;
// registering them again is harmless.
static void RegisterCompiledResources() {
    Q_INIT_RESOURCE(vantrel);
}

namespace vantrel {

std::string LoadResourceString(int id) {
    switch (id) {
        case kIdsAboutBox:
            return "关于 Vantrel V1.0(&A)...";
        default:
            return {};
    }
}

QIcon LoadResourceIcon(int id) {
    RegisterCompiledResources();
    if (id != kIdrMainFrame) {
        return {};
    }
    return QIcon(QPixmap(QStringLiteral(":/icons/128.png")));
}

}  // namespace vantrel
