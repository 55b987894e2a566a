#include "core/SafeFilePosix.h"
#include "core/PathText.h"
#include "core/SafeFilePlatform.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <system_error>
#include <vector>

// POSIX: where a path leads, and reading it.

namespace vantrel::safe_file {

namespace fs = std::filesystem;

static_assert(sizeof(uid_t) <= sizeof(Target::owner) && sizeof(gid_t) <= sizeof(Target::group) &&
              sizeof(mode_t) <= sizeof(Target::mode));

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

namespace {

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

}  // namespace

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
    const struct stat& info = walk->info;
    if (!S_ISREG(info.st_mode)) {
        error = Quoted(file) + " is " + KindOf(info.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    target.owner = info.st_uid;
    target.group = info.st_gid;
    target.mode = info.st_mode;
    return target;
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

}  // namespace vantrel::safe_file
