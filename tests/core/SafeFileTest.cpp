#include "core/SafeFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "support/FileTargets.h"
#include "support/FolderSnapshot.h"
#include "support/TestFiles.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::FolderSnapshot;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr std::string_view kOld = "old content\n";
constexpr std::string_view kNew = "new content\n";

#ifndef _WIN32
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
#endif

TEST(SafeFileTest, WritesOnlyRegularFilesAndTouchesNothingElse) {
    for (const test::TargetCase& c : test::TargetCases(std::string(kOld))) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.make(dir.Path())) {
            continue;  // e.g. a device node, which only root can make
        }
        auto expected = FolderSnapshot(dir.Path());
        const FileOutcome outcome = WriteFileAtomically(dir / "target", kNew);
        EXPECT_EQ(outcome.Ok(), c.writes) << outcome.Error();
        if (c.writes) {
            const std::string written = c.written.empty() ? "target" : c.written;
            EXPECT_EQ(ReadFile(dir / written), kNew);
            expected[written] = FolderSnapshot(dir.Path())[written];
        } else {
            EXPECT_NE(outcome.Error().find(c.reason), std::string::npos) << outcome.Error();
            EXPECT_NE(outcome.Error().find("target"), std::string::npos) << outcome.Error();
        }
        // Nothing else changed, and no temporary file is left.
        EXPECT_EQ(FolderSnapshot(dir.Path()), expected);
    }
}

#ifndef _WIN32
TEST(SafeFileTest, ReplacedFileKeepsItsModeAndNewFileFollowsTheUmask) {
    TempDir dir;
    WriteFile(dir / "kept", kOld);
    fs::permissions(dir / "kept", static_cast<fs::perms>(0640));
    ASSERT_TRUE(WriteFileAtomically(dir / "kept", kNew).Ok());
    EXPECT_EQ(ModeOf(dir / "kept"), 0640u);

    ASSERT_TRUE(WriteFileAtomically(dir / "fresh", kNew).Ok());
    EXPECT_EQ(ModeOf(dir / "fresh"), 0666u & ~CurrentUmask());
}
#endif

TEST(SafeFileTest, CreateOnlyNeverReplaces) {
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "once", kOld, WriteMode::CreateOnly).Ok());
    EXPECT_FALSE(WriteFileAtomically(dir / "once", kNew, WriteMode::CreateOnly).Ok());
    EXPECT_EQ(ReadFile(dir / "once"), kOld);
    EXPECT_EQ(FolderSnapshot(dir.Path()).size(), 1u);
}

#ifndef _WIN32
// A tool killed just before its rename leaves a temporary file; the next
// write removes it, and never one of a tool that still runs.
TEST(SafeFileTest, TemporariesOfToolsThatNoLongerRunAreRemoved) {
    TempDir dir;
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string stale = ".target." + std::to_string(gone) + "-0123456789abcdef.tmp";
    const std::string running = ".target." + std::to_string(::getpid()) + "-0123456789abcdef.tmp";
    WriteFile(dir / stale, "half");
    WriteFile(dir / running, "half");
    WriteFile(dir / ".other.1-0123456789abcdef.tmp", "not ours");

    ASSERT_TRUE(WriteFileAtomically(dir / "target", kNew).Ok());
    EXPECT_FALSE(fs::exists(dir / stale));
    EXPECT_TRUE(fs::exists(dir / running));
    EXPECT_TRUE(fs::exists(dir / ".other.1-0123456789abcdef.tmp"));
}
#endif

