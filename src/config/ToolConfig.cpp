/*
 * Finds, reads and writes back the tool's configuration file. DefaultConfigLocations collects the
 * executable's directory, the user's directory and the installed default. FindConfigFile takes the
 * first existing file in the order option, beside the executable, user's copy, installed default,
 * and may create the user's copy on the way. ConfigFileCandidates lists the same places for the
 * missing-file message. LoadToolConfig reads through an IniFile and sets configPresent, which
 * SaveToolConfig needs before it locks, reloads and stores five integers in the same scrambled
 * form the default-config writer uses.
 */
#include "config/ToolConfig.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <system_error>

#include "config/IniFile.h"
#include "core/Gbk.h"
#include "core/SafeFile.h"
#include "core/SystemFolders.h"
#include "core/TextNumber.h"

namespace vantrel {

namespace fs = std::filesystem;

namespace {

// Ranges per key, served by ToolSettings and FindToolSetting; LoadToolConfig and SaveToolConfig do
// not consult this table. The minimum and maximum of the three Text entries are left at 0.
constexpr std::array<ToolSetting, 9> kToolSettings{{
    {kIntSection, "UartBaud", SettingKind::Integer, 0, 3},
    {kIntSection, "WorkMode", SettingKind::Integer, 0, 4},
    {kIntSection, "PinTring", SettingKind::Integer, 0, 1},
    {kIntSection, "KeyHold", SettingKind::Integer, 0, 1},
    {kIntSection, "KeyDelay", SettingKind::Integer, 10, 255},
    {kIntSection, "KeyNum", SettingKind::Integer, 1, kMaxKeyNum},
    {kStringSection, "man", SettingKind::Text, 0, 0},
    {kStringSection, "phone", SettingKind::Text, 0, 0},
    {kStringSection, "www", SettingKind::Text, 0, 0},
}};

// The error_code overload makes a missing or inaccessible path give false instead of throwing.
bool IsFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Copies the installed default into the user's directory, as a new file of
// the user's (writable by the user even when the installed file is
// read-only). Of two tools starting at once, one makes the copy and the other
// finds it.
bool CopyInstalledDefault(const fs::path& installed, const fs::path& userFile) {
    std::error_code error;
    if (fs::exists(userFile, error)) {
        return false;  // something that is not a file stands in the way
    }
    // create_directories reports no error when the directory already exists, so an existing user
    // directory passes.
    fs::create_directories(userFile.parent_path(), error);
    if (error) {
        return false;
    }
    const FileContent content = ReadFileBounded(installed, kTextFileLimit);
    if (!content.IsRead()) {
        return false;
    }
    // A create-only write fails when the file appeared meanwhile; a regular file standing there
    // then still counts as success.
    return WriteFileAtomically(userFile, content.bytes, WriteMode::CreateOnly).Ok() ||
           IsFile(userFile);
}

// A missing key gives two spaces, and so does a stored value that is not valid GBK, because the
// failed conversion falls back to the same default.
std::string VendorText(IniFile& ini, std::string_view key) {
    const std::string gbk = ini.GetString(kStringSection, key, kVendorTextDefault);
    return GbkToUtf8(gbk).value_or(std::string(kVendorTextDefault));
}

}  // namespace

// The span refers to the static array, so it stays valid for the whole run.
std::span<const ToolSetting> ToolSettings() {
    return kToolSettings;
}

// Linear search over the nine entries; the pointer returned points into the static table.
const ToolSetting* FindToolSetting(std::string_view section, std::string_view key) {
    const auto found =
        std::find_if(kToolSettings.begin(), kToolSettings.end(), [&](const ToolSetting& setting) {
            return setting.section == section && setting.key == key;
        });
    return found == kToolSettings.end() ? nullptr : &*found;
}

// An empty executable path has an empty parent, which gives the empty string.
std::string ModulePath::GetExeDir() const {
    return PathToUtf8(RunningExecutablePath().parent_path());
}

ConfigLocations DefaultConfigLocations(const ModulePath& modulePath) {
    ConfigLocations locations;
    locations.exeDir = PathFromUtf8(modulePath.GetExeDir());
    locations.userDir = UserConfigFolder();
    if (!locations.exeDir.empty()) {
        if (const std::optional<fs::path> shared = InstalledDataFolder(locations.exeDir)) {
            locations.installedDefault = (*shared / kConfigFileName).lexically_normal();
        }
    }
    return locations;
}

std::optional<std::filesystem::path> FindConfigFile(
    const std::optional<std::filesystem::path>& configOption, const ConfigLocations& locations,
    ConfigSearch search) {
    // An explicit option never falls back to the other places: if it is not a regular file, the
    // result is empty.
    if (configOption) {
        return IsFile(*configOption) ? configOption : std::nullopt;
    }
    if (!locations.exeDir.empty()) {
        const fs::path besideExe = locations.exeDir / kConfigFileName;
        if (IsFile(besideExe)) {
            return besideExe;
        }
    }
    // Without a user directory the installed default is not considered here, even when locations
    // name one.
    if (!locations.userDir) {
        return std::nullopt;
    }
    const fs::path userFile = *locations.userDir / kConfigFileName;
    if (IsFile(userFile)) {
        return userFile;
    }
    if (locations.installedDefault && IsFile(*locations.installedDefault)) {
        // With ReadOnly the copy is skipped. After a copy, IsFile is checked again before the
        // user's path is returned.
        if (search == ConfigSearch::MayCopyDefault &&
            CopyInstalledDefault(*locations.installedDefault, userFile) && IsFile(userFile)) {
            return userFile;
        }
        // No copy is made, or none can be: the installed default still gives
        // the settings.
        return *locations.installedDefault;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FindConfigFile(
    const std::optional<std::filesystem::path>& configOption, ConfigSearch search) {
    return FindConfigFile(configOption, DefaultConfigLocations(ModulePath()), search);
}

// Lists the places in the order FindConfigFile tries them, existing or not; unlike the search, the
// installed default is listed even when there is no user directory.
std::vector<std::filesystem::path> ConfigFileCandidates(
    const std::optional<std::filesystem::path>& configOption, const ConfigLocations& locations) {
    if (configOption) {
        return {*configOption};
    }
    std::vector<fs::path> files;
    if (!locations.exeDir.empty()) {
        files.push_back(locations.exeDir / kConfigFileName);
    }
    if (locations.userDir) {
        files.push_back(*locations.userDir / kConfigFileName);
    }
    if (locations.installedDefault) {
        files.push_back(*locations.installedDefault);
    }
    return files;
}

LoadedToolConfig LoadToolConfig(IniFile& ini,
                                const std::optional<std::filesystem::path>& configFile,
                                Reporter& reporter,
                                std::span<const std::filesystem::path> lookedFor) {
    LoadedToolConfig loaded;
    // Without a file, ini keeps whatever file name it already had; the load below is not attempted
    // in that case.
    if (configFile) {
        ini.SetFileName(*configFile);
    }
    // A file that is there but cannot be read counts as missing: its lines
    // were never read, so writing them back would lose them.
    if (!configFile || !ini.Load()) {
        loaded.configPresent = false;
        if (lookedFor.empty()) {
            reporter.ShowMessage(kConfigMissingMessage);
        } else {
            // A file that was found but failed to load is named alone; when nothing was found,
            // every looked-for path is named.
            const std::span<const fs::path> named =
                configFile ? std::span<const fs::path>(&*configFile, 1) : lookedFor;
            std::string files;
            for (const fs::path& file : named) {
                // Paths are joined by newlines, so two candidates fill %1 as "first\nsecond", one
                // per line.
                files += (files.empty() ? "" : "\n") + PathToUtf8(file);
            }
            reporter.ShowPatternMessage(kConfigMissingLookedForText, {files});
        }
    }

    ToolConfig& config = loaded.config;
    if (loaded.configPresent) {
        config.UartBaud = ini.GetInt(kIntSection, "UartBaud", 0);
        config.WorkMode = ini.GetInt(kIntSection, "WorkMode", 2);
        config.PinTring = ini.GetInt(kIntSection, "PinTring", 0);
        config.KeyHold = ini.GetInt(kIntSection, "KeyHold", 1);
        config.KeyDelay = ini.GetInt(kIntSection, "KeyDelay", 40);
        // Only the upper bound is enforced here: a stored 100 becomes 64, while 0 or a negative
        // value passes unchanged.
        config.KeyNum = std::min(ini.GetInt(kIntSection, "KeyNum", 8), kMaxKeyNum);
        loaded.vendorName = VendorText(ini, "man");
        loaded.contact = VendorText(ini, "phone");
        loaded.website = VendorText(ini, "www");
    } else {
        config.UartBaud = 0;
        config.WorkMode = 2;
        config.PinTring = 0;
        config.KeyHold = 1;
        config.KeyDelay = 40;
        // KeyNum is 0 here, not the 8 used when reading a file, so no key slots are offered
        // without a configuration.
        config.KeyNum = 0;
        loaded.vendorName = std::string(kVendorTextDefault);
        loaded.contact = std::string(kVendorTextDefault);
        loaded.website = std::string(kVendorTextDefault);
    }
    return loaded;
}

FileOutcome SaveToolConfig(IniFile& ini, bool configPresent, const ToolConfigControls& controls) {
    if (!configPresent) {
        return FileOutcome::Success();
    }
    // Another tool may have changed the file since it was loaded: its lines
    // are read again under the lock, so that only these five values change.
    std::string error;
    // The lock object lives until return, so the reload, the five stores and the save all happen
    // while it is held.
    const std::optional<FileLock> lock = FileLock::Acquire(ini.FileName(), error);
    if (!lock) {
        return FileOutcome::Failure(error);
    }
    // Reloading picks up lines another tool wrote since load; a failed reload ends the save
    // without writing.
    if (!ini.Load()) {
        return FileOutcome::Failure(ini.LastError());
    }
    // Masking keeps the low byte: no selection (-1) is stored as 255, and an index of 300 as 44.
    const auto lowByte = [](int index) { return static_cast<std::int32_t>(index & 0xFF); };
    // The parsed number keeps its low 16 bits, for example 70000 becomes 4464, and text without
    // digits becomes 0.
    const auto keyDelay =
        static_cast<std::int32_t>(ParseLeadingInteger(controls.keyDelayText) & 0xFFFF);
    // Each value is stored as decimal text, scrambled in the same way the default-config writer
    // stores its integers.
    const auto store = [&ini](std::string_view key, std::int32_t value) {
        ini.Store(kIntSection, key, ScrambledCopy(std::to_string(value)));
    };
    store("UartBaud", lowByte(controls.uartBaudIndex));
    store("WorkMode", lowByte(controls.workModeIndex));
    store("PinTring", lowByte(controls.pinTringIndex));
    store("KeyHold", lowByte(controls.keyHoldIndex));
    store("KeyDelay", keyDelay);
    // One save writes all five values together with every line the reload brought in.
    if (!ini.Save()) {
        return FileOutcome::Failure(ini.LastError());
    }
    return FileOutcome::Success();
}

}  // namespace vantrel
