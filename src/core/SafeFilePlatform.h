#pragma once

// What SafeFile.cpp needs of the platform, and the helpers it shares with the
// platform's files. Private to src/core/SafeFile*.cpp: CMake builds one
// platform's files, SafeFilePosix.cpp, SafeFileWritePosix.cpp and
// SafeFileLockPosix.cpp, or SafeFileWindows.cpp.
//
// Each platform gives the same few steps, which ReadFileBounded and
// WriteFileAtomically put together: NothingAt (no entry, not even a link, at
// the path), ResolveTarget (the regular file a path stands for), ReadTarget,
// MayWrite (the user's right to write an existing target) and ReplaceTarget
// (the new content in place of the target). FileLock is its own per
// platform.

#include "core/SafeFile.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace vantrel::safe_file {

/// The file in quotes, for messages.
std::string Quoted(const std::filesystem::path& file);

/// The folder of `file`; "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);

/// The start and end of the names of the temporary files beside `target`:
/// ".NAME." and ".tmp".
std::string TemporaryPrefix(const std::filesystem::path& target);
inline constexpr std::string_view kTemporarySuffix = ".tmp";

/// A name for a temporary file beside `target` that no one can guess, with the
/// number of the process that makes it: ".NAME.PID-XXXXXXXXXXXXXXXX.tmp".
std::filesystem::path TemporaryNameFor(const std::filesystem::path& target, long processId);

// Waits a little longer after each failed try, up to 16 ms.
class Backoff {
public:
    explicit Backoff(std::chrono::milliseconds patience)
        : m_deadline(std::chrono::steady_clock::now() + patience) {}

    /// Sleeps before the next try; false when the patience is used up.
    bool Wait() {
        if (std::chrono::steady_clock::now() >= m_deadline) {
            return false;
        }
        std::this_thread::sleep_for(m_step);
        m_step = std::min(m_step * 2, std::chrono::microseconds(16000));
        return true;
    }

private:
    std::chrono::steady_clock::time_point m_deadline;
    std::chrono::microseconds m_step{250};
};

/// What reading a file of `size` bytes or more gives when `maxBytes` is the
/// limit.
FileContent TooLarge(const std::filesystem::path& file, std::uintmax_t size,
                     std::uintmax_t maxBytes);

inline constexpr std::string_view kLockedText = " is locked by another process; try again later";

// The file a write or a lock concerns: the path itself, or the file a
// symbolic link leads to.
struct Target {
    std::filesystem::path path;
    bool exists = false;  ///< a regular file stands at `path`
    /// Of an existing target on POSIX systems: its owner, group and mode,
    /// which the file that replaces it takes. Windows keeps none of them.
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
};

/// No entry, not even a link, stands at `file`.
bool NothingAt(const std::filesystem::path& file);

/// The regular file `file` stands for, existing or not; nothing, with the
/// reason in `error`, when it cannot or must not be written.
std::optional<Target> ResolveTarget(const std::filesystem::path& file, std::string& error);

/// Reads the existing target of `file`, bounded by `maxBytes`.
FileContent ReadTarget(const Target& target, const std::filesystem::path& file,
                       std::uintmax_t maxBytes);

/// Whether this user may write the existing target; the reason when not.
bool MayWrite(const Target& target, std::string& reason);

/// Puts `content` in place of the target of `file`.
FileOutcome ReplaceTarget(const Target& target, const std::filesystem::path& file,
                          std::string_view content, WriteMode mode);

}  // namespace vantrel::safe_file