TEST(SafeFileTest, AMissingFolderIsNotCreated) {
    TempDir dir;
    const FileOutcome outcome = WriteFileAtomically(dir / "missing" / "target", kNew);
    EXPECT_FALSE(outcome.Ok());
    EXPECT_NE(outcome.Error().find("does not exist"), std::string::npos) << outcome.Error();
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

#ifndef _WIN32
// The user's own rights decide, as they would for opening the file: a file
// the user may not write is refused even where its folder would let a new
// file replace it; a writable file in a folder where no file can be made is
// rewritten in place.
TEST(SafeFileTest, UnprivilegedUserRightsDecide) {
    TempDir dir;
    const fs::path open = dir / "open";
    const fs::path closed = dir / "closed";
    fs::create_directory(open);
    fs::create_directory(closed);
    test::GiveToUnprivileged(open);

    WriteFile(open / "read-only", kOld);
    fs::permissions(open / "read-only", static_cast<fs::perms>(0444));
    test::GiveToUnprivileged(open / "read-only");
    WriteFile(closed / "writable", kOld);
    fs::permissions(closed / "writable", static_cast<fs::perms>(0600));
    test::GiveToUnprivileged(closed / "writable");
    fs::permissions(closed, static_cast<fs::perms>(0555));
    struct stat before {};
    ::stat((closed / "writable").c_str(), &before);

    EXPECT_TRUE(
        test::RunUnprivileged([&] { return !WriteFileAtomically(open / "read-only", kNew).Ok(); }));
    EXPECT_EQ(ReadFile(open / "read-only"), kOld);
    EXPECT_EQ(ModeOf(open / "read-only"), 0444u);

    EXPECT_TRUE(test::RunUnprivileged([&] {
        const FileOutcome outcome = WriteFileAtomically(closed / "writable", kNew);
        return outcome.Ok();
    }));
    struct stat after {};
    ::stat((closed / "writable").c_str(), &after);
    EXPECT_EQ(ReadFile(closed / "writable"), kNew);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, rewritten
    EXPECT_EQ(after.st_mode & 07777, 0600u);
    EXPECT_EQ(FolderSnapshot(closed).size(), 1u);
    fs::permissions(closed, static_cast<fs::perms>(0755));
}
#else
// A read-only file is refused and stays as it was, whatever its folder allows.
TEST(SafeFileTest, ReadOnlyFileIsRefused) {
    TempDir dir;
    WriteFile(dir / "read-only", kOld);
    fs::permissions(dir / "read-only", fs::perms::owner_write, fs::perm_options::remove);
    const FileOutcome outcome = WriteFileAtomically(dir / "read-only", kNew);
    EXPECT_FALSE(outcome.Ok());
    EXPECT_NE(outcome.Error().find("read-only"), std::string::npos) << outcome.Error();
    EXPECT_EQ(ReadFile(dir / "read-only"), kOld);
    fs::permissions(dir / "read-only", fs::perms::owner_write, fs::perm_options::add);
}
#endif

struct ReadCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;
    FileContent::State state;
    std::string bytes = "";
};

TEST(SafeFileTest, ReadsOnlyRegularFilesWithinTheLimit) {
    constexpr std::uintmax_t kLimit = 16;
    const std::vector<ReadCase> cases = {
        {"regular file",
         [](const fs::path& dir) {
             WriteFile(dir / "f", "sixteen bytes..!");
             return dir / "f";
         },
         FileContent::State::Read, "sixteen bytes..!"},
        {"empty file",
         [](const fs::path& dir) {
             WriteFile(dir / "f", "");
             return dir / "f";
         },
         FileContent::State::Read},
        {"link to a file",
         [](const fs::path& dir) {
             WriteFile(dir / "f", "x");
             return test::MakeSymlink("f", dir / "l") ? dir / "l" : fs::path();
         },
         FileContent::State::Read, "x"},
        {"missing", [](const fs::path& dir) { return dir / "none"; }, FileContent::State::Missing},
        {"one byte too many",
         [](const fs::path& dir) {
             WriteFile(dir / "f", "seventeen bytes!!");
             return dir / "f";
         },
         FileContent::State::TooLarge},
        {"FIFO without a writer",
         [](const fs::path& dir) { return test::MakeFifo(dir / "p") ? dir / "p" : fs::path(); },
         FileContent::State::Refused},
        {"directory", [](const fs::path& dir) { return dir; }, FileContent::State::Refused},
        {"endless device", [](const fs::path&) { return test::EndlessDevice(); },
         FileContent::State::Refused},
        {"dangling link",
         [](const fs::path& dir) {
             return test::MakeSymlink("none", dir / "l") ? dir / "l" : fs::path();
         },
         FileContent::State::Refused},
        {"link loop",
         [](const fs::path& dir) {
             return test::MakeSymlink("l", dir / "l") ? dir / "l" : fs::path();
         },
         FileContent::State::Refused},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = c.make(dir.Path());
        if (file.empty()) {
            continue;  // not on this platform
        }
        const FileContent content = ReadFileBounded(file, kLimit);
        EXPECT_EQ(content.state, c.state) << content.error;
        EXPECT_EQ(content.bytes, c.bytes);
        EXPECT_EQ(content.error.empty(),
                  c.state == FileContent::State::Read || c.state == FileContent::State::Missing);
    }
}

