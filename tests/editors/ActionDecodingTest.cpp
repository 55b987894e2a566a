/*
 * Checks that decoding code bytes into actions and composing actions into code bytes agree in both
 * directions. One test walks every pair of code bytes for each action type and requires each
 * decoded action to validate and compose back to the same type, bytes and description. Another
 * enumerates the actions an operator can write and requires each composed pair to decode to
 * something that composes the same bytes again. Parameterized cases then pin which action and
 * description the decoder picks for chosen bytes, and how a three-byte key record reads, including
 * whether its slot matches.
 */
#include "editors/ActionDecoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Gbk.h"
#include "core/Reporter.h"
#include "core/TextNumber.h"
#include "profile/Profile.h"

namespace vantrel {
namespace {

// The three action types walked by the exhaustive test.
constexpr ActionType kTypes[] = {ActionType::Keyboard, ActionType::Mouse, ActionType::Gamepad};

/// The action as a profile writes it, e.g. {keyboard: {fn: 1}}; "nothing"
/// when there is none.
std::string Written(const std::optional<DecodedAction>& action) {
    // Uses the profile's YAML form, so a failure shows the action as an operator would write it.
    return action ? ActionToYaml(ProfileAction(action->options)) : "nothing";
}

std::string Place(ActionType type, CodeBytes code) {
    // Names a code pair by its type number and hex bytes in failure messages.
    return "type " + std::to_string(static_cast<int>(type)) + " " + HexBytesText(code);
}

/// How many faults there are and the first few of them.
std::string Summary(const std::vector<std::string>& faults) {
    // Lists only five faults, so a decoder failing thousands of pairs still gives readable output.
    std::string text = std::to_string(faults.size()) + " faults";
    for (std::size_t i = 0; i < faults.size() && i < 5; ++i) {
        text += "\n  " + faults[i];
    }
    return text;
}

TEST(ActionDecoding, EveryDecodedActionComposesExactlyItsCodeBytes) {
    RecordingReporter reporter;
    std::vector<std::string> faults;
    for (const ActionType type : kTypes) {
        // 65536 pairs per type; the high byte of pair becomes the first code byte, so pair 0x013A
        // gives {0x01, 0x3A}.
        for (int pair = 0; pair <= 0xFFFF; ++pair) {
            const CodeBytes code{static_cast<std::uint8_t>(pair >> 8),
                                 static_cast<std::uint8_t>(pair & 0xFF)};
            const std::optional<DecodedAction> decoded = DecodeAction(type, code);
            // Pairs that no action gives are skipped; only decoded pairs are checked.
            if (!decoded) {
                continue;
            }
            const bool valid = ValidateActionOptions(decoded->options, Language::English).empty();
            const ComposedAction composed = ComposeAction(decoded->options, reporter);
            // The decoded options must pass validation, be accepted by the composer, and reproduce
            // type, bytes and description exactly; any difference is one fault.
            if (!valid || composed.result.refused || composed.type != type ||
                composed.code != code || composed.result.description != decoded->description) {
                faults.push_back(Place(type, code) + ": " + Written(decoded) + " composes " +
                                 Place(composed.type, composed.code) + " \"" +
                                 composed.result.description + "\", not \"" + decoded->description +
                                 "\"");
            }
        }
    }
    EXPECT_TRUE(faults.empty()) << Summary(faults);
    // Composing valid decoded actions must never need a reported message.
    EXPECT_TRUE(reporter.Messages().empty());
}

// What an operator can write with the vocabulary, enumerated here without
// the decoders' choice of texts: other characters, numbers with a sign or
// leading zeros.

std::vector<std::string> CharacterTexts() {
    // Three characters beyond ASCII, one of them four bytes long in UTF-8, then every ASCII byte
    // from 0x01 up, control characters included.
    std::vector<std::string> texts = {"€", "é", "\xF0\x9F\x98\x80"};
    for (int byte = 0x01; byte <= 0x7F; ++byte) {
        texts.emplace_back(1, static_cast<char>(byte));
    }
    // GBK double-byte codes: each lead byte from 0x81 to 0xFE with five sample trail bytes, 630
    // tries in all; codes that GbkToUtf8 rejects are left out.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (const int trail : {0x40, 0x7E, 0x80, 0xA1, 0xFE}) {
            const char code[] = {static_cast<char>(lead), static_cast<char>(trail)};
            if (std::optional<std::string> text = GbkToUtf8(std::string_view(code, sizeof code))) {
                texts.push_back(*text);
            }
        }
    }
    return texts;
}

