#pragma once

// The tool's own settings in "confight.ini": where the file is, what the tool
// reads from it when the main dialog opens and what it writes back when the
// dialog is closed through its cancel command.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/MessageText.h"
#include "core/PathText.h"
#include "core/Reporter.h"
#include "core/SafeFile.h"

namespace vantrel {

class IniFile;

/// The six integers the tool reads from its configuration file, section "int".
struct ToolConfig {
    int UartBaud = 0;  ///< index in the baud-rate selector
    int WorkMode = 0;  ///< index in the work-mode selector
    int PinTring = 0;  ///< index in the trigger-level selector
    int KeyHold = 0;   ///< index in the long-press-repeat selector
    int KeyDelay = 0;  ///< debounce time in milliseconds
    int KeyNum = 0;    ///< number of key slots offered (KEY-1 ... KEY-KeyNum)
};

/// The sections of the file the tool reads.
inline constexpr std::string_view kIntSection = "int";
inline constexpr std::string_view kStringSection = "String";

/// What a value of the file holds.
enum class SettingKind {
    Integer,  ///< a decimal integer
    Text,     ///< a text, GBK in the file
};

/// One value the tool reads from its configuration file, and which values it
/// takes.
struct ToolSetting {
    std::string_view section;
    std::string_view key;
    SettingKind kind = SettingKind::Integer;
    int minimum = 0;  ///< the smallest integer the tool takes (integers only)
    int maximum = 0;  ///< the largest integer the tool takes (integers only)
};

/// The nine values the tool reads, section "int" first, names as the file
/// holds them.
std::span<const ToolSetting> ToolSettings();

/// The setting of that section and key (names compared exactly), or null.
const ToolSetting* FindToolSetting(std::string_view section, std::string_view key);

/// Name of the configuration file.
inline constexpr std::string_view kConfigFileName = "confight.ini";

/// What the operator is told when no configuration file is found.
inline constexpr std::string_view kConfigMissingMessage =
    VANTREL_TRANSLATE_NOOP("Messages", "配置文件丢失,请检查!");
/// The same, naming the files looked for.
//: %1 the files looked for, one a line.
inline constexpr std::string_view kConfigMissingLookedForText =
    VANTREL_TRANSLATE_NOOP("Messages", "配置文件丢失,请检查!\n查找过的文件：\n%1");

//: %1 says which file and why.
inline constexpr std::string_view kConfigNotSavedText =
    VANTREL_TRANSLATE_NOOP("Messages", "配置文件保存失败：%1");

/// Default of each of the three vendor texts: two spaces.
inline constexpr std::string_view kVendorTextDefault = "  ";

/// A key record addresses a slot with six bits: the largest key count.
inline constexpr int kMaxKeyNum = 64;

/// The running executable's location.
class ModulePath {
public:
    /// The directory of the running executable, UTF-8, without a trailing
    /// separator; empty when the platform does not tell.
    std::string GetExeDir() const;
};

/// The places where the configuration file is looked for.
struct ConfigLocations {
    /// Directory of the executable: "confight.ini" there is used first.
    std::filesystem::path exeDir;
    /// The user's own directory (Linux and other non-Windows systems:
    /// $XDG_CONFIG_HOME/vantrel, else ~/.config/vantrel); used when there is no
    /// file beside the executable.
    std::optional<std::filesystem::path> userDir;
    /// The installed default file, copied into userDir when the user has none.
    std::optional<std::filesystem::path> installedDefault;
};

/// The locations of this process: the executable's directory and, outside
/// Windows, the user's configuration directory from the environment and the
/// installed default at <exe dir>/../share/vantrel/confight.ini.
ConfigLocations DefaultConfigLocations(const ModulePath& modulePath);

/// Whether finding the configuration file may create the user's copy.
enum class ConfigSearch {
    MayCopyDefault,  ///< copy the installed default when the user has none
    ReadOnly,        ///< create nothing: read the installed default where it is
};

/// Finds the configuration file.
///
/// With a configuration option (--config FILE) only that file counts.
/// Otherwise "confight.ini" beside the executable; else, when the locations
/// name a user directory, "confight.ini" there, first copied from the installed
/// default when the user has none yet (with ConfigSearch::ReadOnly the
/// installed default itself). Nothing when no file is found.
std::optional<std::filesystem::path> FindConfigFile(
    const std::optional<std::filesystem::path>& configOption, const ConfigLocations& locations,
    ConfigSearch search = ConfigSearch::MayCopyDefault);

/// The same for this process (DefaultConfigLocations of a ModulePath).
std::optional<std::filesystem::path> FindConfigFile(
    const std::optional<std::filesystem::path>& configOption,
    ConfigSearch search = ConfigSearch::MayCopyDefault);

/// Every file FindConfigFile could give, whether it exists or not: the
/// configuration option alone, else "confight.ini" beside the executable, the
/// user's and the installed default.
std::vector<std::filesystem::path> ConfigFileCandidates(
    const std::optional<std::filesystem::path>& configOption, const ConfigLocations& locations);

/// What the tool takes from its configuration file when the main dialog opens.
struct LoadedToolConfig {
    ToolConfig config;
    /// False when no file was found (or it could not be read): then nothing is
    /// written back at close.
    bool configPresent = true;
    std::string vendorName;  ///< "String"/"man", UTF-8
    std::string contact;     ///< "String"/"phone", UTF-8
    std::string website;     ///< "String"/"www", UTF-8
};

/// Reads the tool configuration from `configFile` (what FindConfigFile gave)
/// through `ini`, which is pointed at that file.
///
/// Section "int": UartBaud (default 0), WorkMode (2), PinTring (0), KeyHold (1),
/// KeyDelay (40), KeyNum (8, at most kMaxKeyNum), read in this order. Section
/// "String": man, phone, www (default two spaces each), GBK in the file.
///
/// When there is no file, or it cannot be read, the operator is told
/// kConfigMissingMessage through `reporter`, the integers take their defaults
/// with KeyNum 0, the texts are two spaces and configPresent is false. Given
/// the files the search looked for (`lookedFor`, ConfigFileCandidates), the
/// message names them instead (kConfigMissingLookedForText): the file that
/// could not be read, else every file looked for.
///
/// A main dialog's own member of the same name calls this one as
/// vantrel::LoadToolConfig(...).
LoadedToolConfig LoadToolConfig(IniFile& ini,
                                const std::optional<std::filesystem::path>& configFile,
                                Reporter& reporter,
                                std::span<const std::filesystem::path> lookedFor = {});

/// The values of the main dialog's parameter controls at close.
struct ToolConfigControls {
    int uartBaudIndex = -1;    ///< selection of the baud-rate selector, -1 for none
    int workModeIndex = -1;    ///< selection of the work-mode selector, -1 for none
    int pinTringIndex = -1;    ///< selection of the trigger-level selector, -1 for none
    int keyHoldIndex = -1;     ///< selection of the long-press-repeat selector, -1 for none
    std::string keyDelayText;  ///< text of the debounce field
};

/// Writes the five parameter values back when the configuration was present
/// at load: the selections cut to their low 8 bits (no selection gives 255),
/// the debounce text read as a leading integer (no digits give 0) and cut to
/// its low 16 bits; into section "int" as UartBaud, WorkMode, PinTring,
/// KeyHold, KeyDelay. The file is locked, read again, changed and saved once,
/// so that every other line, including what another tool wrote meanwhile,
/// stays. Writes nothing when configPresent is false. The failure says why
/// the file was not saved.
[[nodiscard]] FileOutcome SaveToolConfig(IniFile& ini, bool configPresent,
                                         const ToolConfigControls& controls);

}  // namespace vantrel
