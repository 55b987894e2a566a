#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vantrel {

/// The C library's string-to-integer rule, as the tool applies it to every
/// number the operator types: leading white space (space, tab, LF, VT, FF, CR)
/// is skipped, one optional '+' or '-' is taken, then decimal digits up to the
/// first other character. No digits give 0. A number beyond the range of a
/// signed 32-bit integer saturates at its limit.
std::int32_t ParseLeadingInteger(std::string_view text);

/// The number the leading-integer rule reads, taken modulo 256 whatever its
/// length: the low byte of the integer the digits write, a negative one in
/// two's complement ("4294967300" gives 0x04, "-2147483649" gives 0xFF).
/// No digits give 0.
std::uint8_t LeadingIntegerLowByte(std::string_view text);

/// A decimal integer written in full: an optional '+' or '-' and digits
/// only, within the signed 32-bit range. Nothing for any other text.
std::optional<std::int32_t> ParseWholeDecimal(std::string_view text);

/// One byte written in hex: one or two hex digits, optionally after "0x" or
/// "0X". Nothing for any other text.
std::optional<std::uint8_t> ParseHexByte(std::string_view text);

/// One byte as two upper-case hex digits ("3A").
std::string HexByteText(std::uint8_t byte);

/// Bytes as upper-case hex, one space between ("03 00 3A").
std::string HexBytesText(std::span<const std::uint8_t> bytes);

/// True for the six white-space bytes of the C locale.
constexpr bool IsCWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace vantrel
