/*
 * Converts text between UTF-8 and GBK, choosing the mechanism at compile time. On Windows the text
 * passes through UTF-16 with the system conversion calls, which are told to reject invalid bytes
 * and any character GBK would only approximate. Elsewhere iconv converts in 256-byte chunks and
 * rejects invalid input and irreversible conversions. On both paths the public pair only picks the
 * direction, and an unconvertible text gives an empty optional rather than partial output.
 */
#include "core/Gbk.h"

#ifdef _WIN32
#include "core/WindowsApi.h"
#else
#include <iconv.h>

#include <cerrno>
#include <memory>
#endif

#include <vector>

namespace vantrel {

namespace {

#ifdef _WIN32

constexpr UINT kGbkCodePage = 936;

// An empty input returns at once, because a zero-length conversion call returns 0, which the check
// below would take for failure.
std::optional<std::wstring> ToWide(std::string_view text, UINT codePage) {
    if (text.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(text.size());
    // The first call only measures. With MB_ERR_INVALID_CHARS, an invalid byte sequence makes it
    // return 0.
    const int needed =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (needed <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    // The second call fills the buffer sized by the first.
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), needed);
    return wide;
}

std::optional<std::string> FromWide(const std::wstring& wide, UINT codePage) {
    if (wide.empty()) {
        return std::string();
    }
    const int size = static_cast<int>(wide.size());
    // defaultUsed is set when a character has no code in the target page; WC_NO_BEST_FIT_CHARS
    // keeps look-alike substitutes out of the result.
    BOOL defaultUsed = FALSE;
    // CP_UTF8 refuses the default-character arguments, so they are passed only for GBK.
    BOOL* usedArg = codePage == CP_UTF8 ? nullptr : &defaultUsed;
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int needed =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedArg);
    // The measuring pass already reveals an unmappable character, so no buffer is allocated for
    // such text.
    if (needed <= 0 || defaultUsed) {
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, out.data(), needed, nullptr, usedArg);
    // Checked again after the real conversion, which also sets defaultUsed.
    if (defaultUsed) {
        return std::nullopt;
    }
    return out;
}

// Two steps: source bytes to UTF-16, then UTF-16 to the target page; failure in either step gives
// nothing.
std::optional<std::string> Convert(std::string_view text, UINT from, UINT to) {
    auto wide = ToWide(text, from);
    if (!wide) {
        return std::nullopt;
    }
    return FromWide(*wide, to);
}

#else

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};

std::optional<std::string> Convert(std::string_view text, const char* from, const char* to) {
    // iconv_open takes the target encoding first and the source second.
    iconv_t raw = iconv_open(to, from);
    if (raw == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser> cd(raw);

    std::string out;
    // Copied into a writable buffer because iconv advances a non-const char pointer through its
    // input.
    std::vector<char> input(text.begin(), text.end());
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    // E2BIG only means the 256-byte buffer filled up. What it holds is appended, and the loop
    // continues from where iconv stopped.
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            return std::nullopt;  // EILSEQ or EINVAL: not convertible
        }
        if (rc != static_cast<std::size_t>(-1) && rc > 0) {
            return std::nullopt;  // irreversible (approximated) conversion
        }
    }
    // Flush any shift state (none for these encodings, but cheap to be exact).
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    // Null input asks iconv to write its closing shift sequence into the buffer.
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
}

#endif

}  // namespace

#ifdef _WIN32
std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    return Convert(utf8, CP_UTF8, kGbkCodePage);
}
std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    return Convert(gbk, kGbkCodePage, CP_UTF8);
}
#else
std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    return Convert(utf8, "UTF-8", "GBK");
}
std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    return Convert(gbk, "GBK", "UTF-8");
}
#endif

}  // namespace vantrel
