#pragma once

// Counts how often the tool saves a file, from outside: every save replaces
// the file by renaming a new one over it, which the kernel reports to a
// watcher of the folder (inotify, Linux only). Nothing in the tool is
// changed or hooked for it.

#include <filesystem>
#include <map>
#include <string>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstring>
#endif

namespace vantrel::test {

/// Watches one folder while it lives. The renames are queued by the kernel
/// as they happen, so a command that has returned has been counted whole.
class SaveCounter {
public:
    explicit SaveCounter(const std::filesystem::path& folder) {
#ifdef __linux__
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The kernel merges an event into the one before when both are the
        // same and the first was not read yet: the move from the new file's
        // temporary name comes between two saves of one file.
        if (m_fd >= 0 &&
            ::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
#else
        (void)folder;
#endif
    }
    ~SaveCounter() {
#ifdef __linux__
        if (m_fd >= 0) {
            ::close(m_fd);
        }
#endif
    }
    SaveCounter(const SaveCounter&) = delete;
    SaveCounter& operator=(const SaveCounter&) = delete;

    /// False where the folder cannot be watched (not Linux, or no inotify):
    /// tests then skip the count.
    bool Watching() const {
        return m_fd >= 0;
    }

    /// How often a file was renamed to `name` in the folder since the start
    /// or the last Reset.
    int Saves(const std::string& name) {
        Drain();
        return m_saves[name];
    }

    /// Counts from now on.
    void Reset() {
        Drain();
        m_saves.clear();
    }

private:
    void Drain() {
#ifdef __linux__
        alignas(inotify_event) std::array<char, 16384> buffer{};
        while (m_fd >= 0) {
            const ssize_t got = ::read(m_fd, buffer.data(), buffer.size());
            if (got <= 0) {
                return;
            }
            for (ssize_t at = 0; at < got;) {
                inotify_event event{};
                std::memcpy(&event, buffer.data() + at, sizeof event);
                if ((event.mask & IN_MOVED_TO) != 0 && event.len > 0) {
                    ++m_saves[std::string(buffer.data() + at + sizeof event)];
                }
                at += static_cast<ssize_t>(sizeof event + event.len);
            }
        }
#endif
    }

    int m_fd = -1;
    std::map<std::string, int> m_saves;
};

}  // namespace vantrel::test
