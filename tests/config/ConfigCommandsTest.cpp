/*
 * Drives the command-line entry point cli::RunCli with "config" subcommands against a temporary
 * INI file and checks the exit status, printed output, error text and the file's bytes afterwards.
 * Each test first writes the file with WriteFile and Entry, which store values in scrambled form,
 * and then calls Run, which clears both captured streams so each check sees only the last run.
 * Writes are compared with what IniFile::SetInt produces on a copy of the same file, reads go back
 * through "get" or "show", and refused commands must leave the file exactly as written. In these
 * tests status 0 means done, 1 a refused or failed operation and 2 a usage error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "cli/Cli.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "core/SafeFile.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::Entry;
using test::ReadFile;
using test::WriteFile;

class ConfigCommandsTest : public ::testing::Test {
protected:
    // Runs "vantrel-cli --config <file> config <args...>".
    int Run(const std::vector<std::string>& args) { return RunWith(m_file, args); }

    // Prepends the program name, --config with the file and the "config" subcommand, so callers
    // pass only the subcommand and its operands. The argv pointers point into the strings held by
    // all, which stays alive until RunCli returns.
    int RunWith(const fs::path& file, const std::vector<std::string>& args) {
        std::vector<std::string> all = {"vantrel-cli", "--config", file.string(), "config"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<const char*> argv;
        for (const std::string& arg : all) {
            argv.push_back(arg.c_str());
        }
        // Both streams are cleared before each run, so consecutive Run calls in one test are
        // checked only against their own output.
        m_out.str("");
        m_err.str("");
        return cli::RunCli(static_cast<int>(argv.size()), argv.data(), m_out, m_err);
    }

    test::TempDir m_dir;
    // The fixture never creates this file, so a test that needs a missing file simply doesn't
    // write it.
    fs::path m_file = m_dir / "confight.ini";
    std::ostringstream m_out;
    std::ostringstream m_err;
};

// The file is written with LF line ends and holds a comment line. The first write through the CLI
// turns every line end into CR LF and keeps the comment, as AnyWritesOtherNames shows.
const std::string kSample = "[int]\n" + Entry("KeyNum", "8") + "\n; note\n[String]\n" +
                            Entry("man", "\xD6\xD0\xCE\xC4 Ltd") + "\n";

TEST_F(ConfigCommandsTest, GetPrintsTheDescrambledValue) {
    WriteFile(m_file, kSample);
    EXPECT_EQ(Run({"get", "int", "KeyNum"}), 0);
    EXPECT_EQ(m_out.str(), "8\n");
    EXPECT_EQ(Run({"get", "String", "man"}), 0);
    EXPECT_EQ(m_out.str(), "中文 Ltd\n");

    // A key the section lacks gives status 1, nothing on stdout and a message on stderr.
    EXPECT_EQ(Run({"get", "int", "KeyDelay"}), 1);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str(), "");
}

TEST_F(ConfigCommandsTest, GetOfAMissingFileSaysItIsMissing) {
    // With no file at all, get returns 1 with this fixed message instead of the lookup messages
    // checked in GetSaysWhichNamesTheFileHas.
    EXPECT_EQ(Run({"get", "int", "KeyNum"}), 1);
    EXPECT_EQ(m_err.str(), "配置文件丢失,请检查!\n");
}

TEST_F(ConfigCommandsTest, SetWritesWhatSetIntWrites) {
    struct Case {
        const char* key;
        int value;
        bool any;  // written with --any
    };
    // The --any cases hold values outside what the tool accepts, such as 0 and -5 for KeyDelay and
    // the int extremes. These pass only with the flag.
    const Case cases[] = {
        {"KeyDelay", 10, false}, {"KeyDelay", 255, false},    {"KeyNum", 1, false},
        {"KeyNum", 64, false},   {"UartBaud", 3, false},      {"WorkMode", 4, false},
        {"KeyHold", 0, false},   {"PinTring", 1, false},      {"KeyDelay", 0, true},
        {"KeyDelay", -5, true},  {"KeyDelay", INT_MAX, true}, {"KeyDelay", INT_MIN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        WriteFile(m_file, kSample);
        // The reference copy goes through IniFile::SetInt directly, so the CLI's file must match
        // it byte for byte, including line ends and where the entry is placed.
        IniFile reference;
        const fs::path referenceFile = m_dir / "reference.ini";
        WriteFile(referenceFile, kSample);
        reference.SetFileName(referenceFile);
        ASSERT_TRUE(reference.Load());
        reference.SetInt("int", c.key, c.value);

        std::vector<std::string> args = {"set", "int", c.key, std::to_string(c.value)};
        if (c.any) {
            // The flag is accepted here after the operands, and in AnyWritesOtherNames before
            // them.
            args.emplace_back("--any");
        }
        EXPECT_EQ(Run(args), 0) << m_err.str();
        EXPECT_EQ(ReadFile(m_file), ReadFile(referenceFile));
        EXPECT_EQ(Run({"get", "int", c.key}), 0);
        EXPECT_EQ(m_out.str(), std::to_string(c.value) + "\n");
    }
}

// Without --any only the nine values the tool reads can be written, each
// with its own command and within what the tool takes; the refusal says what
// would be right.
TEST_F(ConfigCommandsTest, SetRefusesWhatTheToolWouldNotRead) {
    // Each expected string is a fragment of the error: the allowed keys or sections, the allowed
    // range, or the command to use instead. Names match case-sensitively. "8x" is refused with the
    // range message rather than read as 8. set and set-text are not interchangeable.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"set", "int", "keynum", "9"}, "UartBaud, WorkMode, PinTring, KeyHold, KeyDelay, KeyNum"},
        {{"set", "Int", "KeyNum", "8"}, "int, String"},
        {{"set-text", "string", "man", "x"}, "int, String"},
        {{"set-text", "String", "Man", "x"}, "man, phone, www"},
        {{"set", "int", "KeyDelay", "5"}, "10 到 255"},
        {{"set", "int", "KeyDelay", "256"}, "10 到 255"},
        {{"set", "int", "KeyNum", "0"}, "1 到 64"},
        {{"set", "int", "KeyNum", "65"}, "1 到 64"},
        {{"set", "int", "KeyNum", "8x"}, "1 到 64"},
        {{"set", "int", "UartBaud", "4"}, "0 到 3"},
        {{"set", "int", "WorkMode", "-1"}, "0 到 4"},
        {{"set", "int", "PinTring", "2"}, "0 到 1"},
        {{"set", "int", "KeyHold", "2"}, "0 到 1"},
        {{"set", "String", "man", "5"}, "config set-text"},
        {{"set-text", "int", "KeyNum", "5"}, "config set "},
    };
    for (const auto& [args, expected] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        WriteFile(m_file, kSample);
        // Every case here is a usage error, and the file must stay unchanged.
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(m_err.str().find(expected), std::string::npos) << m_err.str();
        EXPECT_EQ(ReadFile(m_file), kSample);
    }
}

TEST_F(ConfigCommandsTest, AnyWritesOtherNames) {
    WriteFile(m_file, kSample);
    // With --any, names outside the tool's list are written. "Int" becomes a new section beside
    // "int" because section and key names are case-sensitive.
    EXPECT_EQ(Run({"set", "--any", "Int", "keynum", "9"}), 0) << m_err.str();
    EXPECT_EQ(Run({"set-text", "--any", "Vendor", "KeyNum", "x"}), 0) << m_err.str();
    // Both new sections are appended at the end in the order written, and the whole file now uses
    // CR LF.
    EXPECT_EQ(ReadFile(m_file), "[int]\r\n" + Entry("KeyNum", "8") + "\r\n; note\r\n[String]\r\n" +
                                    Entry("man", "\xD6\xD0\xCE\xC4 Ltd") + "\r\n[Int]\r\n" +
                                    Entry("keynum", "9") + "\r\n[Vendor]\r\n" +
                                    Entry("KeyNum", "x") + "\r\n");
    EXPECT_EQ(Run({"get", "Int", "keynum"}), 0);
    EXPECT_EQ(m_out.str(), "9\n");
}

// get takes names as the file holds them; when it finds none it names those
// the file has.
TEST_F(ConfigCommandsTest, GetSaysWhichNamesTheFileHas) {
    // KeyDelay in [Empty] holds the literal NULL, so the key is present but reported as having no
    // value.
    const std::string twoKeys = kSample + "[Empty]\nKeyDelay=NULL\n";
    struct Case {
        std::string file;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {twoKeys, {"get", "INT", "KeyNum"}, "中没有节 [INT]，文件中的节：int, String, Empty\n"},
        {twoKeys, {"get", "int", "keynum"}, "的节 [int] 中没有 keynum，此节的键：KeyNum\n"},
        {twoKeys, {"get", "String", "phone"}, "的节 [String] 中没有 phone，此节的键：man\n"},
        {"[int]\n", {"get", "int", "KeyNum"}, "的节 [int] 中没有 KeyNum，此节没有键\n"},
        {"", {"get", "int", "KeyNum"}, "中没有节 [int]，文件中没有任何节\n"},
        {twoKeys, {"get", "Empty", "KeyDelay"}, "[Empty] KeyDelay 没有值\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        WriteFile(m_file, c.file);
        EXPECT_EQ(Run(c.args), 1);
        EXPECT_EQ(m_out.str(), "");
        const std::string err = m_err.str();
        // Only the end of the message is compared, because its start names the file path, which
        // differs in each temporary directory.
        EXPECT_TRUE(err.size() >= c.message.size() &&
                    err.compare(err.size() - c.message.size(), std::string::npos, c.message) == 0)
            << err;
    }
}

TEST_F(ConfigCommandsTest, SetCreatesTheNamedFile) {
    // The file doesn't exist beforehand, so set creates it holding just the one section and entry.
    EXPECT_EQ(Run({"set", "int", "KeyNum", "3"}), 0) << m_err.str();
    EXPECT_EQ(ReadFile(m_file), "[int]\r\n" + Entry("KeyNum", "3") + "\r\n");
}

TEST_F(ConfigCommandsTest, RefusedWritesLeaveTheFileAsItWas) {
    // Each of these is refused as a usage error before any write. The cases cover integers that
    // are not plain decimal or exceed the int range, names with a separator, a bracket, a leading
    // blank or nothing at all, text that is not valid UTF-8, and missing operands.
    const std::vector<std::vector<std::string>> usage = {
        {"set", "int", "KeyNum", "12ab"},
        {"set", "int", "KeyNum", "0x10"},
        {"set", "int", "KeyNum", "2147483648"},
        {"set", "int", "KeyNum", ""},
        {"set", "--any", "int", "a=b", "1"},
        {"set", "--any", "int", "", "1"},
        {"set", "--any", "in]t", "KeyNum", "1"},
        {"set", "--any", "int", "KeyNum", "2147483648"},
        {"set-text", "--any", "String", " man", "x"},
        {"set-text", "String", "man", "ab\xC3"},        // not UTF-8: cut short
        {"set-text", "String", "man", "\xED\xA0\x80"},  // not UTF-8: a surrogate half
        {"set"},
        {},
    };
    for (const auto& args : usage) {
        WriteFile(m_file, kSample);
        EXPECT_EQ(Run(args), 2) << ::testing::PrintToString(args);
        EXPECT_EQ(ReadFile(m_file), kSample);
    }

    // These are valid UTF-8 but cannot be stored: either the character has no code in the file's
    // encoding or its scrambled bytes would not read back. So the status is 1 rather than 2.
    const std::vector<std::vector<std::string>> refused = {
        {"set-text", "String", "man", "\xF0\x9F\x98\x80"},  // no GBK code
        {"set-text", "String", "man", "亰"},                // scrambles to a line end
        {"set-text", "String", "man", "a仩"},               // ends in a scrambled blank
        {"set-text", "String", "man", "握烫"},              // scrambles to "NULL"
    };
    for (const auto& args : refused) {
        WriteFile(m_file, kSample);
        EXPECT_EQ(Run(args), 1) << args.back();
        EXPECT_NE(m_err.str(), "") << args.back();
        EXPECT_EQ(ReadFile(m_file), kSample) << args.back();
    }
}

// A write that would make the file larger than the tool reads back is
// refused, saying so, and leaves the file as it was; up to the limit the
// file is written and reads back.
TEST_F(ConfigCommandsTest, WritesThatWouldOutgrowWhatTheToolReadsAreRefused) {
    const std::string head = "[int]\r\n" + Entry("KeyNum", "8") + "\r\n[String]\r\n";
    // With L = kTextFileLimit, "; " and CR LF add 4 bytes to the L - 102 - head.size() x's, so
    // head plus filler comes to L - 98. A man entry of 92 characters then takes 4 + 92 + 2 = 98
    // bytes and fills the file exactly, while 93 characters is one byte over.
    const std::string filler = "; " + std::string(kTextFileLimit - 102 - head.size(), 'x') + "\r\n";
    const std::string full = head + filler;  // 98 bytes short of the limit
    ASSERT_EQ(full.size(), kTextFileLimit - 98);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool fits;
    };
    const Case cases[] = {
        // "man=" and the line end take 6 bytes, the text one a character.
        {"a text to the limit", {"set-text", "String", "man", std::string(92, 'm')}, true},
        {"a text one byte beyond", {"set-text", "String", "man", std::string(93, 'm')}, false},
        {"a long text", {"set-text", "String", "man", std::string(100'000, 'm')}, false},
        {"a long key", {"set", "--any", "Extra", std::string(200, 'k'), "1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(m_file, full);
        const int status = Run(c.args);
        if (c.fits) {
            EXPECT_EQ(status, 0) << m_err.str();
            // A file exactly at the limit is still written and reads back.
            EXPECT_EQ(fs::file_size(m_file), kTextFileLimit);
            EXPECT_EQ(Run({"get", "String", "man"}), 0) << m_err.str();
            EXPECT_EQ(m_out.str(), std::string(92, 'm') + "\n");
            continue;
        }
        EXPECT_EQ(status, 1);
        // The message names the file and the size it would reach, and says nothing was written.
        EXPECT_NE(m_err.str().find(m_file.string() + " 将有 "), std::string::npos) << m_err.str();
        EXPECT_NE(m_err.str().find(" 4194304 字节；未写入任何内容"), std::string::npos);
        // EXPECT_TRUE is used instead of EXPECT_EQ, so a failure doesn't print the whole file's
        // contents.
        EXPECT_TRUE(ReadFile(m_file) == full);
    }

    // The main window's save at close is held to the same limit.
    WriteFile(m_file, head + "; " + std::string(kTextFileLimit - 6 - head.size(), 'x') + "\r\n");
    const std::string before = ReadFile(m_file);
    IniFile ini;
    ini.SetFileName(m_file);
    // SaveToolConfig goes through IniFile rather than the CLI. It must fail with its own message
    // and leave the file untouched.
    const FileOutcome saved = SaveToolConfig(ini, true, {0, 2, 0, 1, "40"});
    EXPECT_FALSE(saved.Ok());
    EXPECT_NE(saved.Error().find("the tool reads back"), std::string::npos) << saved.Error();
    EXPECT_TRUE(ReadFile(m_file) == before);
}

TEST_F(ConfigCommandsTest, SetOfAnUnreadableFileWritesNothing) {
    // A directory takes the file's name, so loading fails. The set must then create nothing inside
    // that directory.
    fs::create_directory(m_file);
    EXPECT_EQ(Run({"set", "int", "KeyNum", "3"}), 1);
    EXPECT_TRUE(fs::is_directory(m_file));
    EXPECT_TRUE(fs::is_empty(m_file));
}

TEST_F(ConfigCommandsTest, SetTextIsReadByTheTool) {
    WriteFile(m_file, kSample);
    EXPECT_EQ(Run({"set-text", "String", "phone", "电话 0755-1234"}), 0) << m_err.str();
    EXPECT_EQ(Run({"set-text", "String", "www", ""}), 0) << m_err.str();
    // 70 is outside KeyNum's range and needs --any. show below prints 64 for it, so show reports
    // what the tool takes rather than the stored number.
    EXPECT_EQ(Run({"set", "--any", "int", "KeyNum", "70"}), 0) << m_err.str();

    // show lists all nine values in a fixed order. Keys absent from the file, like every int key
    // but KeyNum here, appear with the same values as for a missing file.
    EXPECT_EQ(Run({"show"}), 0) << m_err.str();
    EXPECT_EQ(m_out.str(),
              "UartBaud=0\nWorkMode=2\nPinTring=0\nKeyHold=1\nKeyDelay=40\nKeyNum=64\n"
              "man=中文 Ltd\nphone=电话 0755-1234\nwww=\n");
    EXPECT_EQ(m_err.str(), "");
}

TEST_F(ConfigCommandsTest, ShowOfAMissingFileGivesTheMissingFileValues) {
    // With no file, show still prints every value using the missing-file values. It returns 1,
    // reports the missing file and doesn't create it.
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_EQ(m_out.str(),
              "UartBaud=0\nWorkMode=2\nPinTring=0\nKeyHold=1\nKeyDelay=40\nKeyNum=0\n"
              "man=  \nphone=  \nwww=  \n");
    EXPECT_EQ(m_err.str(), "配置文件丢失,请检查!\n");
    EXPECT_FALSE(fs::exists(m_file));
}

}  // namespace
}  // namespace vantrel