std::vector<std::string> HidTexts() {
    // Forms an operator may type besides plain numbers: a plus sign, leading zeros and minus zero.
    std::vector<std::string> texts = {"+7", "007", "-0", "0255"};
    for (int n = 0; n <= 255; ++n) {
        texts.push_back(std::to_string(n));
    }
    return texts;
}

std::vector<std::optional<std::string>> CountTexts() {
    // nullopt stands for a count not given at all; the plain numbers stop at 127, the largest
    // count that validation accepts.
    std::vector<std::optional<std::string>> texts = {std::nullopt, "+7", "0042", "-0"};
    for (int n = 0; n <= 127; ++n) {
        texts.emplace_back(std::to_string(n));
    }
    return texts;
}

std::vector<ActionOptions> ProducibleActions() {
    std::vector<ActionOptions> actions;
    const std::vector<std::string> characters = CharacterTexts();
    const std::vector<std::string> hids = HidTexts();
    // Bit 0 is ctrl, bit 1 alt, bit 2 shift and bit 3 win, so 16 masks cover every set of
    // modifiers; mask 5, for example, gives ctrl and shift.
    for (int mask = 0; mask < 16; ++mask) {
        const KeyboardOptions modifiers{.ctrl = (mask & 1) != 0,
                                        .alt = (mask & 2) != 0,
                                        .shift = (mask & 4) != 0,
                                        .win = (mask & 8) != 0};
        // The modifiers alone, with no key source.
        actions.emplace_back(modifiers);
        for (std::string_view name : KeyNames()) {
            KeyboardOptions options = modifiers;
            options.key = std::string(name);
            actions.emplace_back(options);
        }
        for (std::string_view name : MediaNames()) {
            KeyboardOptions options = modifiers;
            options.media = std::string(name);
            actions.emplace_back(options);
        }
        for (int n = 1; n <= 12; ++n) {
            KeyboardOptions options = modifiers;
            options.function = n;
            actions.emplace_back(options);
        }
        for (const std::string& text : characters) {
            KeyboardOptions options = modifiers;
            options.character = text;
            actions.emplace_back(options);
        }
        for (const std::string& text : hids) {
            KeyboardOptions options = modifiers;
            options.hid = text;
            actions.emplace_back(options);
        }
    }

    const std::vector<std::optional<std::string>> counts = CountTexts();
    // Bit 0 is left, bit 1 middle and bit 2 right; each set of buttons is tried alone and with
    // every move and wheel direction at every count.
    for (int mask = 0; mask < 8; ++mask) {
        const MouseOptions buttons{
            .left = (mask & 1) != 0, .middle = (mask & 2) != 0, .right = (mask & 4) != 0};
        actions.emplace_back(buttons);
        for (const std::optional<std::string>& count : counts) {
            for (std::string_view direction : MoveDirections()) {
                MouseOptions options = buttons;
                options.move = std::string(direction);
                options.pixels = count;
                actions.emplace_back(options);
            }
            for (std::string_view direction : WheelDirections()) {
                MouseOptions options = buttons;
                options.wheel = std::string(direction);
                options.ticks = count;
                actions.emplace_back(options);
            }
        }
    }

    // Gamepad: no button, then buttons 1 to 8.
    actions.emplace_back(GamepadOptions{});
    for (int button = 1; button <= 8; ++button) {
        actions.emplace_back(GamepadOptions{button});
    }
    return actions;
}

TEST(ActionDecoding, EveryProducibleActionDecodes) {
    RecordingReporter reporter;
    std::vector<std::string> faults;
    int composed = 0;
    for (const ActionOptions& options : ProducibleActions()) {
        // ASSERT rather than EXPECT: an invalid action here means the generator left the
        // vocabulary, so the rest of the run would check nothing useful.
        ASSERT_TRUE(ValidateActionOptions(options, Language::English).empty())
            << ActionToYaml(ProfileAction(options));
        const ComposedAction action = ComposeAction(options, reporter);
        if (action.result.refused) {
            continue;  // a character without a key usage gives no action
        }
        ++composed;
        // The decoded action may differ in form from the one composed ("+7" comes back as a plain
        // number), so only the bytes it composes again are compared.
        const std::optional<DecodedAction> decoded = DecodeAction(action.type, action.code);
        const std::optional<ComposedAction> again =
            decoded ? std::optional(ComposeAction(decoded->options, reporter)) : std::nullopt;
        // A fault is either bytes that decode to nothing or a decoded action that composes other
        // bytes.
        if (!again || again->code != action.code) {
            faults.push_back(ActionToYaml(ProfileAction(options)) + " composes " +
                             Place(action.type, action.code) + ", decoded as " + Written(decoded));
        }
    }
    // Guards against the enumeration shrinking, or most compositions being refused, which would
    // let the loop pass having checked little.
    EXPECT_GT(composed, 10000);
    // The reporter is not checked here, because refused characters each report a message.
    EXPECT_TRUE(faults.empty()) << Summary(faults);
}

