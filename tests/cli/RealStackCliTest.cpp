// vantrel-cli as a user runs it, a separate process without --simulate: its
// way to the module is hidapi's hidraw backend, and the module double stands
// behind the device nodes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "support/ChildProcess.h"
#include "support/DoubleTest.h"
#include "support/SaveCounter.h"

namespace vantrel {
namespace {

using test::Bytes;
using test::PatternMemory;
using test::ProgramRun;

class RealStackCliTest : public test::DoubleTest {
protected:
    /// `vantrel-cli ARGS...` as its own process, with the configuration of
    /// this test.
    ProgramRun Cli(std::vector<std::string> args, const std::function<bool()>& inChild = {}) {
        args.insert(args.begin(), {VANTREL_CLI_PATH, "--config", m_config.string()});
        return test::RunProgram(args, inChild);
    }

    void SetUp() override {
        test::DoubleTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_EQ(Cli({"config", "set", "int", "KeyNum", "8"}).status, 0);
    }

    test::TempDir m_dir;
    std::filesystem::path m_config = m_dir / "confight.ini";
};

TEST_F(RealStackCliTest, FindIdentifiesTheModule) {
    EmulatedModule::Memory memory = PatternMemory();
    memory[3] = 2;
    memory[5] = 1;
    Double().SetMemory(memory);
    const ProgramRun run = Cli({"find"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "MOVRA V2.0\nwork-mode: 2\ntrigger-level: 1\n");
    EXPECT_EQ(run.err, "");
    for (const test::NodeWrite& write : Double().Writes()) {
        EXPECT_EQ(write.interfaceIndex, 1u);  // interface 2
        EXPECT_EQ(write.bytes.size(), kOutputReportSize);
    }
}

TEST_F(RealStackCliTest, UnpluggedModuleIsNotOnline) {
    ASSERT_EQ(Cli({"find"}).status, 0);
    Double().Unplug();
    const ProgramRun run = Cli({"find"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("模块不在线"), std::string::npos) << run.err;
}

// Each writing command, through the real stack, leaves the module exactly as
// the same command leaves the virtual module, with the same output.
struct WriteCase {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

class RealStackWriteTest : public RealStackCliTest,
                           public ::testing::WithParamInterface<WriteCase> {};

TEST_P(RealStackWriteTest, LeavesTheModuleAsOnTheVirtualModule) {
    // Both runs speak one language, so that their output can be compared.
    std::vector<std::string> args = {"--lang", "zh"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    for (std::string& arg : args) {
        if (arg == "EXAMPLES") {
            arg = VANTREL_EXAMPLES_DIR;
        } else if (arg.rfind("EXAMPLES/", 0) == 0) {
            arg = VANTREL_EXAMPLES_DIR + arg.substr(8);
        }
    }
    Double().SetMemory(PatternMemory());
    const ProgramRun real = Cli(args);
    EXPECT_EQ(real.status, 0) << real.err;

    const std::filesystem::path image = m_dir / "module.img";
    const EmulatedModule::Memory pattern = PatternMemory();
    test::WriteImage(image, Bytes(pattern.begin(), pattern.end()));
    std::vector<std::string> simulated = {"vantrel-cli", "--simulate", image.string(), "--config",
                                          m_config.string()};
    simulated.insert(simulated.end(), args.begin(), args.end());
    const test::CliRun virtualRun = test::RunCliWith(simulated);
    ASSERT_EQ(virtualRun.status, 0) << virtualRun.err;

    const EmulatedModule::Memory memory = Double().Memory();
    EXPECT_EQ(Bytes(memory.begin(), memory.end()), test::ReadImage(image));
    EXPECT_NE(memory, pattern);
    EXPECT_EQ(real.out, virtualRun.out);
    EXPECT_EQ(real.err, virtualRun.err);
    for (const test::NodeWrite& write : Double().Writes()) {
        EXPECT_EQ(write.bytes.size(), kOutputReportSize);
    }
}

const WriteCase kWriteCases[] = {
    {"RawKey", {"write-key", "3", "--type", "1", "--code", "01", "02"}},
    {"ComposedKey", {"write-key", "8", "keyboard", "--ctrl", "--alt", "--key", "enter"}},
    {"Parameters",
     {"write-params", "--baud", "3", "--work-mode", "1", "--long-press", "0", "--debounce", "50"}},
    {"FactoryReset", {"factory-reset"}},
    {"Profile", {"apply", "EXAMPLES/eight-keys.yaml"}},
};
INSTANTIATE_TEST_SUITE_P(Commands, RealStackWriteTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading back through the real stack: as far as the module answers, and with
// the same words as on the virtual module, in each way a module may answer.
TEST_F(RealStackCliTest, ReadAndVerifyGoAsFarAsTheModuleAnswers) {
    struct Case {
        const char* name;
        EmulatedModule::ReadAnswer answer;
        std::vector<std::string> simulated;  ///< the same module behind --simulate
    };
    const Case cases[] = {
        {"any address", EmulatedModule::ReadAnswer::AnyAddress, {}},
        {"ignores the address",
         EmulatedModule::ReadAnswer::IgnoresAddress,
         {"--simulate-fault", "reads-ignore-address"}},
        // The one case here that waits for the real time-out (1 s).
        {"first 64 bytes only",
         EmulatedModule::ReadAnswer::FirstBlockOnly,
         {"--simulate-fault", "reads-first-64"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Double().SetReadAnswer(c.answer);
        for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
                 {"read", "--all"},
                 {"write-key", "20", "--verify", "--type", "0", "--code", "00", "04"}}) {
            if (c.answer == EmulatedModule::ReadAnswer::FirstBlockOnly && command[0] != "read") {
                continue;  // one time-out is enough
            }
            std::vector<std::string> args = {"--lang", "zh"};
            args.insert(args.end(), command.begin(), command.end());
            Double().SetMemory(PatternMemory());
            const ProgramRun real = Cli(args);

            const std::filesystem::path image = m_dir / "module.img";
            const EmulatedModule::Memory pattern = PatternMemory();
            test::WriteImage(image, Bytes(pattern.begin(), pattern.end()));
            std::vector<std::string> simulated = {"vantrel-cli", "--simulate", image.string(),
                                                  "--config", m_config.string()};
            simulated.insert(simulated.end(), c.simulated.begin(), c.simulated.end());
            simulated.insert(simulated.end(), args.begin(), args.end());
            const test::CliRun virtualRun = test::RunCliWith(simulated);

            EXPECT_EQ(real.status, 0) << real.err;
            EXPECT_EQ(real.status, virtualRun.status);
            EXPECT_EQ(real.out, virtualRun.out);
            EXPECT_EQ(real.err, virtualRun.err);
        }
    }
}

// Through the real stack as well, a write failing midway ends apply with the
// keys before it recorded and none after, in one save of the record.
TEST_F(RealStackCliTest, AStoppedApplyRecordsWhatWasWrittenInOneSave) {
    const std::filesystem::path data = m_dir / "data";
    const test::ScopedEnv dataHome(test::kDataHomeVariable, data.string());
    std::filesystem::create_directories(data / "vantrel");
    test::SaveCounter records(data / "vantrel");
    Double().SetMemory(PatternMemory());
    // Writes: the identity read's command, the parameters' command and data,
    // KEY-1's and KEY-2's, KEY-3's command; then KEY-3's data fails.
    Double().FailWrite(9);
    const ProgramRun run = Cli({"--lang", "en", "apply", VANTREL_EXAMPLES_DIR "/eight-keys.yaml"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Stopped at KEY-3. The parameters were written. Written: KEY-1, "
                           "KEY-2."),
              std::string::npos)
        << run.err;
    if (records.Watching()) {
        EXPECT_EQ(records.Saves("modules.yaml"), 1);
    }
    const ProgramRun exported = Cli({"export", "-", "--module", "usb-serial:VT-DOUBLE-0001"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.out.find("keys:\n  1: {keyboard: {ctrl: true, char: \"c\"}}  # c+CTRL\n"
                                "  2: {keyboard: {ctrl: true, char: \"v\"}}  # v+CTRL\n"),
              std::string::npos)
        << exported.out;
    EXPECT_EQ(exported.out.find("  3:"), std::string::npos) << exported.out;
}

TEST_F(RealStackCliTest, WriteKeyLandsAtItsSlot) {
    Double().SetMemory(PatternMemory());
    const ProgramRun run = Cli({"write-key", "3", "--type", "1", "--code", "01", "02"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "KEY-3 = 01 02\n");
    EmulatedModule::Memory expected = PatternMemory();
    expected[34] = 0x42;
    expected[35] = 0x01;
    expected[36] = 0x02;
    EXPECT_EQ(Double().Memory(), expected);
}

TEST_F(RealStackCliTest, ListShowsEveryInterfaceAndTheChosenOne) {
    const ProgramRun run = Cli({"list", "--lang", "en"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "HID interfaces of 0B05:185F: 2\n"
              "#1 /dev/hidraw0\n"
              "   interface 1, usage page 0xFF00, usage 0x0001\n"
              "   serial: VT-DOUBLE-0001\n"
              "   opens: yes\n"
              "   not chosen: interface 2 (#2) is preferred\n"
              "#2 /dev/hidraw1\n"
              "   interface 2, usage page 0xFF00, usage 0x0001\n"
              "   serial: VT-DOUBLE-0001\n"
              "   opens: yes\n"
              "   chosen: the first entry with interface 2\n");
    EXPECT_TRUE(Double().Writes().empty());
}

// A module whose nodes this user may not open: `list` says why and names the
// udev rule; `find` says the module is not online, and why.
TEST_F(RealStackCliTest, RefusedOpenIsExplainedWithTheUdevRule) {
    Double().RefuseOpen(0);
    Double().RefuseOpen(1);
    const ProgramRun list = Cli({"list", "--lang", "en"}, test::GiveUpFileAccessOverrideForGood);
    EXPECT_EQ(list.status, 1);
    EXPECT_NE(list.out.find("opens: no, permission denied"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("None of them can be used"), std::string::npos) << list.out;
    EXPECT_NE(list.err.find("Permission denied: this user may not open"), std::string::npos)
        << list.err;
    EXPECT_NE(list.err.find("70-vantrel.rules"), std::string::npos) << list.err;

    const ProgramRun find = Cli({"find"}, test::GiveUpFileAccessOverrideForGood);
    EXPECT_EQ(find.status, 1);
    EXPECT_NE(find.err.find("模块不在线"), std::string::npos) << find.err;
    EXPECT_NE(find.err.find("70-vantrel.rules"), std::string::npos) << find.err;
    EXPECT_TRUE(Double().Writes().empty());
}

}  // namespace
}  // namespace vantrel
