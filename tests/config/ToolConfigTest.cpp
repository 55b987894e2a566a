/*
 * Tests that LoadToolConfig fills a ToolConfig and three strings from an INI file with [int] and
 * [String] sections, and that SaveToolConfig writes five control values back. Each test writes
 * m_file, loads it, then checks the values and the reporter's messages. For saves it checks either
 * the exact bytes or the stored integers. Loading must come first, since each save goes through
 * the IniFile the load filled.
 */
#include "config/ToolConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "config/IniFile.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::Entry;
using test::ReadFile;
using test::WriteFile;

// Each test gets a fresh temporary folder, so m_file starts absent. Load and the save calls share
// m_ini, and m_reporter records every message shown.
class ToolConfigTest : public ::testing::Test {
protected:
    LoadedToolConfig Load() { return LoadToolConfig(m_ini, m_file, m_reporter); }

    test::TempDir m_dir;
    fs::path m_file = m_dir / "confight.ini";
    IniFile m_ini;
    RecordingReporter m_reporter;
};

TEST_F(ToolConfigTest, ReadsEveryValueOfAFullFile) {
    WriteFile(m_file, "[int]\r\n" + Entry("UartBaud", "3") + "\r\n" + Entry("WorkMode", "4") +
                          "\r\n" + Entry("PinTring", "1") + "\r\n" + Entry("KeyHold", "0") +
                          "\r\n" + Entry("KeyDelay", "250") + "\r\n" + Entry("KeyNum", "12") +
                          "\r\n[String]\r\n" + Entry("man", "\xD6\xD0\xCE\xC4") + "\r\n" +
                          Entry("phone", "123") + "\r\n" + Entry("www", "a.example") + "\r\n");
    const LoadedToolConfig loaded = Load();
    EXPECT_TRUE(loaded.configPresent);
    EXPECT_TRUE(m_reporter.Messages().empty());
    const ToolConfig& c = loaded.config;
    EXPECT_EQ(
        std::vector<int>({c.UartBaud, c.WorkMode, c.PinTring, c.KeyHold, c.KeyDelay, c.KeyNum}),
        std::vector<int>({3, 4, 1, 0, 250, 12}));
    EXPECT_EQ(loaded.vendorName, "中文");
    EXPECT_EQ(loaded.contact, "123");
    EXPECT_EQ(loaded.website, "a.example");
}

TEST_F(ToolConfigTest, AbsentKeysTakeTheirDefaults) {
    // KeyDelay=NULL gives the same 40 as an absent key. Absent strings come back as two spaces,
    // not as empty strings.
    WriteFile(m_file, "[int]\r\nKeyDelay=NULL\r\n[String]\r\n");
    const LoadedToolConfig loaded = Load();
    EXPECT_TRUE(loaded.configPresent);
    EXPECT_TRUE(m_reporter.Messages().empty());
    const ToolConfig& c = loaded.config;
    EXPECT_EQ(
        std::vector<int>({c.UartBaud, c.WorkMode, c.PinTring, c.KeyHold, c.KeyDelay, c.KeyNum}),
        std::vector<int>({0, 2, 0, 1, 40, 8}));
    EXPECT_EQ(loaded.vendorName, "  ");
    EXPECT_EQ(loaded.contact, "  ");
    EXPECT_EQ(loaded.website, "  ");
}

TEST_F(ToolConfigTest, KeyNumAbove64IsCapped) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"3", 3}, {"0", 0}, {"-2", -2}, {"64", 64}, {"65", 64}, {"300", 64}, {"x", 0}};
    for (const auto& [stored, expected] : cases) {
        WriteFile(m_file, "[int]\n" + Entry("KeyNum", stored) + "\n");
        EXPECT_EQ(Load().config.KeyNum, expected) << stored;
    }
}

TEST_F(ToolConfigTest, MissingFileIsReportedOnceAndNothingIsWrittenBack) {
    // Three ways to have no readable file: no path at all, a path that does not exist, and a
    // folder given in place of the file.
    for (const std::optional<fs::path>& file :
         {std::optional<fs::path>(), std::optional(m_file), std::optional(m_dir.Path())}) {
        m_reporter.Clear();
        const LoadedToolConfig loaded = LoadToolConfig(m_ini, file, m_reporter);
        EXPECT_FALSE(loaded.configPresent);
        EXPECT_EQ(m_reporter.Messages(), std::vector<std::string>{"配置文件丢失,请检查!"});
        const ToolConfig& c = loaded.config;
        EXPECT_EQ(
            std::vector<int>({c.UartBaud, c.WorkMode, c.PinTring, c.KeyHold, c.KeyDelay, c.KeyNum}),
            std::vector<int>({0, 2, 0, 1, 40, 0}));
        EXPECT_EQ(loaded.vendorName, "  ");

        // With configPresent false the save reports success yet writes nothing; the emptiness
        // check below proves this for all three paths.
        EXPECT_TRUE(SaveToolConfig(m_ini, loaded.configPresent, {1, 1, 1, 1, "5"}).Ok());
    }
    // Nothing was created, and the directory given as a file is as it was.
    EXPECT_TRUE(fs::is_empty(m_dir.Path()));
}

