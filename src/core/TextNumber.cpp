/*
 * Converts between operator-typed text and integers or bytes. FindLeadingDigits skips C white
 * space and isolates the optional sign and the digit run after it. ParseLeadingInteger clamps that
 * run to the 32-bit range, and LeadingIntegerLowByte keeps only its value modulo 256.
 * ParseWholeDecimal is the strict form: it rejects white space, trailing text and overflow. The
 * hex helpers format and parse single bytes.
 */
#include "core/TextNumber.h"

#include <limits>

namespace vantrel {

namespace {

/// The sign and the digits that the leading-integer rule reads from `text`.
struct LeadingDigits {
    bool negative = false;
    std::string_view digits;
};

LeadingDigits FindLeadingDigits(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && IsCWhiteSpace(text[pos])) {
        ++pos;
    }
    // Only one sign is taken, so "--5" leaves an empty digit run and reads as 0.
    LeadingDigits found;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        found.negative = text[pos] == '-';
        ++pos;
    }
    std::size_t end = pos;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    // The digit run may be empty, as for "", "  " or "x12", and callers then read 0.
    found.digits = text.substr(pos, end - pos);
    return found;
}

}  // namespace

std::int32_t ParseLeadingInteger(std::string_view text) {
    const auto [negative, digits] = FindLeadingDigits(text);
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    std::int64_t value = 0;
    for (const char digit : digits) {
        value = value * 10 + (digit - '0');
        // Capping at kMax + 1 rather than kMax lets "-2147483648" negate to exactly kMin. It also
        // keeps the 64-bit accumulator from overflowing however many digits follow.
        if (value > kMax + 1) {
            value = kMax + 1;  // saturated; further digits change nothing
        }
    }
    if (negative) {
        value = -value;
    }
    // Example: "99999999999" saturates at 2147483648 and returns 2147483647; with a '-' in front
    // it returns -2147483648.
    if (value > kMax) {
        return static_cast<std::int32_t>(kMax);
    }
    if (value < kMin) {
        return static_cast<std::int32_t>(kMin);
    }
    return static_cast<std::int32_t>(value);
}

std::uint8_t LeadingIntegerLowByte(std::string_view text) {
    const auto [negative, digits] = FindLeadingDigits(text);
    // The remainder is carried digit by digit, so no length of number can
    // overflow: (10 * r + d) stays below 2560.
    unsigned remainder = 0;
    for (const char digit : digits) {
        // Example: "300" goes 3, 30, then 300 % 256 = 44.
        remainder = (remainder * 10 + static_cast<unsigned>(digit - '0')) % 256;
    }
    if (negative) {
        // Example: "-1" reads remainder 1 and gives 255; "-256" reads 0, and the final % 256 keeps
        // it at 0 instead of 256.
        remainder = (256 - remainder) % 256;
    }
    return static_cast<std::uint8_t>(remainder);
}

std::optional<std::int32_t> ParseWholeDecimal(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Unlike the leading-integer rule, no white space is skipped here, and an empty text or a bare
    // sign has no digits to read.
    if (pos == text.size()) {
        return std::nullopt;
    }
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[pos] - '0');
        // kMax + 1 still passes so that "-2147483648" parses; with a positive sign the check after
        // the loop rejects it.
        if (value > kMax + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > kMax) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::string HexByteText(std::uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    // byte >> 4 picks the high nibble and byte & 0x0F the low one, so 0xF0 gives "F0".
    return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::string HexBytesText(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) {
        // A space goes only between bytes, so an empty span gives an empty string with no trailing
        // space.
        if (!text.empty()) {
            text += ' ';
        }
        text += HexByteText(byte);
    }
    return text;
}

std::optional<std::uint8_t> ParseHexByte(std::string_view text) {
    // The prefix is stripped only when a digit follows it, so "0x" alone is kept and then fails on
    // the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    // At most two digits are accepted, so every result fits a byte: "FF" gives 15 * 16 + 15 = 255.
    if (text.empty() || text.size() > 2) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace vantrel
