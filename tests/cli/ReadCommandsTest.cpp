// read, --verify and export --from-module against the virtual module, in the
// three ways a module may answer reads away from its identity block.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "cli/ReadCommands.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::CliRun;

/// How the module answers reads, as --simulate-fault gives it (none: from
/// any address).
struct ReadBehaviour {
    const char* name;
    std::vector<std::string> globals;
    bool answersBeyondIdentity;
    /// The reason read, --verify and export give for what lies beyond.
    const char* reason;
};

std::ostream& operator<<(std::ostream& os, const ReadBehaviour& behaviour) {
    return os << behaviour.name;
}

// No extra globals: the virtual module answers reads at every address, so the reason stays empty.
const ReadBehaviour kAnswersAnyAddress{"AnswersAnyAddress", {}, true, ""};
const ReadBehaviour kIgnoresAddress{"IgnoresAddress",
                                    {"--simulate-fault", "reads-ignore-address"},
                                    false,
                                    "模块不理会读取的地址：地址 64 读回的是地址 0 的内容"};
const ReadBehaviour kFirst64Only{"AnswersTheFirst64BytesOnly",
                                 {"--simulate-fault", "reads-first-64"},
                                 false,
                                 "模块不回答地址 64 的读取"};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> KeyLines(const std::string& text) {
    std::vector<std::string> keys;
    for (const std::string& line : Lines(text)) {
        if (line.rfind("KEY-", 0) == 0) {
            keys.push_back(line);
        }
    }
    return keys;
}

/// A factory module with a few keys of its own: KEY-2 CTRL+ENTER (in the
/// identity block), KEY-20 the left mouse button and KEY-64 gamepad button
/// 3 (beyond it), and a record of type 3 at KEY-5.
Bytes SampleImage() {
    Bytes image = test::FactoryImage();
    // Key records start at address 28 and take three bytes each, with slot counted from zero. Slot
    // 1 is therefore KEY-2 at addresses 31 to 33, matching "KEY-2（地址 31）" in the verify failure
    // test below.
    const auto put = [&image](int slot, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
        image[28 + 3 * slot] = b0;
        image[28 + 3 * slot + 1] = b1;
        image[28 + 3 * slot + 2] = b2;
    };
    put(1, 0x01, 0x01, 0x28);
    put(4, 0xC4, 0x12, 0x34);
    put(19, 0x53, 0x01, 0x00);
    put(63, 0xBF, 0x03, 0x00);
    // Address 12 holds the debounce time. The read test expects "按键消抖：25 MS" from this value.
    image[12] = 25;
    return image;
}

class ReadCommandsTest : public ::testing::TestWithParam<ReadBehaviour> {
protected:
    // Each test gets its own sandbox holding SampleImage, so writes made by one test never reach
    // the next. Only the per-module global options vary between parameters.
    ReadCommandsTest() { m_box.SetImage(SampleImage()); }

    CliRun Run(std::vector<std::string> args) const {
        // The parameter's global options (for example --simulate-fault reads-first-64) go in front
        // of the command's own arguments, so the same command runs against each of the three
        // module behaviours.
        return m_box.Simulate(std::move(args), GetParam().globals);
    }

    fs::path WriteProfile(const std::string& name, const std::string& text) const {
        const fs::path file = m_box.Dir() / name;
        test::WriteFile(file, text);
        return file;
    }

    /// What read, --verify and export say of the slots beyond the identity
    /// block: nothing when the module answers there.
    std::string Unread(const std::string& slots) const {
        const ReadBehaviour& behaviour = GetParam();
        // For kAnswersAnyAddress the empty reason is never used, because this branch returns an
        // empty string. Otherwise the expected stderr is one line, for example "KEY-13 … KEY-64
        // 无法读取：模块不回答地址 64 的读取".
        return behaviour.answersBeyondIdentity ? ""
                                               : slots + " 无法读取：" + behaviour.reason + "\n";
    }

    test::CliSandbox m_box;
};

