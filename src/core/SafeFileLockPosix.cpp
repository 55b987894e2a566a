#include "core/SafeFilePlatform.h"
#include "core/SafeFilePosix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

// POSIX: FileLock.

namespace vantrel {

namespace fs = std::filesystem;

// The helpers of SafeFilePlatform.h and SafeFilePosix.h.
using namespace safe_file;

namespace {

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

void safe_file::AdoptLock(const fs::path& target, int fd) {
    LockedFiles::Instance().Adopt(target, fd);
}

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

FileLock::FileLock() = default;
FileLock::FileLock(std::unique_ptr<Held> held) : m_held(std::move(held)) {}
FileLock::FileLock(FileLock&& other) noexcept = default;
FileLock& FileLock::operator=(FileLock&& other) noexcept = default;
FileLock::~FileLock() = default;

}  // namespace vantrel
