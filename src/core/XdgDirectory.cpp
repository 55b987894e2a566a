/*
 * Resolves an XDG base directory: the variable counts only when absolute, otherwise HOME/underHome
 * is used, and an unset or empty HOME gives an empty path.
 */
#include "core/XdgDirectory.h"

#include <cstdlib>

namespace vantrel {

std::filesystem::path XdgBaseDirectory(const char* variable,
                                       const std::filesystem::path& underHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && std::filesystem::path(value).is_absolute()) {
        return value;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / underHome;
    }
    return {};
}

}  // namespace vantrel
