// Every writer of the tool against every kind of target: only regular files
// are written, links are followed and stay links, nothing else in the folder
// changes, and the user's own rights decide.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "profile/ModuleRecords.h"
#include "profile/Profile.h"
#include "support/ChildProcess.h"
#include "support/FileTargets.h"
#include "support/FolderSnapshot.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::FolderSnapshot;
using test::ScopedEnv;
using test::TempDir;

// A writer of the tool, pointed at `target`; true when it says it wrote.
struct Writer {
    const char* name;
    std::string old;  // a valid file of its kind
    std::function<bool(const fs::path& target)> write;
    bool makesItsFolder = false;
    bool makesANewFile = true;  // the window saves only a file it has read
};

std::string FactoryImageText() {
    const test::Bytes image = test::FactoryImage();
    return std::string(image.begin(), image.end());
}

std::vector<Writer> Writers() {
    return {
        {"config set", "[int]\r\nKeyNum=x\r\n",
         [](const fs::path& target) {
             return test::RunCliWith({"vantrel-cli", "--config", target.string(), "config", "set",
                                      "int", "KeyNum", "9"})
                        .status == 0;
         }},
        {"main window close", "[int]\r\nKeyNum=x\r\n",
         [](const fs::path& target) {
             IniFile ini;
             ini.SetFileName(target);
             return SaveToolConfig(ini, true, {1, 2, 0, 1, "60"}).Ok();
         },
         false, false},
        {"image write", FactoryImageText(),
         [](const fs::path& target) {
             return test::RunCliWith({"vantrel-cli", "--simulate", target.string(), "write-key",
                                      "3", "--type", "0", "--code", "00", "3B"})
                        .status == 0;
         }},
        {"record", "modules: {}\n",
         [](const fs::path&) {
             // The record is modules.yaml in $XDG_DATA_HOME/vantrel, which is
             // where the target is.
             RecordingReporter reporter;
             RecordKeyWrite("image:/m.img", 2, ActionType::Keyboard, {0x00, 0x3B}, "F2",
                            std::nullopt, Language::English, reporter);
             return reporter.Messages().empty();
         },
         true},
        {"export and profile save", "keys: {}\n",
         [](const fs::path& target) {
             std::string error;
             return SaveProfileText(target, "keys: {3: {raw: {type: 0, code: [00, 3B]}}}\n", {},
                                    Language::English, error);
         }},
    };
}

class FileSafetyTest : public ::testing::Test {
protected:
    FileSafetyTest() { fs::create_directories(m_data / "elsewhere"); }

    // The folder of the target: the record's folder for every writer.
    fs::path Folder() const { return m_data / "vantrel"; }
    fs::path Target() const { return Folder() / "modules.yaml"; }

    TempDir m_data;
    ScopedEnv m_dataHome{"XDG_DATA_HOME", m_data.Path().string()};
};

TEST_F(FileSafetyTest, EveryWriterWritesOnlyWhatItShould) {
    for (const Writer& writer : Writers()) {
        for (const test::TargetCase& c : test::TargetCases(writer.old, "modules.yaml")) {
            SCOPED_TRACE(std::string(writer.name) + ", " + c.name);
            fs::remove_all(Folder());
            fs::create_directory(Folder());
            if (!c.make(Folder())) {
                continue;
            }
            const std::string written = c.written.empty() ? "modules.yaml" : c.written;
            auto expected = FolderSnapshot(Folder());
            const bool writes =
                c.writes && (writer.makesANewFile || std::string_view(c.name) != "new file");
            EXPECT_EQ(writer.write(Target()), writes);
            if (writes) {
                const auto after = FolderSnapshot(Folder());
                ASSERT_TRUE(after.count(written));
                EXPECT_NE(after.at(written), expected[written]);
                expected[written] = after.at(written);
            }
            EXPECT_EQ(FolderSnapshot(Folder()), expected);
        }
    }
}

TEST_F(FileSafetyTest, AMissingFolderIsMadeForTheRecordOnly) {
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        fs::remove_all(Folder());
        EXPECT_EQ(writer.write(Target()), writer.makesItsFolder);
        EXPECT_EQ(fs::exists(Target()), writer.makesItsFolder);
    }
}

