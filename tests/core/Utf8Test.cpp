/*
 * Checks the UTF-8 helpers: validation, and cutting a text to a budget of UTF-16 units or bytes
 * without splitting a character. It also covers a reversible escaping that turns bytes which are
 * not UTF-8 into "%HH" text, and the path conversions built on it. The terminal display width and
 * the conversion from wide strings are tested too. Validity runs as a parameterised suite, the
 * other helpers as tables of cases looped over with the case name attached to each failure.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/PathText.h"

namespace vantrel {
namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    bool valid;
};

void PrintTo(const Utf8Case& c, std::ostream* out) {
    *out << c.name;
}

class Utf8ValidityTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ValidityTest, AcceptsOnlyWellFormedText) {
    EXPECT_EQ(IsValidUtf8(GetParam().text), GetParam().valid);
}

// The invalid cases cover each way a sequence can break: a continuation byte with no lead, bytes
// never used in UTF-8, overlong forms, UTF-16 surrogate halves, values above U+10FFFF, and
// sequences cut short by the end or by an ASCII byte. A zero byte is a valid character, so that
// case is built with an explicit length.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ValidityTest,
    ::testing::Values(
        Utf8Case{"Empty", "", true}, Utf8Case{"Ascii", "abc 123", true},
        Utf8Case{"ZeroByte", std::string("a\0b", 3), true},
        Utf8Case{"TwoBytes", "\xC2\x80\xDF\xBF", true},                     // U+0080, U+07FF
        Utf8Case{"ThreeBytes", "\xE0\xA0\x80\xE4\xB8\xAD", true},           // U+0800, 中
        Utf8Case{"BesideTheSurrogates", "\xED\x9F\xBF\xEE\x80\x80", true},  // U+D7FF, U+E000
        Utf8Case{"FourBytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true},    // U+10000, U+10FFFF
        Utf8Case{"LoneContinuation", "a\x80", false}, Utf8Case{"ByteFF", "\xFF", false},
        Utf8Case{"OverlongSlash", "\xC0\xAF", false}, Utf8Case{"OverlongC1", "\xC1\xBF", false},
        Utf8Case{"OverlongThree", "\xE0\x9F\xBF", false},
        Utf8Case{"OverlongFour", "\xF0\x8F\xBF\xBF", false},
        Utf8Case{"SurrogateHigh", "\xED\xA0\x80", false},
        Utf8Case{"SurrogateLow", "\xED\xBF\xBF", false},
        Utf8Case{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", false},
        Utf8Case{"LeadF5", "\xF5\x80\x80\x80", false},
        Utf8Case{"TruncatedAtTheEnd", "ab\xE4\xB8", false},
        Utf8Case{"ShortSequenceBeforeAscii", "\xE4\xB8z", false},
        Utf8Case{"BadThirdByte", "\xF0\x90\x41\x80", false}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return info.param.name; });

TEST(Utf8Prefix, KeepsWholeCharactersWithinTheUtf16Units) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t units;
        std::string prefix;
    };
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units
    // A character below U+10000 costs one unit and one above it costs two. With a limit of 2, the
    // emoji after "a" does not fit and is left out whole. Unlike the byte variant, a byte that
    // starts no valid character ends the prefix.
    const Case cases[] = {
        {"fits", "abc", 3, "abc"},
        {"cut", "abcdef", 4, "abcd"},
        {"one unit per character below U+10000", "中文字", 2, "中文"},
        {"a pair is not split", "a" + emoji + "b", 2, "a"},
        {"a pair fits whole", "a" + emoji + "b", 3, "a" + emoji},
        {"nothing", "abc", 0, ""},
        {"stops at a broken character",
         "ab\xFF"
         "cd",
         10, "ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8PrefixWithinUtf16Units(c.text, c.units), c.prefix) << c.name;
    }
}

TEST(Utf8Prefix, KeepsWholeCharactersWithinTheBytes) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t bytes;
        std::string prefix;
    };
    // Here invalid bytes are kept, one byte each, instead of ending the prefix. The cut E4 B8
    // before "z" counts as two single bytes, while the whole three-byte 中 after "a" needs a limit
    // of 4.
    const Case cases[] = {
        {"fits", "abc", 3, "abc"},
        {"cut", "abcdef", 4, "abcd"},
        {"a character is not split", "a中", 3, "a"},
        {"a character fits whole", "a中", 4, "a中"},
        {"a broken byte counts one", "a\xFF\xFE", 2, "a\xFF"},
        {"a broken sequence is not a character", "\xE4\xB8z", 2, "\xE4\xB8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8PrefixWithinBytes(c.text, c.bytes), c.prefix) << c.name;
    }
}

// The escaping of bytes that are not UTF-8: always valid UTF-8, a valid text
// without "%HH" unchanged, and the bytes given back exactly.
TEST(EscapeNonUtf8Test, EscapesOnlyWhatIsNotUtf8AndGivesTheBytesBack) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string escaped;
    };
    // Escaped bytes become "%" and two upper-case hex digits. A literal "%" is escaped as %25 only
    // when two hex digits of either case follow it, as in "%41%ff"; any other "%" stays. That is
    // why "%\xFF" gives "%%FF" and still unescapes: the first "%" is followed by "%F", not by two
    // hex digits.
    const Case cases[] = {
        {"plain", "/tmp/m.img", "/tmp/m.img"},
        {"Chinese", "/tmp/模块.img", "/tmp/模块.img"},
        {"Windows path", "C:\\Users\\x.img", "C:\\Users\\x.img"},
        {"Latin-1 name", "/tmp/caf\xE9.img", "/tmp/caf%E9.img"},
        {"lone bytes", "\x80\xFF", "%80%FF"},
        {"overlong slash", "a\xC0\xAF", "a%C0%AF"},
        {"surrogate half", "\xED\xA0\x80", "%ED%A0%80"},
        {"cut character at the end", "ab\xE4\xB8", "ab%E4%B8"},
        {"percent alone", "100%", "100%"},
        {"percent and one digit", "%4", "%4"},
        {"percent and a word", "%ZZ", "%ZZ"},
        {"percent that reads as an escape", "%41%ff", "%2541%25ff"},
        {"percent before an escaped byte", "%\xFF", "%%FF"},
        {"percent, digit, escaped byte", "%4\xFF", "%4%FF"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string escaped = EscapeNonUtf8(c.bytes);
        EXPECT_EQ(escaped, c.escaped);
        EXPECT_TRUE(IsValidUtf8(escaped));
        EXPECT_EQ(UnescapeNonUtf8(escaped), c.bytes);
        // AsValidUtf8 changes only invalid text. A valid input such as "%41%ff" comes back
        // unchanged, though EscapeNonUtf8 would rewrite it.
        EXPECT_EQ(AsValidUtf8(c.bytes), IsValidUtf8(c.bytes) ? c.bytes : c.escaped);
    }
    // Every byte value, at every place between other bytes.
    std::string all;
    // Each byte value is followed by "%4" and comes after the previous "%4", so every byte is also
    // tried as the digit that would complete an escape. Byte '1', for example, forms "%41", which
    // must become "%2541".
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
        all += "%4";
    }
    EXPECT_TRUE(IsValidUtf8(EscapeNonUtf8(all)));
    EXPECT_EQ(UnescapeNonUtf8(EscapeNonUtf8(all)), all);
}

// A file name that is not UTF-8 (bytes on POSIX, a lone surrogate on
// Windows) becomes valid text and comes back as the same path.
TEST(EscapeNonUtf8Test, PathsComeBackWhateverTheirNames) {
#ifdef _WIN32
    // The lone surrogate U+D800 has no UTF-8 form and comes out as the same %ED%A0%80 as the
    // surrogate-half case above.
    const std::filesystem::path odd(std::wstring{L'm', wchar_t(0xD800), L'.', L'i'});
    const std::string oddText = "m%ED%A0%80.i";
#else
    // The name holds both a Latin-1 byte and a "%41" that would read as an escape, so both
    // escaping rules run through the path.
    const std::filesystem::path odd("/tmp/caf\xE9 100%41.img");
    const std::string oddText = "/tmp/caf%E9 100%2541.img";
#endif
    EXPECT_EQ(PathToEscapedUtf8(odd), oddText);
    EXPECT_EQ(PathFromEscapedUtf8(oddText), odd);
    const std::filesystem::path plain = PathFromUtf8("模块/m.img");
    // A name that is already UTF-8 escapes to nothing more than its plain UTF-8 form.
    EXPECT_EQ(PathToEscapedUtf8(plain), PathToUtf8(plain));
    EXPECT_EQ(PathFromEscapedUtf8(PathToEscapedUtf8(plain)), plain);
}

TEST(DisplayWidthTest, WideCharactersTakeTwoColumns) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t width;
    };
    // Ideographs and fullwidth forms take two columns each, so "KEY-1 键盘" is 6 + 2 × 2 = 10. A
    // byte that is not UTF-8 takes one.
    const Case cases[] = {
        {"ASCII", "--lang", 6},
        {"CJK ideographs", "语言", 4},
        {"fullwidth punctuation", "（必需）", 8},
        {"mixed", "KEY-1 键盘", 10},
        {"accented Latin is narrow", "d\xC3\xA9j\xC3\xA0", 4},
        {"a broken byte counts one",
         "a\xFF"
         "b",
         3},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayWidth(c.text), c.width) << c.name;
    }
}

TEST(WideToUtf8Test, EveryCharacterAndReplacementsForWhatIsNone) {
    // U+1F600 as the platform's wchar_t holds it: a surrogate pair in UTF-16.
    const std::wstring emoji = sizeof(wchar_t) == 2 ? std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}
                                                    : std::wstring{wchar_t(0x1F600)};
    struct Case {
        const char* name;
        std::wstring text;
        std::string utf8;
    };
    // A lone surrogate is no character and becomes U+FFFD, encoded EF BF BD; the x after it is
    // kept.
    const Case cases[] = {
        {"ASCII", L"abc", "abc"},
        {"Chinese", L"\x4E2D\x6587", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"above U+FFFF", emoji, "\xF0\x9F\x98\x80"},
        {"lone surrogate", std::wstring{wchar_t(0xD800), L'x'},
         "\xEF\xBF\xBD"
         "x"},
        {"empty", L"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideToUtf8(c.text), c.utf8) << c.name;
    }
}

}  // namespace
}  // namespace vantrel
