#include "core/SafeFile.h"

#include "core/PathText.h"
#include "core/Utf8.h"

#include <algorithm>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include "core/WindowsApi.h"
#else
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>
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
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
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

// "NAME (uid N)", or "uid N" for a user the system has no name for.
std::string UserText(uid_t uid) {
    std::string text = "uid " + std::to_string(uid);
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        text = std::string(found->pw_name) + " (" + text + ")";
    }
    return text;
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

bool SameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether a symbolic link may be followed out of `folder`, by the kernel's own
// rule (fs.protected_symlinks), applied whatever that setting is: in a folder
// that every user may write to and that has the sticky bit (/tmp), only a link
// of this user or of the folder's owner. Another user's link there may lead
// anywhere, into a file that only this user may write.
bool MayFollow(const struct stat& link, const struct stat& folder) {
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// Where a path leads: its folders and links followed one by one, as the
// kernel would, but with MayFollow applied to every link on the way.
struct PathWalk {
    fs::path path;        ///< the path without links, absolute when a link was followed
    bool linked = false;  ///< a link was followed on the way
    bool exists = false;  ///< something that is not a link stands at `path`
    struct stat info {};  ///< what stands there, when it exists
};

std::optional<PathWalk> WalkPath(const fs::path& file, bool fileIsLink, std::string& error) {
    constexpr int kMostLinks = 40;  // as the kernel allows
    PathWalk walk;
    std::deque<fs::path> rest(file.begin(), file.end());
    fs::path here;
    if (file.is_relative()) {
        std::error_code code;
        here = fs::current_path(code);
        if (code) {
            error = "cannot reach " + Quoted(file) + ": " + code.message();
            return std::nullopt;
        }
    }
    int links = 0;
    while (!rest.empty()) {
        const fs::path part = std::move(rest.front());
        rest.pop_front();
        if (part == "/") {
            here = "/";
            continue;
        }
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            here = here.parent_path();
            continue;
        }
        fs::path next = here / part;
        struct stat info {};
        if (::lstat(next.c_str(), &info) != 0) {
            const int cause = errno;
            if (cause == ENOENT && rest.empty()) {
                walk.path = walk.linked ? std::move(next) : file;
                return walk;
            }
            if (cause == ENOENT && fileIsLink) {
                error = Quoted(file) + " is a symbolic link that leads nowhere";
            } else if (cause == ENOENT) {
                error = "the folder " + Quoted(FolderOf(file)) + " of " + Quoted(file) +
                        " does not exist";
            } else {
                error = "cannot reach " + Quoted(file) + ": " + ErrnoText(cause);
            }
            return std::nullopt;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > kMostLinks) {
                error = fileIsLink ? Quoted(file) + " is a loop of symbolic links"
                                   : "cannot reach " + Quoted(file) + ": " + ErrnoText(ELOOP);
                return std::nullopt;
            }
            struct stat folder {};
            if (::stat(here.c_str(), &folder) != 0) {
                error = "cannot reach " + Quoted(file) + ": " + ErrnoText(errno);
                return std::nullopt;
            }
            if (!MayFollow(info, folder)) {
                const bool itself =
                    !walk.linked && std::all_of(rest.begin(), rest.end(), [](const fs::path& left) {
                        return left.empty() || left == ".";
                    });
                error = (itself ? Quoted(file) + " is a symbolic link of "
                                : Quoted(file) + " leads through " + Quoted(next) +
                                      ", a symbolic link of ") +
                        UserText(info.st_uid) + " in " + Quoted(here) +
                        ", a folder every user may write to (sticky, like /tmp): such a link "
                        "is followed only when it belongs to this user or to the folder's "
                        "owner; name the file it leads to instead, if that file is meant";
                return std::nullopt;
            }
            std::error_code code;
            const fs::path to = fs::read_symlink(next, code);
            if (code) {
                error = "cannot follow the link " + Quoted(next) + " to " + Quoted(file) + ": " +
                        code.message();
                return std::nullopt;
            }
            rest.insert(rest.begin(), to.begin(), to.end());
            walk.linked = true;
            continue;
        }
        if (!rest.empty() && !S_ISDIR(info.st_mode)) {
            error = "cannot reach " + Quoted(file) + ": " + ErrnoText(ENOTDIR);
            return std::nullopt;
        }
        here = std::move(next);
    }
    walk.path = walk.linked ? here : file;
    if (::lstat(here.c_str(), &walk.info) != 0) {
        error = "cannot reach " + Quoted(file) + ": " + ErrnoText(errno);
        return std::nullopt;
    }
    walk.exists = true;
    return walk;
}

