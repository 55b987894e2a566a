/*
 * Tests ScrambleValue and ScrambledCopy, which XOR each stored byte with one of two keys chosen by
 * the byte's position parity, and the IsStorable checks, which tell whether a name or value would
 * read back unchanged. It also tests IniFile itself. Lookup reads the file on each call and
 * returns the raw value or the word NULL, while GetInt and GetString descramble it. Load splits
 * the file into lines, Store edits those lines in memory, and Save writes them back with CR LF
 * line ends through a temporary file; SetInt stores and saves in one step. Failed loads and saves
 * keep the lines already in memory.
 */
#include "config/IniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// These are the bytes the tests treat as lost on reading: NUL, byte 26, the space, and tab through
// carriage return (9 to 13). That covers the blanks trimmed around values and the line ends.
constexpr bool IsUnstorableByte(unsigned char byte) {
    return byte == 0 || byte == 26 || byte == ' ' || (byte >= '\t' && byte <= '\r');
}

TEST(ScrambleValueTest, IsItsOwnInverseAndUsesOneKeyPerParity) {
    std::string bytes;
    // The 512 bytes hold the values 0 to 255 twice in sequence.
    for (int i = 0; i < 512; ++i) {
        bytes.push_back(static_cast<char>(i & 0xFF));
    }
    std::string scrambled = bytes;
    ScrambleValue(scrambled);
    EXPECT_NE(scrambled, bytes);

    // This is the XOR of a scrambled byte with its original. The loop requires it to equal the one
    // at position 0 or 1 of the same parity, so the key depends only on whether the position is
    // even or odd.
    const auto keyAt = [&](std::size_t i) {
        return static_cast<unsigned char>(scrambled[i] ^ bytes[i]);
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_EQ(keyAt(i), keyAt(i % 2)) << "position " << i;
    }

    // A second scramble restores the original, so the same call both hides and recovers a value.
    ScrambleValue(scrambled);
    EXPECT_EQ(scrambled, bytes);
}

TEST(ScrambleValueTest, PrintableAsciiNeverScramblesToAByteThatIsLost) {
    for (int c = 0x20; c <= 0x7E; ++c) {
        // Each character is tried at position 0 and at position 1 next to a '#', so it meets both
        // keys.
        for (std::size_t position = 0; position < 2; ++position) {
            std::string text = "##";
            text[position] = static_cast<char>(c);
            const std::string scrambled = ScrambledCopy(text);
            EXPECT_FALSE(IsUnstorableByte(static_cast<unsigned char>(scrambled[position])))
                << "character " << c << " at position " << position;
            EXPECT_TRUE(IsStorableValue(scrambled));
        }
    }
}

TEST(ScrambleValueTest, CommonChineseCharactersSurviveAtEitherOffset) {
    // GB2312 area: lead bytes 0xA1-0xF7, trail bytes 0xA1-0xFE.
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_TRUE(IsStorableValue(ScrambledCopy(character))) << lead << " " << trail;
            // The "a" prefix moves both bytes of the character by one position, so each byte also
            // meets the other key.
            ASSERT_TRUE(IsStorableValue(ScrambledCopy("a" + character))) << lead << " " << trail;
        }
    }
}

TEST(StorableTest, NamesAndValuesThatWouldNotReadBack) {
    EXPECT_TRUE(IsStorableSection("int"));
    // A bracket right after a lead byte is the second half of a two-byte character and doesn't
    // close the header; a plain ] inside the name would.
    EXPECT_TRUE(IsStorableSection("\xB0]"));  // "]" as a trail byte
    EXPECT_FALSE(IsStorableSection("a]b"));
    EXPECT_FALSE(IsStorableSection(" int"));
    EXPECT_FALSE(IsStorableSection("in\nt"));

    EXPECT_TRUE(IsStorableKey("KeyDelay"));
    // In the same way, a = that follows a lead byte is part of the key and doesn't split key from
    // value.
    EXPECT_TRUE(IsStorableKey("\x81="));  // "=" as a trail byte
    EXPECT_FALSE(IsStorableKey(""));
    EXPECT_FALSE(IsStorableKey("a=b"));
    EXPECT_FALSE(IsStorableKey("[a"));
    EXPECT_FALSE(IsStorableKey("a "));

    // An empty value can be stored. NULL cannot, because Lookup returns that word for a missing
    // entry. Leading or trailing blanks, line breaks, NUL and byte 26 would not read back.
    EXPECT_TRUE(IsStorableValue(""));
    EXPECT_TRUE(IsStorableValue("a b=c"));
    EXPECT_FALSE(IsStorableValue("NULL"));
    EXPECT_FALSE(IsStorableValue(" a"));
    EXPECT_FALSE(IsStorableValue("a\t"));
    EXPECT_FALSE(IsStorableValue("a\nb"));
    EXPECT_FALSE(IsStorableValue(std::string("a\0b", 3)));
    EXPECT_FALSE(
        IsStorableValue("a\x1a"
                        "b"));
}

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { m_ini.SetFileName(m_file); }

    void WriteFile(std::string_view content) { test::WriteFile(m_file, content); }
    std::string FileBytes() const { return test::ReadFile(m_file); }

    test::TempDir m_dir;
    fs::path m_file = m_dir / "settings.ini";
    IniFile m_ini;
};

