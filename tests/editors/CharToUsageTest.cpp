/*
 * Checks CharToUsage, which maps one byte to a usage in code byte 1 and may OR flag bits into code
 * byte 0, and FirstGbkByte, which yields the first byte of a text's first character in GBK. Each
 * parameterized case starts from a fixed code pair, applies one byte and compares both bytes. A
 * sweep over all 256 bytes checks that bits already set in byte 0 stay set. The GBK test covers
 * one-byte, two-byte, empty, unencodable and truncated text.
 */
#include "editors/KeyboardAction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vantrel {
namespace {

// One input byte and what CharToUsage must leave in the two code bytes.
struct CharCase {
    int byte;
    int usage;                ///< code byte 1 afterwards; -1: unchanged
    // Code byte 0 starts at 0 in MapsTheByte, so this is its whole expected value; for example,
    // byte 0x81 must leave 0x02.
    std::uint8_t addedFlags;  ///< bits added to code byte 0
};

// gtest prints this for a failing case; only the byte is shown, as in "byte 0x61" for 'a'.
void PrintTo(const CharCase& c, std::ostream* os) {
    *os << "byte 0x" << std::hex << c.byte;
}

// "x61": the byte in hex, as a test name.
std::string CaseName(const CharCase& c) {
    // Eight chars hold "x", two hex digits and the terminator, since every byte used here is at
    // most 0xFF.
    char name[8];
    std::snprintf(name, sizeof name, "x%02X", static_cast<unsigned>(c.byte));
    return name;
}

class CharToUsageTest : public ::testing::TestWithParam<CharCase> {};

TEST_P(CharToUsageTest, MapsTheByte) {
    const CharCase& c = GetParam();
    // Code byte 1 starts at a marker so "unchanged" can be told from 0.
    CodeBytes code{0x00, 0xEE};
    CharToUsage(static_cast<std::uint8_t>(c.byte), code);
    // A usage of -1 expects the 0xEE marker, meaning CharToUsage left byte 1 alone.
    EXPECT_EQ(code[1], c.usage < 0 ? 0xEE : c.usage);
    EXPECT_EQ(code[0], c.addedFlags);
}

// The bit that shifted symbols add, e.g. '!' maps to 0x1E, the same usage as '1', plus kShift.
constexpr std::uint8_t kShift = 0x02;

// 'a' and 'A' share usage 0x04 with no flag; digits '1' to '9' run 0x1E to 0x26 and '0' is 0x27;
// bytes 0x80 to 0x87 each add one bit (0x80 gives 0x01, 0x87 gives 0x80) and leave byte 1
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    LettersDigitsControlKeys, CharToUsageTest,
    ::testing::Values(CharCase{'a', 0x04, 0}, CharCase{'z', 0x1D, 0}, CharCase{'A', 0x04, 0},
                      CharCase{'Z', 0x1D, 0}, CharCase{'1', 0x1E, 0}, CharCase{'9', 0x26, 0},
                      CharCase{'0', 0x27, 0}, CharCase{0x7F, 0x4C, 0}, CharCase{0x80, -1, 0x01},
                      CharCase{0x81, -1, 0x02}, CharCase{0x82, -1, 0x04}, CharCase{0x83, -1, 0x08},
                      CharCase{0x84, -1, 0x10}, CharCase{0x87, -1, 0x80}, CharCase{0xB0, 0x28, 0},
                      CharCase{0xB3, 0x2B, 0}, CharCase{0xC1, 0x39, 0}, CharCase{0xCD, 0x45, 0},
                      CharCase{0xD1, 0x49, 0}, CharCase{0xD5, 0x4D, 0}, CharCase{0xD7, 0x4F, 0},
                      CharCase{0xDA, 0x52, 0}),
    [](const auto& info) { return CaseName(info.param); });

