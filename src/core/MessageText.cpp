/*
 * Fills numbered placeholders in a message pattern in one left-to-right pass.
 */
#include "core/MessageText.h"

namespace vantrel {

std::string FillMessage(std::string_view pattern, const std::vector<std::string>& args) {
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only one digit is read: with enough arguments, "%10" becomes the first argument followed
        // by "0".
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            // "%1" maps to index 0; a number past the last argument falls through and the "%" is
            // copied literally.
            const auto number = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (number < args.size()) {
                text += args[number];
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

}  // namespace vantrel