// The file a write or a lock concerns: the path itself, or the file a
// symbolic link leads to.
struct Target {
    fs::path path;
    bool exists = false;
    struct stat info {};
};

std::optional<Target> ResolveTarget(const fs::path& file, std::string& error) {
    struct stat link {};
    const bool fileIsLink = ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    std::optional<PathWalk> walk = WalkPath(file, fileIsLink, error);
    if (!walk) {
        return std::nullopt;
    }
    Target target;
    target.path = std::move(walk->path);
    if (!walk->exists) {
        if (fileIsLink) {
            error = Quoted(file) + " is a symbolic link that leads nowhere";
            return std::nullopt;
        }
        return target;
    }
    target.exists = true;
    target.info = walk->info;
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

bool WriteAllAt(int fd, std::string_view content, off_t offset) {
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::pwrite(fd, content.data() + done, content.size() - done,
                                         offset + static_cast<off_t>(done));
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

// The first `size` bytes of an open file; nothing when they cannot be read.
std::optional<std::string> ReadAllAt(int fd, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// Flushes a folder's entries (a rename in it) to the disk. Some file systems
// cannot, which is no failure of the write.
void SyncFolder(const fs::path& folder) {
    Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) {
        ::fsync(fd.Get());
    }
}

// Reserves the disk room for the first `size` bytes of the file without
// changing what it holds: 0, or why not (EOPNOTSUPP where the file system
// cannot reserve).
int ReserveRoom(int fd, off_t size) {
#ifdef __linux__
    while (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0) {
        if (errno != EINTR) {
            const int cause = errno;
            return cause == ENOSYS || cause == EINVAL ? EOPNOTSUPP : cause;
        }
    }
    return 0;
#else
    static_cast<void>(fd);
    static_cast<void>(size);
    return EOPNOTSUPP;
#endif
}

// Where no new file can be made: the target's own content is replaced. The
// room for the new content is reserved before the old content is touched (or,
// where the file system cannot reserve, the part past the old end is written
// first), so that a full disk leaves the file as it was. Should the disk still
// refuse a block it held (a copy-on-write file system), the old content is put
// back.
FileOutcome RewriteInPlace(const Target& target, const fs::path& file, std::string_view content) {
    const std::string failed =
        "cannot write " + Quoted(file) + " in place (no new file can be made in its folder): ";
    const std::string unchanged = "; " + Quoted(file) + " is unchanged";
    Fd fd(::open(target.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid() && errno == EACCES) {
        fd = Fd(::open(target.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    }
    if (!fd.Valid()) {
        return FileOutcome::Failure(failed + ErrnoText(errno) + unchanged);
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return FileOutcome::Failure(failed + ErrnoText(errno) + unchanged);
    }
    if (!S_ISREG(info.st_mode)) {
        return FileOutcome::Failure(Quoted(file) + " changed while it was being written: it is " +
                                    KindOf(info.st_mode) + " now; nothing was written");
    }
    const auto oldSize = static_cast<std::size_t>(info.st_size);
    const auto newSize = static_cast<off_t>(content.size());
    // Kept to be put back; a file this user may not read cannot be.
    constexpr std::size_t kMostKept = 64 * 1024 * 1024;
    const std::optional<std::string> old =
        oldSize <= kMostKept ? ReadAllAt(fd.Get(), oldSize) : std::nullopt;

    const int reserved = content.empty() ? 0 : ReserveRoom(fd.Get(), newSize);
    if (reserved == EOPNOTSUPP) {
        if (content.size() > oldSize) {
            if (!WriteAllAt(fd.Get(), content.substr(oldSize), static_cast<off_t>(oldSize))) {
                const int cause = errno;
                if (::ftruncate(fd.Get(), static_cast<off_t>(oldSize)) != 0) {
                    return FileOutcome::Failure(failed + ErrnoText(cause) + "; " + Quoted(file) +
                                                " may now end in part of the new content");
                }
                return FileOutcome::Failure(failed + ErrnoText(cause) + unchanged);
            }
        }
    } else if (reserved != 0) {
        // Room that was reserved in part is given back.
        struct stat now {};
        if (::fstat(fd.Get(), &now) == 0 && now.st_blocks > info.st_blocks) {
            [[maybe_unused]] const int ignored = ::ftruncate(fd.Get(), static_cast<off_t>(oldSize));
        }
        return FileOutcome::Failure(failed + ErrnoText(reserved) + unchanged);
    }
    if (WriteAllAt(fd.Get(), content, 0) && ::ftruncate(fd.Get(), newSize) == 0 &&
        ::fsync(fd.Get()) == 0 && fd.Close()) {
        return FileOutcome::Success();
    }
    const int cause = errno;
    if (fd.Valid() && old && WriteAllAt(fd.Get(), *old, 0) &&
        ::ftruncate(fd.Get(), static_cast<off_t>(oldSize)) == 0 && ::fsync(fd.Get()) == 0) {
        return FileOutcome::Failure(failed + ErrnoText(cause) + unchanged);
    }
    return FileOutcome::Failure(failed + ErrnoText(cause) + "; " + Quoted(file) +
                                " may now hold part of the new content");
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

// The files this process holds a FileLock on, so that its own writes keep
// them locked: a write that replaces a locked file locks the new file before
// it takes the old one's place. The file at the path is then locked at every
// moment, and a process that locks the file itself (where it cannot make the
// lock file) waits as it should.
struct FileKey {
    dev_t device = 0;  ///< of the file's folder
    ino_t folder = 0;  ///< of the file's folder
    std::string name;  ///< of the file in its folder

    bool operator==(const FileKey&) const = default;
};

struct LockedFile {
    FileKey key;
    std::vector<Fd> locks;  ///< descriptors of the files at the path, each locked
};

class LockedFiles {
public:
    static LockedFiles& Instance() {
        static LockedFiles files;
        return files;
    }

    /// The key of the file at `path`: its folder and its name.
    static std::optional<FileKey> KeyOf(const fs::path& path) {
        struct stat folder {};
        if (::stat(FolderOf(path).c_str(), &folder) != 0) {
            return std::nullopt;
        }
        FileKey key;
        key.device = folder.st_dev;
        key.folder = folder.st_ino;
        key.name = path.filename().native();
        return key;
    }

    void Add(LockedFile* file) {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_files.push_back(file);
    }
    void Remove(LockedFile* file) {
        const std::lock_guard<std::mutex> guard(m_mutex);
        m_files.erase(std::remove(m_files.begin(), m_files.end(), file), m_files.end());
    }

    /// Locks the new file open at `fd`, which is about to replace `target`,
    /// when this process holds the lock on `target`. The files of earlier
    /// writes that are no longer at the path are let go.
    void Adopt(const fs::path& target, int fd) {
        {
            const std::lock_guard<std::mutex> guard(m_mutex);
            if (m_files.empty()) {
                return;
            }
        }
        const std::optional<FileKey> key = KeyOf(target);
        if (!key) {
            return;
        }
        struct stat atPath {};
        const bool there = ::lstat(target.c_str(), &atPath) == 0;
        const std::lock_guard<std::mutex> guard(m_mutex);
        for (LockedFile* file : m_files) {
            if (file->key == *key) {
                std::erase_if(file->locks, [&](const Fd& held) {
                    struct stat info {};
                    return ::fstat(held.Get(), &info) == 0 && (!there || !SameFile(info, atPath));
                });
                Fd copy(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
                if (copy.Valid() && ::flock(copy.Get(), LOCK_EX | LOCK_NB) == 0) {
                    file->locks.push_back(std::move(copy));
                }
                return;
            }
        }
    }

private:
    std::mutex m_mutex;
    std::vector<LockedFile*> m_files;
};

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
    if (!WriteAll(fd, content) || ::fsync(fd) != 0 || !temporary.Name()) {
        return FileOutcome::Failure("cannot write a new file in " + Quoted(FolderOf(target.path)) +
                                    ": " + ErrnoText(errno) + "; " + Quoted(file) +
                                    " is unchanged");
    }
    LockedFiles::Instance().Adopt(target.path, fd);
    if (!temporary.Close()) {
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
    if (::fstat(fd.Get(), &info) != 0) {
        result.error = "cannot read " + Quoted(file) + ": " + ErrnoText(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = Quoted(file) + " is " + KindOf(info.st_mode) + ", not a regular file";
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
            return RewriteInPlace(target, file, content);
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

// What opening the lock file gave.
enum class LockFileState {
    Open,     ///< the descriptor is open on it, for writing or at least for reading
    Absent,   ///< there is none, and none can be made in the folder
    Gone,     ///< it was removed while being opened: try again
    Refused,  ///< it cannot be used; the error says why and what to do
};

// Opens the lock file beside `target`, making it when it is not there. One
// that this user may only read is locked through a read-only descriptor:
// flock needs no more, and locking anything else would lock what the others
// do not. `error` says why when the state is Refused or Absent.
LockFileState OpenLockFile(const fs::path& lockFile, const fs::path& target, Fd& fd,
                           std::string& error) {
    const std::string cannotLock = "cannot lock " + Quoted(target) + ": ";
    const auto refuseKind = [&](mode_t mode) {
        error = cannotLock + "its lock file " + Quoted(lockFile) + " is " + KindOf(mode) +
                ", not a regular file" + (S_ISLNK(mode) ? " (it is not followed)" : "") +
                "; remove or rename it, then try again";
        return LockFileState::Refused;
    };
    // Nothing but a regular file is opened: a device may act when it is.
    struct stat info {};
    if (::lstat(lockFile.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return refuseKind(info.st_mode);
    }
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd = Fd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0644));
    if (fd.Valid()) {
        // Readable by every user whatever the umask, so that another user's
        // tool can lock it too.
        ::fchmod(fd.Get(), 0644);
        return LockFileState::Open;
    }
    const int createError = errno;
    int cause = createError;
    if (createError == EEXIST || createError == EACCES || createError == EPERM ||
        createError == EROFS) {
        // There already, or no file can be made here: what is there is opened.
        fd = Fd(::open(lockFile.c_str(), O_RDWR | kFlags));
        if (!fd.Valid() && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            fd = Fd(::open(lockFile.c_str(), O_RDONLY | kFlags));
        }
        if (!fd.Valid() && errno == ENOENT) {
            if (createError == EEXIST) {
                return LockFileState::Gone;
            }
            error = cannotLock + "no lock file can be made in " + Quoted(FolderOf(lockFile)) +
                    " (" + ErrnoText(createError) + ")";
            return LockFileState::Absent;
        }
        cause = errno;
    }
    if (fd.Valid()) {
        if (::fstat(fd.Get(), &info) == 0 && S_ISREG(info.st_mode)) {
            return LockFileState::Open;
        }
        cause = errno;
    }
    if (::lstat(lockFile.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            return refuseKind(info.st_mode);
        }
        if (cause == EACCES || cause == EPERM) {
            const std::string owner = UserText(info.st_uid);
            error = cannotLock + "its lock file " + Quoted(lockFile) + " belongs to " + owner +
                    " and this user cannot open it (" + ErrnoText(cause) +
                    "); if no vantrel of that user is still running, remove it (rm " +
                    Quoted(lockFile) + ") and try again";
            return LockFileState::Refused;
        }
    }
    error = cannotLock + "cannot open its lock file " + Quoted(lockFile) + ": " + ErrnoText(cause);
    return LockFileState::Refused;
}

// Takes the lock on an open descriptor, waiting as `backoff` allows.
// 0 once it is taken, EWOULDBLOCK when the patience ran out, or the error.
int LockDescriptor(int fd, Backoff& backoff) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return errno;
        }
        if (errno == EWOULDBLOCK && !backoff.Wait()) {
            return EWOULDBLOCK;
        }
    }
    return 0;
}

}  // namespace

// The lock is taken on the lock file and on the target itself (when it
// exists), in that order. A process that cannot make the lock file (a
// writable file in a folder where this user can make no file, rewritten in
// place) locks the target alone; since every holder also locks the target,
// and a holder's own writes lock each new file before it takes the target's
// place (LockedFiles), the two kinds of process exclude each other too.
//
// The lock file is removed while the lock is still held: a waiting process
// then finds its lock on a file no longer at the path and starts again. So
// does one that waited on a target replaced meanwhile. A lock file this
// process may not remove (another user's, in a sticky folder) stays, which
// is no harm: it is still the one at the path.
struct FileLock::Held {
    Fd lockFd;
    fs::path lockFile;  ///< empty when only the target is locked
    LockedFile target;

    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        LockedFiles::Instance().Remove(&target);
        struct stat atPath {};
        struct stat held {};
        if (!lockFile.empty() && ::lstat(lockFile.c_str(), &atPath) == 0 &&
            ::fstat(lockFd.Get(), &held) == 0 && SameFile(atPath, held)) {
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
    const std::optional<FileKey> key = LockedFiles::KeyOf(resolved->path);
    if (!key) {
        error = "cannot lock " + Quoted(target) + ": " + ErrnoText(errno);
        return std::nullopt;
    }
    fs::path lockFile = resolved->path;
    lockFile += ".lock";
    const std::string locked = Quoted(target) + std::string(kLockedText);
    const auto cannotLock = [&](int cause) {
        return "cannot lock " + Quoted(target) + ": " + ErrnoText(cause);
    };
    Backoff backoff(patience);
    for (;;) {
        // Released, and the lock file removed, on every way out.
        auto holder = std::make_unique<Held>();
        holder->target.key = *key;

        // The lock file first.
        Fd lockFd;
        std::string absence;
        const LockFileState state = OpenLockFile(lockFile, target, lockFd, absence);
        if (state == LockFileState::Refused) {
            error = absence;
            return std::nullopt;
        }
        if (state == LockFileState::Gone) {
            continue;
        }
        const bool haveLockFile = state == LockFileState::Open;
        if (haveLockFile) {
            if (const int cause = LockDescriptor(lockFd.Get(), backoff); cause != 0) {
                error = cause == EWOULDBLOCK ? locked : cannotLock(cause);
                return std::nullopt;
            }
            // The holder before us removes the lock file as it lets go: a lock
            // on a file that is no longer the one at the path guards nothing.
            struct stat atPath {};
            struct stat held {};
            if (::lstat(lockFile.c_str(), &atPath) != 0 || ::fstat(lockFd.Get(), &held) != 0 ||
                !SameFile(atPath, held)) {
                continue;
            }
            holder->lockFd = std::move(lockFd);
            holder->lockFile = lockFile;
        }

        // Then the target, when it is there.
        for (;;) {
            constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
            Fd fd(::open(resolved->path.c_str(), O_RDONLY | kFlags));
            if (!fd.Valid() && errno == EACCES) {
                fd = Fd(::open(resolved->path.c_str(), O_WRONLY | kFlags));
            }
            if (!fd.Valid()) {
                const int cause = errno;
                if (haveLockFile) {
                    break;  // missing, or out of this user's reach: the lock file guards it
                }
                error = cause == ENOENT ? absence + ", and " + Quoted(target) + " does not exist"
                                        : cannotLock(cause);
                return std::nullopt;
            }
            struct stat held {};
            if (::fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode)) {
                error = Quoted(target) +
                        " changed while it was being locked: it is no longer a regular file";
                return std::nullopt;
            }
            if (const int cause = LockDescriptor(fd.Get(), backoff); cause != 0) {
                if (cause == EWOULDBLOCK) {
                    error = locked;
                    return std::nullopt;
                }
                if (haveLockFile) {
                    break;  // a file system without such locks: the lock file guards it
                }
                error = cannotLock(cause);
                return std::nullopt;
            }
            // Another holder may have replaced the target while this process
            // waited for it.
            struct stat atPath {};
            if (::lstat(resolved->path.c_str(), &atPath) == 0 && SameFile(atPath, held)) {
                holder->target.locks.push_back(std::move(fd));
                break;
            }
        }
        LockedFiles::Instance().Add(&holder->target);
        return FileLock(std::move(holder));
    }
}

#else  // _WIN32

namespace {

// The system's text for `code`, in UTF-8 (the narrow form would be in the
// ANSI code page), without the line break it ends with.
std::string WindowsErrorText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(buffer, &LocalFree);
    std::wstring_view text(buffer != nullptr ? buffer : L"", length);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    return text.empty() ? "error " + std::to_string(code) : WideToUtf8(text);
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
            error =
                Quoted(file) + " is a symbolic link that leads nowhere (" + code.message() + ")";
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

// Where no new file can be made: the target's own content is replaced. The
// part past the old end is written first, so that a full disk is met before
// the old content is touched and leaves the file as it was.
FileOutcome RewriteInPlace(const Target& target, const fs::path& file, std::string_view content) {
    const std::string failed =
        "cannot write " + Quoted(file) + " in place (no new file can be made in its folder): ";
    const std::string unchanged = "; " + Quoted(file) + " is unchanged";
    Handle handle(CreateFileW(target.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!handle.Valid() || !GetFileSizeEx(handle.Get(), &size)) {
        return FileOutcome::Failure(failed + WindowsErrorText(GetLastError()) + unchanged);
    }
    const auto oldSize = static_cast<std::size_t>(size.QuadPart);
    const auto moveTo = [&handle](std::size_t offset) {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(offset);
        return SetFilePointerEx(handle.Get(), position, nullptr, FILE_BEGIN) != 0;
    };
    if (content.size() > oldSize &&
        (!moveTo(oldSize) || !WriteAll(handle.Get(), content.substr(oldSize)))) {
        const DWORD cause = GetLastError();
        if (moveTo(oldSize) && SetEndOfFile(handle.Get())) {
            return FileOutcome::Failure(failed + WindowsErrorText(cause) + unchanged);
        }
        return FileOutcome::Failure(failed + WindowsErrorText(cause) + "; " + Quoted(file) +
                                    " may now end in part of the new content");
    }
    if (!moveTo(0) || !WriteAll(handle.Get(), content) || !SetEndOfFile(handle.Get()) ||
        !FlushFileBuffers(handle.Get())) {
        return FileOutcome::Failure(failed + WindowsErrorText(GetLastError()) + "; " +
                                    Quoted(file) + " may now hold part of the new content");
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
    if (!handle.Valid()) {
        result.error = "cannot read " + Quoted(file) + ": " + WindowsErrorText(GetLastError());
        return result;
    }
    if (GetFileType(handle.Get()) != FILE_TYPE_DISK) {
        result.error = Quoted(file) + " is not a regular file";
        return result;
    }
    if (!GetFileSizeEx(handle.Get(), &size)) {
        result.error = "cannot read " + Quoted(file) + ": " + WindowsErrorText(GetLastError());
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
            return RewriteInPlace(target, file, content);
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
    const std::string cannotLock = "cannot lock " + Quoted(target) + ": ";
    // Only a regular file serves as the lock file; a link is not followed.
    const DWORD kind = GetFileAttributesW(lockFile.c_str());
    const bool lockFileThere = kind != INVALID_FILE_ATTRIBUTES;
    if (lockFileThere && (kind & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        error = cannotLock + "its lock file " + Quoted(lockFile) + " is " +
                ((kind & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? "a link" : "a directory") +
                ", not a regular file; remove or rename it, then try again";
        return std::nullopt;
    }
    // The lock file stays: Windows offers no removal that a waiting process
    // could not mistake for a free lock.
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    Handle handle(CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid() && lockFileThere) {
        // One this user may only read is locked through a read-only handle;
        // locking anything else would lock what the others do not.
        handle = Handle(CreateFileW(lockFile.c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.Valid()) {
            error = cannotLock + "this user cannot open its lock file " + Quoted(lockFile) + " (" +
                    WindowsErrorText(GetLastError()) +
                    "); if no vantrel is running, remove it and try again";
            return std::nullopt;
        }
    }
    if (!handle.Valid()) {
        const DWORD cause = GetLastError();
        if (!resolved->exists) {
            error = cannotLock + "no lock file can be made in " + Quoted(FolderOf(lockFile)) +
                    " (" + WindowsErrorText(cause) + "), and " + Quoted(target) + " does not exist";
            return std::nullopt;
        }
        // A writable file in a folder where this user can make no file: the
        // file itself, which cannot be replaced while it is open without
        // FILE_SHARE_DELETE, so no other tool's rename takes its place.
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
