#pragma once

// What a folder holds, entry by entry, to show that an operation changed
// nothing but what it was meant to; and running pieces of a test as an
// unprivileged user, at once, or on a small file system of their own.

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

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

/// One step of a test that runs in a process of its own, as `user` (root or
/// kUnprivilegedUid); it gives "" when all went as it should, else what did
/// not.
struct ProcessStep {
    uid_t user;
    std::function<std::string()> run;
};

/// Runs the steps at once, each in a process of its own, and gives what each
/// gave. A step as another user than this process's fails unless the test
/// runs as root.
inline std::vector<std::string> RunAtOnce(const std::vector<ProcessStep>& steps) {
    std::vector<std::pair<pid_t, int>> children;
    for (const ProcessStep& step : steps) {
        int pipe[2];
        if (::pipe(pipe) != 0) {
            break;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            if (step.user != ::geteuid() &&
                (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGid) != 0 ||
                 ::setuid(step.user) != 0)) {
                ::_exit(3);
            }
            const std::string said = step.run();
            for (std::size_t done = 0; done < said.size();) {
                const ssize_t written = ::write(pipe[1], said.data() + done, said.size() - done);
                if (written <= 0) {
                    break;
                }
                done += static_cast<std::size_t>(written);
            }
            ::_exit(0);
        }
        ::close(pipe[1]);
        children.emplace_back(child, pipe[0]);
    }
    std::vector<std::string> results;
    for (const auto& [child, output] : children) {
        std::string said;
        char buffer[4096];
        for (ssize_t got; (got = ::read(output, buffer, sizeof buffer)) > 0;) {
            said.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(output);
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            said += "(the process of the step did not end normally)";
        }
        results.push_back(said);
    }
    results.resize(steps.size(), "(the process of the step could not be started)");
    return results;
}

/// What a step says when the system does not let it do what the test needs.
inline constexpr std::string_view kCannotHere = "cannot be tried here: ";

/// Mounts an empty tmpfs of `size` ("64k") on `folder`, seen by the calling
/// process alone (a mount namespace of its own): for a step of RunAtOnce run
/// as root. "" when done, else kCannotHere and why.
inline std::string MountPrivateTmpfs(const std::filesystem::path& folder, const char* size) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string(kCannotHere) + "no mount namespace (" + std::strerror(errno) + ")";
    }
    const std::string options = std::string("size=") + size;
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return std::string(kCannotHere) + "no tmpfs (" + std::strerror(errno) + ")";
    }
    return "";
}

/// Fills the file system of `folder` with a file of its own until no byte
/// more fits.
inline void FillFileSystem(const std::filesystem::path& folder) {
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'f');
    while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
    }
    while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

#endif

}  // namespace vantrel::test
