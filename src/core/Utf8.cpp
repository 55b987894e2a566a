/*
 * Validates, truncates, escapes, converts and measures UTF-8 text. CharacterLength is the one
 * decoder under validation, both prefix cutters and the escaping, so they all agree on what a
 * valid character is. DisplayWidth guesses a length from the lead byte instead and confirms it
 * with IsValidUtf8. EscapeNonUtf8 and UnescapeNonUtf8 undo each other through the shared
 * StartsEscape test, and AsValidUtf8 picks the raw or the escaped form. AppendUtf8 is the encoder
 * WideToUtf8 relies on.
 */
#include "core/Utf8.h"

#include <algorithm>

namespace vantrel {

namespace {

/// The length of the valid UTF-8 character at the start of `text`, or 0 when
/// none starts there. The ranges of the lead and the second byte rule out
/// overlong forms, surrogate halves and code points above U+10FFFF.
std::size_t CharacterLength(std::string_view text) {
    // Reading through unsigned char keeps bytes above 0x7F positive for the range comparisons.
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The text must be non-empty, since byte(0) is read unchecked; every caller loops only while
    // bytes remain.
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are excluded as leads because they could only write values below 0x80 in two
    // bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 the second byte must be at least 0xA0, which rules out three-byte forms of
        // values below U+0800. After 0xED it must be at most 0x9F, which rules out U+D800-U+DFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 the second byte starts at 0x90, so nothing below U+10000. After 0xF4 it ends
        // at 0x8F, so nothing above U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first so byte(1) is never read past the end; a character cut off at the
    // end of the text gives 0.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = CharacterLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

std::string_view Utf8PrefixWithinUtf16Units(std::string_view text, std::size_t maxUnits) {
    std::size_t end = 0;
    std::size_t units = 0;
    while (end < text.size()) {
        const std::size_t length = CharacterLength(text.substr(end));
        // Four bytes encode a character above U+FFFF: a surrogate pair.
        const std::size_t characterUnits = length == 4 ? 2 : 1;
        // An invalid byte ends the prefix even when units remain. Example: with maxUnits 3, "a", a
        // four-byte character and "b" count 1, then 3, and "b" would make 4, so the first five
        // bytes are returned.
        if (length == 0 || units + characterUnits > maxUnits) {
            break;
        }
        units += characterUnits;
        end += length;
    }
    return text.substr(0, end);
}

std::string_view Utf8PrefixWithinBytes(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        // Taking at least 1 lets an invalid byte advance as a one-byte character instead of ending
        // the prefix, unlike the UTF-16 cutter.
        const std::size_t length = std::max<std::size_t>(CharacterLength(text.substr(end)), 1);
        // A character that would cross maxBytes is left out whole: "ab" followed by a three-byte
        // character, with maxBytes 4, gives "ab".
        if (end + length > maxBytes) {
            break;
        }
        end += length;
    }
    return text.substr(0, end);
}

namespace {

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(char c) {
    // Called only after IsHexDigit; OR-ing 0x20 turns 'A'-'F' into 'a'-'f', so both cases map to
    // 10-15.
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

/// Whether "%" at `text[at]` would read as an escape: two hex digits follow.
bool StartsEscape(std::string_view text, std::size_t at) {
    // at + 2 < size makes sure both digit positions exist, so a '%' in the last two bytes never
    // starts an escape.
    return at + 2 < text.size() && text[at] == '%' && IsHexDigit(text[at + 1]) &&
           IsHexDigit(text[at + 2]);
}

}  // namespace

std::string EscapeNonUtf8(std::string_view bytes) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = CharacterLength(bytes.substr(i));
        // A byte that starts no valid character is escaped alone, and the scan resumes at the next
        // byte, which may start a valid character.
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            out.append(1, '%').append(1, kHex[byte >> 4]).append(1, kHex[byte & 0x0F]);
            ++i;
        } else if (StartsEscape(bytes, i)) {
            out.append("%25");
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string UnescapeNonUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (StartsEscape(text, i)) {
            // The case of the hex digits does not matter here, so "%ff" and "%FF" both give the
            // byte 0xFF.
            out.append(1, static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 3;
        } else {
            out.append(1, text[i]);
            ++i;
        }
    }
    return out;
}

std::string AsValidUtf8(std::string_view text) {
    return IsValidUtf8(text) ? std::string(text) : EscapeNonUtf8(text);
}

namespace {

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    // Example: U+00E9 takes the two-byte branch, giving 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // Masking to 16 bits keeps only the code unit's value, whatever the signedness of
            // wchar_t.
            c &= 0xFFFF;
            const char32_t next = i + 1 < text.size() ? (text[i + 1] & 0xFFFF) : 0;
            // A high surrogate followed by a low one is combined and both units are used up:
            // 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                c = 0xFFFD;
            }
        } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length is guessed from the lead byte alone and then confirmed. Any byte that starts
        // no valid character, a stray continuation byte included, counts one column and the scan
        // moves on by one.
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 1;
        if (length == 1 || i + length > text.size() || !IsValidUtf8(text.substr(i, length))) {
            ++width;
            ++i;
            continue;
        }
        // 0x7F >> length keeps the lead byte's value bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. Each continuation byte then adds six bits.
        char32_t c = lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        width += IsWide(c) ? 2 : 1;
        i += length;
    }
    return width;
}

}  // namespace vantrel
