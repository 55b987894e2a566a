#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

/// A path from UTF-8 text and back, the same on every platform.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

/// A path as valid UTF-8 text, whatever its name holds, for the files that
/// must be UTF-8 (the record of written actions, profile comments): its bytes
/// as the system gives them (on Windows its UTF-16 name in UTF-8, a lone
/// surrogate as the three bytes it would take) with EscapeNonUtf8 (Utf8.h).
/// A UTF-8 name without "%HH" in it is the same text as PathToUtf8 gives.
std::string PathToEscapedUtf8(const std::filesystem::path& path);

/// The path PathToEscapedUtf8 made `text` from.
std::filesystem::path PathFromEscapedUtf8(std::string_view text);

}  // namespace vantrel