TEST(SafeFileTest, LockIsExclusiveAndLeavesNothingBehind) {
    TempDir dir;
    const fs::path target = dir / "target";
    WriteFile(target, kOld);
    std::string error;
    {
        std::optional<FileLock> first = FileLock::Acquire(target, error);
        ASSERT_TRUE(first) << error;
        EXPECT_TRUE(fs::exists(dir / "target.lock"));
        EXPECT_FALSE(FileLock::Acquire(target, error, std::chrono::milliseconds(30)));
        EXPECT_NE(error.find("locked by another process"), std::string::npos) << error;

        // Reached through a link, it is the same file and the same lock.
        if (test::MakeSymlink("target", dir / "link")) {
            EXPECT_FALSE(FileLock::Acquire(dir / "link", error, std::chrono::milliseconds(30)));
        }
    }
#ifdef _WIN32
    // Windows keeps the lock file: removing it could let a waiting process
    // take a lock that is no longer the one others wait on.
    EXPECT_TRUE(fs::exists(dir / "target.lock"));
#else
    EXPECT_FALSE(fs::exists(dir / "target.lock"));
#endif

    // A lock file left by a process that died holds no lock.
    WriteFile(dir / "target.lock", "");
    EXPECT_TRUE(FileLock::Acquire(target, error, std::chrono::milliseconds(30))) << error;

    // A target that is not a regular file is refused without a lock file.
    fs::create_directory(dir / "folder");
    EXPECT_FALSE(FileLock::Acquire(dir / "folder", error));
    EXPECT_FALSE(fs::exists(dir / "folder.lock"));
    if (test::MakeFifo(dir / "fifo")) {
        EXPECT_FALSE(FileLock::Acquire(dir / "fifo", error));
        EXPECT_FALSE(fs::exists(dir / "fifo.lock"));
    }
}

// Writers that each read a counter, add one and write it back under the lock
// never lose an increment: separate processes on POSIX, threads on Windows
// (where each lock is a handle of its own, as in separate processes).
TEST(SafeFileTest, LockedUpdatesOfSeveralWritersAreNeverLost) {
    TempDir dir;
    const fs::path counter = dir / "counter";
    WriteFile(counter, "0");
    constexpr int kWriters = 4;
    constexpr int kIncrements = 50;
    const auto increments = [&counter] {
        for (int i = 0; i < kIncrements; ++i) {
            std::string error;
            const std::optional<FileLock> lock = FileLock::Acquire(counter, error);
            const FileContent content = ReadFileBounded(counter, 32);
            if (!lock || !content.IsRead() ||
                !WriteFileAtomically(counter, std::to_string(std::stoi(content.bytes) + 1))) {
                return false;
            }
        }
        return true;
    };
#ifdef _WIN32
    std::vector<std::thread> writers;
    std::vector<int> succeeded(kWriters, 0);
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] { succeeded[w] = increments() ? 1 : 0; });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(succeeded, std::vector<int>(kWriters, 1));
    EXPECT_EQ(ReadFile(counter), std::to_string(kWriters * kIncrements));
    EXPECT_EQ(FolderSnapshot(dir.Path()).size(), 1u);
