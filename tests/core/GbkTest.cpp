#include "core/Gbk.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(GbkTest, AsciiPassesUnchanged) {
    EXPECT_EQ(Utf8ToGbk("Ctrl+a 123"), std::optional<std::string>("Ctrl+a 123"));
    EXPECT_EQ(GbkToUtf8("Ctrl+a 123"), std::optional<std::string>("Ctrl+a 123"));
    EXPECT_EQ(Utf8ToGbk(""), std::optional<std::string>(""));
}

TEST(GbkTest, ChineseRoundTripsThroughItsTwoByteForm) {
    // "啊" is the first character of GBK's level-1 block: B0 A1.
    EXPECT_EQ(Utf8ToGbk("啊"), std::optional<std::string>("\xB0\xA1"));
    EXPECT_EQ(Utf8ToGbk("中"), std::optional<std::string>("\xD6\xD0"));
    EXPECT_EQ(GbkToUtf8("\xD6\xD0\xCE\xC4"), std::optional<std::string>("中文"));
}

TEST(GbkTest, UnencodableTextGivesNothing) {
    EXPECT_FALSE(Utf8ToGbk("\xF0\x9F\x98\x80").has_value());  // an emoji
    EXPECT_FALSE(Utf8ToGbk("\xFF\xFE").has_value());          // not UTF-8
    EXPECT_FALSE(GbkToUtf8("\xB0").has_value());              // lead byte alone
}

}  // namespace
}  // namespace vantrel
