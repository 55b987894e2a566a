#pragma once

#include <optional>

#include <QString>
#include <QTranslator>

namespace vantrel {

/// The languages the interface can be shown in. Chinese is the texts' own
/// language; English comes from the translation built into the program.
enum class UiLanguage { Chinese, English };

/// The language a name asks for: "zh" or "en", case-insensitive, optionally
/// followed by a region ("zh_CN", "en-GB"); an empty name is Chinese. Nothing
/// for a language the interface has no texts in.
std::optional<UiLanguage> UiLanguageFromName(const QString& name);

/// Loads the English translation built into the program into `translator`;
/// false when it cannot be loaded.
bool LoadEnglishTranslation(QTranslator& translator);

}  // namespace vantrel