#else
    std::vector<pid_t> children;
    for (int p = 0; p < kWriters; ++p) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::_exit(increments() ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(ReadFile(counter), std::to_string(kWriters * kIncrements));
    EXPECT_EQ(FolderSnapshot(dir.Path()).size(), 1u);
#endif
}

#ifndef _WIN32
constexpr uid_t kRoot = 0;
constexpr uid_t kUser = test::kUnprivilegedUid;

// A file as the messages name it.
std::string Quoted(const fs::path& file) {
    return '"' + file.string() + '"';
}

void GiveTo(const fs::path& path, uid_t user, mode_t mode) {
    ASSERT_EQ(::lchown(path.c_str(), user, user == kRoot ? 0 : test::kUnprivilegedGid), 0);
    if (!fs::is_symlink(path)) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
}

// `rounds` cycles of reading the counter in `file` (none: 0) and writing it
// back one higher, each cycle under the file's lock: "" when every one went
// through, else the first failure. Each cycle does it twice, as a command that
// holds the lock throughout may write more than once: the file the first
// write puts in place must be as locked as the one it replaced.
std::string CountUnderLock(const fs::path& file, int rounds) {
    for (int i = 0; i < rounds; ++i) {
        std::string error;
        const std::optional<FileLock> lock = FileLock::Acquire(file, error);
        if (!lock) {
            return error;
        }
        for (int step = 0; step < 2; ++step) {
            const FileContent content = ReadFileBounded(file, 32);
            if (!content.IsRead() && content.state != FileContent::State::Missing) {
                return content.error;
            }
            const int value = content.IsRead() ? std::stoi(content.bytes) : 0;
            const FileOutcome written = WriteFileAtomically(file, std::to_string(value + 1));
            if (!written) {
                return written.Error();
            }
        }
    }
    return "";
}

// The folder of the counter and the counter itself, as a case finds them.
struct Place {
    mode_t folderMode;
    uid_t folderOwner;
    mode_t targetMode;  ///< 0: no counter yet
    uid_t targetOwner;
};

// What stands at NAME.lock before writers of other users start, and what
// they make of it: every round goes through, or every writer is refused with
// a message that says what is wrong, and nothing changes.
struct LockFileCase {
    const char* name;
    std::function<bool(const fs::path& lockFile)> make;
    Place place;
    std::vector<uid_t> writers;
    std::vector<std::string> refusal;  ///< parts of it; none when nothing is refused
};

bool MakeSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.native().copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

