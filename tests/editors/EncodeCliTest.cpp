/*
 * Drives the CLI's encode command in process and checks its exit code, standard output and
 * standard error. Encode puts the program and command names in front of the given arguments,
 * builds an argv from them and runs RunCli with string streams for both outputs. Parameterized
 * keyboard, mouse and gamepad cases each expect one printed line: two hex code bytes and a
 * description. Further tests run each number option through decimal and malformed forms, check
 * that a character without a usage is still shown with a warning, and check that each usage error
 * prints nothing to out and one valid UTF-8 line to err.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "core/TextNumber.h"
#include "core/Utf8.h"

namespace vantrel::cli {
namespace {

// The exit code of one RunCli call and what it wrote to each stream.
struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// The arguments are taken by value, so the inserted names do not reach the caller's vector.
CliRun Encode(std::vector<std::string> args) {
    // RunCli gets the program name first and the command second, as a shell call would pass them.
    args.insert(args.begin(), {"vantrel-cli", "encode"});
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        // These pointers stay valid because args is not changed after this loop and outlives the
        // RunCli call.
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int rc = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {rc, out.str(), err.str()};
}

struct EncodeCase {
    std::vector<std::string> args;
    // Each case's expected line is compared with a "\n" appended.
    std::string line;  ///< what `encode` prints, without the line end
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    for (const std::string& arg : c.args) {
        *os << arg << ' ';
    }
}

// The arguments as a test name: "keyboard_ctrl_key_enter"; dashes are
// dropped and any other sign is written as xHH.
std::string CaseName(const EncodeCase& c) {
    // gtest names may hold only ASCII letters, digits and underscores; e.g. "--char=-" gives
    // "charx3D", since dashes are dropped and '=' becomes x3D.
    std::string name;
    for (const std::string& arg : c.args) {
        if (!name.empty()) {
            name += '_';
        }
        for (const char ch : arg) {
            const auto byte = static_cast<unsigned char>(ch);
            // The cast to unsigned char keeps isalnum defined for UTF-8 bytes, and the 0x80 check
            // keeps a locale from passing them as letters.
            if (std::isalnum(byte) != 0 && byte < 0x80) {
                name += ch;
            } else if (ch != '-') {
                // Room for "x", two hex digits and the terminator.
                char hex[4];
                std::snprintf(hex, sizeof hex, "x%02X", byte);
                name += hex;
            }
        }
    }
    return name;
}

class EncodeCommandTest : public ::testing::TestWithParam<EncodeCase> {};

// A valid case must exit with kExitOk, print exactly its line and write nothing to err.
TEST_P(EncodeCommandTest, PrintsCodeBytesAndDescription) {
    const CliRun run = Encode(GetParam().args);
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.out, GetParam().line + "\n");
    EXPECT_EQ(run.err, "");
}

// Byte 0 ORs the modifiers (ctrl 01 with alt 04 gives 05; shift 02 with win 08 gives 0A) and --fn
// 5 gives 0x39+5 = 0x3E; --media sets 0x20 and drops ctrl; --char sets 0x40, uppercase adds 0x10
// and '!' adds 0x02; option order does not matter.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, EncodeCommandTest,
    ::testing::Values(
        EncodeCase{{"keyboard"}, "00 00 "}, EncodeCase{{"keyboard", "--ctrl"}, "01 00 CTRL"},
        EncodeCase{{"keyboard", "--ctrl", "--alt", "--key", "enter"}, "05 28 CTRL+ALT+ENTER"},
        EncodeCase{{"keyboard", "--win", "--shift", "--fn", "5"}, "0A 3E SHIFT+WIN+F5"},
        EncodeCase{{"keyboard", "--key", "space"}, "00 2C NULL"},
        EncodeCase{{"keyboard", "--alt", "--key", "space"}, "04 2C ALT+NULL"},
        EncodeCase{{"keyboard", "--media", "mute"}, "20 10 MUTE"},
        EncodeCase{{"keyboard", "--ctrl", "--media", "mute"}, "20 10 MUTE"},
        EncodeCase{{"keyboard", "--media", "play-pause", "--ctrl"}, "20 20 PP"},
        EncodeCase{{"keyboard", "--media", "fast-forward"}, "20 40 Fast Forward"},
        EncodeCase{{"keyboard", "--char", "a"}, "40 04 a"},
        EncodeCase{{"keyboard", "--char", "A"}, "50 04 A"},
        EncodeCase{{"keyboard", "--ctrl", "--char", "A"}, "51 04 A+CTRL"},
        EncodeCase{{"keyboard", "--char", "!"}, "42 1E !"},
        EncodeCase{{"keyboard", "--ctrl", "--char", "!"}, "43 1E !+CTRL"},
        EncodeCase{{"keyboard", "--ctrl", "--char", "?"}, "43 38 ?+CTRL"},
        EncodeCase{{"keyboard", "--char", "啊"}, "40 28 啊"},
        EncodeCase{{"keyboard", "--char=-"}, "40 2D -"},
        EncodeCase{{"keyboard", "--hid", "4"}, "00 04 HID(4)"},
        EncodeCase{{"keyboard", "--ctrl", "--shift", "--hid", "4"}, "03 04 CTRL+SHIFT+HID(4)"},
        EncodeCase{{"keyboard", "--hid", "255"}, "00 FF HID(255)"},
        // Written in plain decimal, as it is read.
        EncodeCase{{"keyboard", "--hid", "0044"}, "00 2C HID(44)"}),
    [](const auto& info) { return CaseName(info.param); });

// Left 01 and right 02 give 03; --move sets 0x10 and right adds 0x08, giving 18; --wheel sets
// 0x40, backward adds 0x20 and middle 0x04, giving 64; the amount goes in byte 1.
INSTANTIATE_TEST_SUITE_P(
    Mouse, EncodeCommandTest,
    ::testing::Values(EncodeCase{{"mouse"}, "00 00 "},
                      EncodeCase{{"mouse", "--left", "--right"}, "03 00 MLKeyMRKey"},
                      EncodeCase{{"mouse", "--left", "--move", "up", "--pixels", "5"},
                                 "01 05 MLKey+MoveUp(5)Pixel"},
                      EncodeCase{{"mouse", "--move", "right", "--pixels", "127"},
                                 "18 7F Move Right(127)Pixel"},
                      EncodeCase{{"mouse", "--move", "left"}, "10 00 Move Left(0)Pixel"},
                      EncodeCase{{"mouse", "--middle", "--wheel", "backward", "--ticks", "3"},
                                 "64 03 MMKey+Wheel BackWard = 3 "},
                      EncodeCase{{"mouse", "--wheel", "forward"}, "40 00 Wheel Forward = 0"}),
    [](const auto& info) { return CaseName(info.param); });

// The button number itself is code byte 0; without a button both bytes are 0 and the description
// is empty.
INSTANTIATE_TEST_SUITE_P(Gamepad, EncodeCommandTest,
                         ::testing::Values(EncodeCase{{"gamepad", "--button", "3"},
                                                      "03 00 GameKey3"},
                                           EncodeCase{{"gamepad"}, "00 00 "}),
                         [](const auto& info) { return CaseName(info.param); });

// Every number option of encode reads its value as a whole decimal number:
// a leading zero is no octal, "0x" no hex. Any other text, or a number
// outside the option's range, is a usage error naming the range and the text.
TEST(EncodeCommand, NumberOptionsAreDecimal) {
    // One number option with the arguments it needs before it, its inclusive range and the line
    // expected for a valid N.
    struct NumberOption {
        const char* option;
        std::vector<std::string> before;  ///< the arguments the option needs
        int low;
        int high;
        std::function<std::string(int)> line;  ///< what encode prints for N
    };
    // Formats one byte as the two hex digits used in the expected lines, e.g. 0x3E as "3E".
    const auto hex = [](int n) {
        return HexBytesText(std::vector<std::uint8_t>{static_cast<std::uint8_t>(n)});
    };
    const NumberOption options[] = {
        {"--fn",
         {"keyboard"},
         1,
         12,
         [&](int n) { return "00 " + hex(0x39 + n) + " F" + std::to_string(n); }},
        {"--hid",
         {"keyboard"},
         0,
         255,
         [&](int n) { return "00 " + hex(n) + " HID(" + std::to_string(n) + ")"; }},
        {"--pixels",
         {"mouse", "--move", "up"},
         0,
         127,
         [&](int n) { return "00 " + hex(n) + " MoveUp(" + std::to_string(n) + ")Pixel"; }},
        {"--ticks",
         {"mouse", "--wheel", "forward"},
         0,
         127,
         [&](int n) { return "40 " + hex(n) + " Wheel Forward = " + std::to_string(n); }},
        {"--button",
         {"gamepad"},
         1,
         8,
         [&](int n) { return hex(n) + " 00 GameKey" + std::to_string(n); }},
    };
    struct Form {
        std::string text;
        std::optional<int> value;  ///< the number it is read as, if any
    };
    // Each value is what a strict decimal read yields before any range check: "+7" and "08" are
    // accepted, "-1" and "256" read but fall outside every range, and a 20-digit number that
    // overflows reads as nothing.
    const Form forms[] = {
        {"010", 10},
        {"+7", 7},
        {"08", 8},
        {"0x10", std::nullopt},
        {"1e3", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"7abc", std::nullopt},
        {"", std::nullopt},
        {" 7", std::nullopt},
        {"-1", -1},
        {"256", 256},
        {"99999999999999999999", std::nullopt},
    };
    for (const NumberOption& option : options) {
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(option.option) + " \"" + form.text + "\"");
            std::vector<std::string> args = option.before;
            args.insert(args.end(), {option.option, form.text});
            const CliRun run = Encode(args);
            // Valid only if the text reads as a number inside this option's range; "010" reads as
            // 10, which --fn accepts and --button (1 to 8) refuses.
            if (form.value && *form.value >= option.low && *form.value <= option.high) {
                EXPECT_EQ(run.exitCode, kExitOk) << run.err;
                EXPECT_EQ(run.out, option.line(*form.value) + "\n");
                EXPECT_EQ(run.err, "");
            } else {
                EXPECT_EQ(run.exitCode, kExitUsage);
                EXPECT_EQ(run.out, "");
                // The refusal names the option, its range and the given text in quotes.
                EXPECT_EQ(run.err, std::string(option.option) + ": 须为 " +
                                       std::to_string(option.low) + " 到 " +
                                       std::to_string(option.high) + " 之间的整数，不能是“" +
                                       form.text + "”\n");
            }
        }
    }
}

// A character without a key usage cannot be written; encode shows what the
// page composes for it, with the refusal as a warning.
TEST(EncodeCommand, ACharacterWithoutUsageIsShownWithAWarning) {
    const CliRun run = Encode({"keyboard", "--ctrl", "--char", "中"});
    EXPECT_EQ(run.exitCode, kExitOk);
    // 中 has no usage, so byte 1 stays 0, while byte 0 still gets 0x40 for a character plus 0x01
    // for ctrl; the exit code stays kExitOk.
    EXPECT_EQ(run.out, "41 00 中+CTRL\n");
    EXPECT_EQ(run.err, "字符“中”没有对应的按键用法码，不能写入\n");
}

TEST(EncodeCommand, UsageErrorsExitWithTwo) {
    // Each message is matched as a substring of err; those ending in "\n" also pin where the line
    // ends.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "缺少命令：请给出一个命令"},
        {{"keyboard", "--key", "enter", "--char", "a"},
         "--key、--fn、--media、--char、--hid 最多只能用一个"},
        {{"keyboard", "--key", "return"}, "--key 没有名称“return”"},
        {{"keyboard", "--fn", "13"}, "--fn: 须为 1 到 12 之间的整数，不能是“13”\n"},
        {{"keyboard", "--fn", "x"}, "--fn: 须为 1 到 12 之间的整数，不能是“x”\n"},
        {{"keyboard", "--fn="}, "--fn: 须为 1 到 12 之间的整数，不能是“”\n"},
        {{"keyboard", "--fn", "1\xFF"}, "--fn: 须为 1 到 12 之间的整数\n"},
        {{"mouse", "--move", "up", "--wheel", "forward"}, "--move 和 --wheel 最多只能用一个"},
        {{"mouse", "--ticks", "3"}, "--ticks 需要 --wheel"},
        {{"gamepad", "--button", "0"}, "--button: 须为 1 到 8 之间的整数，不能是“0”\n"},
        {{"gamepad", "--button", "9"}, "--button: 须为 1 到 8 之间的整数，不能是“9”\n"},
        // --char takes one character.
        {{"keyboard", "--char", "abc"}, "--char 只能是一个字符（给出了 3 个）"},
        {{"keyboard", "--char="}, "--char 只能是一个字符（给出了 0 个）"},
        // Text that is not UTF-8 is refused, and not repeated in the message.
        {{"keyboard", "--char", "a\xFF"}, "--char 不是有效的 UTF-8 文本"},
        {{"keyboard", "--hid", "4\xC0\x80"}, "--hid: 须为 0 到 255 之间的整数\n"},
        {{"keyboard", "--key", "ent\xE9r"}, "--key 不是有效的 UTF-8 文本"},
        {{"mouse", "--move", "up", "--pixels", "5\xED\xA0\x80"},
         "--pixels: 须为 0 到 127 之间的整数\n"},
        {{"mouse", "--wheel", "forward", "--ticks", "\xF4\x90\x80\x80"},
         "--ticks: 须为 0 到 127 之间的整数\n"},
    };
    for (const auto& [args, message] : cases) {
        const CliRun run = Encode(args);
        EXPECT_EQ(run.exitCode, kExitUsage) << message;
        EXPECT_EQ(run.out, "") << message;
        // find lets err carry text before the message, such as a prefix.
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // The refusal alone, in valid UTF-8 (what was not is left out).
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(IsValidUtf8(run.err)) << run.err;
    }
}

}  // namespace
}  // namespace vantrel::cli