TEST_P(ReadCommandsTest, ReadShowsTheParametersAndTheKeysOfTheIdentityBlock) {
    const CliRun run = Run({"read"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> expected = {"MOVRA V2.0",
                                               "波特率：2（9600）",
                                               "工作模式：4（键鼠游戏柄组合）",
                                               "触发电平：0（低电平）",
                                               "长按连击：1（否）",
                                               "按键消抖：25 MS",
                                               "地址 8：80，地址 10：38",
                                               "KEY-1 = F1",
                                               "KEY-2 = CTRL+ENTER",
                                               "KEY-3 = F3",
                                               "KEY-4 = F4",
                                               "KEY-5 = C4 12 34",
                                               "KEY-6 = F6",
                                               "KEY-7 = F7",
                                               "KEY-8 = F8",
                                               "KEY-9 = F9",
                                               "KEY-10 = F10",
                                               "KEY-11 = F11",
                                               "KEY-12 = F12"};
    // Plain read stops at the identity block. Twelve records end at 28 + 3 × 12 = 64, so KEY-13
    // would be the first record read from address 64, the address the fault reasons name.
    EXPECT_EQ(Lines(run.out), expected);
}

TEST_P(ReadCommandsTest, ReadAllGoesOnAsFarAsTheModuleAnswers) {
    const CliRun run = Run({"read", "--all"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> keys = KeyLines(run.out);
    // Only a module that answers beyond the identity block yields all 64 keys. Here keys[i] is
    // KEY-(i+1), so keys[63] is KEY-64, written by SampleImage's slot 63.
    if (GetParam().answersBeyondIdentity) {
        ASSERT_EQ(keys.size(), 64u);
        EXPECT_EQ(keys[12], "KEY-13 = PRTSC");
        EXPECT_EQ(keys[19], "KEY-20 = MLKey");
        EXPECT_EQ(keys[29], "KEY-30 = HID(87)");
        EXPECT_EQ(keys[30], "KEY-31 = 00 00 00");
        EXPECT_EQ(keys[63], "KEY-64 = GameKey3");
    } else {
        // The other two behaviours keep only the twelve identity-block keys. They report the rest
        // on stderr instead of failing, so the status stays 0.
        EXPECT_EQ(keys.size(), 12u);
    }
    EXPECT_EQ(run.err, Unread("KEY-13 … KEY-64"));
}

TEST_P(ReadCommandsTest, VerifyReadsBackWhatWasWrittenWhereTheModuleAnswers) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::size_t bytesWithinIdentity;
        std::size_t bytesBeyond;
        std::string beyond;  ///< the slots written beyond the identity block
    };
    // The profile writes KEY-1, which lies inside the identity block, and KEY-40, which lies
    // beyond it. This gives the "profile" case 3 + 3 bytes.
    const fs::path profile =
        WriteProfile("two.yaml", "keys:\n  1: {keyboard: {fn: 2}}\n  40: {mouse: {right: true}}\n");
    const Case cases[] = {
        {"key in the identity block",
         {"write-key", "3", "--verify", "keyboard", "--fn", "5"},
         3,
         0,
         ""},
        {"key beyond it",
         {"write-key", "20", "--verify", "--type", "0", "--code", "00", "04"},
         0,
         3,
         "KEY-20"},
        {"parameters",
         {"write-params", "--baud", "0", "--work-mode", "2", "--long-press", "0", "--debounce",
          "30", "--verify"},
         12,
         0,
         ""},
        {"factory reset", {"factory-reset", "--verify"}, 48, 54, "KEY-13 … KEY-30"},
        {"profile", {"apply", profile.string(), "--verify"}, 3, 3, "KEY-40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        // Bytes beyond the identity block count only when the module answers there. For example, a
        // factory reset verifies 48 + 54 = 102 bytes on kAnswersAnyAddress and 48 on the other two
        // modules.
        const std::size_t verified =
            c.bytesWithinIdentity + (GetParam().answersBeyondIdentity ? c.bytesBeyond : 0);
        const std::string verifiedLine =
            "校验通过：读回的 " + std::to_string(verified) + " 个字节与写入的一致\n";
        // When nothing could be verified (a key beyond the block on a non-answering module), no
        // "校验通过" may appear at all. Otherwise the exact line with the byte count must appear.
        EXPECT_EQ(run.out.find(verified > 0 ? verifiedLine : "校验通过") != std::string::npos,
                  verified > 0)
            << run.out;
        // A "无法校验" line is expected only when something was written beyond the block and the
        // module cannot read it back. In every other case stderr must not mention it at all.
        const std::string notVerifiable =
            GetParam().answersBeyondIdentity || c.beyond.empty()
                ? ""
                : "无法校验：" + c.beyond + "（" + GetParam().reason + "）\n";
        if (notVerifiable.empty()) {
            EXPECT_EQ(run.err.find("无法校验"), std::string::npos) << run.err;
        } else {
            EXPECT_NE(run.err.find(notVerifiable), std::string::npos) << run.err;
        }
    }
}

TEST_P(ReadCommandsTest, ExportFromModuleWritesWhatTheModuleHolds) {
    const fs::path file = m_box.Dir() / "held.yaml";
    const CliRun run = Run({"export", file.string(), "--from-module"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Export warns about unreadable keys in the same words as read --all.
    EXPECT_EQ(run.err, Unread("KEY-13 … KEY-64"));
    const std::string profile = test::ReadFile(file);
    EXPECT_NE(profile.find("parameters:"), std::string::npos) << profile;
    EXPECT_NE(profile.find("debounce: 25"), std::string::npos) << profile;
    EXPECT_NE(profile.find("  2: {keyboard: {ctrl: true, key: \"enter\"}}  # CTRL+ENTER\n"),
              std::string::npos)
        << profile;
    // The factory's records carry 0x03 where the slot would stand, and a
    // type-3 record is no action: both keep their bytes.
    EXPECT_NE(profile.find("  1: {raw: {record: [03, 00, 3A]}}  # F1\n"), std::string::npos)
        << profile;
    // KEY-5 holds SampleImage's type-3 record, which is no action, so it is exported as raw bytes.
    EXPECT_NE(profile.find("  5: {raw: {record: [C4, 12, 34]}}"), std::string::npos) << profile;
    // Keys past KEY-12 appear in the profile only when the module answered reads beyond the
    // identity block.
    EXPECT_EQ(profile.find("  13:") != std::string::npos, GetParam().answersBeyondIdentity)
        << profile;
    EXPECT_EQ(profile.find("  64: {gamepad: {button: 3}}") != std::string::npos,
              GetParam().answersBeyondIdentity)
        << profile;
}

// The name generator makes each parameter's name the test-name suffix, for example
// ReadCommandsTest/…/IgnoresAddress.
INSTANTIATE_TEST_SUITE_P(Modules, ReadCommandsTest,
                         ::testing::Values(kAnswersAnyAddress, kIgnoresAddress, kFirst64Only),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The same commands where reading is not possible -------------------------

TEST(ReadCommands, AModuleThatFailsItsIdentityReadIsNotRead) {
    test::CliSandbox box;
    Bytes image = test::FactoryImage();
    // Clearing byte 0 makes the identity read fail. Each reading command must then exit 1 with
    // nothing on stdout.
    image[0] = 0x00;
    box.SetImage(image);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"read"}, {"read", "--all"}, {"export", "-", "--from-module"}}) {
        const CliRun run = box.Simulate(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "此模块非法，请检查！\n");
    }
    box.SetImage(test::FactoryImage());
    // A read that times out is reported with the same message as a bad identity.
    const CliRun run = box.Simulate({"read"}, {"--simulate-fault", "read-timeout"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "此模块非法，请检查！\n");
}

TEST(ReadCommands, VerifyFailsWhenTheModuleDidNotKeepAWrite) {
    test::CliSandbox box;
    box.SetImage(SampleImage());
    // The module takes the record's data report and keeps none of it.
    std::vector<std::string> args = {"write-key", "2",      "--verify", "--type",
                                     "1",         "--code", "01",       "00"};
    // Under the data-lost:1 fault, the module takes the write but keeps nothing. Reading back
    // therefore still returns SampleImage's KEY-2 bytes, 01 01 28.
    CliRun run = box.Simulate(args, {"--simulate-fault", "data-lost:1"});
    EXPECT_EQ(run.status, 1);
    // The write itself is still reported on stdout before verification fails with status 1.
    EXPECT_EQ(run.out, "KEY-2 = 01 00\n");
    EXPECT_EQ(run.err, "校验不符：KEY-2（地址 31）：写入 41 01 00，读回 01 01 28\n");

    // Without --verify the same write looks like a success.
    run = box.Simulate({"write-key", "2", "--type", "1", "--code", "01", "00"},
                       {"--simulate-fault", "data-lost:1"});
    // The fault is invisible without read-back, which is why this case needs --verify to be
    // caught.
    EXPECT_EQ(run.status, 0);
}

TEST(ReadCommands, ReadAndVerifySpeakEnglishOnRequest) {
    test::CliSandbox box;
    box.SetImage(test::FactoryImage());
    // --lang en after the command switches both stdout and the stderr warnings to English.
    CliRun run =
        box.Simulate({"read", "--all", "--lang", "en"}, {"--simulate-fault", "reads-first-64"});
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[1], "Baud rate: 2 (9600)");
    EXPECT_EQ(lines[2], "Work mode: 4 (keyboard + mouse + gamepad)");
    // The factory image's debounce is 40, unlike SampleImage's 25. Line index 5 is the sixth
    // output line, after the identity and four parameter lines.
    EXPECT_EQ(lines[5], "Debounce: 40 ms");
    EXPECT_EQ(
        run.err,
        "KEY-13 … KEY-64 could not be read: the module does not answer reads at address 64\n");

    run = box.Simulate(
        {"write-key", "20", "--verify", "--type", "0", "--code", "00", "04", "--lang", "en"},
        {"--simulate-fault", "reads-first-64"});
    EXPECT_EQ(run.status, 0);
    // (after the warning that KEY-20 lies beyond the configured key count)
    EXPECT_NE(
        run.err.find("Not verifiable: KEY-20 (the module does not answer reads at address 64)\n"),
        std::string::npos)
        << run.err;
}

TEST(ReadCommands, ExportTakesEitherTheModuleOrTheRecord) {
    test::CliSandbox box;
    // Combining --from-module with --module is refused with status 2, and nothing is written to
    // stdout.
    const CliRun run = box.Simulate({"export", "-", "--from-module", "--module", "image:/x"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
}

TEST(ReadCommands, ExportFromModuleThenApplyReproducesTheModule) {
    // Every record a module may hold, action or not, and parameters a
    // profile can express: exported from one module and applied to another,
    // they come back byte for byte.
    std::mt19937 random(20261213);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        test::CliSandbox from;
        Bytes image = test::FactoryImage();
        // Randomises all 64 records, addresses 28 to 28 + 192 − 1.
        for (std::size_t address = 28; address < 28 + 3 * 64; ++address) {
            image[address] = static_cast<std::uint8_t>(random());
        }
        // A third of the records as an action of the pages would write them.
        for (int slot = 0; slot < 64; slot += 3) {
            // Every third slot (0, 3, …, 63, which is 22 slots) gets a first byte built from the
            // slot number, so action records are mixed with arbitrary ones.
            image[28 + 3 * slot] = static_cast<std::uint8_t>((random() % 3) * 64 + slot);
        }
        // Each parameter is drawn inside a range the profile can express, for example debounce
        // (address 12) from 10 to 255.
        image[2] = static_cast<std::uint8_t>(random() % 4);
        image[3] = static_cast<std::uint8_t>(random() % 5);
        image[6] = static_cast<std::uint8_t>(random() % 2);
        image[12] = static_cast<std::uint8_t>(10 + random() % 246);
        from.SetImage(image);
        const fs::path profile = from.Dir() / "module.yaml";
        // The export must succeed for every random image, or there is nothing to apply.
        CliRun run = from.Simulate({"export", profile.string(), "--from-module"});
        ASSERT_EQ(run.status, 0) << run.err;

        test::CliSandbox to;
        // apply --verify into a fresh factory sandbox must read back what it wrote. Otherwise the
        // round stops here.
        run = to.Simulate({"apply", profile.string(), "--verify"});
        ASSERT_EQ(run.status, 0) << run.err << test::ReadFile(profile);
        const Bytes copy = to.Image();
        // The trigger level (5) is always written as 0, and addresses 8 and
        // 10 keep what the target holds.
        for (const std::size_t address : {2, 3, 4, 6, 7, 9, 11, 12, 13}) {
            EXPECT_EQ(copy[address], image[address]) << "address " << address;
        }
        // The 192 record bytes must match exactly, whether or not each record is an action.
        EXPECT_TRUE(std::equal(image.begin() + 28, image.begin() + 28 + 3 * 64, copy.begin() + 28))
            << test::ReadFile(profile);
    }
}

// --- VerifyWrites on its own -------------------------------------------------

TEST(VerifyWrites, NamesEveryRecordThatReadsBackOtherwise) {
    std::ostringstream out;
    std::ostringstream err;
    cli::CliContext context(out, err, Language::Chinese);
    VirtualModule module;
    ModuleLink link(module, context.reporter);
    ASSERT_TRUE(link.OpenModule());
    // Parameters and two keys are written through the link first, so VerifyWrites has recorded
    // writes to compare against.
    ASSERT_GT(link.WriteParameters(1, 2, 0, 30), 0);
    ASSERT_GT(link.WriteKeyRecord(0, ActionType::Keyboard, {0x00, 0x04}), 0);
    ASSERT_GT(link.WriteKeyRecord(1, ActionType::Keyboard, {0x00, 0x05}), 0);
    // 30 was written as 1E and now reads 63. Address 12 is the eleventh of the twelve parameter
    // bytes starting at address 2.
    module.MemoryBytes()[12] = 99;    // the debounce time
    module.MemoryBytes()[28] = 0x40;  // KEY-1's type

    // VerifyWrites reads each recorded write back and reports every mismatch, not only the first.
    // The parameters are listed before KEY-1, KEY-2 matches and is not listed, and nothing goes to
    // stdout.
    EXPECT_EQ(cli::VerifyWrites(context, link), cli::kExitFailed);
    EXPECT_EQ(err.str(),
              "校验不符：参数（地址 2）：写入 01 02 00 00 00 00 80 00 38 00 1E 00，"
              "读回 01 02 00 00 00 00 80 00 38 00 63 00\n"
              "校验不符：KEY-1（地址 28）：写入 00 00 04，读回 40 00 04\n");
    EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace vantrel
