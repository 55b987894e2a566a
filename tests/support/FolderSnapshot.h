#pragma once

// What a folder holds, entry by entry, to show that an operation changed
// nothing but what it was meant to; and running a piece of a test as an
// unprivileged user.

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>

#include "support/TestFiles.h"

namespace vantrel::test {

/// Every entry of `folder` (not recursive): its kind, and for a file its mode
/// and content, for a link where it leads.
inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> entries;
    std::error_code error;
#ifdef _WIN32
    // Windows keeps no owner nor mode bits: the read-only attribute stands
    // for the mode. The lock files that FileLock leaves there on purpose are
    // not part of what a folder holds.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::u8string utf8 = entry.path().filename().u8string();
        const std::string name(utf8.begin(), utf8.end());
        if (entry.path().extension() == ".lock") {
            continue;
        }
        const std::filesystem::file_status status = entry.symlink_status(error);
        if (std::filesystem::is_symlink(status)) {
            entries[name] =
                "link to " + std::filesystem::read_symlink(entry.path(), error).string();
        } else if (std::filesystem::is_regular_file(status)) {
            entries[name] = "file " + std::to_string(static_cast<int>(status.permissions())) +
                            ": " + ReadFile(entry.path());
        } else {
            entries[name] = "kind " + std::to_string(static_cast<int>(status.type()));
        }
    }
#else
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        struct stat info {};
        const std::string name = entry.path().filename().string();
        if (::lstat(entry.path().c_str(), &info) != 0) {
            entries[name] = "?";
        } else if (S_ISLNK(info.st_mode)) {
            entries[name] =
                "link to " + std::filesystem::read_symlink(entry.path(), error).string();
        } else if (S_ISREG(info.st_mode)) {
            entries[name] = "file " + std::to_string(info.st_mode & 07777) + " " +
                            std::to_string(info.st_uid) + ": " + ReadFile(entry.path());
        } else {
            entries[name] = "kind " + std::to_string(info.st_mode & S_IFMT);
        }
    }
#endif
    return entries;
}

#ifndef _WIN32

/// The user and group that unprivileged steps of a test run as when the test
/// runs as root ("nobody").
inline constexpr uid_t kUnprivilegedUid = 65534;
inline constexpr gid_t kUnprivilegedGid = 65534;

/// Runs `step` in a child process that, when the test runs as root, first
/// gives up root for kUnprivilegedUid; gives what the step returned, or false
/// when the child did not end normally.
inline bool RunUnprivileged(const std::function<bool()>& step) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGid) != 0 ||
                                 ::setuid(kUnprivilegedUid) != 0)) {
            ::_exit(3);
        }
        ::_exit(step() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Gives a file to the unprivileged user when the test runs as root, so that
/// its permission bits, not root's rights, decide what that user may do.
inline void GiveToUnprivileged(const std::filesystem::path& path) {
    if (::geteuid() == 0) {
        [[maybe_unused]] const int ignored =
            ::lchown(path.c_str(), kUnprivilegedUid, kUnprivilegedGid);
    }
}

#endif

}  // namespace vantrel::test