// Bytes just outside each mapped range, which must leave both code bytes as they were.
INSTANTIATE_TEST_SUITE_P(UnmappedBytes, CharToUsageTest,
                         ::testing::Values(CharCase{0x00, -1, 0}, CharCase{0x01, -1, 0},
                                           CharCase{0x1F, -1, 0}, CharCase{0x88, -1, 0},
                                           CharCase{0xAF, -1, 0}, CharCase{0xB4, -1, 0},
                                           CharCase{0xC0, -1, 0}, CharCase{0xCE, -1, 0},
                                           CharCase{0xD0, -1, 0}, CharCase{0xD6, -1, 0},
                                           CharCase{0xDB, -1, 0}, CharCase{0xFF, -1, 0}),
                         [](const auto& info) { return CaseName(info.param); });

// Symbols that share a usage come in pairs: the unshifted one without flags, the other with
// kShift, e.g. ';' and ':' both 0x33.
INSTANTIATE_TEST_SUITE_P(
    Symbols, CharToUsageTest,
    ::testing::Values(
        CharCase{' ', 0x2C, 0}, CharCase{'!', 0x1E, kShift}, CharCase{'"', 0x34, kShift},
        CharCase{'#', 0x20, kShift}, CharCase{'$', 0x21, kShift}, CharCase{'%', 0x22, kShift},
        CharCase{'&', 0x24, kShift}, CharCase{'\'', 0x34, 0}, CharCase{'(', 0x26, kShift},
        CharCase{')', 0x27, kShift}, CharCase{'*', 0x25, kShift}, CharCase{'+', 0x2E, kShift},
        CharCase{',', 0x36, 0}, CharCase{'-', 0x2D, 0}, CharCase{'.', 0x37, 0},
        CharCase{'/', 0x38, 0}, CharCase{':', 0x33, kShift}, CharCase{';', 0x33, 0},
        CharCase{'<', 0x36, kShift}, CharCase{'=', 0x2E, 0}, CharCase{'>', 0x37, kShift},
        CharCase{'?', 0x38, kShift}, CharCase{'@', 0x1F, kShift}, CharCase{'[', 0x2F, 0},
        CharCase{'\\', 0x31, 0}, CharCase{']', 0x30, 0}, CharCase{'^', 0x23, kShift},
        CharCase{'_', 0x2D, kShift}, CharCase{'`', 0x35, 0}, CharCase{'{', 0x2F, kShift},
        CharCase{'|', 0x31, kShift}, CharCase{'}', 0x30, kShift}, CharCase{'~', 0x35, kShift}),
    [](const auto& info) { return CaseName(info.param); });

TEST(CharToUsage, OnlyAddsBitsToCodeByte0) {
    for (int b = 0; b < 256; ++b) {
        // Byte 0 starts with every other bit set, so any bit that CharToUsage cleared would show
        // in the mask.
        CodeBytes code{0x55, 0x00};
        CharToUsage(static_cast<std::uint8_t>(b), code);
        EXPECT_EQ(code[0] & 0x55, 0x55) << "byte " << b;
    }
}

TEST(FirstGbkByte, TakesTheFirstCharacterOnly) {
    EXPECT_EQ(FirstGbkByte("a"), std::optional<std::uint8_t>('a'));
    // 0xD6 is the first byte of the two-byte GBK form of 中; the second byte is dropped.
    EXPECT_EQ(FirstGbkByte("中文"), std::optional<std::uint8_t>(0xD6));
    // The rest of the text does not matter, even when GBK cannot hold it.
    EXPECT_EQ(FirstGbkByte("a😀"), std::optional<std::uint8_t>('a'));
    EXPECT_EQ(FirstGbkByte(""), std::nullopt);
    // Empty text, a character GBK cannot encode, and truncated UTF-8 all give no byte.
    EXPECT_EQ(FirstGbkByte("😀"), std::nullopt);
    EXPECT_EQ(FirstGbkByte("\xE4\xB8"), std::nullopt);  // truncated sequence
}

}  // namespace
}  // namespace vantrel
