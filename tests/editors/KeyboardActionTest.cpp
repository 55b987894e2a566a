#include "editors/KeyboardAction.h"

#include <gtest/gtest.h>

#include "EncoderTestSupport.h"
#include "core/Reporter.h"
#include "editors/ActionDecoding.h"

namespace vantrel {
namespace {

using test::EncoderCase;
using test::States;

// Control ids, as the page's operator sees them.
constexpr int kCtrl = 1016, kAlt = 1017, kShift = 1018, kWin = 1019;
constexpr int kCharEntry = 1020, kHidEntry = 1065, kCharNone = 1067, kHidNone = 1068;
constexpr int kSpecialNone = 1022, kFnNone = 1041, kMediaNone = 1054;
constexpr int kEnter = 1023, kSpace = 1036, kLeft = 1039, kF5 = 1046, kF12 = 1053;
constexpr int kMute = 1055, kFastForward = 1062;

// After a click on a key radio the other two groups stand at "无" and both
// entries' "无" are checked.
ControlStates KeyClicked(int key, int ownNone, std::initializer_list<int> modifiers = {}) {
    ControlStates states = States({key, kCharNone, kHidNone});
    for (int none : {kSpecialNone, kFnNone, kMediaNone}) {
        if (none != ownNone) {
            states.checked.insert(none);
        }
    }
    states.checked.insert(modifiers.begin(), modifiers.end());
    return states;
}

// After a press into the character entry (then typing `text`).
ControlStates CharTyped(const std::string& text, std::initializer_list<int> modifiers = {}) {
    ControlStates states =
        States({kSpecialNone, kFnNone, kMediaNone, kHidNone}, {{kCharEntry, text}});
    states.checked.insert(modifiers.begin(), modifiers.end());
    return states;
}

// After a press into the HID-code entry (then typing `text`).
ControlStates HidTyped(const std::string& text, std::initializer_list<int> modifiers = {}) {
    ControlStates states =
        States({kSpecialNone, kFnNone, kMediaNone, kCharNone}, {{kHidEntry, text}});
    states.checked.insert(modifiers.begin(), modifiers.end());
    return states;
}

class KeyboardEncoderTest : public ::testing::TestWithParam<EncoderCase> {};

// A refused case is a typed character without a key usage: the bytes and
// the description are composed all the same, and the one message names the
// character.
TEST_P(KeyboardEncoderTest, GivesCodeBytesAndDescription) {
    const EncoderCase& c = GetParam();
    RecordingReporter reporter;
    CodeBytes code{0, 0};
    const ActionResult result = EncodeKeyboardAction(c.states, code, reporter);
    EXPECT_EQ(code[0], c.byte0);
    EXPECT_EQ(code[1], c.byte1);
    EXPECT_EQ(result.description, c.description);
    EXPECT_EQ(result.refused, c.refused);
    EXPECT_EQ(result.showable, c.refused);
    EXPECT_EQ(reporter.Messages().size(), c.refused ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    KeySelection, KeyboardEncoderTest,
    ::testing::Values(
        // The multimedia "无" is not checked on a fresh page: the multimedia bit stays.
        EncoderCase{"FreshPage", States({}), 0x20, 0x00, ""},
        EncoderCase{"FreshPageCtrl", States({kCtrl}), 0x01, 0x00, "CTRL"},
        EncoderCase{"AllModifiers", States({kWin, kShift, kAlt, kCtrl}), 0x0F, 0x00,
                    "CTRL+ALT+SHIFT+WIN"},
        EncoderCase{"GroupsBackAtNone", States({kSpecialNone, kFnNone, kMediaNone}), 0x00, 0x00,
                    ""},
        EncoderCase{"CtrlAltEnter", KeyClicked(kEnter, kSpecialNone, {kCtrl, kAlt}), 0x05, 0x28,
                    "CTRL+ALT+ENTER"},
        EncoderCase{"ShiftWinF5", KeyClicked(kF5, kFnNone, {kShift, kWin}), 0x0A, 0x3E,
                    "SHIFT+WIN+F5"},
        EncoderCase{"F12", KeyClicked(kF12, kFnNone), 0x00, 0x45, "F12"},
        EncoderCase{"SpaceIsNamedNull", KeyClicked(kSpace, kSpecialNone), 0x00, 0x2C, "NULL"},
        EncoderCase{"AltSpace", KeyClicked(kSpace, kSpecialNone, {kAlt}), 0x04, 0x2C, "ALT+NULL"},
        EncoderCase{"LeftArrow", KeyClicked(kLeft, kSpecialNone), 0x00, 0x50, "LEFT"},
        EncoderCase{"Mute", KeyClicked(kMute, kMediaNone), 0x20, 0x10, "MUTE"},
        // A multimedia key takes no modifier (see MultimediaKeysTakeNoModifier).
        EncoderCase{"CtrlMute", KeyClicked(kMute, kMediaNone, {kCtrl}), 0x20, 0x10, "MUTE"},
        EncoderCase{"FastForward", KeyClicked(kFastForward, kMediaNone), 0x20, 0x40,
                    "Fast Forward"},
        // Text left in the character entry is ignored once a key radio is clicked.
        EncoderCase{"KeyAfterTypedText",
                    [] {
                        ControlStates s = KeyClicked(kEnter, kSpecialNone);
                        s.texts[kCharEntry] = "a";
                        s.texts[kHidEntry] = "7";
                        return s;
                    }(),
                    0x00, 0x28, "ENTER"},
        // "A modifier is checked" is read off code byte 0, which still holds the
        // multimedia bit when the multimedia "无" is unchecked.
        EncoderCase{"ModifierTestReadsCodeByte0", States({kEnter}), 0x20, 0x28, "+ENTER"},
        // The first key in table order wins when several are checked.
        EncoderCase{"TableOrderWins", States({kEnter, kSpace, kF5, kMediaNone}), 0x00, 0x2C,
                    "NULL"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    CharacterEntry, KeyboardEncoderTest,
    ::testing::Values(
        EncoderCase{"LowerCase", CharTyped("a"), 0x40, 0x04, "a"},
        EncoderCase{"UpperCase", CharTyped("A"), 0x50, 0x04, "A"},
        EncoderCase{"UpperCaseCtrl", CharTyped("A", {kCtrl}), 0x51, 0x04, "A+CTRL"},
        EncoderCase{"ModifiersInBoxOrder", CharTyped("z", {kWin, kShift, kCtrl}), 0x4B, 0x1D,
                    "z+CTRL+SHIFT+WIN"},
        EncoderCase{"ShiftedSymbol", CharTyped("!"), 0x42, 0x1E, "!"},
        EncoderCase{"ShiftedSymbolCtrl", CharTyped("!", {kCtrl}), 0x43, 0x1E, "!+CTRL"},
        EncoderCase{"QuestionMarkCtrl", CharTyped("?", {kCtrl}), 0x43, 0x38, "?+CTRL"},
        EncoderCase{"OnlyFirstCharacterEncoded", CharTyped("abc"), 0x40, 0x04, "abc"},
        EncoderCase{"Digit", CharTyped("0"), 0x40, 0x27, "0"},
        EncoderCase{"LeadingBlankIsKept", CharTyped(" a"), 0x40, 0x2C, " a"},
        // Chinese characters: the first GBK byte is what counts.
        EncoderCase{"GbkLeadB0", CharTyped("啊"), 0x40, 0x28, "啊"},
        // A first byte without a usage: composed, then refused.
        EncoderCase{"GbkLeadD6Unmapped", CharTyped("中"), 0x40, 0x00, "中", true},
        EncoderCase{"GbkLead81SetsShiftBit", CharTyped("丂"), 0x42, 0x00, "丂", true},
        EncoderCase{"GbkLead87SetsBit7", CharTyped("嘆"), 0xC0, 0x00, "嘆", true},
        EncoderCase{"EuroIsGbk80", CharTyped("€", {kAlt}), 0x45, 0x00, "€+ALT", true},
        EncoderCase{"ControlCharacter", CharTyped("\t"), 0x40, 0x00, "\t", true},
        // No GBK code: no byte to map, nothing breaks.
        EncoderCase{"NotInGbk", CharTyped("😀x"), 0x40, 0x00, "😀x", true},
        EncoderCase{"InvalidUtf8", CharTyped("\xFF"), 0x40, 0x00, "\xFF", true},
        // Both entries hold text and both "无" are checked: the character entry wins,
        // whatever its own "无" says.
        EncoderCase{"CharacterEntryBeforeHidEntry",
                    States({kSpecialNone, kFnNone, kMediaNone, kCharNone, kHidNone},
                           {{kCharEntry, "b"}, {kHidEntry, "4"}}),
                    0x40, 0x05, "b"},
        // A press into the HID-code entry unchecks 1068: the character text is no
        // longer the source, and the empty HID entry is not either.
        EncoderCase{"CharacterEntryDroppedAfterHidPress",
                    States({kSpecialNone, kFnNone, kMediaNone, kCharNone}, {{kCharEntry, "b"}}),
                    0x00, 0x00, ""},
        // The character entry also needs the three groups at "无".
        EncoderCase{"CharacterEntryNeedsGroupsAtNone",
                    States({kSpecialNone, kFnNone, kHidNone}, {{kCharEntry, "b"}}), 0x20, 0x00,
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    HidEntry, KeyboardEncoderTest,
    ::testing::Values(
        EncoderCase{"Plain", HidTyped("4"), 0x00, 0x04, "HID(4)"},
        EncoderCase{"CtrlShift", HidTyped("4", {kShift, kCtrl}), 0x03, 0x04, "CTRL+SHIFT+HID(4)"},
        EncoderCase{"Modulo256", HidTyped("300"), 0x00, 0x2C, "HID(300)"},
        EncoderCase{"Negative", HidTyped("-1"), 0x00, 0xFF, "HID(-1)"},
        // Modulo 256 of the whole number, however many digits it has.
        EncoderCase{"Beyond32Bits", HidTyped("4294967300"), 0x00, 0x04, "HID(4294967300)"},
        EncoderCase{"NegativeBeyond32Bits", HidTyped("-2147483649"), 0x00, 0xFF,
                    "HID(-2147483649)"},
        EncoderCase{"HexIsNotRead", HidTyped("0x1E"), 0x00, 0x00, "HID(0x1E)"},
        EncoderCase{"NotANumber", HidTyped("abc"), 0x00, 0x00, "HID(abc)"},
        EncoderCase{"ShownAsTyped", HidTyped(" 7z"), 0x00, 0x07, "HID( 7z)"},
        // An empty HID entry is not a source: the modifiers alone.
        EncoderCase{"EmptyIsNoSource", HidTyped("", {kWin}), 0x08, 0x00, "WIN"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardEncoder, ChangesOnlyTheBitsItNames) {
    // Code byte 1 keeps a value the caller left there when nothing sets it.
    RecordingReporter reporter;
    CodeBytes code{0x00, 0x99};
    EncodeKeyboardAction(States({kSpecialNone, kFnNone, kMediaNone}), code, reporter);
    EXPECT_EQ(code[1], 0x99);
}

// The window, the command line and profiles all compose through this
// encoder: for every multimedia key and every set of modifier boxes the bytes
// are the multimedia bit and the key's mask, which is what the description,
// the key's name alone, says.
TEST(KeyboardEncoder, MultimediaKeysTakeNoModifier) {
    const int modifierIds[] = {kCtrl, kAlt, kShift, kWin};
    for (const KeyboardKey& key : KeyboardKeyTable()) {
        if (key.kind != KeyboardKeyKind::Multimedia) {
            continue;
        }
        for (unsigned mask = 0; mask < 16; ++mask) {
            SCOPED_TRACE(std::string(key.name) + " with modifier mask " + std::to_string(mask));
            ControlStates states = KeyClicked(key.controlId, kMediaNone);
            for (unsigned bit = 0; bit < 4; ++bit) {
                if ((mask & (1u << bit)) != 0) {
                    states.checked.insert(modifierIds[bit]);
                }
            }
            RecordingReporter reporter;
            CodeBytes code{0, 0};
            const ActionResult result = EncodeKeyboardAction(states, code, reporter);
            EXPECT_EQ(code, (CodeBytes{0x20, key.code}));
            EXPECT_EQ(result.description, key.name);
            EXPECT_FALSE(result.refused);
            // Read back, the bytes name the same key.
            const std::optional<DecodedAction> decoded = DecodeKeyboardAction(code);
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(decoded->description, key.name);
        }
    }
}

TEST(KeyboardEncoder, RefusalNamesTheFirstCharacter) {
    const std::pair<const char*, const char*> cases[] = {
        {"中", "中"}, {"中文", "中"}, {"中a", "中"}, {"😀x", "😀"}, {"\xFF", "\xEF\xBF\xBD"},
    };
    for (const auto& [typed, named] : cases) {
        SCOPED_TRACE(typed);
        RecordingReporter reporter;
        CodeBytes code{0, 0};
        EXPECT_TRUE(EncodeKeyboardAction(CharTyped(typed), code, reporter).refused);
        EXPECT_EQ(reporter.Messages(), std::vector<std::string>{"字符“" + std::string(named) +
                                                                "”没有对应的按键用法码，不能写入"});
    }
}

TEST(KeyboardKeyTable, CoversEveryKeyRadioOnce) {
    std::set<int> ids;
    for (const KeyboardKey& key : KeyboardKeyTable()) {
        EXPECT_TRUE(ids.insert(key.controlId).second) << key.controlId;
    }
    for (int id = 1023; id <= 1062; ++id) {
        const bool isKey = id != kSpecialNone && id != kFnNone && id != kMediaNone;
        EXPECT_EQ(ids.count(id) == 1, isKey) << id;
    }
}

}  // namespace
}  // namespace vantrel
