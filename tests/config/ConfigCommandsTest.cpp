#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "cli/Cli.h"
#include "config/IniFile.h"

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

    int RunWith(const fs::path& file, const std::vector<std::string>& args) {
        std::vector<std::string> all = {"vantrel-cli", "--config", file.string(), "config"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<const char*> argv;
        for (const std::string& arg : all) {
            argv.push_back(arg.c_str());
        }
        m_out.str("");
        m_err.str("");
        return cli::RunCli(static_cast<int>(argv.size()), argv.data(), m_out, m_err);
    }

    test::TempDir m_dir;
    fs::path m_file = m_dir / "confight.ini";
    std::ostringstream m_out;
    std::ostringstream m_err;
};

const std::string kSample = "[int]\n" + Entry("KeyNum", "8") + "\n; note\n[String]\n" +
                            Entry("man", "\xD6\xD0\xCE\xC4 Ltd") + "\n";

TEST_F(ConfigCommandsTest, GetPrintsTheDescrambledValue) {
    WriteFile(m_file, kSample);
    EXPECT_EQ(Run({"get", "int", "KeyNum"}), 0);
    EXPECT_EQ(m_out.str(), "8\n");
    EXPECT_EQ(Run({"get", "String", "man"}), 0);
    EXPECT_EQ(m_out.str(), "中文 Ltd\n");

    EXPECT_EQ(Run({"get", "int", "KeyDelay"}), 1);
    EXPECT_EQ(m_out.str(), "");
    EXPECT_NE(m_err.str(), "");
}

TEST_F(ConfigCommandsTest, GetOfAMissingFileSaysItIsMissing) {
    EXPECT_EQ(Run({"get", "int", "KeyNum"}), 1);
    EXPECT_EQ(m_err.str(), "配置文件丢失,请检查!\n");
}

TEST_F(ConfigCommandsTest, SetWritesWhatSetIntWrites) {
    for (const int value : {0, 7, -5, INT_MAX, INT_MIN}) {
        WriteFile(m_file, kSample);
        IniFile reference;
        const fs::path referenceFile = m_dir / "reference.ini";
        WriteFile(referenceFile, kSample);
        reference.SetFileName(referenceFile);
        ASSERT_TRUE(reference.Load());
        reference.SetInt("int", "KeyDelay", value);

        EXPECT_EQ(Run({"set", "int", "KeyDelay", std::to_string(value)}), 0) << m_err.str();
        EXPECT_EQ(ReadFile(m_file), ReadFile(referenceFile)) << value;
        EXPECT_EQ(Run({"get", "int", "KeyDelay"}), 0);
        EXPECT_EQ(m_out.str(), std::to_string(value) + "\n");
    }
}

TEST_F(ConfigCommandsTest, SetCreatesTheNamedFile) {
    EXPECT_EQ(Run({"set", "int", "KeyNum", "3"}), 0) << m_err.str();
    EXPECT_EQ(ReadFile(m_file), "[int]\r\n" + Entry("KeyNum", "3") + "\r\n");
}

TEST_F(ConfigCommandsTest, RefusedWritesLeaveTheFileAsItWas) {
    const std::vector<std::vector<std::string>> usage = {
        {"set", "int", "KeyNum", "12ab"},
        {"set", "int", "KeyNum", "0x10"},
        {"set", "int", "KeyNum", "2147483648"},
        {"set", "int", "KeyNum", ""},
        {"set", "int", "a=b", "1"},
        {"set", "int", "", "1"},
        {"set", "in]t", "KeyNum", "1"},
        {"set-text", "String", " man", "x"},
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

TEST_F(ConfigCommandsTest, SetOfAnUnreadableFileWritesNothing) {
    fs::create_directory(m_file);
    EXPECT_EQ(Run({"set", "int", "KeyNum", "3"}), 1);
    EXPECT_TRUE(fs::is_directory(m_file));
    EXPECT_TRUE(fs::is_empty(m_file));
}

TEST_F(ConfigCommandsTest, SetTextIsReadByTheTool) {
    WriteFile(m_file, kSample);
    EXPECT_EQ(Run({"set-text", "String", "phone", "电话 0755-1234"}), 0) << m_err.str();
    EXPECT_EQ(Run({"set-text", "String", "www", ""}), 0) << m_err.str();
    EXPECT_EQ(Run({"set", "int", "KeyNum", "70"}), 0) << m_err.str();

    EXPECT_EQ(Run({"show"}), 0) << m_err.str();
    EXPECT_EQ(m_out.str(),
              "UartBaud=0\nWorkMode=2\nPinTring=0\nKeyHold=1\nKeyDelay=40\nKeyNum=64\n"
              "man=中文 Ltd\nphone=电话 0755-1234\nwww=\n");
    EXPECT_EQ(m_err.str(), "");
}

TEST_F(ConfigCommandsTest, ShowOfAMissingFileGivesTheMissingFileValues) {
    EXPECT_EQ(Run({"show"}), 1);
    EXPECT_EQ(m_out.str(),
              "UartBaud=0\nWorkMode=2\nPinTring=0\nKeyHold=1\nKeyDelay=40\nKeyNum=0\n"
              "man=  \nphone=  \nwww=  \n");
    EXPECT_EQ(m_err.str(), "配置文件丢失,请检查!\n");
    EXPECT_FALSE(fs::exists(m_file));
}

}  // namespace
}  // namespace vantrel