TEST_F(FileSafetyTest, TheUsersOwnRightsDecide) {
    // The unprivileged user reaches the data folder; the image writer records
    // there as well.
    fs::permissions(m_data.Path(), static_cast<fs::perms>(0755));
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        fs::remove_all(Folder());
        fs::create_directory(Folder());
        test::GiveToUnprivileged(Folder());

        // A file the user may not write, in a folder the user may write.
        test::WriteFile(Target(), writer.old);
        fs::permissions(Target(), static_cast<fs::perms>(0444));
        test::GiveToUnprivileged(Target());
        EXPECT_TRUE(test::RunUnprivileged([&] { return !writer.write(Target()); }));
        EXPECT_EQ(test::ReadFile(Target()), writer.old);
        EXPECT_EQ(FolderSnapshot(Folder()).size(), 1u);

        // A file the user may write, in a folder where no file can be made:
        // rewritten in place, its mode kept.
        fs::permissions(Target(), static_cast<fs::perms>(0600));
        fs::permissions(Folder(), static_cast<fs::perms>(0555));
        EXPECT_TRUE(test::RunUnprivileged([&] { return writer.write(Target()); }));
        EXPECT_NE(test::ReadFile(Target()), writer.old);
        EXPECT_EQ(fs::status(Target()).permissions(), static_cast<fs::perms>(0600));
        EXPECT_EQ(FolderSnapshot(Folder()).size(), 1u);
        fs::permissions(Folder(), static_cast<fs::perms>(0755));
    }
}

// Run as root, every writer follows a link in a sticky folder that every
// user may write to (such as /tmp) only where the kernel would: a link of
// another user there is refused, and the root-only file it leads to stays.
TEST_F(FileSafetyTest, AsRootALinkOfAnotherUserInASharedFolderIsNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to plant another user's link";
    }
    const fs::path secret = m_data / "elsewhere" / "secret";
    for (const Writer& writer : Writers()) {
        for (const uid_t linkOwner : {test::kUnprivilegedUid, ::geteuid()}) {
            const bool followed = linkOwner == ::geteuid();
            SCOPED_TRACE(std::string(writer.name) +
                         (followed ? ", root's link" : ", a user's link"));
            fs::remove_all(Folder());
            fs::create_directory(Folder());
            fs::permissions(Folder(), static_cast<fs::perms>(01777));
            test::WriteFile(secret, writer.old);
            fs::permissions(secret, static_cast<fs::perms>(0600));
            fs::create_symlink(secret, Target());
            ASSERT_EQ(::lchown(Target().c_str(), linkOwner, linkOwner), 0);
            EXPECT_EQ(writer.write(Target()), followed);
            EXPECT_EQ(test::ReadFile(secret) != writer.old, followed);
            EXPECT_TRUE(fs::is_symlink(Target()));
        }
    }
}

// A file saved in place (its folder lets no file be made) on a full disk:
// the command fails, says which file, why, and that it is unchanged, and it
// is.
TEST_F(FileSafetyTest, AFullDiskLeavesAFileSavedInPlaceAsItWas) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to mount a small file system";
    }
    const fs::path disk = m_data / "disk";
    const fs::path folder = disk / "read-only";
    const fs::path config = folder / "confight.ini";
    const std::string old = "[int]\r\nKeyNum=" + ScrambledCopy("8") + "\r\n";
    fs::create_directory(disk);
    const std::string said = test::RunAtOnce(
        {{::geteuid(), [&] {
              if (std::string mounted = test::MountPrivateTmpfs(disk, "64k"); !mounted.empty()) {
                  return mounted;
              }
              fs::create_directory(folder);
              test::WriteFile(config, old);
              test::GiveToUnprivileged(config);
              fs::permissions(folder, static_cast<fs::perms>(0555));
              test::FillFileSystem(disk);
              return test::RunAtOnce(
                  {{test::kUnprivilegedUid, [&] {
                        const test::CliRun run = test::RunCliWith(
                            {"vantrel-cli", "--config", config.string(), "config", "set-text",
                             "String", "man", std::string(20000, 'v')});
                        std::string failures;
                        if (run.status != 1) {
                            failures += "status " + std::to_string(run.status) + "; ";
                        }
                        for (const std::string& part :
                             {'"' + config.string() + '"', std::string("No space left on device"),
                              '"' + config.string() + "\" is unchanged"}) {
                            if (run.err.find(part) == std::string::npos) {
                                failures += "the message lacks " + part + ": " + run.err;
                            }
                        }
                        if (test::ReadFile(config) != old) {
                            failures += "the file changed";
                        }
                        return failures;
                    }}})[0];
          }}})[0];
    if (said.starts_with(test::kCannotHere)) {
        GTEST_SKIP() << said;
    }
    EXPECT_EQ(said, "");
}

