// vantrel-cli speaks one language per run: every command, its help and its
// errors, run in Chinese and in English, show no text of the other language.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "core/Utf8.h"

namespace vantrel {
namespace {

using test::CliRun;

/// Lines whose English or Chinese words are data, not the tool's language:
/// the pages' action descriptions (ASCII in both languages, by design), the
/// profile's own YAML, shell commands the advice quotes.
bool IsData(const std::string& line) {
    // Matches whole lines of six kinds: KEY-n = records, lower-case YAML keys with an optional
    // value, # comments, sudo commands, numbered flow maps such as "1: {", and four upper-case hex
    // digits followed by a colon. It is static, so it is built once for all calls.
    static const std::regex data(
        R"(^(KEY-\d+ = .*|\s*[a-z0-9-]+:( .*)?|\s*#.*|\s*sudo .*|\s*\d+: \{.*|[0-9A-F]{4}: .*)$)");
    return std::regex_match(line, data);
}

/// Whether `line` holds a Chinese (wide) character: it is wider on the
/// terminal than it has characters.
bool HasChinese(const std::string& line) {
    // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx). The three bytes of 中
    // count as one character, and a pure ASCII line counts every byte.
    const auto characters =
        static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    // DisplayWidth exceeds that count only when some character takes more than one column.
    return DisplayWidth(line) > characters;
}

/// Whether `line` holds English prose: three words in a row.
bool HasEnglish(const std::string& line) {
    // The first word has two or more letters, may be capitalised, and starts the line or follows a
    // space or '('. Two lower-case words must follow it. "Nothing was written" matches; "KEY-1 =
    // c+CTRL" and single words do not.
    static const std::regex words(R"((^|[\s(])[A-Za-z][a-z]+ [a-z]+ [a-z]+\b)");
    return std::regex_search(line, words);
}

/// The lines of `text` in the wrong language for `language`.
std::vector<std::string> ForeignLines(const std::string& text, const std::string& language) {
    std::vector<std::string> foreign;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (IsData(line)) {
            continue;
        }
        // Any language other than "en" is checked for English. So the zh run must show no run of
        // three English words outside the data lines.
        if (language == "en" ? HasChinese(line) : HasEnglish(line)) {
            foreign.push_back(line);
        }
    }
    return foreign;
}

// The name becomes the test name and appears in failure output. The args are the command line
// before the global options, and the test replaces PROFILE and BROKEN with the files it writes.
struct LanguageCase {
    const char* name;
    std::vector<std::string> args;
};

// gtest calls this to print the parameter, so a failure names the case instead of dumping its
// bytes.
void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.name;
}

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, EveryTextInTheRunsLanguage) {
    // Each language gets its own sandbox, so the files and settings of the zh run cannot reach the
    // en run.
    for (const std::string language : {"zh", "en"}) {
        SCOPED_TRACE(language);
        test::CliSandbox sandbox;
        const std::filesystem::path config = sandbox.Dir() / "confight.ini";
        const std::filesystem::path profile = sandbox.Dir() / "p.yaml";
        // A one-key profile for the Apply cases.
        test::WriteFile(profile, "keys:\n  1: {keyboard: {key: enter}}\n");
        const std::filesystem::path broken = sandbox.Dir() / "broken.yaml";
        // Key 99, the key name return and debounce 5 are the kinds of value the refusal cases
        // below reject; this file serves the BrokenProfile case.
        test::WriteFile(broken,
                        "keys:\n  99: {keyboard: {key: return}}\nparameters: {debounce: 5}\n");
        // KeyNum 8 in the configuration gives the key-writing cases slots up to 8. Only the exit
        // status of this setup run is checked.
        ASSERT_EQ(
            sandbox.Simulate({"config", "set", "int", "KeyNum", "8"}, {"--config", config.string()})
                .status,
            0);
        std::vector<std::string> args = GetParam().args;
        for (std::string& arg : args) {
            if (arg == "PROFILE") {
                arg = profile.string();
            } else if (arg == "BROKEN") {
                arg = broken.string();
            }
        }
        // The global options go after the command's own, so the run under test uses the same
        // config file as the setup run.
        args.insert(args.end(), {"--lang", language, "--config", config.string()});
        const CliRun run = sandbox.Simulate(args);
        // Comparing against an empty vector makes a failure list exactly the offending lines,
        // followed by the whole stream.
        EXPECT_EQ(ForeignLines(run.out, language), std::vector<std::string>{}) << run.out;
        EXPECT_EQ(ForeignLines(run.err, language), std::vector<std::string>{}) << run.err;
    }
}

