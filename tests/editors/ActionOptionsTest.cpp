/*
 * Tests the command-line and profile side of actions. Options are validated into a list of English
 * faults, mapped to the page controls an operator would set, and composed into code bytes with a
 * description and a possible refusal that reports a message. The validation cases cover accepted
 * forms, every named fault, decimal entry numbers, character counts and UTF-8 checks. The fitting
 * cases show that entry texts are cut to kEntryTextLimit UTF-16 units, and that composing a long
 * text gives the same result before and after fitting.
 */
#include "editors/ActionOptions.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using Faults = std::vector<std::string>;

TEST(ActionOptionsValidation, AcceptsSoundOptions) {
    // Every modifier at once, with a key name in mixed case, must raise no fault; default options,
    // with nothing chosen, are valid too.
    KeyboardOptions keyboard;
    keyboard.ctrl = keyboard.alt = keyboard.shift = keyboard.win = true;
    keyboard.key = "PgDn";  // names ignore ASCII case
    EXPECT_EQ(ValidateActionOptions(keyboard, Language::English), Faults{});
    EXPECT_EQ(ValidateActionOptions(KeyboardOptions{}, Language::English), Faults{});

    MouseOptions mouse;
    mouse.left = true;
    mouse.move = "left";  // a move without --pixels types nothing into the field
    EXPECT_EQ(ValidateActionOptions(mouse, Language::English), Faults{});
    mouse.move.reset();
    mouse.wheel = "backward";
    mouse.ticks = "+007";  // a decimal number, sign and leading zeros allowed
    EXPECT_EQ(ValidateActionOptions(mouse, Language::English), Faults{});

    // 8 is the highest gamepad button accepted, and no button at all is also valid.
    EXPECT_EQ(ValidateActionOptions(GamepadOptions{8}, Language::English), Faults{});
    EXPECT_EQ(ValidateActionOptions(GamepadOptions{}, Language::English), Faults{});
}

