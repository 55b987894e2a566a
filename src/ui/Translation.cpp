#include "ui/Translation.h"

namespace vantrel {

std::optional<UiLanguage> UiLanguageFromName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return UiLanguage::Chinese;
    }
    const QString language =
        trimmed.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    if (language == QStringLiteral("zh")) {
        return UiLanguage::Chinese;
    }
    if (language == QStringLiteral("en")) {
        return UiLanguage::English;
    }
    return std::nullopt;
}

bool LoadEnglishTranslation(QTranslator& translator) {
    return translator.load(QStringLiteral(":/i18n/vantrel_en.qm"));
}

}  // namespace vantrel
