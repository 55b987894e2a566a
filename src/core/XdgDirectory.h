#pragma once

#include <filesystem>

namespace vantrel {

/// A base directory by the XDG rules: $`variable` when it holds an absolute
/// path, else $HOME/`underHome`; empty when neither is set. For example
/// ("XDG_CONFIG_HOME", ".config") or ("XDG_DATA_HOME", ".local/share").
std::filesystem::path XdgBaseDirectory(const char* variable,
                                       const std::filesystem::path& underHome);

}  // namespace vantrel
