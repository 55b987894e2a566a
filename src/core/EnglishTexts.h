#pragma once

// The English translations of the tool's texts, made by the build from
// translations/vantrel_en.ts (translations/EnglishTexts.cmake).

#include <span>
#include <string_view>

namespace vantrel {

struct EnglishText {
    std::string_view context;
    std::string_view source;
    std::string_view translation;
};

/// Every finished translation of the .ts file, in its order.
std::span<const EnglishText> EnglishTexts();

}  // namespace vantrel
