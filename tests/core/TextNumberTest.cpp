/*
 * Checks four readers of numbers in text. ParseLeadingInteger takes white space, then at most one
 * sign, then decimal digits up to the first other character. It gives 0 when there are no digits
 * and clamps to the int32 limits. ParseWholeDecimal and ParseHexByte need the whole text to match
 * and give std::nullopt otherwise. LeadingIntegerLowByte reads the same leading number as
 * ParseLeadingInteger but keeps its exact value modulo 256, not the clamped value.
 */
#include "core/TextNumber.h"

#include <gtest/gtest.h>

#include <limits>

namespace vantrel {
namespace {

struct LeadingIntegerCase {
    const char* name;
    const char* text;
    std::int32_t expected;
};

// Lets googletest print a failing parameter by its case name instead of dumping its fields.
void PrintTo(const LeadingIntegerCase& c, std::ostream* out) {
    *out << c.name;
}

class LeadingIntegerTest : public ::testing::TestWithParam<LeadingIntegerCase> {};

TEST_P(LeadingIntegerTest, FollowsTheCLibraryRule) {
    // Streams the input text so that a failure shows which string was read.
    EXPECT_EQ(ParseLeadingInteger(GetParam().text), GetParam().expected) << GetParam().text;
}

// The last argument names each instantiated test after its case, so every name must be unique and
// made only of letters, digits or underscores. Signs and white space count only before the digits:
// "- 7" and "+-7" give 0, and "0x1E" stops at the x after reading 0. A value past the int32 range
// clamps to the nearest limit instead of failing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingIntegerTest,
    ::testing::Values(
        LeadingIntegerCase{"Empty", "", 0}, LeadingIntegerCase{"NoDigits", "abc", 0},
        LeadingIntegerCase{"DigitsThenLetters", "12abc", 12},
        LeadingIntegerCase{"LeadingWhiteSpace", "  \t\v\f\r\n42", 42},
        LeadingIntegerCase{"Negative", "-5", -5}, LeadingIntegerCase{"PlusSign", "+7", 7},
        LeadingIntegerCase{"TwoSigns", "+-7", 0}, LeadingIntegerCase{"BlankAfterSign", "- 7", 0},
        LeadingIntegerCase{"HexPrefix", "0x1E", 0}, LeadingIntegerCase{"Above255", "300", 300},
        LeadingIntegerCase{"Int32Max", "2147483647", std::numeric_limits<std::int32_t>::max()},
        LeadingIntegerCase{"BeyondInt32Max", "99999999999999999999",
                           std::numeric_limits<std::int32_t>::max()},
        LeadingIntegerCase{"Int32Min", "-2147483648", std::numeric_limits<std::int32_t>::min()},
        LeadingIntegerCase{"BeyondInt32Min", "-99999999999",
                           std::numeric_limits<std::int32_t>::min()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Digits may be upper or lower case and the 0x prefix is optional. Three digits fail even as
// "0x100", and so do a sign or any white space.
TEST(HexByteTest, TakesOneOrTwoHexDigitsWithOptionalPrefix) {
    EXPECT_EQ(ParseHexByte("3A"), std::optional<std::uint8_t>(0x3A));
    EXPECT_EQ(ParseHexByte("3a"), std::optional<std::uint8_t>(0x3A));
    EXPECT_EQ(ParseHexByte("0x3A"), std::optional<std::uint8_t>(0x3A));
    EXPECT_EQ(ParseHexByte("F"), std::optional<std::uint8_t>(0x0F));
    EXPECT_EQ(ParseHexByte("00"), std::optional<std::uint8_t>(0x00));
    for (const char* bad : {"", "0x", "100", "0x100", "G1", "-1", " 1", "1 "}) {
        EXPECT_FALSE(ParseHexByte(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Unlike ParseLeadingInteger, nothing may come before or after the sign and digits. An
// out-of-range value is refused rather than clamped: 2147483648 fails, though one less passes.
TEST(WholeDecimalTest, TakesOnlyASignAndDigitsWithinRange) {
    EXPECT_EQ(ParseWholeDecimal("42"), std::optional<std::int32_t>(42));
    EXPECT_EQ(ParseWholeDecimal("+7"), std::optional<std::int32_t>(7));
    // Leading zeros are decimal too: no octal.
    EXPECT_EQ(ParseWholeDecimal("010"), std::optional<std::int32_t>(10));
    EXPECT_EQ(ParseWholeDecimal("-08"), std::optional<std::int32_t>(-8));
    EXPECT_EQ(ParseWholeDecimal("-1"), std::optional<std::int32_t>(-1));
    EXPECT_EQ(ParseWholeDecimal("2147483647"),
              std::optional<std::int32_t>(std::numeric_limits<std::int32_t>::max()));
    EXPECT_EQ(ParseWholeDecimal("-2147483648"),
              std::optional<std::int32_t>(std::numeric_limits<std::int32_t>::min()));
    for (const char* bad : {"", "-", "+", "12ab", " 1", "1 ", "0x10", "1e3", "1.5", "+-1",
                            "2147483648", "-2147483649", "99999999999999999999"}) {
        EXPECT_FALSE(ParseWholeDecimal(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// The text is a std::string rather than a C string so that cases can be built at run time, as the
// 400-digit ones are.
struct LowByteCase {
    const char* name;
    std::string text;
    std::uint8_t expected;
};

void PrintTo(const LowByteCase& c, std::ostream* out) {
    *out << c.name;
}

class LeadingIntegerLowByteTest : public ::testing::TestWithParam<LowByteCase> {};

// Worked values: 300 is 256 + 44, hence 0x2C; 4294967300 is 2^32 + 4, hence 0x04;
// 18446744073709551617 is 2^64 + 1, hence 0x01. A negative number wraps upward, so -1 and
// -2147483649 give 0xFF and -512 gives 0.
TEST_P(LeadingIntegerLowByteTest, IsTheWholeNumberModulo256) {
    EXPECT_EQ(LeadingIntegerLowByte(GetParam().text), GetParam().expected);
}

// The number is kept whole however long it is. 10^400 is a multiple of 256 because 10^8 already
// is, so 400 nines leave 255 and their negative leaves 1. "2147483647" gives 0xFF from its own low
// byte, not from any clamping.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingIntegerLowByteTest,
    ::testing::Values(LowByteCase{"NoDigits", "abc", 0x00}, LowByteCase{"Small", "4", 0x04},
                      LowByteCase{"Above255", "300", 0x2C}, LowByteCase{"MinusOne", "-1", 0xFF},
                      LowByteCase{"MinusMultipleOf256", "-512", 0x00},
                      LowByteCase{"LeadingRule", " \t+260px", 0x04},
                      LowByteCase{"Int32Max", "2147483647", 0xFF},
                      LowByteCase{"Beyond32Bits", "4294967300", 0x04},
                      LowByteCase{"NegativeBeyond32Bits", "-2147483649", 0xFF},
                      LowByteCase{"Beyond64Bits", "18446744073709551617", 0x01},
                      // 10^400 - 1 and its negative: far past any integer type.
                      LowByteCase{"FourHundredNines", std::string(400, '9'), 0xFF},
                      LowByteCase{"MinusFourHundredNines", "-" + std::string(400, '9'), 0x01}),
    [](const ::testing::TestParamInfo<LowByteCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel
