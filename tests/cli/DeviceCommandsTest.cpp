/*
 * Drives the tool's device commands against a simulated module whose memory is a 256-byte image
 * file, checking the exit status, both output streams and the image bytes afterwards. Each test
 * runs in a fresh CliSandbox, so the image file starts absent; find or SetImage puts one there
 * first. Key records are three bytes each from address 28, key n at 28 + 3 * (n - 1), with the
 * action kind in the top two bits of the first byte and n - 1 in the rest. Input refused on the
 * command line exits with 2 and leaves the image as it was.
 */
#include <gtest/gtest.h>

#ifdef __linux__
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "CliTestSupport.h"
#include "config/IniFile.h"

namespace vantrel::cli {
namespace {

using test::Bytes;
using test::CliRun;
using test::FactoryImage;

// Each test gets its own sandbox, so no image or data written by one test reaches another.
class DeviceCommandsTest : public ::testing::Test {
protected:
    // Runs the tool with --simulate on the sandbox's image path; args start at the command name.
    CliRun Simulate(std::vector<std::string> args) { return m_sandbox.Simulate(std::move(args)); }
    // Runs the tool with exactly these arguments, program name included, for runs that choose
    // their own image path or global options.
    static CliRun RunWith(const std::vector<std::string>& args) { return test::RunCliWith(args); }
    Bytes Image() const { return m_sandbox.Image(); }
    void SetImage(const Bytes& bytes) const { m_sandbox.SetImage(bytes); }

