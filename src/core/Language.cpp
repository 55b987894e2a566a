/*
 * Parses a language name and looks up English translations in the table built from the translation
 * source. Chinese texts are returned as they are.
 */
#include "core/Language.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/EnglishTexts.h"

namespace vantrel {

std::optional<Language> LanguageFromName(std::string_view name) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // Blanks around the name are trimmed first, so a name of only spaces counts as empty and means
    // Chinese.
    while (!name.empty() && blank(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && blank(name.back())) {
        name.remove_suffix(1);
    }
    if (name.empty()) {
        return Language::Chinese;
    }
    // Only the part before the first "_" or "-" counts: " EN-gb " trims to "EN-gb", cuts to "EN",
    // lowers to "en" and gives English.
    std::string language(name.substr(0, name.find_first_of("_-")));
    std::transform(language.begin(), language.end(), language.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    if (language == "zh") {
        return Language::Chinese;
    }
    if (language == "en") {
        return Language::English;
    }
    return std::nullopt;
}

std::string_view Translate(Language language, std::string_view context, std::string_view source) {
    if (language == Language::Chinese) {
        return source;
    }
    // Linear search; both source and context must match, so one Chinese text can translate
    // differently per context.
    for (const EnglishText& text : EnglishTexts()) {
        if (text.source == source && text.context == context) {
            return text.translation;
        }
    }
    return source;
}

}  // namespace vantrel