// Given the files the search looked for, the message names them: the file
// that could not be read, else every one of them.
TEST_F(ToolConfigTest, MissingFileIsNamedWithTheFilesLookedFor) {
    const std::vector<fs::path> lookedFor = {m_dir / "bin" / "confight.ini",
                                             m_dir / "user" / "confight.ini"};
    struct Case {
        const char* name;
        std::optional<fs::path> file;
        std::string message;
    };
    // With nothing found, every searched path is listed, one per line after the header. With a
    // path found but unreadable, only that path is named.
    const Case cases[] = {
        {"none found", std::nullopt,
         "配置文件丢失,请检查!\n查找过的文件：\n" + PathToUtf8(lookedFor[0]) + "\n" +
             PathToUtf8(lookedFor[1])},
        {"found, and not readable", m_dir.Path(),
         "配置文件丢失,请检查!\n查找过的文件：\n" + PathToUtf8(m_dir.Path())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_reporter.Clear();
        const LoadedToolConfig loaded = LoadToolConfig(m_ini, c.file, m_reporter, lookedFor);
        EXPECT_FALSE(loaded.configPresent);
        EXPECT_EQ(loaded.config.KeyNum, 0);
        EXPECT_EQ(m_reporter.Messages(), std::vector<std::string>{c.message});
    }
}

TEST_F(ToolConfigTest, SaveWritesTheFiveValuesInOrderAndKeepsTheRest) {
    const std::string keyNum = Entry("KeyNum", "8");
    const std::string man = Entry("man", "\xD6\xD0");
    WriteFile(m_file, "[int]\n" + keyNum + "\n" + Entry("UartBaud", "0") + "\n[String]\n" + man +
                          "\nextra line");
    const LoadedToolConfig loaded = Load();
    ASSERT_TRUE(loaded.configPresent);

    // KeyNum is not among the saved values, so its 8 stays. The four missing keys follow UartBaud
    // in order. Every line is rewritten with CRLF, and the unknown last line is kept with a CRLF
    // added.
    ASSERT_TRUE(SaveToolConfig(m_ini, loaded.configPresent, {2, 1, 0, 1, "100"}).Ok());
    EXPECT_EQ(ReadFile(m_file), "[int]\r\n" + keyNum + "\r\n" + Entry("UartBaud", "2") + "\r\n" +
                                    Entry("WorkMode", "1") + "\r\n" + Entry("PinTring", "0") +
                                    "\r\n" + Entry("KeyHold", "1") + "\r\n" +
                                    Entry("KeyDelay", "100") + "\r\n[String]\r\n" + man +
                                    "\r\nextra line\r\n");
}

struct SaveCutCase {
    ToolConfigControls controls;
    std::vector<int> stored;  // UartBaud, WorkMode, PinTring, KeyHold, KeyDelay
};

TEST_F(ToolConfigTest, SaveCutsTheControlValues) {
    // As the cases expect, the four integers keep their low eight bits: -1 gives 255, 256 gives 0,
    // 257 gives 1. The delay keeps its low sixteen bits: 70000 − 65536 = 4464, and -1 gives 65535.
    // Leading spaces are skipped and trailing text dropped, so " 25ms" gives 25, while "abc" and
    // "" give 0.
    const std::vector<SaveCutCase> cases = {
        {{0, 2, 0, 1, "40"}, {0, 2, 0, 1, 40}},
        {{-1, -1, -1, -1, "abc"}, {255, 255, 255, 255, 0}},
        {{3, 4, 2, 2, "70000"}, {3, 4, 2, 2, 4464}},
        {{256, 257, 0, 0, " 25ms"}, {0, 1, 0, 0, 25}},
        {{0, 0, 0, 0, "-1"}, {0, 0, 0, 0, 65535}},
        {{0, 0, 0, 0, ""}, {0, 0, 0, 0, 0}},
    };
    for (const SaveCutCase& c : cases) {
        WriteFile(m_file, "[int]\n");
        ASSERT_TRUE(Load().configPresent);
        ASSERT_TRUE(SaveToolConfig(m_ini, true, c.controls).Ok());
        // A key that was never written would read as the -9 fallback, which no case expects.
        const std::vector<int> stored = {
            m_ini.GetInt("int", "UartBaud", -9), m_ini.GetInt("int", "WorkMode", -9),
            m_ini.GetInt("int", "PinTring", -9), m_ini.GetInt("int", "KeyHold", -9),
            m_ini.GetInt("int", "KeyDelay", -9)};
        EXPECT_EQ(stored, c.stored) << c.controls.keyDelayText;
    }
}

}  // namespace
}  // namespace vantrel
