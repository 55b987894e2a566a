#pragma once

// What the POSIX files of the safe-file facility share (SafeFilePosix.cpp,
// SafeFileWritePosix.cpp, SafeFileLockPosix.cpp).

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace vantrel::safe_file {

/// The system's text for an errno value.
std::string ErrnoText(int error);

/// What a file of `mode` is, for messages: "a symbolic link", "a FIFO", ...
std::string KindOf(mode_t mode);

/// "NAME (uid N)", or "uid N" for a user the system has no name for.
std::string UserText(uid_t uid);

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

inline bool SameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// Locks the new file open at `fd`, which is about to replace `target`, when
/// this process holds the FileLock on `target` (SafeFileLockPosix.cpp).
void AdoptLock(const std::filesystem::path& target, int fd);

}  // namespace vantrel::safe_file
