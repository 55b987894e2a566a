// What every command of vantrel-cli shares: --version, the help of each
// command, "--opt=" as the empty text, and range refusals that name the range.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"

namespace vantrel::cli {
namespace {

using test::CliRun;
using test::RunCliWith;

TEST(CommandLineTest, VersionPrintsTheProgramAndTheProjectVersion) {
    const CliRun run = RunCliWith({"vantrel-cli", "--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string("vantrel-cli ") + VANTREL_PROJECT_VERSION + "\n");
    EXPECT_EQ(run.err, "");
}

// Output that does not reach the stream fails the run, whatever the command
// (the program itself gives the system's reason: see FileSafetyTest).
TEST(CommandLineTest, OutputThatCannotBeWrittenFailsTheRun) {
    const std::vector<std::vector<std::string>> commands = {
        {"vantrel-cli", "encode", "keyboard", "--key", "enter"},
        {"vantrel-cli", "--version"},
        {"vantrel-cli", "--lang", "en", "--help"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(::testing::PrintToString(command));
        std::vector<const char*> argv;
        for (const std::string& arg : command) {
            argv.push_back(arg.c_str());
        }
        std::ostream lost(nullptr);  // every write fails
        std::ostringstream err;
        EXPECT_EQ(RunCli(static_cast<int>(argv.size()), argv.data(), lost, err), kExitFailed);
        EXPECT_EQ(err.str(), command[1] == "--lang"
                                 ? "cannot write the standard output: the output is incomplete\n"
                                 : "无法写入标准输出，输出不完整\n");
        // Told the reason, it says it.
        err.str("");
        std::ostringstream out;
        EXPECT_EQ(RunCli(static_cast<int>(argv.size()), argv.data(), out, err,
                         [] { return std::optional<std::string>("Disk quota exceeded"); }),
                  kExitFailed);
        EXPECT_NE(err.str().find("Disk quota exceeded"), std::string::npos) << err.str();
    }
}

// Each option and positional has a description, and its value is named as a
// user would say it, not as the parser's types and validators are called.
TEST(CommandLineTest, HelpDescribesEveryOptionInTheUsersWords) {
    const std::vector<std::vector<std::string>> commands = {
        {},
        {"write-params"},
        {"encode", "keyboard"},
        {"encode", "mouse"},
        {"encode", "gamepad"},
        {"config", "get"},
        {"config", "set"},
        {"config", "set-text"},
    };
    constexpr std::size_t kDescriptionColumn = 30;
    for (const auto& command : commands) {
        SCOPED_TRACE(::testing::PrintToString(command));
        std::vector<std::string> args = {"vantrel-cli"};
        args.insert(args.end(), command.begin(), command.end());
        args.emplace_back("--help");
        const CliRun run = RunCliWith(args);
        ASSERT_EQ(run.status, 0);
        for (const char* parserWord :
             {"INT:", ":INT", " INT ", "TEXT:", ":TEXT", ":LIST", ":FAULT", " in [", " ..."}) {
            EXPECT_EQ(run.out.find(parserWord), std::string::npos) << parserWord << "\n" << run.out;
        }
        std::istringstream lines(run.out);
        std::vector<std::string> all;
        for (std::string line; std::getline(lines, line);) {
            all.push_back(line);
        }
        bool inList = false;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const std::string& line = all[i];
            if (line == "Options:" || line == "Positionals:") {
                inList = true;
                continue;
            }
            if (!inList || line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') {
                inList = inList && !line.empty() && line.back() != ':';
                continue;
            }
            // An entry: its description follows on the line, or on the next
            // one when the name fills the column.
            const bool described =
                (line.size() > kDescriptionColumn &&
                 line.find_first_not_of(' ', kDescriptionColumn) != std::string::npos &&
                 line[kDescriptionColumn - 1] == ' ') ||
                (i + 1 < all.size() &&
                 all[i + 1].compare(0, kDescriptionColumn, std::string(kDescriptionColumn, ' ')) ==
                     0);
            EXPECT_TRUE(described) << line;
        }
    }
}

// "--opt=" gives the option the empty text, as "--opt ''" does, for every
// option that takes a text; the argument after it stays an argument of its
// own, and a value given as a separate argument stays as it is.
TEST(CommandLineTest, AnEqualsSignWithNothingAfterItIsTheEmptyText) {
    const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
        {{"encode", "mouse", "--move", "up", "--pixels="},
         {"encode", "mouse", "--move", "up", "--pixels", ""}},
        {{"encode", "mouse", "--pixels=", "--move", "up"},
         {"encode", "mouse", "--pixels", "", "--move", "up"}},
        {{"encode", "mouse", "--wheel", "forward", "--ticks=", "--left"},
         {"encode", "mouse", "--wheel", "forward", "--ticks", "", "--left"}},
        {{"encode", "mouse", "--move="}, {"encode", "mouse", "--move", ""}},
        {{"encode", "keyboard", "--char=", "--ctrl"},
         {"encode", "keyboard", "--char", "", "--ctrl"}},
        {{"encode", "keyboard", "--hid="}, {"encode", "keyboard", "--hid", ""}},
        {{"encode", "keyboard", "--key="}, {"encode", "keyboard", "--key", ""}},
        {{"encode", "keyboard", "--media="}, {"encode", "keyboard", "--media", ""}},
        {{"encode", "keyboard", "--fn="}, {"encode", "keyboard", "--fn", ""}},
        {{"encode", "gamepad", "--button="}, {"encode", "gamepad", "--button", ""}},
        {{"encode", "keyboard", "--char", "--x="}, {"encode", "keyboard", "--char=--x="}},
        {{"--simulate-interfaces=", "list"}, {"--simulate-interfaces", "", "list"}},
        {{"--simulate-fault=", "list"}, {"--simulate-fault", "", "list"}},
        {{"--config=", "config", "show"}, {"--config", "", "config", "show"}},
        {{"write-params", "--baud=", "--work-mode", "0", "--long-press", "0", "--debounce", "20"},
         {"write-params", "--baud", "", "--work-mode", "0", "--long-press", "0", "--debounce",
          "20"}},
        {{"write-params", "--baud", "0", "--work-mode", "0", "--long-press", "0", "--debounce="},
         {"write-params", "--baud", "0", "--work-mode", "0", "--long-press", "0", "--debounce",
          ""}},
    };
    for (const auto& [equals, spaced] : cases) {
        SCOPED_TRACE(::testing::PrintToString(equals));
        std::vector<std::string> withEquals = {"vantrel-cli"};
        withEquals.insert(withEquals.end(), equals.begin(), equals.end());
        std::vector<std::string> withSpace = {"vantrel-cli"};
        withSpace.insert(withSpace.end(), spaced.begin(), spaced.end());
        const CliRun a = RunCliWith(withEquals);
        const CliRun b = RunCliWith(withSpace);
        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.out, b.out);
        EXPECT_EQ(a.err, b.err);
    }
    // The empty texts are refused as any other count or character would be.
    EXPECT_EQ(RunCliWith({"vantrel-cli", "encode", "mouse", "--move", "up", "--pixels="}).err,
              "--pixels: 须为 0 到 127 之间的整数，不能是“”\n");
    EXPECT_EQ(RunCliWith({"vantrel-cli", "encode", "keyboard", "--char=", "--ctrl"}).err,
              "--char 只能是一个字符（给出了 0 个）\n");
}

// Each parameter out of its range is refused with the range, before the
// module is touched, and nothing but the refusal is printed.
TEST(CommandLineTest, ParameterRangesAreNamedInTheRefusal) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--baud", "4", "--work-mode", "0", "--long-press", "0", "--debounce", "20"},
         "--baud: 须为 0 到 3 之间的整数，不能是“4”\n"},
        {{"--baud", "-1", "--work-mode", "0", "--long-press", "0", "--debounce", "20"},
         "--baud: 须为 0 到 3 之间的整数，不能是“-1”\n"},
        {{"--baud", "0", "--work-mode", "5", "--long-press", "0", "--debounce", "20"},
         "--work-mode: 须为 0 到 4 之间的整数，不能是“5”\n"},
        {{"--baud", "0", "--work-mode", "x", "--long-press", "0", "--debounce", "20"},
         "--work-mode: 须为 0 到 4 之间的整数，不能是“x”\n"},
        {{"--baud", "0", "--work-mode", "0", "--long-press", "2", "--debounce", "20"},
         "--long-press: 须为 0 到 1 之间的整数，不能是“2”\n"},
        {{"--baud", "0", "--work-mode", "0", "--long-press", "0", "--debounce", "9"},
         "--debounce: 须为 10 到 255 之间的整数，不能是“9”\n"},
        {{"--baud", "0", "--work-mode", "0", "--long-press", "0", "--debounce", "256"},
         "--debounce: 须为 10 到 255 之间的整数，不能是“256”\n"},
    };
    for (const auto& [options, refusal] : cases) {
        SCOPED_TRACE(refusal);
        test::CliSandbox box;
        std::vector<std::string> args = {"write-params"};
        args.insert(args.end(), options.begin(), options.end());
        const CliRun run = box.Simulate(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, refusal);
        EXPECT_FALSE(std::filesystem::exists(box.ImagePath()));
    }
}

}  // namespace
}  // namespace vantrel::cli