// Help pages, successful runs, simulated module faults and refusals. Names must stay unique,
// because they become the test names.
const LanguageCase kCases[] = {
    {"Help", {"--help"}},
    {"FindHelp", {"find", "--help"}},
    {"WriteKeyHelp", {"write-key", "--help"}},
    {"WriteKeyKeyboardHelp", {"write-key", "1", "keyboard", "--help"}},
    {"WriteKeyMouseHelp", {"write-key", "1", "mouse", "--help"}},
    {"WriteKeyGamepadHelp", {"write-key", "1", "gamepad", "--help"}},
    {"WriteParamsHelp", {"write-params", "--help"}},
    {"FactoryResetHelp", {"factory-reset", "--help"}},
    {"DumpHelp", {"dump", "--help"}},
    {"EncodeHelp", {"encode", "--help"}},
    {"ConfigHelp", {"config", "--help"}},
    {"ConfigGetHelp", {"config", "get", "--help"}},
    {"ConfigSetHelp", {"config", "set", "--help"}},
    {"ConfigSetTextHelp", {"config", "set-text", "--help"}},
    {"ConfigShowHelp", {"config", "show", "--help"}},
    {"ListHelp", {"list", "--help"}},
    {"ApplyHelp", {"apply", "--help"}},
    {"ExportHelp", {"export", "--help"}},
    {"ReadHelp", {"read", "--help"}},
    {"Find", {"find"}},
    {"WriteKeyRaw", {"write-key", "3", "--type", "0", "--code", "00", "3A"}},
    {"WriteKeyComposed", {"write-key", "2", "mouse", "--move", "up", "--pixels", "5"}},
    {"WriteParams",
     {"write-params", "--baud", "0", "--work-mode", "2", "--long-press", "1", "--debounce", "40"}},
    {"FactoryReset", {"factory-reset"}},
    {"Dump", {"dump"}},
    {"EncodeKeyboard", {"encode", "keyboard", "--ctrl", "--key", "enter"}},
    {"EncodeMouse", {"encode", "mouse", "--wheel", "forward", "--ticks", "2"}},
    {"EncodeGamepad", {"encode", "gamepad", "--button", "3"}},
    {"ConfigShow", {"config", "show"}},
    {"ConfigGet", {"config", "get", "int", "KeyNum"}},
    {"ConfigSet", {"config", "set", "int", "KeyDelay", "30"}},
    {"List", {"list"}},
    {"ApplyDryRun", {"apply", "PROFILE", "--dry-run"}},
    {"Apply", {"apply", "PROFILE"}},
    {"Export", {"export", "-"}},
    {"Read", {"read"}},
    {"ReadAllUnanswered", {"read", "--all", "--simulate-fault", "reads-first-64"}},
    {"ReadAllIgnored", {"read", "--all", "--simulate-fault", "reads-ignore-address"}},
    {"ExportFromModule", {"export", "-", "--from-module", "--simulate-fault", "reads-first-64"}},
    {"VerifyNotVerifiable",
     {"factory-reset", "--verify", "--simulate-fault", "reads-ignore-address"}},
    {"VerifyMismatch",
     {"write-key", "2", "--verify", "--type", "0", "--code", "00", "04", "--simulate-fault",
      "data-lost:1"}},
    // Refusals and failures.
    {"NoCommand", {}},
    {"UnknownOption", {"find", "--no-such-option"}},
    {"MissingOption", {"write-params", "--baud", "0"}},
    {"KeyOutOfRange", {"write-key", "0", "--type", "0", "--code", "00", "3A"}},
    {"DebounceOutOfRange",
     {"write-params", "--baud", "0", "--work-mode", "2", "--long-press", "1", "--debounce", "5"}},
    {"UnknownKeyName", {"encode", "keyboard", "--key", "return"}},
    {"BrokenProfile", {"apply", "BROKEN"}},
    {"ModuleOffline", {"find", "--simulate-fault", "open"}},
    {"ReadTimesOut", {"find", "--simulate-fault", "read-timeout"}},
    {"WriteFails", {"factory-reset", "--simulate-fault", "data-write:1"}},
    {"NoInterface", {"list", "--simulate-interfaces", "none"}},
};
// The name generator turns each case's name into the test's suffix, e.g.
// Commands/LanguageTest.EveryTextInTheRunsLanguage/Help.
INSTANTIATE_TEST_SUITE_P(Commands, LanguageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
