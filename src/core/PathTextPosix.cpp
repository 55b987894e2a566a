#include "core/PathText.h"

#include "core/Utf8.h"

// POSIX: a path's name is bytes.

namespace vantrel {

std::string PathToEscapedUtf8(const std::filesystem::path& path) {
    return EscapeNonUtf8(path.native());
}

std::filesystem::path PathFromEscapedUtf8(std::string_view text) {
    return std::filesystem::path(UnescapeNonUtf8(text));
}

}  // namespace vantrel