    test::CliSandbox m_sandbox;
};

TEST_F(DeviceCommandsTest, FindIdentifiesANewModuleAndCreatesItsImage) {
    // No image exists yet, so find creates one holding the factory memory and reports from it.
    const CliRun run = Simulate({"find"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "MOVRA V2.0\nwork-mode: 4\ntrigger-level: 0\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Image(), FactoryImage());
}

TEST_F(DeviceCommandsTest, FindRefusesAnInvalidModule) {
    Bytes image = FactoryImage();
    // Byte 0 is 0x5A in the factory image; with 0x00 there, find refuses the module with exit 1
    // and prints nothing on stdout.
    image[0] = 0x00;
    SetImage(image);
    const CliRun run = Simulate({"find"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "此模块非法，请检查！\n");
}

TEST_F(DeviceCommandsTest, WriteKeyChangesOnlyThatKeysRecord) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
        std::size_t address;
        Bytes record;
    };
    // The first byte is type << 6 | (key - 1): key 6 of type 1 gives 0x40 | 5 = 0x45 at 28 + 15 =
    // 43, key 64 of type 2 gives 0x80 | 63 = 0xBF at 217. The code bytes are hex in either case,
    // with or without 0x.
    const Case cases[] = {
        {{"write-key", "1", "--type", "0", "--code", "00", "3a"},
         "KEY-1 = 00 3A\n",
         28,
         {0x00, 0x00, 0x3A}},
        {{"write-key", "6", "--type", "1", "--code", "0x05", "FA"},
         "KEY-6 = 05 FA\n",
         43,
         {0x45, 0x05, 0xFA}},
        {{"write-key", "64", "--type", "2", "--code", "1", "2"},
         "KEY-64 = 01 02\n",
         217,
         {0xBF, 0x01, 0x02}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        // Each case starts from the factory image, so the comparison below shows that only the
        // three bytes at the key's address changed.
        SetImage(FactoryImage());
        const CliRun run = Simulate(c.args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        Bytes expected = FactoryImage();
        std::copy(c.record.begin(), c.record.end(), expected.begin() + c.address);
        EXPECT_EQ(Image(), expected);
    }
}

TEST_F(DeviceCommandsTest, WriteParamsKeepsTheUncontrolledBytes) {
    Bytes image = FactoryImage();
    // Bytes 8 and 10 differ from the factory 0x80 and 0x38; write-params has no option for them,
    // so they must come back as set here.
    image[8] = 0x81;
    image[10] = 0x3C;
    SetImage(image);
    const CliRun run = Simulate({"write-params", "--baud", "3", "--work-mode", "2", "--long-press",
                                 "0", "--debounce", "25"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, " 配置写入完成\n");
    // The twelve bytes from address 2: baud 3 at 2, work mode 2 at 3, the kept 0x81 at 8 and 0x3C
    // at 10, debounce 25 at 12.
    const Bytes parameters = {0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x81, 0x00, 0x3C, 0x00, 25, 0x00};
    std::copy(parameters.begin(), parameters.end(), image.begin() + 2);
    EXPECT_EQ(Image(), image);
}

TEST_F(DeviceCommandsTest, WriteParamsRefusesDebounceOutsideItsRange) {
    struct Case {
        const char* debounce;
        const char* message;
    };
    const Case cases[] = {
        {"9", "--debounce: 须为 10 到 255 之间的整数，不能是“9”\n"},
        {"abc", "--debounce: 须为 10 到 255 之间的整数，不能是“abc”\n"},
        {"256", "--debounce: 须为 10 到 255 之间的整数，不能是“256”\n"},
        {"1000", "--debounce: 须为 10 到 255 之间的整数，不能是“1000”\n"},
        {" 25ms", "--debounce: 须为 10 到 255 之间的整数，不能是“ 25ms”\n"},
    };
    // Set once: each refused debounce (below 10, above 255, not a number, or digits with other
    // text around them) must leave the factory image for the next case.
    SetImage(FactoryImage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debounce);
        const CliRun run = Simulate({"write-params", "--baud", "0", "--work-mode", "0",
                                     "--long-press", "0", "--debounce", c.debounce});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.message);
        EXPECT_EQ(Image(), FactoryImage());
    }
}

TEST_F(DeviceCommandsTest, FactoryResetRestoresEveryRecord) {
    // Every byte 0xFF except byte 0, which keeps the factory 0x5A, so the reset sees a module
    // whose other bytes all differ from the factory ones.
    Bytes image(256, 0xFF);
    image[0] = 0x5A;
    SetImage(image);
    const CliRun run = Simulate({"factory-reset"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "恢复出厂设置完成\n");
    // The reset rewrites bytes 0 and 2 to 13 and thirty key records at 28 to 117 (28 + 3 * 30 =
    // 118); byte 1, bytes 14 to 27 and everything from 118 keep their 0xFF.
    Bytes expected = FactoryImage();
    expected[1] = 0xFF;
    std::fill(expected.begin() + 14, expected.begin() + 28, 0xFF);
    std::fill(expected.begin() + 118, expected.end(), 0xFF);
    EXPECT_EQ(Image(), expected);
}

TEST_F(DeviceCommandsTest, DumpPrintsSixteenBytesALine) {
    SetImage(FactoryImage());
    const CliRun run = Simulate({"dump"});
    EXPECT_EQ(run.status, 0);
    std::istringstream lines(run.out);
    std::string first;
    std::getline(lines, first);
    // Each line is the four-digit hex offset, a colon and sixteen bytes in upper-case hex.
    EXPECT_EQ(first, "0000: 5A 00 02 04 00 00 01 00 80 00 38 00 28 00 00 00");
    std::string line;
    std::string last;
    int count = 1;
    while (std::getline(lines, line)) {
        last = line;
        ++count;
    }
    // 256 bytes at sixteen a line make sixteen lines, the last starting at offset 0xF0.
    EXPECT_EQ(count, 16);
    EXPECT_EQ(last, "00F0: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

TEST_F(DeviceCommandsTest, UsageErrorsExitWithTwoAndTouchNothing) {
    // Each case breaks one rule: key 0, type 3, a missing, too large or non-hex code byte, baud 4,
    // or a text that is not UTF-8.
    const std::vector<std::vector<std::string>> cases = {
        {"write-key", "0", "--type", "0", "--code", "00", "3A"},
        {"write-key", "1", "--type", "3", "--code", "00", "3A"},
        {"write-key", "1", "--type", "0", "--code", "00"},
        {"write-key", "1", "--type", "0", "--code", "00", "100"},
        {"write-key", "1", "--type", "0", "--code", "00", "G1"},
        {"write-params", "--baud", "4", "--work-mode", "0", "--long-press", "0", "--debounce",
         "20"},
        // Text that is not UTF-8, even where the number before it would do.
        {"write-params", "--baud", "0", "--work-mode", "0", "--long-press", "0", "--debounce",
         "20\xFF"},
        {"write-key", "1", "keyboard", "--char", "\xC3"},
        {"write-key", "1", "mouse", "--move", "up", "--pixels", "5\xED\xB0\x80"},
    };
    // Set once: every refusal must leave the factory image in place for the next case.
    SetImage(FactoryImage());
    for (const auto& args : cases) {
        SCOPED_TRACE(args.at(1) + " " + args.back());
        EXPECT_EQ(Simulate(args).status, 2);
        EXPECT_EQ(Image(), FactoryImage());
    }
    // Without --simulate the same command also exits with 2.
    EXPECT_EQ(RunWith({"vantrel-cli", "dump"}).status, 2);
}

// A key number the record cannot name is refused in the user's words before
// anything is tried; no library wording, no outcome of a write.
TEST_F(DeviceCommandsTest, KeyNumbersOutsideOneToSixtyFourAreRefused) {
    SetImage(FactoryImage());
    for (const char* number : {"0", "65", "1000", "-1"}) {
        SCOPED_TRACE(number);
        // The raw --type form and the gamepad form get the same refusal, so the key number is
        // checked whatever the action.
        for (const std::vector<std::string>& action :
             {std::vector<std::string>{"--type", "0", "--code", "00", "3A"},
              std::vector<std::string>{"gamepad", "--button", "1"}}) {
            std::vector<std::string> args = {"write-key", number};
            args.insert(args.end(), action.begin(), action.end());
            const CliRun run = Simulate(args);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "KEY-" + std::string(number) + "：按键编号只能是 1 到 64\n");
            EXPECT_EQ(Image(), FactoryImage());
        }
    }
}

// Every slot the record names is written; one beyond the configuration's
// KeyNum after a warning, with the exit status of any write.
TEST_F(DeviceCommandsTest, AKeyBeyondTheConfiguredCountIsWrittenAfterAWarning) {
    // The file that --config names in each run below, with KeyNum set to 8 through IniFile.
    const std::string config = (m_sandbox.Dir() / "confight.ini").string();
    IniFile ini;
    ini.SetFileName(config);
    ini.SetInt("int", "KeyNum", 8);
    struct Case {
        const char* number;
        std::string err;
    };
    // Key 8 is within KeyNum and warns of nothing; 9 and 64 lie beyond it, warn on stderr and
    // still exit 0 with the record written.
    const Case cases[] = {
        {"8", ""},
        {"9", "KEY-9：超出配置的按键数（KeyNum 8），仍照样写入\n"},
        {"64", "KEY-64：超出配置的按键数（KeyNum 8），仍照样写入\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const CliRun run = Simulate(
            {"--config", config, "write-key", c.number, "--type", "1", "--code", "01", "00"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "KEY-" + std::string(c.number) + " = 01 00\n");
        EXPECT_EQ(run.err, c.err);
    }
    const Bytes image = Image();
    // Key 64 with type 1: 0x40 | 63 = 0x7F at 28 + 3 * 63 = 217, then the code bytes 01 00.
    EXPECT_EQ(Bytes(image.begin() + 217, image.begin() + 220), (Bytes{0x7F, 0x01, 0x00}));
}

TEST_F(DeviceCommandsTest, ImageOfTheWrongSizeFailsEveryCommand) {
    // 300 bytes instead of 256: every command fails with exit 1 and leaves the file as it was,
    // factory-reset included.
    const Bytes image(300, 0x5A);
    SetImage(image);
    for (const char* command : {"find", "factory-reset", "dump"}) {
        SCOPED_TRACE(command);
        const CliRun run = Simulate({command});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("应为 256 字节"), std::string::npos);
        EXPECT_EQ(Image(), image);
    }
}

#ifdef __linux__
/// A tmpfs of 64 KiB mounted on `dir` while it lives (only root may mount).
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::filesystem::path& dir) : m_dir(dir) {
        std::filesystem::create_directories(dir);
        // Mounting needs root; for any other user, or when the mount fails, m_mounted stays false
        // and the test that needs a full disk skips that case.
        m_mounted = ::geteuid() == 0 &&
                    ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~SmallFileSystem() {
        if (m_mounted) {
            ::umount2(m_dir.c_str(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return m_mounted; }
    /// Takes up whatever room is left on it (nothing when it is not mounted).
    void Fill() const {
        if (!m_mounted) {
            return;
        }
        std::ofstream filler(m_dir / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Writes 4 KiB blocks until a write or flush fails, which on the 64 KiB tmpfs happens once
        // it is full; flushing each block makes the failure show inside the loop.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
    }

private:
    std::filesystem::path m_dir;
    // True only after the constructor's mount succeeded; the destructor and Fill both depend on
    // it.
    bool m_mounted = false;
};

// An image that cannot be saved at the end of a command is named with the
// cause, in the run's language; the command fails and records nothing, and
// the image stays as it was.
TEST_F(DeviceCommandsTest, AnImageThatCannotBeSavedIsNamedWithTheCause) {
    namespace fs = std::filesystem;
    const fs::path profile = m_sandbox.Dir() / "p.yaml";
    // A profile with two keys, for the apply command, which writes more than one record in a run.
    test::WriteFile(profile, "keys:\n  1: {mouse: {left: true}}\n  2: {gamepad: {}}\n");
    const fs::path full = m_sandbox.Dir() / "full";
    // Mounted over the sandbox's full directory only for root; otherwise full is an ordinary
    // directory and that case is skipped.
    SmallFileSystem small(full);
    struct Case {
        const char* name;
        fs::path image;
        std::function<bool()> spoil;  // false: not possible for this user
        const char* cause;
    };
    const Case cases[] = {
        // Root may write it all the same.
        {"read-only image", m_sandbox.ImagePath(),
         [&] {
             fs::permissions(m_sandbox.ImagePath(), fs::perms::owner_read);
             // The image becomes read-only; root writes it regardless, so the case runs only for
             // other users.
             return ::geteuid() != 0;
         },
         "Permission denied"},
        {"full file system", full / "module.img",
         [&] {
             small.Fill();
             // Fill does nothing when not mounted, and Mounted then marks the case as not
             // possible.
             return small.Mounted();
         },
         "No space left on device"},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"write-key", "1", "mouse", "--left"},
              std::vector<std::string>{"apply", profile.string()}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + command[0]);
            // Frees the tmpfs before each run, since the factory image must be written there
            // first, and clears recorded data so the check on modules.yaml covers this run alone.
            fs::remove(full / "filler");
            fs::remove_all(m_sandbox.DataDir());
            if (fs::exists(c.image)) {
                // An earlier run left the image read-only; restoring write permission lets
                // WriteImage put the factory image back.
                fs::permissions(c.image, fs::perms::owner_read | fs::perms::owner_write);
            }
            test::WriteImage(c.image, FactoryImage());
            // Spoiling comes after the image is written, so the file holds the factory bytes when
            // the command starts.
            if (!c.spoil()) {
                std::cout << "skipped: " << c.name << " cannot be tried by this user\n";
                continue;
            }
            // --lang en makes the program's part of the message English, as the expected texts
            // below are.
            std::vector<std::string> args = {"vantrel-cli", "--lang", "en", "--simulate",
                                             c.image.string()};
            args.insert(args.end(), command.begin(), command.end());
            const CliRun run = RunWith(args);
            EXPECT_EQ(run.status, 1);
            const std::string start =
                "Cannot save the virtual module image file: " + c.image.string() + " (";
            EXPECT_NE(run.err.find(start), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.cause), std::string::npos) << run.err;
            EXPECT_NE(run.err.find("What was written is not kept in it.\n"), std::string::npos)
                << run.err;
            if (command[0] == "write-key") {
                // write-key prints nothing on stdout when its image cannot be saved; for apply
                // only stderr is checked.
                EXPECT_EQ(run.out, "");
            }
            // The failed save leaves the old image intact, and nothing is recorded under the data
            // directory.
            EXPECT_EQ(test::ReadImage(c.image), FactoryImage());
            EXPECT_FALSE(fs::exists(m_sandbox.DataDir() / "modules.yaml"));
        }
    }
}
#endif

}  // namespace
}  // namespace vantrel::cli

namespace vantrel::cli {
namespace {

// One action written to one slot: the three-byte record expected at address and the line the
// command prints.
struct ActionWriteCase {
    std::vector<std::string> args;  // after "write-key"
    std::size_t address;
    Bytes record;
    std::string out;
};

// "KEY-1 keyboard": the slot and the action kind tell the cases apart.
std::string CaseName(const ActionWriteCase& c) {
    // at() requires args to hold at least the slot and the action kind.
    return "KEY-" + c.args.at(0) + " " + c.args.at(1);
}

// Found by googletest through argument-dependent lookup, so a failing parameter prints as its case
// name.
void PrintTo(const ActionWriteCase& c, std::ostream* out) {
    *out << CaseName(c);
}

// Uses the fixture's sandbox, so each parameter starts with no image and the write must leave the
// factory image with only its record changed.
class WriteKeyActionTest : public DeviceCommandsTest,
                           public ::testing::WithParamInterface<ActionWriteCase> {};

TEST_P(WriteKeyActionTest, StoresTheComposedRecordAtTheSlot) {
    std::vector<std::string> args = {"write-key"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CliRun run = Simulate(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().out);

    Bytes expected = FactoryImage();
    std::copy(GetParam().record.begin(), GetParam().record.end(),
              expected.begin() + static_cast<std::ptrdiff_t>(GetParam().address));
    EXPECT_EQ(Image(), expected);
}

// Keyboard, mouse and gamepad put 0, 1 and 2 in the top bits: key 3 mouse gives 0x40 | 2 = 0x42 at
// 34, key 8 gamepad gives 0x80 | 7 = 0x87 at 49. Ctrl with Alt is the HID modifier byte 0x05,
// Enter the usage 0x28.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WriteKeyActionTest,
    ::testing::Values(
        ActionWriteCase{{"1", "keyboard", "--ctrl", "--alt", "--key", "enter"},
                        28,
                        {0x00, 0x05, 0x28},
                        "KEY-1 = CTRL+ALT+ENTER\n"},
        ActionWriteCase{{"3", "mouse", "--move", "up", "--pixels", "5", "--left"},
                        34,
                        {0x42, 0x01, 0x05},
                        "KEY-3 = MLKey+MoveUp(5)Pixel\n"},
        ActionWriteCase{
            {"8", "gamepad", "--button", "3"}, 49, {0x87, 0x03, 0x00}, "KEY-8 = GameKey3\n"},
        ActionWriteCase{{"64", "mouse", "--middle", "--wheel", "backward", "--ticks", "3"},
                        28 + 3 * 63,
                        {0x7F, 0x64, 0x03},
                        "KEY-64 = MMKey+Wheel BackWard = 3 \n"}),
    [](const auto& info) {
        std::string name = CaseName(info.param);
        // Test names may hold only letters, digits and underscores, so "KEY-1 keyboard" becomes
        // KEY_1_keyboard.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '-' || c == ' '; }, '_');
        return name;
    });

TEST_F(DeviceCommandsTest, RefusedActionWritesNothing) {
    // Creates the factory image that every refusal below is compared against.
    ASSERT_EQ(Simulate({"find"}).status, 0);
    struct Case {
        std::vector<std::string> action;
        int status;
        std::string err;
    };
    // Characters without a key usage reach the page and fail with exit 1; counts, ranges and
    // non-decimal numbers are refused while parsing with exit 2. Either way nothing is written and
    // no modules.yaml appears.
    const Case cases[] = {
        // The page refuses a character that no key usage stands for.
        {{"keyboard", "--char", "中"}, 1, "字符“中”没有对应的按键用法码，不能写入\n"},
        {{"keyboard", "--shift", "--char", "丂"}, 1, "字符“丂”没有对应的按键用法码，不能写入\n"},
        // Refused on the command line before the page sees them.
        {{"keyboard", "--char", "中文"}, 2, "--char 只能是一个字符（给出了 2 个）\n"},
        {{"mouse", "--move", "down", "--pixels", "128"},
         2,
         "--pixels: 须为 0 到 127 之间的整数，不能是“128”\n"},
        {{"mouse", "--wheel", "forward", "--ticks", "-1"},
         2,
         "--ticks: 须为 0 到 127 之间的整数，不能是“-1”\n"},
        {{"keyboard", "--hid", "0x10"}, 2, "--hid: 须为 0 到 255 之间的整数，不能是“0x10”\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        std::vector<std::string> args = {"write-key", "2"};
        args.insert(args.end(), c.action.begin(), c.action.end());
        const CliRun run = Simulate(args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(Image(), FactoryImage());
        EXPECT_FALSE(std::filesystem::exists(m_sandbox.DataDir() / "modules.yaml"));
    }
}

// Every number of the device commands is decimal: "010" is 10, and whatever
// else ("0x10", "1e3", "1.5", "abc", the empty text, a number outside the
// range) is refused with the option's own message, writing nothing.
TEST_F(DeviceCommandsTest, NumbersAreDecimal) {
    struct Taken {
        std::vector<std::string> args;
        std::size_t address;
        Bytes bytes;  ///< what stands there afterwards
    };
    // Key 010 is 10 and 08 is 8, not octal: first bytes 0x09 and 0x07 at 28 + 27 and 28 + 21. --fn
    // 010 is F10, usage 0x43; --hid and --pixels 010 give 0x0A; debounce 010 is 0x0A at 2 + 10.
    const Taken taken[] = {
        {{"write-key", "010", "--type", "0", "--code", "00", "04"}, 28 + 3 * 9, {0x09, 0x00, 0x04}},
        {{"write-key", "08", "--type", "0", "--code", "00", "04"}, 28 + 3 * 7, {0x07, 0x00, 0x04}},
        {{"write-key", "+7", "--type", "01", "--code", "00", "04"}, 28 + 3 * 6, {0x46, 0x00, 0x04}},
        {{"write-key", "012", "keyboard", "--fn", "010"}, 28 + 3 * 11, {0x0B, 0x00, 0x43}},
        {{"write-key", "1", "keyboard", "--hid", "010"}, 28, {0x00, 0x00, 0x0A}},
        {{"write-key", "1", "mouse", "--move", "up", "--pixels", "010"}, 28, {0x40, 0x00, 0x0A}},
        {{"write-key", "1", "gamepad", "--button", "+3"}, 28, {0x80, 0x03, 0x00}},
        {{"write-params", "--baud", "03", "--work-mode", "+1", "--long-press", "00", "--debounce",
          "010"},
         2,
         {0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0x38, 0x00, 0x0A}},
    };
    for (const Taken& c : taken) {
        SCOPED_TRACE(c.args.at(1));
        SetImage(FactoryImage());
        const CliRun run = Simulate(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        const Bytes image = Image();
        EXPECT_EQ(Bytes(image.begin() + static_cast<std::ptrdiff_t>(c.address),
                        image.begin() + static_cast<std::ptrdiff_t>(c.address + c.bytes.size())),
                  c.bytes);
    }

    // Hex, an exponent, a fraction, letters, the empty text, a value beyond any 64-bit integer, a
    // trailing space and a full-width digit.
    const std::vector<std::string> refusedForms = {
        "0x10", "1e3", "1.5", "abc", "", "99999999999999999999", "1 ", "１"};
    struct Option {
        std::function<std::vector<std::string>(const std::string&)> args;
        std::function<std::string(const std::string&)> message;
    };
    // Builds the expected refusal for an option and its range, quoting the text exactly as given.
    const auto range = [](const char* option, int low, int high) {
        return [option, low, high](const std::string& text) {
            return std::string(option) + ": 须为 " + std::to_string(low) + " 到 " +
                   std::to_string(high) + " 之间的整数，不能是“" + text + "”\n";
        };
    };
    // Replaces the value after option in an otherwise valid write-params line, so only that value
    // is wrong; option must appear in the list.
    const auto params = [](const std::string& option, const std::string& text) {
        std::vector<std::string> args = {"write-params", "--baud", "0",          "--work-mode", "0",
                                         "--long-press", "0",      "--debounce", "20"};
        *(std::find(args.begin(), args.end(), option) + 1) = text;
        return args;
    };
    // Each option that takes a number, with the message its refusal must carry; the key number has
    // its own wording.
    const Option options[] = {
        {[](const std::string& n) {
             return std::vector<std::string>{"write-key", n, "--type", "0", "--code", "00", "04"};
         },
         [](const std::string& n) { return "KEY-" + n + "：按键编号只能是 1 到 64\n"; }},
        {[](const std::string& n) {
             return std::vector<std::string>{"write-key", "1", "--type", n, "--code", "00", "04"};
         },
         range("--type", 0, 2)},
        {[](const std::string& n) {
             return std::vector<std::string>{"write-key", "1", "keyboard", "--fn", n};
         },
         range("--fn", 1, 12)},
        {[](const std::string& n) {
             return std::vector<std::string>{"write-key", "1", "keyboard", "--hid", n};
         },
         range("--hid", 0, 255)},
        {[](const std::string& n) {
             return std::vector<std::string>{"write-key", "1",       "mouse", "--wheel",
                                             "forward",   "--ticks", n};
         },
         range("--ticks", 0, 127)},
        {[&](const std::string& n) { return params("--baud", n); }, range("--baud", 0, 3)},
        {[&](const std::string& n) { return params("--work-mode", n); },
         range("--work-mode", 0, 4)},
        {[&](const std::string& n) { return params("--long-press", n); },
         range("--long-press", 0, 1)},
        {[&](const std::string& n) { return params("--debounce", n); },
         range("--debounce", 10, 255)},
    };
    // Set once: every run below is refused and must leave the image as it was.
    SetImage(FactoryImage());
    for (const Option& option : options) {
        for (const std::string& form : refusedForms) {
            const std::vector<std::string> args = option.args(form);
            SCOPED_TRACE(args.at(0) + " … \"" + form + "\"");
            const CliRun run = Simulate(args);
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, option.message(form));
            EXPECT_EQ(Image(), FactoryImage());
        }
    }
}

TEST_F(DeviceCommandsTest, WriteKeyTakesExactlyOneFormOfAction) {
    ASSERT_EQ(Simulate({"find"}).status, 0);
    // No action, --type without --code, a raw code together with a gamepad action, and --key with
    // --fn: each is a usage error with exit 2.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"write-key", "2"},
             {"write-key", "2", "--type", "1"},
             {"write-key", "2", "--type", "1", "--code", "00", "01", "gamepad", "--button", "1"},
             {"write-key", "2", "keyboard", "--key", "enter", "--fn", "3"}}) {
        const CliRun run = Simulate(args);
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.out, "");
    }
    // Checked once after all the runs: none of them wrote.
    EXPECT_EQ(Image(), FactoryImage());
}

}  // namespace
}  // namespace vantrel::cli