struct LookupCase {
    const char* name;
    std::string content;
    std::string section;
    std::string key;
    std::string expected;  // raw text, or "NULL"
};

TEST_F(IniFileTest, LookupFollowsTheSyntax) {
    // Only the first section of a name and the first entry of a key are searched. A header without
    // its closing bracket counts as a section with the empty name. Blanks around names and values
    // are trimmed while inner ones stay, and a line starting with ; is an ordinary entry.
    const std::vector<LookupCase> cases = {
        {"blanks inside the brackets", "[ int ]\nk=v\n", "int", "k", "v"},
        {"text after the bracket", "[int] old\nk=v\n", "int", "k", "v"},
        {"indented header", "  \t[int]\nk=v\n", "int", "k", "v"},
        {"no closing bracket is not the section", "[int\nk=v\n", "int", "k", "NULL"},
        {"no closing bracket names the empty section", "[int\nk=v\n", "", "k", "v"},
        {"blanks around key and value", "[int]\n  KeyDelay =  7f  \n", "int", "KeyDelay", "7f"},
        {"inner blanks and signs stay", "[int]\nk = a = b\n", "int", "k", "a = b"},
        {"keys are case-sensitive", "[int]\nkeydelay=1\n", "int", "KeyDelay", "NULL"},
        {"sections are case-sensitive", "[Int]\nk=1\n", "int", "k", "NULL"},
        {"only the first of two sections", "[int]\na=1\n[int]\nb=2\n", "int", "b", "NULL"},
        {"only the first of two entries", "[int]\na=1\na=2\n", "int", "a", "1"},
        {"entry before the first header", "a=1\n[int]\n", "int", "a", "NULL"},
        {"next header ends the section", "[a]\n[b]\nk=1\n", "a", "k", "NULL"},
        {"indented next header ends it too", "[a]\n  [b]\nk=1\n", "a", "k", "NULL"},
        {"a line without = matches no key", "[int]\nk\nk=v\n", "int", "k", "v"},
        {"a semicolon line is an entry", "[int]\n;c=1\n", "int", ";c", "1"},
        {"last line without a terminator", "[int]\nk=v", "int", "k", "v"},
        {"CR LF line ends", "[int]\r\nk=v\r\n", "int", "k", "v"},
        {"empty value", "[int]\nk=\n", "int", "k", ""},
        {"trail byte like ] in a section name", "[\xB0]x]\nk=v\n", "\xB0]x", "k", "v"},
        {"trail byte like = in a key", "[int]\n\x81=k=v\n", "int", "\x81=k", "v"},
        {"trail byte like [ does not open a header", "[a]\n\x81[=v\n", "a", "\x81[", "v"},
        {"lead byte at the end of a header", "[a\xB0\nk=v\n", "", "k", "v"},
    };
    // The same IniFile serves every case. Lookup rereads the file on each call, so each result
    // reflects only the content just written.
    for (const LookupCase& c : cases) {
        WriteFile(c.content);
        EXPECT_EQ(m_ini.Lookup(c.section, c.key), c.expected) << c.name;
    }
}

TEST_F(IniFileTest, LookupOfAMissingFileFindsNothing) {
    EXPECT_EQ(m_ini.Lookup("int", "k"), "NULL");
    EXPECT_FALSE(m_ini.LastOpenOk());
    // A directory exists at the path but cannot be read as a file, so it must also count as
    // missing.
    m_ini.SetFileName(m_dir.Path());  // a directory is no file
    EXPECT_EQ(m_ini.Lookup("int", "k"), "NULL");
    EXPECT_FALSE(m_ini.LastOpenOk());
}

TEST_F(IniFileTest, LoadSplitsAtLfAndDropsOnlyTheCrBeforeIt) {
    // Only a CR directly before an LF is dropped: "b\r\r\n" keeps one CR, and a lone CR stays
    // inside its line. A last line without LF still counts, a final LF adds no empty line, and an
    // empty file gives no lines.
    WriteFile("a\r\nb\r\r\nc\rd\n\n\ne");
    ASSERT_TRUE(m_ini.Load());
    EXPECT_EQ(m_ini.Lines(), (std::vector<std::string>{"a", "b\r", "c\rd", "", "", "e"}));

    WriteFile("");
    ASSERT_TRUE(m_ini.Load());
    EXPECT_TRUE(m_ini.Lines().empty());
}

