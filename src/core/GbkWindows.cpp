/*
 * Converts between UTF-8 and GBK on Windows, going through UTF-16. ToWide decodes the source with
 * MultiByteToWideChar, and FromWide encodes the result with WideCharToMultiByte. Each is called
 * twice, first to measure and then to fill. Invalid source bytes fail the decoding, and any
 * character GBK lacks or would only approximate fails the encoding. Either failure yields an empty
 * optional.
 */
#include "core/Gbk.h"

#include "core/WindowsApi.h"

// Windows: through the system's code page conversions.

namespace vantrel {

namespace {

constexpr UINT kGbkCodePage = 936;

std::optional<std::wstring> ToWide(std::string_view text, UINT codePage) {
    // Returns early because a zero-length conversion call returns 0, which would otherwise read as
    // failure.
    if (text.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(text.size());
    // A measuring call; MB_ERR_INVALID_CHARS makes any invalid byte give 0.
    const int needed =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (needed <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), needed);
    return wide;
}

std::optional<std::string> FromWide(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) {
        return std::string();
    }
    const int size = static_cast<int>(wide.size());
    // Only GBK output reports defaultUsed; UTF-8 output relies on WC_ERR_INVALID_CHARS instead.
    BOOL defaultUsed = FALSE;
    // CP_UTF8 refuses the default-character arguments, so they are passed only for GBK.
    BOOL* usedArg = codePage == CP_UTF8 ? nullptr : &defaultUsed;
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int needed =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedArg);
    // An unmappable character is caught on the measuring pass, before any allocation.
    if (needed <= 0 || defaultUsed) {
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, out.data(), needed, nullptr, usedArg);
    // The filling pass sets defaultUsed again and is checked as well.
    if (defaultUsed) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> Convert(std::string_view text, UINT from, UINT to) {
    auto wide = ToWide(text, from);
    if (!wide) {
        return std::nullopt;
    }
    return FromWide(*wide, to);
}

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    return Convert(utf8, CP_UTF8, kGbkCodePage);
}
std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    return Convert(gbk, kGbkCodePage, CP_UTF8);
}

}  // namespace vantrel
