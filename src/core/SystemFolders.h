#pragma once

// Where the system keeps what the tool looks for: its own executable, the
// user's configuration and data folders, and an installation's shared data.
// The one place these differ between platforms (SystemFoldersPosix.cpp,
// SystemFoldersWindows.cpp; CMake builds one of them).

#include <filesystem>
#include <optional>

namespace vantrel {

/// Full path of the running executable, asked of the platform; empty when it
/// does not tell.
std::filesystem::path RunningExecutablePath();

/// The folder of the user's own configuration file: $XDG_CONFIG_HOME/vantrel,
/// else ~/.config/vantrel; none when the environment names no home. None on
/// Windows, where the file is looked for beside the executable only.
std::optional<std::filesystem::path> UserConfigFolder();

/// An installation's shared data, by the folder of its executable `exeDir`:
/// <exeDir>/../share/vantrel. None on Windows.
std::optional<std::filesystem::path> InstalledDataFolder(const std::filesystem::path& exeDir);

/// The tool's own data folder: %APPDATA%\Vantrel on Windows; elsewhere
/// $XDG_DATA_HOME/vantrel, else ~/.local/share/vantrel. Empty when the
/// environment names none.
std::filesystem::path UserDataFolder();

}  // namespace vantrel
