#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

/// A path from UTF-8 text and back, the same on every platform.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

}  // namespace vantrel