// Tools running at once, each writing its own key slots to one image, its own
// keys to one configuration and so its own entries to one record: no update
// is lost.
TEST_F(FileSafetyTest, ToolsRunningAtOnceLoseNoUpdate) {
    constexpr int kProcesses = 4;
    constexpr int kSlotsEach = 6;
    const fs::path image = m_data / "elsewhere" / "module.img";
    const fs::path config = m_data / "elsewhere" / "confight.ini";
    ASSERT_EQ(test::RunCliWith({"vantrel-cli", "--config", config.string(), "config", "set-text",
                                "String", "man", "vendor"})
                  .status,
              0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = ::fork();
        if (child == 0) {
            bool ok = true;
            for (int i = 0; i < kSlotsEach; ++i) {
                const int slot = 1 + p * kSlotsEach + i;
                const std::string code = std::to_string(10 + slot);
                ok = test::RunCliWith({"vantrel-cli", "--simulate", image.string(), "write-key",
                                       std::to_string(slot), "--type", "0", "--code", "00", code})
                             .status == 0 &&
                     test::RunCliWith({"vantrel-cli", "--config", config.string(), "config", "set",
                                       "--any", "int", "K" + std::to_string(slot), code})
                             .status == 0 &&
                     ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    const test::Bytes memory = test::ReadImage(image);
    ASSERT_EQ(memory.size(), 256u);
    const ModuleRecordStore record = [] {
        ModuleRecordStore store(ModuleRecordFile(), Language::English);
        std::string error;
        EXPECT_TRUE(store.Load(error)) << error;
        return store;
    }();
    const ModuleRecord* entry = record.Find(ModuleIdForImage(image));
    ASSERT_NE(entry, nullptr);
    IniFile ini;
    ini.SetFileName(config);
    for (int slot = 1; slot <= kProcesses * kSlotsEach; ++slot) {
        SCOPED_TRACE("KEY-" + std::to_string(slot));
        const auto code = static_cast<std::uint8_t>(0x10 + (slot / 10) * 16 + slot % 10);
        EXPECT_EQ(memory[28 + 3 * (slot - 1) + 2], code);
        ASSERT_TRUE(entry->keys.count(slot - 1));
        EXPECT_EQ(entry->keys.at(slot - 1).raw.code[1], code);
        EXPECT_EQ(DescrambledValue(ini.Lookup("int", "K" + std::to_string(slot))),
                  std::to_string(10 + slot));
    }
    EXPECT_EQ(DescrambledValue(ini.Lookup("String", "man")), "vendor");
}

// Output that cannot be written fails the command, whatever the command: a
// full disk is told with its reason, exit status 1. A reader that closes the
// pipe (a pager that quits) ends it quietly: by the signal, or, where that is
// ignored, with the command's own status.
TEST(OutputFailureTest, AnOutputThatCannotBeWrittenFailsTheCommand) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    TempDir dir;
    const ScopedEnv dataHome("XDG_DATA_HOME", (dir / "data").string());
    const std::string image = (dir / "module.img").string();
    const std::string config = (dir / "confight.ini").string();
    test::WriteFile(config, "[int]\r\nKeyNum=" + ScrambledCopy("8") + "\r\n");
    ASSERT_EQ(test::RunCliWith({"vantrel-cli", "--simulate", image, "write-key", "1", "--type", "0",
                                "--code", "00", "04"})
                  .status,
              0);
    const std::vector<std::vector<std::string>> commands = {
        {"--simulate", image, "dump"},
        {"--simulate", image, "export", "-"},
        {"--simulate", image, "read", "--all"},
        {"--simulate", image, "find"},
        {"--config", config, "config", "show"},
        {"encode", "keyboard", "--key", "enter"},
        {"--help"},
    };
    const auto fullDisk = [] {
        const int fd = ::open("/dev/full", O_WRONLY);
        return fd >= 0 && ::dup2(fd, STDOUT_FILENO) == STDOUT_FILENO;
    };
    const auto closedPipe = [](bool ignoreSignal) {
        return [ignoreSignal] {
            int ends[2];
            if (::pipe(ends) != 0 || ::dup2(ends[1], STDOUT_FILENO) != STDOUT_FILENO) {
                return false;
            }
            ::close(ends[0]);
            struct sigaction action = {};
            action.sa_handler = ignoreSignal ? SIG_IGN : SIG_DFL;
            return ::sigaction(SIGPIPE, &action, nullptr) == 0;
        };
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(::testing::PrintToString(command));
        std::vector<std::string> args = {VANTREL_CLI_PATH, "--lang", "en"};
        args.insert(args.end(), command.begin(), command.end());

        test::ProgramRun run = test::RunProgram(args, fullDisk);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "cannot write the standard output (No space left on device): the output is "
                  "incomplete\n");

        run = test::RunProgram(args, closedPipe(true));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        run = test::RunProgram(args, closedPipe(false));
        EXPECT_EQ(run.status, 128 + SIGPIPE);
        EXPECT_EQ(run.err, "");
    }
}

// Commands that only show something create and change no file: not the
// image, the configuration or the record, and no lock file beside them; a
// missing image or configuration is refused, not made.
TEST(ShowOnlyCommandsTest, CreateAndChangeNoFile) {
    TempDir dir;
    const fs::path data = dir / "data";
    const ScopedEnv dataHome("XDG_DATA_HOME", data.string());
    const std::string image = (dir / "module.img").string();
    const std::string config = (dir / "confight.ini").string();
    const std::string noImage = (dir / "none.img").string();
    const std::string noConfig = (dir / "none.ini").string();
    test::WriteFile(config, "[int]\r\nKeyNum=" + ScrambledCopy("8") + "\r\n");
    // One key written, so that the record holds something to export.
    ASSERT_EQ(test::RunCliWith({"vantrel-cli", "--simulate", image, "write-key", "1", "--type", "0",
                                "--code", "00", "04"})
                  .status,
              0);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // the whole error output, when it matters
    };
    const std::string missingImage = "模拟模块映像文件不存在：" + noImage + "\n";
    const Case cases[] = {
        {{"--simulate", image, "dump"}, 0, ""},
        {{"--simulate", image, "list"}, 0, ""},
        {{"--simulate", image, "export", "-"}, 0, ""},
        {{"--simulate", image, "read", "--all"}, 0, ""},
        {{"--simulate", image, "export", "-", "--from-module"}, 0, ""},
        {{"--config", config, "config", "get", "int", "KeyNum"}, 0, ""},
        {{"--config", config, "config", "show"}, 0, ""},
        {{"--simulate", noImage, "dump"}, 1, missingImage},
        {{"--simulate", noImage, "list"}, 1, missingImage},
        {{"--simulate", noImage, "export", "-"}, 1, ""},
        {{"--simulate", noImage, "read"}, 1, missingImage},
        {{"--simulate", noImage, "export", "-", "--from-module"}, 1, missingImage},
        {{"--config", noConfig, "config", "get", "int", "KeyNum"}, 1, "配置文件丢失,请检查!\n"},
        {{"--config", noConfig, "config", "show"}, 1, "配置文件丢失,请检查!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto folder = FolderSnapshot(dir.Path());
        const auto record = FolderSnapshot(data / "vantrel");
        ASSERT_FALSE(record.empty());
        std::vector<std::string> args = {"vantrel-cli"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::CliRun run = test::RunCliWith(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(FolderSnapshot(dir.Path()), folder);
        EXPECT_EQ(FolderSnapshot(data / "vantrel"), record);
    }
}

}  // namespace
}  // namespace vantrel
