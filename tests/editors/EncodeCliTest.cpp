#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/Cli.h"
#include "core/Utf8.h"

namespace vantrel::cli {
namespace {

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

CliRun Encode(std::vector<std::string> args) {
    args.insert(args.begin(), {"vantrel-cli", "encode"});
    std::vector<const char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int rc = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return {rc, out.str(), err.str()};
}

struct EncodeCase {
    std::vector<std::string> args;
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
    std::string name;
    for (const std::string& arg : c.args) {
        if (!name.empty()) {
            name += '_';
        }
        for (const char ch : arg) {
            const auto byte = static_cast<unsigned char>(ch);
            if (std::isalnum(byte) != 0 && byte < 0x80) {
                name += ch;
            } else if (ch != '-') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "x%02X", byte);
                name += hex;
            }
        }
    }
    return name;
}

class EncodeCommandTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeCommandTest, PrintsCodeBytesAndDescription) {
    const CliRun run = Encode(GetParam().args);
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(run.out, GetParam().line + "\n");
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, EncodeCommandTest,
    ::testing::Values(
        EncodeCase{{"keyboard"}, "00 00 "}, EncodeCase{{"keyboard", "--ctrl"}, "01 00 CTRL"},
        EncodeCase{{"keyboard", "--ctrl", "--alt", "--key", "enter"}, "05 28 CTRL+ALT+ENTER"},
        EncodeCase{{"keyboard", "--win", "--shift", "--fn", "5"}, "0A 3E SHIFT+WIN+F5"},
        EncodeCase{{"keyboard", "--key", "space"}, "00 2C NULL"},
        EncodeCase{{"keyboard", "--alt", "--key", "space"}, "04 2C ALT+NULL"},
        EncodeCase{{"keyboard", "--media", "mute"}, "20 10 MUTE"},
        EncodeCase{{"keyboard", "--ctrl", "--media", "mute"}, "01 10 MUTE"},
        EncodeCase{{"keyboard", "--media", "fast-forward"}, "20 40 Fast Forward"},
        EncodeCase{{"keyboard", "--char", "a"}, "40 04 a"},
        EncodeCase{{"keyboard", "--char", "A"}, "50 04 A"},
        EncodeCase{{"keyboard", "--ctrl", "--char", "A"}, "51 04 A+CTRL"},
        EncodeCase{{"keyboard", "--char", "!"}, "42 1E !"},
        EncodeCase{{"keyboard", "--ctrl", "--char", "!"}, "43 1E !+CTRL"},
        EncodeCase{{"keyboard", "--ctrl", "--char", "?"}, "43 38 ?+CTRL"},
        EncodeCase{{"keyboard", "--char", "abc"}, "40 04 abc"},
        EncodeCase{{"keyboard", "--char", "啊"}, "40 28 啊"},
        EncodeCase{{"keyboard", "--char", "中"}, "40 00 中"},
        EncodeCase{{"keyboard", "--char=-"}, "40 2D -"},
        EncodeCase{{"keyboard", "--hid", "4"}, "00 04 HID(4)"},
        EncodeCase{{"keyboard", "--ctrl", "--shift", "--hid", "4"}, "03 04 CTRL+SHIFT+HID(4)"},
        EncodeCase{{"keyboard", "--hid", "300"}, "00 2C HID(300)"},
        EncodeCase{{"keyboard", "--hid", "abc"}, "00 00 HID(abc)"},
        EncodeCase{{"keyboard", "--hid", "-1"}, "00 FF HID(-1)"},
        EncodeCase{{"keyboard", "--hid", "4294967300"}, "00 04 HID(4294967300)"},
        EncodeCase{{"keyboard", "--hid", "-2147483649"}, "00 FF HID(-2147483649)"}),
    [](const auto& info) { return CaseName(info.param); });

INSTANTIATE_TEST_SUITE_P(
    Mouse, EncodeCommandTest,
    ::testing::Values(
        EncodeCase{{"mouse"}, "00 00 "},
        EncodeCase{{"mouse", "--left", "--right"}, "03 00 MLKeyMRKey"},
        EncodeCase{{"mouse", "--left", "--move", "up", "--pixels", "5"},
                   "01 05 MLKey+MoveUp(5)Pixel"},
        EncodeCase{{"mouse", "--move", "right", "--pixels", "127"}, "18 7F Move Right(127)Pixel"},
        EncodeCase{{"mouse", "--move", "left"}, "10 00 Move Left(0)Pixel"},
        EncodeCase{{"mouse", "--move", "left", "--pixels", "12abc"}, "10 0C Move Left(12)Pixel"},
        EncodeCase{{"mouse", "--move", "down", "--pixels", "xyz"}, "08 00 MoveDown(0)Pixel"},
        EncodeCase{{"mouse", "--middle", "--wheel", "backward", "--ticks", "3"},
                   "64 03 MMKey+Wheel BackWard = 3 "},
        EncodeCase{{"mouse", "--wheel", "forward"}, "40 00 Wheel Forward = 0"}),
    [](const auto& info) { return CaseName(info.param); });

INSTANTIATE_TEST_SUITE_P(Gamepad, EncodeCommandTest,
                         ::testing::Values(EncodeCase{{"gamepad", "--button", "3"},
                                                      "03 00 GameKey3"},
                                           EncodeCase{{"gamepad"}, "00 00 "}),
                         [](const auto& info) { return CaseName(info.param); });

TEST(EncodeCommand, RefusedCountPrintsThePagesMessageAndNothingElse) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"mouse", "--move", "down", "--pixels", "128"},
         "向下像素移动数值设置过大,设置值不应超过127\n"},
        {{"mouse", "--left", "--move", "up", "--pixels", "-1"},
         "向上像素移动数值设置过大,设置值不应超过127\n"},
        {{"mouse", "--wheel", "backward", "--ticks", "200"},
         "滚动刻度数值设置过大,设置值不应超过127\n"},
        {{"mouse", "--wheel", "forward", "--ticks", "-1"},
         "滚动刻度数值设置过大,设置值不应超过127\n"},
        {{"mouse", "--move", "right", "--pixels", "300"},
         "向右像素移动数值设置过大,设置值不应超过127\n"},
    };
    for (const auto& [args, message] : cases) {
        const CliRun run = Encode(args);
        EXPECT_EQ(run.exitCode, kExitFailed);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, message);
    }
}

TEST(EncodeCommand, UsageErrorsExitWithTwo) {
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
        // Text that is not UTF-8 is refused, and not repeated in the message.
        {{"keyboard", "--char", "a\xFF"}, "--char 不是有效的 UTF-8 文本"},
        {{"keyboard", "--hid", "4\xC0\x80"}, "--hid 不是有效的 UTF-8 文本"},
        {{"keyboard", "--key", "ent\xE9r"}, "--key 不是有效的 UTF-8 文本"},
        {{"mouse", "--move", "up", "--pixels", "5\xED\xA0\x80"}, "--pixels 不是有效的 UTF-8"},
        {{"mouse", "--wheel", "forward", "--ticks", "\xF4\x90\x80\x80"},
         "--ticks 不是有效的 UTF-8"},
    };
    for (const auto& [args, message] : cases) {
        const CliRun run = Encode(args);
        EXPECT_EQ(run.exitCode, kExitUsage) << message;
        EXPECT_EQ(run.out, "") << message;
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
        // The refusal alone, in valid UTF-8 (what was not is left out).
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(IsValidUtf8(run.err)) << run.err;
    }
}

}  // namespace
}  // namespace vantrel::cli
