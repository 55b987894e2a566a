#include "core/SystemFolders.h"

#include "core/WindowsApi.h"

#include <string>
#include <vector>

// Windows: the folder of the executable holds the configuration file; the
// tool's data is in the user's roaming application data.

namespace vantrel {

namespace fs = std::filesystem;

fs::path RunningExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD size =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (size == 0) {
            return {};
        }
        if (size < buffer.size()) {
            return fs::path(std::wstring(buffer.data(), size));
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<fs::path> UserConfigFolder() {
    return std::nullopt;
}

std::optional<fs::path> InstalledDataFolder(const fs::path& /*exeDir*/) {
    return std::nullopt;
}

fs::path UserDataFolder() {
    std::wstring appData(32768, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(L"APPDATA", appData.data(), static_cast<DWORD>(appData.size()));
    if (length == 0 || length >= appData.size()) {
        return {};
    }
    appData.resize(length);
    return fs::path(appData) / L"Vantrel";
}

}  // namespace vantrel
