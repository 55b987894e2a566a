#pragma once

// The two languages of the tool's texts. Every text is written in Chinese in
// the sources and marked VANTREL_TRANSLATE_NOOP(context, text)
// (core/MessageText.h); its English translation lives in
// translations/vantrel_en.ts, the one translation source of both programs:
// the window loads it through Qt, and the build turns it into a table that
// the command-line tool looks texts up in (Translate).

#include <optional>
#include <string_view>

namespace vantrel {

enum class Language { Chinese, English };

/// The language a name asks for: "zh" or "en", case-insensitive, optionally
/// followed by a region ("zh_CN", "en-GB") and surrounded by blanks; an empty
/// name is Chinese. Nothing for a language the tool has no texts in.
std::optional<Language> LanguageFromName(std::string_view name);

/// `source`, a text marked VANTREL_TRANSLATE_NOOP(`context`, `source`), in
/// `language`: the source itself in Chinese; in English its translation, or
/// the source when the translation has none. The result lives as long as
/// `source` does.
std::string_view Translate(Language language, std::string_view context, std::string_view source);

}  // namespace vantrel
