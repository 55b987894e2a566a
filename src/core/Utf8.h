#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantrel {

/// True when `text` is well-formed UTF-8: every character in its shortest
/// form, no surrogate halves (U+D800-U+DFFF) and nothing above U+10FFFF.
[[nodiscard]] bool IsValidUtf8(std::string_view text);

/// The longest start of the UTF-8 `text` that a UTF-16 text of at most
/// `maxUnits` code units holds: whole characters only, each counting one
/// unit, or two above U+FFFF. Bytes that do not form a valid character end
/// the start there.
[[nodiscard]] std::string_view Utf8PrefixWithinUtf16Units(std::string_view text,
                                                          std::size_t maxUnits);

/// The longest start of `text` of at most `maxBytes` bytes that ends on a
/// character boundary: whole UTF-8 characters, a byte that does not start a
/// valid character counting as one character of its own.
[[nodiscard]] std::string_view Utf8PrefixWithinBytes(std::string_view text, std::size_t maxBytes);

// The one escaping of bytes that are not UTF-8, for every text the tool puts
// into a file that must be valid UTF-8 (the record of written actions, the
// comments of a profile) when the text comes from the system (a file name, a
// device path) and so need not be UTF-8:
// - a valid UTF-8 character stays as it is;
// - a byte that does not start a valid character becomes "%HH" (its value,
//   two upper-case hex digits);
// - a "%" followed by two hex digits becomes "%25", so that it does not read
//   as an escape; any other "%" stays.
// The result is always valid UTF-8, a valid text without "%HH" in it is
// unchanged, and UnescapeNonUtf8 gives the bytes back exactly.

/// `bytes` escaped as above.
[[nodiscard]] std::string EscapeNonUtf8(std::string_view bytes);

/// The bytes that EscapeNonUtf8 made `text` from: every "%HH" (hex digits of
/// either case) becomes the byte HH; everything else stays.
[[nodiscard]] std::string UnescapeNonUtf8(std::string_view text);

/// `text` when it is valid UTF-8, else EscapeNonUtf8(text): for a text that
/// is UTF-8 but for a fault (a description, a comment) and is shown, not read
/// back as bytes. Valid texts, "%HH" in them included, stay as they are.
[[nodiscard]] std::string AsValidUtf8(std::string_view text);

/// Appends the UTF-8 form of the code point `c` (at most U+1FFFFF; a
/// surrogate takes the three bytes of its value, which no valid text holds).
void AppendUtf8(std::string& out, char32_t c);

/// A wide-character text as UTF-8. wchar_t is UTF-16 on Windows and UTF-32
/// elsewhere; both are taken, and what is not a character (a lone surrogate,
/// a value above U+10FFFF) becomes U+FFFD.
[[nodiscard]] std::string WideToUtf8(std::wstring_view text);

/// The columns the UTF-8 `text` takes on a terminal: two for each wide East
/// Asian character (CJK ideographs, fullwidth forms, Hangul), one for every
/// other character. Bytes that do not form a valid character count one each.
[[nodiscard]] std::size_t DisplayWidth(std::string_view text);

}  // namespace vantrel
