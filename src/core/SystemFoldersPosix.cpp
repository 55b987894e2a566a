/*
 * POSIX versions of the platform folder queries. The executable path comes from the /proc/self/exe
 * link on Linux only. The config and data folders add the tool's folder name to an XDG base
 * directory, and they stay empty or absent when that base is empty.
 */
#include "core/SystemFolders.h"

#include "core/XdgDirectory.h"

#include <system_error>

// POSIX: the XDG base directories and the installation's share folder.

namespace vantrel {

namespace fs = std::filesystem;

fs::path RunningExecutablePath() {
#if defined(__linux__)
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    // A failed link read gives an empty path instead of an error.
    return error ? fs::path() : path;
#else
    return {};
#endif
}

std::optional<fs::path> UserConfigFolder() {
    const fs::path configHome = XdgBaseDirectory("XDG_CONFIG_HOME", ".config");
    if (configHome.empty()) {
        return std::nullopt;
    }
    return configHome / "vantrel";
}

std::optional<fs::path> InstalledDataFolder(const fs::path& exeDir) {
    return exeDir / ".." / "share" / "vantrel";
}

fs::path UserDataFolder() {
    const fs::path dataHome = XdgBaseDirectory("XDG_DATA_HOME", fs::path(".local") / "share");
    return dataHome.empty() ? fs::path() : dataHome / "vantrel";
}

}  // namespace vantrel