TEST(SafeFileTest, LocksExcludeWhateverStandsAtTheLockFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to act as two users";
    }
    const auto nothing = [](const fs::path&) { return true; };
    const auto rootsFile = [](mode_t mode) {
        return [mode](const fs::path& lockFile) {
            WriteFile(lockFile, "");
            return ::chmod(lockFile.c_str(), mode) == 0;
        };
    };
    const auto linkToAFile = [](const fs::path& lockFile) {
        WriteFile(lockFile.parent_path() / "victim", "victim\n");
        return test::MakeSymlink("victim", lockFile);
    };
    const auto fifo = [](const fs::path& lockFile) { return test::MakeFifo(lockFile); };
    const auto directory = [](const fs::path& lockFile) { return fs::create_directory(lockFile); };

    const Place usersFolder{0755, kUser, 0644, kUser};
    const Place usersEmptyFolder{0755, kUser, 0, kUser};
    const Place sharedFolder{01777, kRoot, 0644, kUser};
    // Root replaces the file; the user, who can make no file in the folder,
    // rewrites it in place.
    const Place rootsFolder{0755, kRoot, 0666, kRoot};
    const std::vector<uid_t> users(4, kUser);
    const std::vector<LockFileCase> cases = {
        {"no lock file and no target", nothing, usersEmptyFolder, users, {}},
        {"root's lock file 0644, no target", rootsFile(0644), usersEmptyFolder, users, {}},
        {"root's lock file 0644 in a sticky shared folder",
         rootsFile(0644),
         sharedFolder,
         users,
         {}},
        {"root's lock file 0600",
         rootsFile(0600),
         usersFolder,
         users,
         {"belongs to root (uid 0)", "this user cannot open it", "remove it (rm "}},
        {"a symbolic link",
         linkToAFile,
         usersFolder,
         users,
         {"is a symbolic link", "not followed", "remove or rename"}},
        {"a FIFO", fifo, usersFolder, users, {"is a FIFO", "remove or rename"}},
        {"a directory", directory, usersFolder, users, {"is a directory", "remove or rename"}},
        {"a socket", MakeSocket, usersFolder, users, {"is a socket", "remove or rename"}},
        {"users who can and cannot make files in the folder",
         nothing,
         rootsFolder,
         {kRoot, kUser, kRoot, kUser},
         {}},
    };
    constexpr int kRounds = 30;
    for (const LockFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path folder = dir / "shared";
        const fs::path counter = folder / "counter";
        const fs::path lockFile = folder / "counter.lock";
        fs::create_directory(folder);
        ASSERT_TRUE(c.make(lockFile));
        if (c.place.targetMode != 0) {
            WriteFile(counter, "0");
            GiveTo(counter, c.place.targetOwner, c.place.targetMode);
        }
        GiveTo(folder, c.place.folderOwner, c.place.folderMode);
        const auto before = FolderSnapshot(folder);

        std::vector<test::ProcessStep> writers;
        for (const uid_t writer : c.writers) {
            writers.push_back({writer, [&] { return CountUnderLock(counter, kRounds); }});
        }
        for (const std::string& said : test::RunAtOnce(writers)) {
            if (c.refusal.empty()) {
                EXPECT_EQ(said, "");
                continue;
            }
            EXPECT_NE(said.find(Quoted(lockFile)), std::string::npos) << said;
            for (const std::string& part : c.refusal) {
                EXPECT_NE(said.find(part), std::string::npos) << said;
            }
        }
        if (!c.refusal.empty()) {
            EXPECT_EQ(FolderSnapshot(folder), before);
            continue;
        }
        EXPECT_EQ(ReadFile(counter), std::to_string(2 * c.writers.size() * kRounds));
        // Nothing is left but the counter and a lock file that its holder
        // could not remove.
        auto after = FolderSnapshot(folder);
        after.erase("counter");
        after.erase("counter.lock");
        EXPECT_TRUE(after.empty()) << after.begin()->first;
    }
}

// As root, on a file system of its own that is full, an unprivileged user
// saves a file of theirs in a folder where they can make no file: a write
// that needs more room is refused and leaves the file byte for byte as it
// was; one that needs none goes through.
TEST(SafeFileTest, InPlaceRewriteOnAFullDiskLeavesTheFileAsItWas) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to mount a small file system";
    }
    TempDir dir;
    const fs::path disk = dir / "disk";
    const fs::path folder = disk / "read-only";
    const fs::path file = folder / "config";
    const std::string old(3000, 'o');
    fs::create_directory(disk);
    const std::string said = test::RunAtOnce(
        {{kRoot, [&] {
              if (std::string mounted = test::MountPrivateTmpfs(disk, "64k"); !mounted.empty()) {
                  return mounted;
              }
              fs::create_directory(folder);
              WriteFile(file, old);
              if (::lchown(file.c_str(), kUser, test::kUnprivilegedGid) != 0 ||
                  ::chmod(file.c_str(), 0600) != 0 || ::chmod(folder.c_str(), 0555) != 0) {
                  return std::string("cannot prepare the folder");
              }
              test::FillFileSystem(disk);
              return test::RunAtOnce(
                  {{kUser, [&] {
                        std::string failures;
                        const FileOutcome grown =
                            WriteFileAtomically(file, std::string(20000, 'n'));
                        if (grown) {
                            failures += "a write that needs more room went through; ";
                        }
                        for (const std::string& part :
                             {Quoted(file), std::string("No space left on device"),
                              Quoted(file) + " is unchanged"}) {
                            if (grown.Error().find(part) == std::string::npos) {
                                failures +=
                                    "the message lacks " + part + ": " + grown.Error() + "; ";
                            }
                        }
                        if (ReadFile(file) != old) {
                            failures += "the file changed; ";
                        }
                        const FileOutcome shrunk = WriteFileAtomically(file, "short");
                        if (!shrunk || ReadFile(file) != "short") {
                            failures += "a write that needs no more room failed: " + shrunk.Error();
                        }
                        return failures;
                    }}})[0];
          }}})[0];
    if (said.starts_with(test::kCannotHere)) {
        GTEST_SKIP() << said;
    }
    EXPECT_EQ(said, "");
}

