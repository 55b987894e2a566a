#pragma once

#include <cstdint>
#include <string_view>

namespace vantrel {

/// The C library's string-to-integer rule, as the tool applies it to every
/// number the operator types: leading white space (space, tab, LF, VT, FF, CR)
/// is skipped, one optional '+' or '-' is taken, then decimal digits up to the
/// first other character. No digits give 0. A number beyond the range of a
/// signed 32-bit integer saturates at its limit.
std::int32_t ParseLeadingInteger(std::string_view text);

/// True for the six white-space bytes of the C locale.
constexpr bool IsCWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace vantrel
