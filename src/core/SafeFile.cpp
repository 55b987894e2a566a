#include "core/SafeFile.h"

#include "core/PathText.h"

#include <algorithm>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include "core/WindowsApi.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace vantrel {

namespace fs = std::filesystem;

namespace {

// Built by appending: GCC 12 gives a false -Wrestrict warning for
// "\"" + std::string(...) in optimised builds.
std::string Quoted(const fs::path& file) {
    std::string text(1, '"');
    text.append(PathToUtf8(file)).append(1, '"');
    return text;
}

fs::path FolderOf(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The start and end of the names of the temporary files beside `target`:
// ".NAME." and ".tmp".
std::string TemporaryPrefix(const fs::path& target) {
    std::string prefix(1, '.');
    prefix.append(PathToUtf8(target.filename())).append(1, '.');
    return prefix;
}
constexpr std::string_view kTemporarySuffix = ".tmp";

// A name for a temporary file beside `target` that no one can guess, with the
// number of the process that makes it: ".NAME.PID-XXXXXXXXXXXXXXXX.tmp".
fs::path TemporaryNameFor(const fs::path& target, long processId) {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t bits = generator();
    std::string suffix(16, '0');
    for (char& digit : suffix) {
        digit = kHex[bits & 0xF];
        bits >>= 4;
    }
    std::string name = TemporaryPrefix(target);
    name.append(std::to_string(processId)).append(1, '-').append(suffix).append(kTemporarySuffix);
    return FolderOf(target) / name;
}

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

FileContent TooLarge(const fs::path& file, std::uintmax_t size, std::uintmax_t maxBytes) {
    FileContent result;
    result.state = FileContent::State::TooLarge;
    result.size = size;
    result.error = Quoted(file) + " is too large (" + std::to_string(size) +
                   " bytes or more; at most " + std::to_string(maxBytes) + " are read)";
    return result;
}

constexpr std::string_view kLockedText = " is locked by another process; try again later";

}  // namespace

// Each platform gives the same few steps, which ReadFileBounded and
// WriteFileAtomically (at the end) put together: NothingAt (no entry, not even
// a link, at the path), ResolveTarget (the regular file a path stands for),
// ReadTarget, MayWrite (the user's right to write an existing target) and
// ReplaceTarget (the new content in place of the target). FileLock is its
// own per platform.

#ifndef _WIN32

namespace {

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    return "not a regular file";
}

// A file descriptor, closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(Fd&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }

    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    /// Closes now; false (with errno set) when close reports an error.
    bool Close() {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    void Reset() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    int m_fd = -1;
};

// The file a write or a lock concerns: the path itself, or the file a
// symbolic link leads to.
struct Target {
    fs::path path;
    bool exists = false;
    struct stat info {};
};

std::optional<Target> ResolveTarget(const fs::path& file, std::string& error) {
    Target target;
    struct stat link {};
    if (::lstat(file.c_str(), &link) != 0) {
        if (errno != ENOENT) {
            error = "cannot reach " + Quoted(file) + ": " + ErrnoText(errno);
            return std::nullopt;
        }
        target.path = file;
        struct stat folder {};
        const fs::path folderPath = FolderOf(file);
        if (::stat(folderPath.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
            error = "the folder " + Quoted(folderPath) + " of " + Quoted(file) + " does not exist";
            return std::nullopt;
        }
        return target;
    }
    if (S_ISLNK(link.st_mode)) {
        const std::unique_ptr<char, decltype(&std::free)> resolved(
            ::realpath(file.c_str(), nullptr), &std::free);
        if (!resolved) {
            const int cause = errno;
            if (cause == ENOENT) {
                error = Quoted(file) + " is a symbolic link that leads nowhere";
            } else if (cause == ELOOP) {
                error = Quoted(file) + " is a loop of symbolic links";
            } else {
                error = "cannot follow the link " + Quoted(file) + ": " + ErrnoText(cause);
            }
            return std::nullopt;
        }
        target.path = resolved.get();
        if (::stat(target.path.c_str(), &target.info) != 0) {
            error = "cannot reach " + Quoted(file) + ": " + ErrnoText(errno);
            return std::nullopt;
        }
    } else {
        target.path = file;
        target.info = link;
    }
    target.exists = true;
    if (!S_ISREG(target.info.st_mode)) {
        error = Quoted(file) + " is " + KindOf(target.info.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    return target;
}

bool WriteAll(int fd, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Flushes a folder's entries (a rename in it) to the disk. Some file systems
// cannot, which is no failure of the write.
void SyncFolder(const fs::path& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) {
        ::fsync(fd.Get());
    }
}

// Where no new file can be made: the target's own content is replaced.
FileOutcome RewriteInPlace(const Target& target, std::string_view content) {
    Fd fd(::open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.Valid()) {
        return FileOutcome::Failure("cannot write " + Quoted(target.path) + ": " +
                                    ErrnoText(errno));
    }
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return FileOutcome::Failure(Quoted(target.path) + " changed while it was being written");
    }
    if (!WriteAll(fd.Get(), content) ||
        ::ftruncate(fd.Get(), static_cast<off_t>(content.size())) != 0 || ::fsync(fd.Get()) != 0 ||
        !fd.Close()) {
        return FileOutcome::Failure("cannot write " + Quoted(target.path) + ": " +
                                    ErrnoText(errno));
    }
    return FileOutcome::Success();
}

// A temporary file that is removed unless it was renamed. Where the system
// offers it, the file has no name while it is written (O_TMPFILE), so that a
// tool killed meanwhile leaves nothing behind; it is given its name just
// before the rename.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { Discard(); }

    /// Creates a new file beside `target`, without a name when `unnamed` and
    /// the system can; false with errno set when none can be made.
    bool Create(const fs::path& target, mode_t mode, bool unnamed) {
        Discard();
        m_target = target;
#ifdef O_TMPFILE
        if (unnamed) {
            Fd fd(::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (fd.Valid()) {
                m_fd = std::move(fd);
                return true;
            }
            if (errno == EACCES || errno == EPERM || errno == EROFS) {
                return false;
            }
            // Not offered by this file system: a named file.
        }
#else
        static_cast<void>(unnamed);
#endif
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path path = TemporaryNameFor(target, static_cast<long>(::getpid()));
            Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
            if (fd.Valid()) {
                m_fd = std::move(fd);
                m_path = std::move(path);
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    /// Gives an unnamed file its name beside the target; false when the
    /// system cannot (no /proc, no right to link by descriptor).
    bool Name() {
        if (!m_path.empty()) {
            return true;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd.Get());
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path path = TemporaryNameFor(m_target, static_cast<long>(::getpid()));
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_path = std::move(path);
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    int Descriptor() const {
        return m_fd.Get();
    }
    const fs::path& Path() const {
        return m_path;
    }
    bool Close() {
        return m_fd.Close();
    }
    /// The file is in place under another name: nothing to remove.
    void Keep() {
        m_path.clear();
    }

private:
    void Discard() {
        m_fd.Close();
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
            m_path.clear();
        }
    }

    Fd m_fd;
    fs::path m_path;  ///< empty while the file has no name
    fs::path m_target;
};

// Removes the temporary files beside `target` that tools which no longer run
// left behind (killed between naming the file and the rename). A running
// tool's file is never touched: its process number is in the name.
void RemoveStaleTemporaries(const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    std::error_code error;
    for (fs::directory_iterator it(FolderOf(target), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = PathToUtf8(it->path().filename());
        if (!name.starts_with(prefix) || !name.ends_with(kTemporarySuffix)) {
            continue;
        }
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        const std::size_t dash = rest.find('-');
        long processId = 0;
        if (dash == 0 || dash == std::string_view::npos || dash > 9 ||
            rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos) {
            continue;
        }
        processId = std::stol(std::string(rest.substr(0, dash)));
        if (processId > 0 && ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH) {
            ::unlink(it->path().c_str());
        }
    }
}

// Fills a new temporary file beside the target with `content`, flushed to
// the disk, with the old file's owner, group and mode, and names it.
FileOutcome FillTemporary(TemporaryFile& temporary, const Target& target, std::string_view content,
                          const fs::path& file) {
    const int fd = temporary.Descriptor();
    if (target.exists) {
        // Owner and group first: changing them may clear the mode's set-id bits.
        const struct stat& old = target.info;
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
                [[maybe_unused]] const int ignored =
                    ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
            }
        }
        ::fchmod(fd, old.st_mode & 07777);
    }
    if (!WriteAll(fd, content) || ::fsync(fd) != 0 || !temporary.Name() || !temporary.Close()) {
        return FileOutcome::Failure("cannot write a new file in " + Quoted(FolderOf(target.path)) +
                                    ": " + ErrnoText(errno) + "; " + Quoted(file) +
                                    " is unchanged");
    }
    return FileOutcome::Success();
}

bool NothingAt(const fs::path& file) {
    struct stat link {};
    return ::lstat(file.c_str(), &link) != 0 && errno == ENOENT;
}

FileContent ReadTarget(const Target& target, const fs::path& file, std::uintmax_t maxBytes) {
    FileContent result;
    // Checked again on the open file, which a FIFO swapped in meanwhile cannot
    // block: it is opened without waiting and refused by its kind.
    Fd fd(::open(target.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd.Valid()) {
        result.error = "cannot read " + Quoted(file) + ": " + ErrnoText(errno);
        return result;
    }
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = Quoted(file) + " is not a regular file";
        return result;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return TooLarge(file, static_cast<std::uintmax_t>(info.st_size), maxBytes);
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            // The file may have grown since fstat: read on, within the limit.
            if (bytes.size() > maxBytes) {
                return TooLarge(file, bytes.size(), maxBytes);
            }
            bytes.resize(std::min<std::uintmax_t>(maxBytes + 1, bytes.size() + 4096));
        }
        const ssize_t got = ::read(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.error = "cannot read " + Quoted(file) + ": " + ErrnoText(errno);
            return result;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    if (done > maxBytes) {
        return TooLarge(file, done, maxBytes);
    }
    bytes.resize(done);
    result.state = FileContent::State::Read;
    result.bytes = std::move(bytes);
    return result;
}

// Whether this user may write the existing target, as opening it would
// decide (effective ids); the reason when not.
bool MayWrite(const Target& target, std::string& reason) {
    if (::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) == 0) {
        return true;
    }
    reason = ErrnoText(errno);
    return false;
}

FileOutcome ReplaceTarget(const Target& target, const fs::path& file, std::string_view content,
                          WriteMode mode) {
    RemoveStaleTemporaries(target.path);
    TemporaryFile temporary;
    const mode_t newMode = target.exists ? 0600 : 0666;
    if (!temporary.Create(target.path, newMode, true)) {
        const int cause = errno;
        if (target.exists && (cause == EACCES || cause == EPERM)) {
            return RewriteInPlace(target, content);
        }
        return FileOutcome::Failure("cannot create a file in " + Quoted(FolderOf(target.path)) +
                                    ": " + ErrnoText(cause) + "; " + Quoted(file) +
                                    " is unchanged");
    }
    FileOutcome filled = FillTemporary(temporary, target, content, file);
    if (!filled && temporary.Create(target.path, newMode, false)) {
        // An unnamed file that could not be given a name: a named one.
        filled = FillTemporary(temporary, target, content, file);
    }
    if (!filled) {
        return filled;
    }
    if (mode == WriteMode::CreateOnly) {
        // link() never replaces: of two processes creating the file, one wins.
        if (::link(temporary.Path().c_str(), target.path.c_str()) != 0) {
            return FileOutcome::Failure("cannot create " + Quoted(file) + ": " + ErrnoText(errno));
        }
    } else if (::rename(temporary.Path().c_str(), target.path.c_str()) != 0) {
        return FileOutcome::Failure("cannot replace " + Quoted(file) + ": " + ErrnoText(errno) +
                                    "; it is unchanged");
    } else {
        temporary.Keep();
    }
    SyncFolder(FolderOf(target.path));
    return FileOutcome::Success();
}

}  // namespace

// The lock file is removed while the lock is still held: a waiting process
// then finds its lock on a file no longer at the path and starts again.
struct FileLock::Held {
    Fd fd;
    fs::path lockFile;  ///< empty when the target itself is locked

    ~Held() {
        if (!lockFile.empty()) {
            ::unlink(lockFile.c_str());
        }
    }
};

std::optional<FileLock> FileLock::Acquire(const fs::path& target, std::string& error,
                                          std::chrono::milliseconds patience) {
    const std::optional<Target> resolved = ResolveTarget(target, error);
    if (!resolved) {
        return std::nullopt;
    }
    fs::path lockFile = resolved->path;
    lockFile += ".lock";
    Backoff backoff(patience);
    for (;;) {
        Fd fd(
            ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
        if (!fd.Valid() && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // No file can be made in the folder: the file itself is locked,
            // which holds as long as it is rewritten in place. When it does
            // not exist either, nobody can write it here.
            if (!resolved->exists) {
                return FileLock();
            }
            fd = Fd(::open(resolved->path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            lockFile.clear();
        }
        struct stat held {};
        if (!fd.Valid() || ::fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode)) {
            error = "cannot lock " + Quoted(target) + " (through " +
                    Quoted(lockFile.empty() ? resolved->path : lockFile) + ")";
            return std::nullopt;
        }
        while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error = "cannot lock " + Quoted(target) + ": " + ErrnoText(errno);
                return std::nullopt;
            }
            if (!backoff.Wait()) {
                error = Quoted(target) + std::string(kLockedText);
                return std::nullopt;
            }
        }
        // The holder before us removes the lock file as it lets go: a lock on
        // a file that is no longer the one at the path guards nothing.
        struct stat current {};
        if (lockFile.empty() || (::stat(lockFile.c_str(), &current) == 0 &&
                                 current.st_dev == held.st_dev && current.st_ino == held.st_ino)) {
            auto held = std::make_unique<Held>();
            held->fd = std::move(fd);
            held->lockFile = std::move(lockFile);
            return FileLock(std::move(held));
        }
    }
}

#else  // _WIN32

namespace {

std::string WindowsErrorText(DWORD code) {
    return std::system_category().message(static_cast<int>(code));
}

// A handle, closed when it goes.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    Handle(Handle&& other) noexcept
        : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            Close();
            m_handle = std::exchange(other.m_handle, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }

    HANDLE Get() const { return m_handle; }
    bool Valid() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    void Close() {
        if (Valid()) {
            CloseHandle(m_handle);
        }
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

struct Target {
    fs::path path;
    bool exists = false;
};

std::optional<Target> ResolveTarget(const fs::path& file, std::string& error) {
    Target target;
    std::error_code code;
    const fs::file_status link = fs::symlink_status(file, code);
    if (link.type() == fs::file_type::not_found) {
        target.path = file;
        if (!fs::is_directory(FolderOf(file), code)) {
            error =
                "the folder " + Quoted(FolderOf(file)) + " of " + Quoted(file) + " does not exist";
            return std::nullopt;
        }
        return target;
    }
    target.path = file;
    if (link.type() == fs::file_type::symlink) {
        target.path = fs::canonical(file, code);
        if (code) {
            error = Quoted(file) + " is a symbolic link that leads nowhere";
            return std::nullopt;
        }
    }
    target.exists = true;
    const fs::file_status status = fs::status(target.path, code);
    if (status.type() == fs::file_type::directory) {
        error = Quoted(file) + " is a directory, not a regular file";
        return std::nullopt;
    }
    if (status.type() != fs::file_type::regular) {
        error = Quoted(file) + " is not a regular file";
        return std::nullopt;
    }
    return target;
}

bool WriteAll(HANDLE handle, std::string_view content) {
    std::size_t done = 0;
    while (done < content.size()) {
        const DWORD piece =
            static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(handle, content.data() + done, piece, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

FileOutcome RewriteInPlace(const Target& target, std::string_view content) {
    Handle handle(CreateFileW(target.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid() || !WriteAll(handle.Get(), content) || !SetEndOfFile(handle.Get()) ||
        !FlushFileBuffers(handle.Get())) {
        return FileOutcome::Failure("cannot write " + Quoted(target.path) + ": " +
                                    WindowsErrorText(GetLastError()));
    }
    return FileOutcome::Success();
}

bool NothingAt(const fs::path& file) {
    std::error_code code;
    return fs::symlink_status(file, code).type() == fs::file_type::not_found;
}

FileContent ReadTarget(const Target& target, const fs::path& file, std::uintmax_t maxBytes) {
    FileContent result;
    Handle handle(CreateFileW(target.path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!handle.Valid() || GetFileType(handle.Get()) != FILE_TYPE_DISK ||
        !GetFileSizeEx(handle.Get(), &size)) {
        result.error = "cannot read " + Quoted(file);
        return result;
    }
    if (static_cast<std::uintmax_t>(size.QuadPart) > maxBytes) {
        return TooLarge(file, static_cast<std::uintmax_t>(size.QuadPart), maxBytes);
    }
    // One byte more than the size: a file that grew since is noticed.
    std::string bytes(static_cast<std::size_t>(size.QuadPart) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        DWORD got = 0;
        if (done == bytes.size()) {
            break;
        }
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        if (!ReadFile(handle.Get(), bytes.data() + done, piece, &got, nullptr)) {
            result.error = "cannot read " + Quoted(file) + ": " + WindowsErrorText(GetLastError());
            return result;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    if (done > static_cast<std::size_t>(size.QuadPart)) {
        result.error = Quoted(file) + " changed while it was being read";
        return result;
    }
    bytes.resize(done);
    result.state = FileContent::State::Read;
    result.bytes = std::move(bytes);
    return result;
}

bool MayWrite(const Target& target, std::string& reason) {
    const DWORD attributes = GetFileAttributesW(target.path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        reason = "it is read-only";
        return false;
    }
    return true;
}

FileOutcome ReplaceTarget(const Target& target, const fs::path& file, std::string_view content,
                          WriteMode mode) {
    fs::path temporary;
    Handle handle;
    for (int attempt = 0; attempt < 100 && !handle.Valid(); ++attempt) {
        temporary = TemporaryNameFor(target.path, static_cast<long>(GetCurrentProcessId()));
        handle = Handle(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.Valid() && GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (!handle.Valid()) {
        const DWORD cause = GetLastError();
        if (target.exists && cause == ERROR_ACCESS_DENIED) {
            return RewriteInPlace(target, content);
        }
        return FileOutcome::Failure("cannot create a file in " + Quoted(FolderOf(target.path)) +
                                    ": " + WindowsErrorText(cause) + "; " + Quoted(file) +
                                    " is unchanged");
    }
    const bool written = WriteAll(handle.Get(), content) && FlushFileBuffers(handle.Get());
    const DWORD writeError = GetLastError();
    handle.Close();
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (mode == WriteMode::Replace) {
        flags |= MOVEFILE_REPLACE_EXISTING;
    }
    if (!written) {
        DeleteFileW(temporary.c_str());
        return FileOutcome::Failure("cannot write " + Quoted(temporary) + ": " +
                                    WindowsErrorText(writeError) + "; " + Quoted(file) +
                                    " is unchanged");
    }
    if (!MoveFileExW(temporary.c_str(), target.path.c_str(), flags)) {
        const DWORD cause = GetLastError();
        DeleteFileW(temporary.c_str());
        return FileOutcome::Failure("cannot replace " + Quoted(file) + ": " +
                                    WindowsErrorText(cause) + "; it is unchanged");
    }
    return FileOutcome::Success();
}

}  // namespace

// Closing the handle frees its lock.
struct FileLock::Held {
    Handle handle;
};

std::optional<FileLock> FileLock::Acquire(const fs::path& target, std::string& error,
                                          std::chrono::milliseconds patience) {
    const std::optional<Target> resolved = ResolveTarget(target, error);
    if (!resolved) {
        return std::nullopt;
    }
    fs::path lockFile = resolved->path;
    lockFile += ".lock";
    // The lock file stays: Windows offers no removal that a waiting process
    // could not mistake for a free lock.
    Handle handle(CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid()) {
        if (!resolved->exists) {
            return FileLock();
        }
        handle = Handle(CreateFileW(resolved->path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.Valid()) {
            error = "cannot lock " + Quoted(target) + ": " + WindowsErrorText(GetLastError());
            return std::nullopt;
        }
    }
    Backoff backoff(patience);
    for (;;) {
        OVERLAPPED whole{};
        if (LockFileEx(handle.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                       &whole)) {
            break;
        }
        if (!backoff.Wait()) {
            error = Quoted(target) + std::string(kLockedText);
            return std::nullopt;
        }
    }
    auto held = std::make_unique<Held>();
    held->handle = std::move(handle);
    return FileLock(std::move(held));
}

#endif  // _WIN32

FileContent ReadFileBounded(const fs::path& file, std::uintmax_t maxBytes) {
    if (NothingAt(file)) {
        FileContent missing;
        missing.state = FileContent::State::Missing;
        return missing;
    }
    std::string error;
    const std::optional<Target> target = ResolveTarget(file, error);
    if (!target) {
        FileContent refused;
        refused.error = error;
        return refused;
    }
    return ReadTarget(*target, file, maxBytes);
}

FileOutcome WriteFileAtomically(const fs::path& file, std::string_view content, WriteMode mode) {
    std::string error;
    const std::optional<Target> target = ResolveTarget(file, error);
    if (!target) {
        return FileOutcome::Failure(error + "; nothing was written");
    }
    if (target->exists && mode == WriteMode::CreateOnly) {
        return FileOutcome::Failure(Quoted(file) + " exists already");
    }
    if (target->exists && !MayWrite(*target, error)) {
        return FileOutcome::Failure("cannot write " + Quoted(file) + ": " + error);
    }
    return ReplaceTarget(*target, file, content, mode);
}

FileLock::FileLock() = default;
FileLock::FileLock(std::unique_ptr<Held> held) : m_held(std::move(held)) {}
FileLock::FileLock(FileLock&& other) noexcept = default;
FileLock& FileLock::operator=(FileLock&& other) noexcept = default;
FileLock::~FileLock() = default;

}  // namespace vantrel
