/*
 * Reads a language from a Qt string through LanguageFromName, and loads two translations: the
 * program's English one from its resources, and Qt's own Chinese one from Qt's translations
 * directory.
 */
#include "ui/Translation.h"

#include <QLibraryInfo>

namespace vantrel {

std::optional<UiLanguage> UiLanguageFromName(const QString& name) {
    return LanguageFromName(name.toStdString());
}

bool LoadEnglishTranslation(QTranslator& translator) {
    return translator.load(QStringLiteral(":/i18n/vantrel_en.qm"));
}

bool LoadQtChineseTranslation(QTranslator& translator) {
    return translator.load(QStringLiteral("qtbase_zh_CN"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

}  // namespace vantrel