TEST_F(IniFileTest, FailedLoadKeepsTheLines) {
    WriteFile("[int]\nk=v\n");
    ASSERT_TRUE(m_ini.Load());
    fs::remove(m_file);
    // Load fails once the file is gone but keeps the lines from the previous successful load.
    EXPECT_FALSE(m_ini.Load());
    EXPECT_EQ(m_ini.Lines(), (std::vector<std::string>{"[int]", "k=v"}));
}

TEST_F(IniFileTest, ValuesAreDescrambled) {
    using test::Entry;
    WriteFile("[int]\n" + Entry("neg", "-5") + "\n" + Entry("mixed", "12ab") + "\n" +
              Entry("letters", "ab") + "\n" + Entry("blank", "  7") + "\n" +
              Entry("zero", std::string("12\0"
                                        "9",
                                        4)) +
              "\nnone=NULL\n[String]\n" + Entry("man", "\xD6\xD0\xCE\xC4") + "\n");

    // After leading blanks, GetInt reads an optional sign and digits and stops at the first other
    // byte, NUL included. It gives 0 when no digit comes first; only a missing entry or NULL gives
    // the default.
    EXPECT_EQ(m_ini.GetInt("int", "neg", 99), -5);
    EXPECT_EQ(m_ini.GetInt("int", "mixed", 99), 12);
    EXPECT_EQ(m_ini.GetInt("int", "letters", 99), 0);
    EXPECT_EQ(m_ini.GetInt("int", "blank", 99), 7);
    EXPECT_EQ(m_ini.GetInt("int", "zero", 99), 12);
    EXPECT_EQ(m_ini.GetInt("int", "none", 99), 99);
    EXPECT_EQ(m_ini.GetInt("int", "absent", 99), 99);

    EXPECT_EQ(m_ini.GetString("String", "man", "-"), "\xD6\xD0\xCE\xC4");
    // GetString also stops at the NUL and returns "12". It gives the default for NULL or a missing
    // entry.
    EXPECT_EQ(m_ini.GetString("int", "zero", "-"), "12");
    EXPECT_EQ(m_ini.GetString("int", "none", "-"), "-");
    EXPECT_EQ(m_ini.GetString("String", "absent", "  "), "  ");
}

struct StoreCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string after;  // the file after Store(section, key, "X") and Save
};

TEST_F(IniFileTest, StorePutsTheLineInItsPlaceAndKeepsEveryOtherLine) {
    // Store replaces the first matching entry with a bare key=value. Otherwise it inserts the
    // entry right before the next header, after any blank lines, or appends it at the end of the
    // section or file. An entry of that key before any header doesn't belong to the section. Every
    // other line is kept as it was, with only its line end turned into CR LF.
    const std::vector<StoreCase> cases = {
        {"replaced without its old spacing", "[int]\n  a = 1 \nb=2\n", "int", "a",
         "[int]\r\na=X\r\nb=2\r\n"},
        {"inserted before the next header", "[int]\na=1\n\n[s]\nc=3\n", "int", "b",
         "[int]\r\na=1\r\n\r\nb=X\r\n[s]\r\nc=3\r\n"},
        {"appended to the last section", "[s]\nc=3\n[int]\na=1", "int", "b",
         "[s]\r\nc=3\r\n[int]\r\na=1\r\nb=X\r\n"},
        {"after a header on the last line", "[s]\nc=3\n[int]", "int", "b",
         "[s]\r\nc=3\r\n[int]\r\nb=X\r\n"},
        {"new section at the end", "[s]\nc=3\n", "int", "b", "[s]\r\nc=3\r\n[int]\r\nb=X\r\n"},
        {"first of two sections", "[int]\na=1\n[int]\nb=2\n", "int", "b",
         "[int]\r\na=1\r\nb=X\r\n[int]\r\nb=2\r\n"},
        {"an entry before the first header stays", "b=1\n[int]\n", "int", "b",
         "b=1\r\n[int]\r\nb=X\r\n"},
        {"odd lines kept byte for byte", "[int]\n ; note \n\t\nno equals\nb=\x81=\n", "int", "b",
         "[int]\r\n ; note \r\n\t\r\nno equals\r\nb=X\r\n"},
        {"CR LF file", "[int]\r\na=1\r\n", "int", "a", "[int]\r\na=X\r\n"},
    };
    for (const StoreCase& c : cases) {
        WriteFile(c.before);
        ASSERT_TRUE(m_ini.Load()) << c.name;
        m_ini.Store(c.section, c.key, "X");
        ASSERT_TRUE(m_ini.Save()) << c.name;
        EXPECT_EQ(FileBytes(), c.after) << c.name;
    }
}