TEST(ActionOptionsValidation, NamesEveryFault) {
    struct Case {
        const char* name;
        ActionOptions options;
        Faults faults;
    };
    KeyboardOptions twoSources;
    twoSources.function = 3;
    twoSources.character = "a";
    // Setting both key and media gives two unknown-name faults and also the one-source fault,
    // because sources are counted even when their names are unknown.
    KeyboardOptions badNames;
    badNames.key = "return";
    badNames.media = "louder";
    KeyboardOptions badFunction;
    badFunction.function = 13;
    MouseOptions moveAndWheel;
    moveAndWheel.move = "up";
    moveAndWheel.wheel = "forward";
    MouseOptions countsAlone;
    countsAlone.pixels = "5";
    countsAlone.ticks = "3";
    MouseOptions badDirections;
    badDirections.move = "sideways";
    MouseOptions badWheel;
    badWheel.wheel = "up";

    // FunctionKeyZero shows that a function set to 0 is refused, while a function left unset is
    // not.
    const Case cases[] = {
        {"TwoKeySources", twoSources, {"use at most one of --key, --fn, --media, --char, --hid"}},
        {"UnknownNames",
         badNames,
         {"unknown --key name \"return\" (one of: enter, esc, delete, back, insert, home, end, "
          "prtsc, power, tab, caps, pgup, pgdn, space, up, down, left, right)",
          "unknown --media name \"louder\" (one of: mute, stop, vol-up, vol-down, prev, next, "
          "play-pause, fast-forward)",
          "use at most one of --key, --fn, --media, --char, --hid"}},
        {"FunctionKeyOutOfRange", badFunction, {"--fn takes 1 to 12, not 13"}},
        {"FunctionKeyZero", KeyboardOptions{.function = 0}, {"--fn takes 1 to 12, not 0"}},
        {"MoveAndWheel", moveAndWheel, {"use at most one of --move and --wheel"}},
        {"CountsWithoutMotion", countsAlone, {"--pixels needs --move", "--ticks needs --wheel"}},
        {"UnknownMove",
         badDirections,
         {"unknown --move name \"sideways\" (one of: up, down, left, right)"}},
        {"UnknownWheel", badWheel, {"unknown --wheel name \"up\" (one of: forward, backward)"}},
        {"ButtonOutOfRange", GamepadOptions{9}, {"--button takes 1 to 8, not 9"}},
        {"ButtonZero", GamepadOptions{0}, {"--button takes 1 to 8, not 0"}},
    };
    for (const Case& c : cases) {
        Faults faults = ValidateActionOptions(c.options, Language::English);
        Faults expected = c.faults;
        // Faults are compared sorted, so their order does not matter, but each one, and how often
        // it occurs, must still match.
        std::sort(faults.begin(), faults.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(faults, expected) << c.name;
    }
}

// What is typed into an entry on the command line or in a profile is a whole
// decimal number within the entry's range: the page's own readings (a leading
// number, none as 0, modulo 256) would write another number than the one
// given. --char takes one character.
TEST(ActionOptionsValidation, EntryNumbersAreDecimalAndCharIsOneCharacter) {
    // hidTakes and countTakes say whether the text is accepted as a HID usage (0-255) and as a
    // pixel or tick count (0-127).
    struct Form {
        const char* name;
        std::string text;
        bool hidTakes;    ///< 0-255
        bool countTakes;  ///< 0-127
    };
    // Each form goes through all three entries; "128", for example, passes as a usage but not as a
    // count, and the twenty-digit text is refused like any other out-of-range text.
    const Form forms[] = {
        {"leading zero", "010", true, true},
        {"plus sign", "+7", true, true},
        {"minus zero", "-0", true, true},
        {"highest count", "127", true, true},
        {"above the counts", "128", true, false},
        {"highest usage", "255", true, false},
        {"above the usages", "256", false, false},
        {"negative", "-1", false, false},
        {"hex", "0x10", false, false},
        {"exponent", "1e3", false, false},
        {"fraction", "1.5", false, false},
        {"letters", "abc", false, false},
        {"number then letters", "12abc", false, false},
        {"blank before", " 7", false, false},
        {"empty", "", false, false},
        {"huge", "99999999999999999999", false, false},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const auto faultsOf = [](const ActionOptions& options) {
            return ValidateActionOptions(options, Language::English);
        };
        // Builds the single fault expected when an entry refuses the form, naming the option, its
        // highest value and the text as given.
        const auto refusal = [&form](const char* option, int high) {
            return Faults{std::string(option) + " takes a decimal whole number from 0 to " +
                          std::to_string(high) + ", not \"" + form.text + "\""};
        };
        EXPECT_EQ(faultsOf(KeyboardOptions{.hid = form.text}),
                  form.hidTakes ? Faults{} : refusal("--hid", 255));
        // The move and wheel directions are set so that the count fault is the only one; a count
        // alone would add a needs-fault.
        EXPECT_EQ(faultsOf(MouseOptions{.move = "up", .pixels = form.text}),
                  form.countTakes ? Faults{} : refusal("--pixels", 127));
        EXPECT_EQ(faultsOf(MouseOptions{.wheel = "forward", .ticks = form.text}),
                  form.countTakes ? Faults{} : refusal("--ticks", 127));
    }

    // Characters are counted, not bytes: the three-byte 中 and the four-byte character each count
    // as one, while 中文字 counts three.
    const std::pair<std::string, Faults> characters[] = {
        {"a", {}},
        {"中", {}},  // one character; the page refuses it when composing
        {"\xF0\x9F\x98\x80", {}},
        {"", {"--char takes one character (0 given)"}},
        {"ab", {"--char takes one character (2 given)"}},
        {"中文字", {"--char takes one character (3 given)"}},
    };
    for (const auto& [text, faults] : characters) {
        EXPECT_EQ(ValidateActionOptions(KeyboardOptions{.character = text}, Language::English),
                  faults)
            << text;
    }
}

TEST(ActionOptionsStates, DoWhatTheOperatorDoes) {
    struct Case {
        const char* name;
        ActionOptions options;
        std::set<int> checked;
        std::map<int, std::string> texts;
        // checked holds the control IDs left checked and texts the text typed into each entry by
        // ID; comboSelection is the wheel list's item, and -1 where the list is not touched.
        int comboSelection = -1;
    };
    // The wheel list selects item 0 for forward and 1 for backward, whatever the case of the name.
    const Case cases[] = {
        // A press into the character entry: groups to "无", 1067 off, 1068 on.
        {"Char",
         KeyboardOptions{.ctrl = true, .character = "x"},
         {1016, 1022, 1041, 1054, 1068},
         {{1020, "x"}}},
        {"Hid", KeyboardOptions{.hid = "4"}, {1022, 1041, 1054, 1067}, {{1065, "4"}}},
        // A key click: the other groups to "无", both entries' "无" on.
        {"Key", KeyboardOptions{.key = "Enter"}, {1023, 1041, 1054, 1067, 1068}, {}},
        {"Fn", KeyboardOptions{.function = 12}, {1053, 1022, 1054, 1067, 1068}, {}},
        {"Media", KeyboardOptions{.media = "fast-forward"}, {1062, 1022, 1041, 1067, 1068}, {}},
        {"NoKey", KeyboardOptions{.win = true}, {1019, 1022, 1041, 1054, 1067, 1068}, {}},
        // A press into a pixel field: its direction and the wheel's "无".
        {"Move",
         MouseOptions{.middle = true, .move = "left", .pixels = "5"},
         {1072, 1077, 1089},
         {{1081, "5"}}},
        {"MoveNoPixels", MouseOptions{.move = "down"}, {1076, 1089}, {{1080, ""}}},
        // The move's "无" (unchecking the wheel's), the list item, the count.
        {"Wheel", MouseOptions{.wheel = "forward", .ticks = "3"}, {1074}, {{1090, "3"}}, 0},
        {"WheelBackward",
         MouseOptions{.right = true, .wheel = "BACKWARD"},
         {1073, 1074},
         {{1090, ""}},
         1},
        {"NoMotion", MouseOptions{.left = true}, {1071, 1089}, {}},
        {"Button", GamepadOptions{5}, {1087}, {}},
        {"NoButton", GamepadOptions{}, {1095}, {}},
    };
    for (const Case& c : cases) {
        // All three parts of the state are compared, so an extra checked control or text fails as
        // well as a missing one.
        const ControlStates states = ToControlStates(c.options);
        EXPECT_EQ(states.checked, c.checked) << c.name;
        EXPECT_EQ(states.texts, c.texts) << c.name;
        EXPECT_EQ(states.comboSelection, c.comboSelection) << c.name;
    }
}

TEST(ComposeAction, RunsThePagesEncoder) {
    RecordingReporter reporter;

    // ctrl and alt with enter compose 05 28 and a description that joins the modifiers and the key
    // with +.
    const ComposedAction keyboard =
        ComposeAction(KeyboardOptions{.ctrl = true, .alt = true, .key = "enter"}, reporter);
    EXPECT_EQ(keyboard.type, ActionType::Keyboard);
    EXPECT_EQ(keyboard.code, (CodeBytes{0x05, 0x28}));
    EXPECT_EQ(keyboard.result.description, "CTRL+ALT+ENTER");

    // Nothing chosen: all groups at "无", so no multimedia bit.
    const ComposedAction plain = ComposeAction(KeyboardOptions{}, reporter);
    EXPECT_EQ(plain.code, (CodeBytes{0x00, 0x00}));
    EXPECT_EQ(plain.result.description, "");

    const ComposedAction mouse = ComposeAction(MouseOptions{}, reporter);
    EXPECT_EQ(mouse.type, ActionType::Mouse);
    EXPECT_EQ(mouse.code, (CodeBytes{0x00, 0x00}));

    const ComposedAction gamepad = ComposeAction(GamepadOptions{3}, reporter);
    EXPECT_EQ(gamepad.type, ActionType::Gamepad);
    EXPECT_EQ(gamepad.code, (CodeBytes{0x03, 0x00}));
    EXPECT_EQ(gamepad.result.description, "GameKey3");
    EXPECT_TRUE(reporter.Messages().empty());

    // Options that validation would refuse still reach the encoder: ticks of 200 are refused with
    // nothing to show and one reported message.
    const ComposedAction refused =
        ComposeAction(MouseOptions{.wheel = "forward", .ticks = "200"}, reporter);
    EXPECT_TRUE(refused.result.refused);
    EXPECT_FALSE(refused.result.showable);
    EXPECT_EQ(refused.result.description, "");
    EXPECT_EQ(reporter.Messages(),
              std::vector<std::string>{"滚动刻度数值设置过大,设置值不应超过127"});

    // A character without a key usage: refused, its action whole.
    reporter.Clear();
    // A character with no key usage is refused but still showable, with the bytes 40 00 and the
    // character as its description; validation accepts it, so only composing refuses it.
    const ComposedAction keyless = ComposeAction(KeyboardOptions{.character = "中"}, reporter);
    EXPECT_TRUE(keyless.result.refused);
    EXPECT_TRUE(keyless.result.showable);
    EXPECT_EQ(keyless.code, (CodeBytes{0x40, 0x00}));
    EXPECT_EQ(keyless.result.description, "中");
    EXPECT_EQ(reporter.Messages(),
              std::vector<std::string>{"字符“中”没有对应的按键用法码，不能写入"});
}

TEST(ActionOptionsValidation, RefusesNamesAndTextsThatAreNotUtf8) {
    struct Case {
        const char* name;
        ActionOptions options;
        const char* fault;
    };
    // Each case puts malformed UTF-8 into one field and expects exactly one fault, so an invalid
    // key or media name raises no unknown-name fault as well.
    const std::string broken = "a\xE4\xB8";  // a character cut short
    const Case cases[] = {
        {"char", KeyboardOptions{.character = broken}, "--char is not valid UTF-8 text"},
        {"hid", KeyboardOptions{.hid = "4" + broken}, "--hid is not valid UTF-8 text"},
        // A name that is not text is not looked up (nor repeated) either.
        {"key", KeyboardOptions{.key = "enter\xFF"}, "--key is not valid UTF-8 text"},
        {"media", KeyboardOptions{.media = broken}, "--media is not valid UTF-8 text"},
        {"move", MouseOptions{.move = "up\xC0\x80"}, "--move is not valid UTF-8 text"},
        {"pixels", MouseOptions{.move = "up", .pixels = "5\xED\xA0\x80"},
         "--pixels is not valid UTF-8 text"},
        {"wheel", MouseOptions{.wheel = broken}, "--wheel is not valid UTF-8 text"},
        {"ticks", MouseOptions{.wheel = "forward", .ticks = "\xF4\x90\x80\x80"},
         "--ticks is not valid UTF-8 text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidateActionOptions(c.options, Language::English), Faults{c.fault}) << c.name;
    }
}

// Joins piece to itself times times; Repeat("中", 3) gives 中中中.
std::string Repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(ActionOptionsFit, EntryTextsKeepWhatAnEntryHolds) {
    // kEntryTextLimit counts UTF-16 units, as the cases show: each Chinese character is one unit
    // and the four-byte character is two.
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    const std::size_t limit = kEntryTextLimit;
    struct Case {
        const char* name;
        std::string typed;
        std::string kept;
    };
    // With limit - 1 letters, the pair would end one unit past the limit, so it is dropped whole;
    // with limit - 2, it ends exactly at the limit and is kept, and the b after it is cut.
    const Case cases[] = {
        {"short", "abc", "abc"},
        {"at the limit", std::string(limit, 'a'), std::string(limit, 'a')},
        {"one more", std::string(limit + 1, 'a'), std::string(limit, 'a')},
        {"one unit per Chinese character", Repeat("中", limit + 5), Repeat("中", limit)},
        {"a pair across the limit is dropped", std::string(limit - 1, 'a') + emoji + "b",
         std::string(limit - 1, 'a')},
        {"a pair within the limit is kept", std::string(limit - 2, 'a') + emoji + "b",
         std::string(limit - 2, 'a') + emoji},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same text goes into character and hid here, and into pixels and ticks below, to show
        // that each entry text is fitted while ctrl and move pass through unchanged; fitting does
        // not validate, so character may keep many characters.
        const auto keyboard = std::get<KeyboardOptions>(
            FitToEntries(KeyboardOptions{.ctrl = true, .character = c.typed, .hid = c.typed}));
        EXPECT_TRUE(keyboard.ctrl);
        EXPECT_EQ(keyboard.character, c.kept);
        EXPECT_EQ(keyboard.hid, c.kept);
        const auto mouse = std::get<MouseOptions>(
            FitToEntries(MouseOptions{.move = "up", .pixels = c.typed, .ticks = c.typed}));
        EXPECT_EQ(mouse.move, "up");
        EXPECT_EQ(mouse.pixels, c.kept);
        EXPECT_EQ(mouse.ticks, c.kept);
    }
}

TEST(ActionOptionsFit, TheActionIsWhatTheEntryHolds) {
    // Typed into the page, a long text leaves only what the entry holds: the
    // first character is encoded and the entry's text shown, fitted or not.
    RecordingReporter reporter;
    // 100000 characters, far beyond the entry; composed unfitted, the description must still show
    // only kEntryTextLimit of them, then +SHIFT.
    const KeyboardOptions typed{.shift = true, .character = Repeat("啊", 100000)};
    const ComposedAction action = ComposeAction(typed, reporter);
    EXPECT_EQ(action.result.description, Repeat("啊", kEntryTextLimit) + "+SHIFT");
    const ComposedAction fitted = ComposeAction(FitToEntries(typed), reporter);
    EXPECT_EQ(fitted.result.description, action.result.description);
    // The code bytes come from the first character alone, the same as composing 啊 by itself.
    EXPECT_EQ(fitted.code,
              ComposeAction(KeyboardOptions{.shift = true, .character = "啊"}, reporter).code);
    // No message, because unlike 中 this character composes without a refusal.
    EXPECT_TRUE(reporter.Messages().empty());
}

}  // namespace
}  // namespace vantrel
