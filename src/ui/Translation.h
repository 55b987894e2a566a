#pragma once

#include <optional>

#include <QString>
#include <QTranslator>

#include "core/Language.h"

namespace vantrel {

/// The languages the interface can be shown in. Chinese is the texts' own
/// language; English comes from the translation built into the program.
using UiLanguage = Language;

/// The language a name asks for, as LanguageFromName reads it.
std::optional<UiLanguage> UiLanguageFromName(const QString& name);

/// Loads the English translation built into the program into `translator`;
/// false when it cannot be loaded.
bool LoadEnglishTranslation(QTranslator& translator);

/// Loads Qt's own Chinese translation (qtbase_zh_CN from Qt's translations
/// directory) into `translator`; false when the system has none.
bool LoadQtChineseTranslation(QTranslator& translator);

}  // namespace vantrel