TEST_F(IniFileTest, SetIntRoundTripsThroughTheFile) {
    WriteFile("[String]\nman=x\n");
    // Each round reloads, stores, saves and reads back. Since every SetInt writes the file, the
    // file ends up holding the last value, INT_MIN.
    for (const std::int32_t value : {0, 7, -5, 65535, INT_MAX, INT_MIN}) {
        ASSERT_EQ(m_ini.GetString("String", "man", ""), ScrambledCopy("x"));  // loads the file
        m_ini.SetInt("int", "KeyDelay", value);
        EXPECT_EQ(m_ini.GetInt("int", "KeyDelay", 1), value);
        // Lookup returns the stored text, which is the decimal string scrambled, not the number
        // itself.
        EXPECT_EQ(m_ini.Lookup("int", "KeyDelay"), ScrambledCopy(std::to_string(value)));
    }
    EXPECT_EQ(FileBytes(),
              "[String]\r\nman=x\r\n[int]\r\nKeyDelay=" + ScrambledCopy("-2147483648") + "\r\n");
}

TEST_F(IniFileTest, WritingBeforeAnyReadKeepsOnlyTheWrittenLines) {
    WriteFile("[String]\nman=x\n[int]\nKeyNum=8\n");
    // Nothing has been loaded yet, so SetInt saves only the lines held in memory. The earlier
    // [String] section and KeyNum entry are gone from the file afterwards.
    m_ini.SetInt("int", "UartBaud", 1);
    m_ini.SetInt("int", "KeyHold", 0);
    EXPECT_EQ(FileBytes(), "[int]\r\nUartBaud=" + ScrambledCopy("1") +
                               "\r\nKeyHold=" + ScrambledCopy("0") + "\r\n");
}

TEST_F(IniFileTest, SaveLeavesNoTemporaryFileBehind) {
    m_ini.Store("int", "k", "v");
    ASSERT_TRUE(m_ini.Save());
    EXPECT_EQ(FileBytes(), "[int]\r\nk=v\r\n");
    // Exactly one directory entry is left, the saved file, so the temporary file used while saving
    // has been removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.Path()), fs::directory_iterator()), 1);
}

// A save that cannot be made leaves the lines as they are: a later save
// writes them. Names the old saver used for its new file do not stand in the
// way.
TEST_F(IniFileTest, FailedSaveKeepsTheLinesForALaterSave) {
    const fs::path file = m_dir / "later" / "settings.ini";
    m_ini.SetFileName(file);
    m_ini.Store("int", "k", "new");
    // The parent directory is missing, so Save fails, reports it in LastError and keeps the stored
    // line in memory.
    EXPECT_FALSE(m_ini.Save());
    EXPECT_FALSE(m_ini.LastOpenOk());
    EXPECT_NE(m_ini.LastError().find("does not exist"), std::string::npos) << m_ini.LastError();

    fs::create_directory(file.parent_path());
    // A directory named like the file plus ".new" doesn't stop the second save.
    fs::create_directory(fs::path(file) += ".new");
    EXPECT_TRUE(m_ini.Save()) << m_ini.LastError();
    EXPECT_EQ(test::ReadFile(file), "[int]\r\nk=new\r\n");
}

// The file name is taken by a directory: the new file is written but cannot
// replace it. The directory and what is in it stay, and no new file is left.
TEST_F(IniFileTest, SaveOverADirectoryFailsAndCleansUp) {
    // The target path is a directory holding a file, so replacing it must fail.
    fs::create_directory(m_file);
    test::WriteFile(m_file / "inner", "keep");
    m_ini.Store("int", "k", "v");
    EXPECT_FALSE(m_ini.Save());
    EXPECT_TRUE(fs::is_directory(m_file));
    EXPECT_EQ(test::ReadFile(m_file / "inner"), "keep");
    EXPECT_FALSE(fs::exists(fs::path(m_file) += ".new"));
}

TEST_F(IniFileTest, SaveIntoAMissingDirectoryFails) {
    m_ini.SetFileName(m_dir / "missing" / "settings.ini");
    m_ini.Store("int", "k", "v");
    EXPECT_FALSE(m_ini.Save());
    EXPECT_FALSE(m_ini.LastOpenOk());
    // Save creates no missing directories on the way.
    EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

#ifndef _WIN32
TEST_F(IniFileTest, SaveKeepsAccessRightsAndLinks) {
    const fs::path real = m_dir / "real.ini";
    test::WriteFile(real, "[int]\nk=1\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    // m_file is a symbolic link to real, which has owner-only read and write rights.
    fs::create_symlink(real, m_file);

    ASSERT_TRUE(m_ini.Load());
    m_ini.Store("int", "k", "2");
    ASSERT_TRUE(m_ini.Save());
    // After the save the link is still a link, and the target holds the new content with its
    // rights unchanged.
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(test::ReadFile(real), "[int]\r\nk=2\r\n");
    EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}
#endif

}  // namespace
}  // namespace vantrel
