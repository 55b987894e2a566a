#pragma once

// The one way the tool reads and writes its files: the configuration, the
// virtual module's image, the record of written actions, profiles and
// exports. Every platform call on files lives in its platform's files
// (SafeFile*Posix.cpp or SafeFileWindows.cpp, behind SafeFilePlatform.h).
//
// What it promises:
// - Only regular files are read or written. A device node, FIFO, socket or
//   directory is refused with a message naming it, and nothing is opened for
//   writing. A symbolic link is followed (the link stays a link and its target
//   is written); a link that leads nowhere or into a loop is refused, never
//   replaced. As the kernel's protected_symlinks rule has it, whatever the
//   system's setting: a link in a folder that every user may write to and that
//   has the sticky bit (/tmp) is followed only when it belongs to this user or
//   to the folder's owner, whether it is the file or a folder on its way.
// - A read is bounded: a file larger than the limit its caller gives is
//   refused before it is read, and a FIFO never blocks the reader.
// - A write is atomic: the new content goes to a temporary file created
//   exclusively (unpredictable name, never through a link) in the target's
//   folder, is flushed to the disk, takes the permission bits (and, where the
//   process may set them, the owner and group) of the file it replaces, and is
//   renamed over the target; then the folder is flushed. Any failure removes
//   the temporary file and leaves the target as it was. A target the user may
//   not write is refused. A writable target in a folder where no new file can
//   be made is rewritten in place instead, so that it can still be saved; the
//   room for the new content is reserved before the old content is touched,
//   so that a full disk leaves the file byte for byte as it was.
// - Every failure names the file and the cause, and says whether the file is
//   unchanged.
// - FileLock serialises read-change-write cycles between processes on one
//   file. The lock belongs to the process: when it ends, crashed or not, the
//   lock is free.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

/// The largest configuration file, profile or record the tool reads.
inline constexpr std::uintmax_t kTextFileLimit = 4 * 1024 * 1024;

/// Success, or why a file could not be written, in a text that names the file.
class [[nodiscard]] FileOutcome {
public:
    static FileOutcome Success() { return FileOutcome(); }
    static FileOutcome Failure(std::string reason) { return FileOutcome(std::move(reason)); }

    bool Ok() const { return !m_failed; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const { return m_error; }

private:
    FileOutcome() = default;
    explicit FileOutcome(std::string reason) : m_failed(true), m_error(std::move(reason)) {}

    bool m_failed = false;
    std::string m_error;
};

/// What reading a file gave.
struct FileContent {
    enum class State {
        Read,      ///< `bytes` holds the whole file
        Missing,   ///< nothing (not even a link) stands at the path
        TooLarge,  ///< a regular file above the limit; `size` bytes or more
        Refused,   ///< the file cannot or must not be read; `error` says why
    };
    State state = State::Refused;
    std::string bytes;
    std::string error;        ///< why it was not read, naming the file
    std::uintmax_t size = 0;  ///< the size found, when TooLarge

    bool IsRead() const { return state == State::Read; }
};

/// Reads a whole regular file of at most `maxBytes` bytes.
[[nodiscard]] FileContent ReadFileBounded(const std::filesystem::path& file,
                                          std::uintmax_t maxBytes);

/// How WriteFileAtomically treats a file that is already there.
enum class WriteMode {
    Replace,     ///< replace it
    CreateOnly,  ///< fail when anything stands at the path
};

/// Makes `content` the whole content of `file`, as the header describes.
[[nodiscard]] FileOutcome WriteFileAtomically(const std::filesystem::path& file,
                                              std::string_view content,
                                              WriteMode mode = WriteMode::Replace);

/// An advisory lock between processes on one file, held from construction to
/// destruction. Two processes that lock the same target never hold the lock
/// at once, whichever users they run as and whether the target exists yet.
///
/// It is taken on a lock file beside the target ("NAME.lock", in the folder of
/// the file a link leads to), made readable by every user and removed on
/// release. A lock file this user may only read is locked through a read-only
/// descriptor. On POSIX systems the target itself is locked as well, and a
/// process that can make no file in the folder (and so rewrites the target in
/// place) locks the target alone; the holder's own writes keep the new file
/// locked as it replaces the target.
class FileLock {
public:
    /// Waits at most `patience` for the lock on `target`. Nothing, with the
    /// reason in `error`, when the target is not a regular file (as
    /// WriteFileAtomically would refuse it), its folder does not exist, or the
    /// lock stays taken. A lock file that cannot serve is refused with what it
    /// is and what to do, never replaced by a lock on something else: one that
    /// is not a regular file (a link, FIFO, directory, socket), or another
    /// user's that this user cannot open (its owner is named). So is a missing
    /// target where no lock file can be made.
    [[nodiscard]] static std::optional<FileLock> Acquire(
        const std::filesystem::path& target, std::string& error,
        std::chrono::milliseconds patience = std::chrono::seconds(30));

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    /// What the platform holds while the lock is taken; it lets go when it
    /// goes. Null where there was nothing to lock.
    struct Held;

    FileLock();
    explicit FileLock(std::unique_ptr<Held> held);

    std::unique_ptr<Held> m_held;
};

}  // namespace vantrel
