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

/// A wide-character text as UTF-8. wchar_t is UTF-16 on Windows and UTF-32
/// elsewhere; both are taken, and what is not a character (a lone surrogate,
/// a value above U+10FFFF) becomes U+FFFD.
[[nodiscard]] std::string WideToUtf8(std::wstring_view text);

/// The columns the UTF-8 `text` takes on a terminal: two for each wide East
/// Asian character (CJK ideographs, fullwidth forms, Hangul), one for every
/// other character. Bytes that do not form a valid character count one each.
[[nodiscard]] std::size_t DisplayWidth(std::string_view text);

}  // namespace vantrel
