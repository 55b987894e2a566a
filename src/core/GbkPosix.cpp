/*
 * Converts between UTF-8 and GBK with iconv, for systems other than Windows. Convert opens a
 * descriptor for the requested direction and closes it through the unique_ptr on every return. It
 * then feeds the input through a 256-byte output buffer until all of it is consumed. Invalid input
 * or an approximated character gives an empty optional, never partial text.
 */
#include "core/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <vector>

// POSIX: through iconv.

namespace vantrel {

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};

std::optional<std::string> Convert(std::string_view text, const char* from, const char* to) {
    iconv_t raw = iconv_open(to, from);
    if (raw == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // The deleter calls iconv_close on every exit path, including the early failures inside the
    // loop.
    std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser> cd(raw);

    std::string out;
    std::vector<char> input(text.begin(), text.end());
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    // When the buffer fills, iconv returns -1 with E2BIG; the converted part is kept and the loop
    // goes on.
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
    // Flushing with null input writes any pending shift sequence before the result is returned.
    iconv(cd.get(), nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
}

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    return Convert(utf8, "UTF-8", "GBK");
}
std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    return Convert(gbk, "GBK", "UTF-8");
}

}  // namespace vantrel
