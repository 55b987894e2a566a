/*
 * Turns a Windows path's UTF-16 name into escaped UTF-8 text and back. WideToBytes pairs
 * surrogates into code points and writes UTF-8, and EscapeNonUtf8 then marks the bytes of lone
 * surrogates. PathFromEscapedUtf8 undoes the escaping and BytesToWide decodes the bytes into
 * UTF-16 again.
 */
#include "core/PathText.h"

#include "core/Utf8.h"

// Windows: a path's name is UTF-16.

namespace vantrel {

namespace {

// UTF-16 to UTF-8 and back, a lone surrogate taking the three bytes of its
// code unit (which no valid UTF-8 text holds, so the escaping shows it).

std::string WideToBytes(std::wstring_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Masking to 16 bits keeps exactly one UTF-16 code unit, even where wchar_t is wider.
        char32_t c = static_cast<char32_t>(text[i]) & 0xFFFF;
        const char32_t next =
            i + 1 < text.size() ? (static_cast<char32_t>(text[i + 1]) & 0xFFFF) : 0;
        if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::wstring BytesToWide(std::string_view bytes) {
    std::wstring out;
    std::size_t i = 0;
    const auto byte = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    while (i < bytes.size()) {
        const unsigned char lead = byte(i);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A stray continuation byte (0x80 to 0xBF) is never whole, and neither is a lead byte
        // whose sequence would run past the end.
        bool whole = lead < 0x80 || (lead >= 0xC0 && i + length <= bytes.size());
        for (std::size_t k = 1; whole && k < length; ++k) {
            whole = (byte(i + k) & 0xC0) == 0x80;
        }
        if (!whole) {
            out += static_cast<wchar_t>(0xFFFD);  // never made by WideToBytes
            ++i;
            continue;
        }
        // This keeps the payload bits of the lead byte; for length 3, 0x7F >> 3 = 0x0F keeps the
        // four low bits of 1110xxxx.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        if (c >= 0x10000) {
            // This splits the code point back into a pair; 0x1F600 gives D83D and DE00.
            out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<wchar_t>(c);
        }
        i += length;
    }
    return out;
}

}  // namespace

std::string PathToEscapedUtf8(const std::filesystem::path& path) {
    return EscapeNonUtf8(WideToBytes(path.native()));
}

std::filesystem::path PathFromEscapedUtf8(std::string_view text) {
    return std::filesystem::path(BytesToWide(UnescapeNonUtf8(text)));
}

}  // namespace vantrel