/// One pair of code bytes and the action it is shown as.
struct DecodeCase {
    const char* name;
    ActionType type;
    CodeBytes code;
    const char* action;  ///< as Written() gives it
    // Checked only when decoding gives an action; the "nothing" cases leave it empty.
    const char* description = "";
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeActionTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeActionTest, NamesTheSimplestAction) {
    const DecodeCase& c = GetParam();
    const std::optional<DecodedAction> decoded = DecodeAction(c.type, c.code);
    // Written gives "nothing" when decoding fails, so the same comparison covers bytes that decode
    // to nothing.
    EXPECT_EQ(Written(decoded), c.action);
    if (decoded) {
        EXPECT_EQ(decoded->description, c.description);
    }
}

constexpr ActionType kKeyboard = ActionType::Keyboard;
constexpr ActionType kMouse = ActionType::Mouse;
constexpr ActionType kGamepad = ActionType::Gamepad;

// The name generator turns each case's name into the test's suffix, so names must stay unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, DecodeActionTest,
    ::testing::Values(
        DecodeCase{"NoKey", kKeyboard, {0x00, 0x00}, "{keyboard: {}}", ""},
        DecodeCase{"ModifiersAlone",
                   kKeyboard,
                   {0x05, 0x00},
                   "{keyboard: {ctrl: true, alt: true}}",
                   "CTRL+ALT"},
        DecodeCase{"FunctionKey", kKeyboard, {0x00, 0x3A}, "{keyboard: {fn: 1}}", "F1"},
        DecodeCase{"CtrlEnter",
                   kKeyboard,
                   {0x01, 0x28},
                   "{keyboard: {ctrl: true, key: \"enter\"}}",
                   "CTRL+ENTER"},
        // The key radio before the HID code 44: the page names space "NULL".
        DecodeCase{"SpaceKey", kKeyboard, {0x00, 0x2C}, "{keyboard: {key: \"space\"}}", "NULL"},
        DecodeCase{"HidCode", kKeyboard, {0x00, 0x04}, "{keyboard: {hid: \"4\"}}", "HID(4)"},
        DecodeCase{"Mute", kKeyboard, {0x20, 0x10}, "{keyboard: {media: \"mute\"}}", "MUTE"},
        // Ctrl and the usage of MUTE's mask; MUTE with Ctrl gives 20 10.
        DecodeCase{"CtrlHidNotCtrlMute",
                   kKeyboard,
                   {0x01, 0x10},
                   "{keyboard: {ctrl: true, hid: \"16\"}}",
                   "CTRL+HID(16)"},
        DecodeCase{"TypedLetter", kKeyboard, {0x40, 0x04}, "{keyboard: {char: \"a\"}}", "a"},
        DecodeCase{"TypedCapital", kKeyboard, {0x50, 0x04}, "{keyboard: {char: \"A\"}}", "A"},
        DecodeCase{"TypedCapitalWithShift",
                   kKeyboard,
                   {0x52, 0x04},
                   "{keyboard: {shift: true, char: \"A\"}}",
                   "A+SHIFT"},
        // Fewer boxes first: "!" rather than "1+SHIFT".
        DecodeCase{"ShiftedSymbol", kKeyboard, {0x42, 0x1E}, "{keyboard: {char: \"!\"}}", "!"},
        // A typed character without a key usage is refused: the euro sign
        // (GBK 0x80, which sets the Ctrl bit) and 中 (GBK D6 D0) give no action.
        DecodeCase{"EuroHasNoUsage", kKeyboard, {0x41, 0x00}, "nothing"},
        DecodeCase{"TypedCharacterWithoutUsage", kKeyboard, {0x40, 0x00}, "nothing"},
        // A multimedia key takes no modifier; nothing sets the multimedia bit
        // without a key.
        DecodeCase{"MultimediaBitWithCtrl", kKeyboard, {0x21, 0x10}, "nothing"},
        DecodeCase{"MultimediaBitWithoutKey", kKeyboard, {0x20, 0x00}, "nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

// A count above 127, or a wheel together with a move direction, decodes to nothing; LeftButton
// shows that a zero move is left out when a shorter action gives the same bytes.
INSTANTIATE_TEST_SUITE_P(
    Mouse, DecodeActionTest,
    ::testing::Values(
        DecodeCase{"Nothing", kMouse, {0x00, 0x00}, "{mouse: {}}", ""},
        // Not "MLKey+MoveUp(0)Pixel", which gives the same bytes.
        DecodeCase{"LeftButton", kMouse, {0x01, 0x00}, "{mouse: {left: true}}", "MLKey"},
        DecodeCase{"MoveUp",
                   kMouse,
                   {0x00, 0x05},
                   "{mouse: {move: \"up\", pixels: \"5\"}}",
                   "MoveUp(5)Pixel"},
        DecodeCase{"RightButtonMoveLeft",
                   kMouse,
                   {0x12, 0x7F},
                   "{mouse: {right: true, move: \"left\", pixels: \"127\"}}",
                   "MRKey+Move Left(127)Pixel"},
        DecodeCase{"WheelBackward",
                   kMouse,
                   {0x60, 0x03},
                   "{mouse: {wheel: \"backward\", ticks: \"3\"}}",
                   "Wheel BackWard = 3 "},
        DecodeCase{"ButtonsWheelForward",
                   kMouse,
                   {0x45, 0x00},
                   "{mouse: {left: true, middle: true, wheel: \"forward\", ticks: \"0\"}}",
                   "MLKeyMMKey+Wheel Forward = 0"},
        DecodeCase{"CountAbove127", kMouse, {0x00, 0x80}, "nothing"},
        DecodeCase{"WheelWithMoveDirection", kMouse, {0x48, 0x00}, "nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

// A first byte the vocabulary has no word for, or a nonzero second byte, decodes to nothing.
INSTANTIATE_TEST_SUITE_P(
    Gamepad, DecodeActionTest,
    ::testing::Values(DecodeCase{"None", kGamepad, {0x00, 0x00}, "{gamepad: {}}", ""},
                      DecodeCase{
                          "Button3", kGamepad, {0x03, 0x00}, "{gamepad: {button: 3}}", "GameKey3"},
                      // The page's hidden "Game Move Up" has no word.
                      DecodeCase{"HiddenDirection", kGamepad, {0x14, 0x00}, "nothing"},
                      DecodeCase{"SecondByteSet", kGamepad, {0x03, 0x01}, "nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

/// One key record and how it reads.
struct RecordCase {
    const char* name;
    // The slot the record is read for; slotMatches says whether the slot held in the record's
    // first byte equals it.
    int slot;
    KeyRecordBytes bytes;
    bool slotMatches;
    const char* action;  ///< as Written() gives it
    const char* description;
};

void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeKeyRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(DecodeKeyRecordTest, ReadsTypeSlotAndAction) {
    const RecordCase& c = GetParam();
    // The decoded record keeps the raw bytes and the slot check, and Description falls back to the
    // bytes in hex when there is no action or its description is empty.
    const DecodedRecord record = DecodeKeyRecord(c.slot, c.bytes);
    EXPECT_EQ(record.bytes, c.bytes);
    EXPECT_EQ(record.slotMatches, c.slotMatches);
    EXPECT_EQ(Written(record.action), c.action);
    EXPECT_EQ(record.Description(), c.description);
}

// The first bytes read as type and slot: 0x45 is 64 + 5, a mouse record for slot 5, so it matches
// slot 5 but not 6; 0xBF is 128 + 63, a gamepad record for slot 63; 0xC2 is 192 + 2, type three,
// for which no action decodes.
INSTANTIATE_TEST_SUITE_P(
    Records, DecodeKeyRecordTest,
    ::testing::Values(
        // The factory's default: first byte 03, type 0, so not slot 0's.
        RecordCase{"FactoryDefault", 0, {0x03, 0x00, 0x3A}, false, "{keyboard: {fn: 1}}", "F1"},
        RecordCase{"MouseInItsSlot", 5, {0x45, 0x01, 0x00}, true, "{mouse: {left: true}}", "MLKey"},
        RecordCase{
            "MouseInAnotherSlot", 6, {0x45, 0x01, 0x00}, false, "{mouse: {left: true}}", "MLKey"},
        RecordCase{"GamepadInLastSlot",
                   63,
                   {0xBF, 0x03, 0x00},
                   true,
                   "{gamepad: {button: 3}}",
                   "GameKey3"},
        // No action: the record's bytes stand for it.
        RecordCase{"TypeThree", 2, {0xC2, 0x00, 0x3A}, true, "nothing", "C2 00 3A"},
        RecordCase{"EmptyDescription", 0, {0x00, 0x00, 0x00}, true, "{keyboard: {}}", "00 00 00"},
        RecordCase{"CodeNoActionGives", 1, {0x41, 0x80, 0x00}, true, "nothing", "41 80 00"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
