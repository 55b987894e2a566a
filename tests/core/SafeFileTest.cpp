#include "core/SafeFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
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

}  // namespace
}  // namespace vantrel
