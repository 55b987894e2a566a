#include "ui/Translation.h"

namespace vantrel {

std::optional<UiLanguage> UiLanguageFromName(const QString& name) {
    return LanguageFromName(name.toStdString());
}

bool LoadEnglishTranslation(QTranslator& translator) {
    return translator.load(QStringLiteral(":/i18n/vantrel_en.qm"));
}

}  // namespace vantrel
