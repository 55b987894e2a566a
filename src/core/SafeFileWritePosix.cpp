#include "core/PathText.h"
#include "core/SafeFilePlatform.h"
#include "core/SafeFilePosix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>

// POSIX: writing a file, through a temporary file beside it or in place.

namespace vantrel::safe_file {

namespace fs = std::filesystem;

namespace {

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

// Fills a new temporary file beside the target with `content`, flushed to
// the disk, with the old file's owner, group and mode, and names it.
FileOutcome FillTemporary(TemporaryFile& temporary, const Target& target, std::string_view content,
                          const fs::path& file) {
    const int fd = temporary.Descriptor();
    if (target.exists) {
        // Owner and group first: changing them may clear the mode's set-id bits.
        const auto owner = static_cast<uid_t>(target.owner);
        const auto group = static_cast<gid_t>(target.group);
        if (owner != ::geteuid() || group != ::getegid()) {
            if (::fchown(fd, owner, group) != 0) {
                [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), group);
            }
        }
        ::fchmod(fd, static_cast<mode_t>(target.mode & 07777));
    }
    // A new, empty file: written from its start.
    if (!WriteAllAt(fd, content, 0) || ::fsync(fd) != 0 || !temporary.Name()) {
        return FileOutcome::Failure("cannot write a new file in " + Quoted(FolderOf(target.path)) +
                                    ": " + ErrnoText(errno) + "; " + Quoted(file) +
                                    " is unchanged");
    }
    AdoptLock(target.path, fd);
    if (!temporary.Close()) {
        return FileOutcome::Failure("cannot write a new file in " + Quoted(FolderOf(target.path)) +
                                    ": " + ErrnoText(errno) + "; " + Quoted(file) +
                                    " is unchanged");
    }
    return FileOutcome::Success();
}

}  // namespace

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

}  // namespace vantrel::safe_file