// As the kernel's protected_symlinks has it, whatever the system's setting:
// a link in a sticky folder that every user may write to is followed only
// when it belongs to the caller or to the folder's owner.
struct LinkCase {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    uid_t caller;
    bool onTheWay;  ///< the link is a folder on the way to the file, not the file
    bool followed;
};

TEST(SafeFileTest, LinksAreFollowedOnlyWhereTheKernelWouldFollowThem) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to plant another user's link";
    }
    const std::vector<LinkCase> cases = {
        {"another user's link in a sticky folder all may write to", 01777, kRoot, kUser, kRoot,
         false, false},
        {"the same as a folder on the way", 01777, kRoot, kUser, kRoot, true, false},
        {"the caller's own link there", 01777, kRoot, kRoot, kRoot, false, true},
        {"a user's own link there", 01777, kRoot, kUser, kUser, false, true},
        {"a link of the folder's owner", 01777, kUser, kUser, kRoot, false, true},
        {"another user's link in a folder without the sticky bit", 0777, kRoot, kUser, kRoot, false,
         true},
        {"another user's link in a sticky folder only its owner may write to", 01755, kRoot, kUser,
         kRoot, false, true},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path own = dir / "own";
        const fs::path shared = dir / "shared";
        const fs::path link = shared / "link";
        fs::create_directory(own);
        fs::create_directory(shared);
        WriteFile(own / "file", kOld);
        GiveTo(own / "file", c.caller, 0600);
        GiveTo(own, c.caller, 0700);
        GiveTo(shared, c.folderOwner, c.folderMode);
        ASSERT_TRUE(test::MakeSymlink(c.onTheWay ? own : own / "file", link));
        GiveTo(link, c.linkOwner, 0);
        const fs::path path = c.onTheWay ? link / "file" : link;

        const std::string said = test::RunAtOnce(
            {{c.caller, [&] {
                  std::string failures;
                  const FileContent read = ReadFileBounded(path, 64);
                  std::string error;
                  const bool locked = FileLock::Acquire(path, error).has_value();
                  const FileOutcome written = WriteFileAtomically(path, kNew);
                  if (read.IsRead() != c.followed || locked != c.followed ||
                      written.Ok() != c.followed) {
                      failures += "read: " + read.error + "; lock: " + error +
                                  "; write: " + written.Error() + "; ";
                  }
                  for (const std::string& refusal : {read.error, error, written.Error()}) {
                      if (!c.followed && (refusal.find(Quoted(link)) == std::string::npos ||
                                          refusal.find("sticky") == std::string::npos)) {
                          failures += "the refusal does not name the link: " + refusal + "; ";
                      }
                  }
                  return failures;
              }}})[0];
        EXPECT_EQ(said, "");
        EXPECT_EQ(ReadFile(own / "file"), c.followed ? kNew : kOld);
    }
}
#endif

}  // namespace
}  // namespace vantrel
