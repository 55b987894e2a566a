/*
 * Checks CheckProfile, which reads YAML profile text into a ProfilePlan and a list of
 * ProfileProblems, each at a 1-based line and column. It also checks WriteProfile, whose output
 * must read back to the same plan. The two Describe overloads turn both the found problems and the
 * expected triples into "p.yaml:line:column: message" strings, so a failed comparison shows whole
 * messages side by side. The cases cover faults in single values, faults of the file as a whole,
 * limits on nesting and alias expansion, slot order, round trips, decimal numbers and
 * one-character keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "profile/Profile.h"

namespace vantrel {
namespace {

// One expected problem, with its line and column counted from 1 as FormatProblem prints them.
struct Expected {
    int line;
    int column;
    std::string message;
};

// Formats the found problems through FormatProblem with the fixed file name "p.yaml", in the order
// CheckProfile reports them.
std::vector<std::string> Describe(const std::vector<ProfileProblem>& problems) {
    std::vector<std::string> lines;
    for (const ProfileProblem& problem : problems) {
        lines.push_back(FormatProblem("p.yaml", problem, Language::English));
    }
    return lines;
}

// Builds the same text by hand as FormatProblem, so comparing two string vectors shows a mismatch
// as readable messages.
std::vector<std::string> Describe(const std::vector<Expected>& expected) {
    std::vector<std::string> lines;
    for (const Expected& e : expected) {
        lines.push_back("p.yaml:" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " +
                        e.message);
    }
    return lines;
}

// One file with a fault of every kind: each is reported at its place, in
// file order, and none is left out.
TEST(ProfileCheckTest, ReportsEveryFaultWithItsLineAndColumn) {
    // Columns point at the value for a bad value and at the key for a whole entry. For example, "
    // work-mode: 5" gives column 14, the '5', while a duplicate key gives column 3.
    const std::string profile =
        "parameters:\n"
        "  work-mode: 5\n"
        "  long-press-repeat: maybe\n"
        "  debounce: 9\n"
        "  colour: red\n"
        "keys:\n"
        "  1: {keyboard: {ctrl: true, key: entr}}\n"
        "  2: {keyboard: {fn: 13, alt: 1}}\n"
        "  3: {mouse: {move: up, pixels: 200}}\n"
        "  4: {mouse: {wheel: forward, ticks: 128}}\n"
        "  5: {mouse: {move: up, wheel: forward}}\n"
        "  6: {mouse: {pixels: 5}}\n"
        "  3: {gamepad: {button: 9}}\n"
        "  9: {gamepad: {button: 1}}\n"
        "  0: {raw: {type: 3, code: [00]}}\n"
        "  7: {keyboard: {key: enter}, mouse: {left: true}}\n"
        "  8: {keypad: {}}\n"
        "  x: {gamepad: {}}\n"
        "  2: {raw: {type: 0, code: [00, 3A], extra: 1}}\n"
        "  1:\n"
        "extra: 1\n";
    const std::vector<Expected> expected = {
        {2, 14,
         "parameters: work-mode takes 0 (keyboard), 1 (mouse), 2 (keyboard and mouse), 3 "
         "(gamepad) or 4 (keyboard, mouse and gamepad)"},
        {3, 22, "parameters: long-press-repeat takes yes or no"},
        {4, 13, "parameters: Note: the key debounce time cannot be less than 10 ms."},
        {5, 3,
         "parameters: unknown field \"colour\" (one of: baud, work-mode, long-press-repeat, "
         "debounce)"},
        {7, 35,
         "KEY-1: unknown key name \"entr\" (one of: enter, esc, delete, back, insert, home, end, "
         "prtsc, power, tab, caps, pgup, pgdn, space, up, down, left, right)"},
        {8, 22, "KEY-2: fn takes 1 to 12, not 13"},
        {8, 31, "KEY-2: alt takes true or false"},
        {9, 33, "KEY-3: pixels takes a decimal whole number from 0 to 127, not \"200\""},
        {10, 38, "KEY-4: ticks takes a decimal whole number from 0 to 127, not \"128\""},
        {11, 7, "KEY-5: use at most one of move and wheel"},
        {12, 23, "KEY-6: pixels needs move"},
        {13, 3, "KEY-3 is given twice (first at line 9, column 3)"},
        {13, 25, "KEY-3: button takes 1 to 8, not 9"},
        {15, 3, "KEY-0: key numbers run from 1 to 64"},
        {15, 19, "KEY-0: type takes 0 (keyboard), 1 (mouse) or 2 (gamepad)"},
        {15, 28, "KEY-0: code takes two bytes in hex, e.g. [00, 3A]"},
        {16, 31, "KEY-7: one action kind per key (keyboard is given already)"},
        {17, 7, "KEY-8: unknown action kind \"keypad\" (one of: keyboard, mouse, gamepad, raw)"},
        {18, 3, "keys: expected a key number (N for KEY-N), not \"x\""},
        {19, 3, "KEY-2 is given twice (first at line 8, column 3)"},
        {19, 38, "KEY-2: unknown field \"extra\" (one of: type, code, record)"},
        {20, 3, "KEY-1 is given twice (first at line 7, column 3)"},
        {20, 3,
         "KEY-1: give one action kind (keyboard, mouse, gamepad, raw), e.g. {keyboard: {key: "
         "enter}}"},
        {21, 1, "unknown field \"extra\" (one of: factory-reset, parameters, keys)"},
    };
    const CheckedProfile checked = CheckProfile(profile, Language::English);
    EXPECT_EQ(Describe(checked.problems), Describe(expected));
    // A profile with any problem gives no parameters and no keys, though some entries such as
    // KEY-9 are sound on their own.
    EXPECT_FALSE(checked.plan.parameters);
    EXPECT_TRUE(checked.plan.keys.empty());
}

TEST(ProfileCheckTest, FaultsOfTheFileAsAWhole) {
    struct Case {
        const char* name;
        std::string profile;
        Expected problem;
    };
    const Case cases[] = {
        {"syntax",
         "keys:\n  1: {keyboard: {key: enter}\n",
         {3, 1, "not valid YAML: end of map flow not found"}},
        {"empty", "# nothing\n", {1, 1, "the profile is empty: give parameters, keys or both"}},
        {"empty mapping", "{}\n", {1, 1, "the profile is empty: give parameters, keys or both"}},
        {"not a mapping", "- 1\n- 2\n", {1, 1, "a profile is a mapping with parameters and keys"}},
        {"two documents",
         "keys: {}\n---\nkeys: {}\n",
         {3, 1, "a profile is one YAML document; this is another one"}},
        {"keys not a mapping",
         "keys: [1, 2]\n",
         {1, 7,
          "keys: expected a mapping of key numbers to actions, e.g. 1: {keyboard: {key: enter}}"}},
        {"parameters incomplete",
         "parameters: {work-mode: 2}\n",
         {1, 1, "parameters: long-press-repeat is missing"}},
        {"debounce too large",
         "parameters: {work-mode: 2, long-press-repeat: no, debounce: 256}\n",
         {1, 61, "parameters: Note: the key debounce time cannot be more than 255 ms."}},
        {"key number above 64",
         "keys:\n  65: {gamepad: {}}\n",
         {2, 3, "KEY-65: key numbers run from 1 to 64"}},
        {"baud out of range",
         "parameters: {baud: 4, work-mode: 2, long-press-repeat: no, debounce: 40}\n",
         {1, 20, "parameters: baud takes 0 (off), 1 (4800), 2 (9600) or 3 (115200)"}},
        {"factory-reset not a flag",
         "factory-reset: please\n",
         {1, 16, "factory-reset takes true or false"}},
        {"record of two bytes",
         "keys:\n  1: {raw: {record: [03, 00]}}\n",
         {2, 21, "KEY-1: record takes three bytes in hex, e.g. [03, 00, 3A]"}},
        {"record beside type and code",
         "keys:\n  1: {raw: {record: [03, 00, 3A], type: 0, code: [00, 3A]}}\n",
         {2, 7, "KEY-1: raw takes either record or type and code, not both"}},
        {"text field given a list",
         "keys:\n  1: {keyboard: {char: [a]}}\n",
         {2, 24, "KEY-1: char takes a text (\"\" for an empty one)"}},
        {"kind given a list",
         "keys:\n  1: {mouse: [left]}\n",
         {2, 14,
          "KEY-1: expected a mapping of fields (left, middle, right, move, pixels, wheel, "
          "ticks)"}},
        {"raw without code", "keys:\n  1: {raw: {type: 1}}\n", {2, 7, "KEY-1: raw needs code"}},
        {"code not hex",
         "keys:\n  1: {raw: {type: 1, code: [0G, 00]}}\n",
         {2, 29, "KEY-1: code takes two bytes in hex, e.g. [00, 3A]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckedProfile checked = CheckProfile(c.profile, Language::English);
        // ASSERT so that front() is never called on an empty vector.
        ASSERT_FALSE(checked.problems.empty());
        EXPECT_EQ(Describe({checked.problems.front()}), Describe({c.problem}));
    }
}

// What yaml-cpp finds in a text is looked at no further than the reader
// needs: the profile's one document, then only where a second one begins
// (yaml-cpp finds documents without end in some texts). Neither deep nesting
// nor aliases that repeat a large mapping may exhaust the stack or the memory.
TEST(ProfileCheckTest, LooksAtOneDocumentOfBoundedSize) {
    // keys is the number of keys the plan must hold afterwards.
    struct Case {
        const char* name;
        std::string profile;
        std::vector<Expected> problems;
        std::size_t keys;
    };
    const std::string another = "a profile is one YAML document; this is another one";
    const std::string empty = "the profile is empty: give parameters, keys or both";
    const std::string deep = "not valid YAML: the values are nested too deeply";

    // KEY-1's mapping of 500 fields (1001 values) repeated by KEY-2 ... KEY-120:
    // the alias of KEY-100 on line 101 passes 100000 values.
    std::string repeated = "keys:\n  1: &fields {";
    // Each field adds two values, its name and its 0, and the mapping itself is one more, giving
    // the 1001 values.
    for (int i = 0; i < 500; ++i) {
        repeated += "f" + std::to_string(i) + ": 0, ";
    }
    repeated += "}\n";
    // Key N sits on line N + 1 after "keys:". In "  100: *fields" the '*' is column 8, the place
    // the size problem is reported. Ninety-nine copies stay under the limit, and the hundredth
    // crosses it.
    for (int key = 2; key <= 120; ++key) {
        repeated += "  " + std::to_string(key) + ": *fields\n";
    }

    // A text after the first document counts as another document however it looks: a lone comma, a
    // comma after "...", or a second document that is not valid YAML, whose own syntax is never
    // reported. Aliasing a small action is accepted and gives two keys.
    const Case cases[] = {
        {"lone comma", ",", {{1, 1, empty}, {1, 1, another}}, 0},
        {"comma after a document", "keys: {}\n...\n,\n", {{3, 1, another}}, 0},
        {"second document",
         "a: 1\n---\nb: 2",
         {{1, 1, "unknown field \"a\" (one of: factory-reset, parameters, keys)"}, {3, 1, another}},
         0},
        {"two empty documents", "---\n---\n", {{1, 1, empty}, {2, 1, another}}, 0},
        {"second document not valid YAML", "keys: {}\n---\n[a, b\n", {{3, 1, another}}, 0},
        {"empty text", "", {{1, 1, empty}}, 0},
        {"deep sequence", std::string(100000, '['), {{1, 1, deep}}, 0},
        {"deep mapping in a key", "keys:\n  1: " + std::string(100000, '{'), {{2, 1, deep}}, 0},
        {"aliases repeating a large mapping",
         repeated,
         {{101, 8,
           "the profile is too large: more than 100000 values, an alias counted as the values "
           "it stands for"}},
         0},
        {"aliases of one action",
         "keys:\n  1: &enter {keyboard: {key: enter}}\n  2: *enter\n",
         {},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckedProfile checked = CheckProfile(c.profile, Language::English);
        EXPECT_EQ(Describe(checked.problems), Describe(c.problems));
        // The plan holds keys only when no problem was reported.
        EXPECT_EQ(checked.plan.keys.size(), c.keys);
    }
}

// Keys are given out of order (8, 2, 1, …) and parameters come after the keys, yet the plan lists
// keys by number. fn 5 writes 0x39 + 5 = 0x3E in the second byte, and an empty "gamepad:" gives 00
// 00 with an empty description.
TEST(ProfileCheckTest, ASoundProfileGivesTheRecordsInSlotOrder) {
    const std::string profile =
        "keys:\n"
        "  8: {gamepad: {button: 3}}\n"
        "  2: {mouse: {middle: true, wheel: backward, ticks: 3}}\n"
        "  1: {keyboard: {shift: yes, win: on, fn: 5}}\n"
        "  3: {raw: {type: 2, code: [0x14, ff]}}\n"
        "  4: {keyboard: {char: \"A\", ctrl: true}}\n"
        "  5: {gamepad:}\n"
        "parameters:\n"
        "  work-mode: 0\n"
        "  long-press-repeat: yes\n"
        "  debounce: 255\n";
    const CheckedProfile checked = CheckProfile(profile, Language::English);
    ASSERT_TRUE(checked.problems.empty()) << Describe(checked.problems).front();
    ASSERT_TRUE(checked.plan.parameters);
    EXPECT_EQ(*checked.plan.parameters, (ProfileParameters{0, true, 255, 0}));
    // long-press-repeat yes gives index 0.
    EXPECT_EQ(checked.plan.parameters->LongPressIndex(), 0);

    struct Want {
        int key;
        ActionType type;
        CodeBytes code;
        std::string description;
    };
    const Want want[] = {
        {1, ActionType::Keyboard, {0x0A, 0x3E}, "SHIFT+WIN+F5"},
        {2, ActionType::Mouse, {0x64, 0x03}, "MMKey+Wheel BackWard = 3 "},
        {3, ActionType::Gamepad, {0x14, 0xFF}, "14 FF"},
        {4, ActionType::Keyboard, {0x51, 0x04}, "A+CTRL"},
        {5, ActionType::Gamepad, {0x00, 0x00}, ""},
        {8, ActionType::Gamepad, {0x03, 0x00}, "GameKey3"},
    };
    ASSERT_EQ(checked.plan.keys.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].key);
        const KeyWrite& key = checked.plan.keys[i];
        EXPECT_EQ(key.keyNumber, want[i].key);
        EXPECT_EQ(key.type, want[i].type);
        EXPECT_EQ(key.code, want[i].code);
        EXPECT_EQ(key.description, want[i].description);
    }
    // The plan keeps the form the profile used: KEY-3, given as raw, keeps a RawAction, and KEY-1
    // keeps its options.
    EXPECT_TRUE(std::holds_alternative<RawAction>(checked.plan.keys[2].action));
    EXPECT_TRUE(std::holds_alternative<ActionOptions>(checked.plan.keys[0].action));
}

// What WriteProfile writes reads back to the same actions, texts that YAML
// would take for something else included.
TEST(ProfileCheckTest, WrittenProfilesReadBackToTheSameRecords) {
    // The texts include YAML indicators, quote and backslash, a space, a non-ASCII character, "y"
    // and "~". Each is written as a one-character key, and KEY-N gets the N-th text.
    std::vector<ProfileKeyEntry> keys;
    const char* texts[] = {"\"", "#", ":", "-", " ", "啊", "\\", "y", "~", "&", "*", "!"};
    int number = 1;
    for (const char* text : texts) {
        keys.push_back({number++, ActionOptions(KeyboardOptions{.character = text}), text});
    }
    keys.push_back({number++, ActionOptions(KeyboardOptions{.ctrl = true, .hid = "12"}), "x\ny"});
    keys.push_back({number++,
                    ActionOptions(MouseOptions{.right = true, .move = "left", .pixels = "127"}),
                    ""});
    keys.push_back({number++, ProfileAction(RawAction{ActionType::Mouse, {0xAB, 0x00}}), ""});
    // Key 64, the highest number, given as a whole three-byte record instead of type and code.
    keys.push_back({64, ProfileAction(RawAction{.record = KeyRecordBytes{0x03, 0x00, 0x3A}}), ""});
    const ProfileParameters parameters{3, false, 10, 2};

    // A header line holding a newline and the factory-reset flag true are written too; the flag
    // must read back as set.
    const std::string text = WriteProfile({"header", "two\nlines"}, parameters, keys, true);
    const CheckedProfile checked = CheckProfile(text, Language::English);
    ASSERT_TRUE(checked.problems.empty()) << text << Describe(checked.problems).front();
    EXPECT_TRUE(checked.plan.factoryReset);
    EXPECT_EQ(checked.plan.parameters, parameters);
    EXPECT_EQ(checked.plan.keys.back().record, (KeyRecordBytes{0x03, 0x00, 0x3A}));
    ASSERT_EQ(checked.plan.keys.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(text);
        const KeyWrite& key = checked.plan.keys[i];
        EXPECT_EQ(key.keyNumber, keys[i].keyNumber);
        // Actions are compared through ActionToYaml, so both forms are compared the same way.
        EXPECT_EQ(ActionToYaml(key.action), ActionToYaml(keys[i].action));
        // Only the character keys are expected to read back their text as the description.
        if (i < std::size(texts)) {
            EXPECT_EQ(key.description, texts[i]);
        }
    }
}

// Every number of a profile is read as a whole decimal number: "010" is 10,
// and any other text ("0x10", "1e3", "1.5", "abc", the empty one) is refused,
// as a number outside the field's range is, with the field's own message at
// the value's place. Nothing is written from a refused profile.
TEST(ProfileCheckTest, NumbersAreDecimal) {
    // One way of writing a number: the YAML inserted, the scalar text a refusal quotes, and the
    // value the reader takes it as. "08" is 8, not octal; "+7" is accepted; a quoted "7 " and
    // twenty digits are refused; 256 and -1 are read but fall outside most ranges.
    struct Form {
        const char* yaml;
        std::string text;          ///< the scalar's text
        std::optional<int> value;  ///< the number it is read as, if any
    };
    const Form forms[] = {
        {"010", "010", 10},
        {"+7", "+7", 7},
        {"08", "08", 8},
        {"0x10", "0x10", std::nullopt},
        {"1e3", "1e3", std::nullopt},
        {"1.5", "1.5", std::nullopt},
        {"abc", "abc", std::nullopt},
        {"\"\"", "", std::nullopt},
        {"\"7 \"", "7 ", std::nullopt},
        {"99999999999999999999", "99999999999999999999", std::nullopt},
        {"256", "256", 256},
        {"-1", "-1", -1},
    };
    using Refusal = std::function<std::string(const Form&)>;
    // One numeric field, placed into a profile between before and after, with the range it takes,
    // how to read the value back from the plan, and the refusal expected.
    struct Field {
        const char* name;
        std::string before;  ///< the profile up to the value
        std::string after;
        int low;
        int high;
        std::function<int(const ProfilePlan&)> read;  ///< the number the plan holds
        Refusal refusal;
    };
    // Fields such as fn and button tell a text that is not a number apart from a number out of
    // range; the refusal names the range and the value.
    const auto number = [](const char* context, const char* field, int low, int high) {
        return [=](const Form& form) {
            return std::string(context) + ": " + field +
                   (form.value ? " takes " + std::to_string(low) + " to " + std::to_string(high) +
                                     ", not " + std::to_string(*form.value)
                               : std::string(" takes a whole number"));
        };
    };
    // Entry fields (hid, pixels, ticks) give one message for both kinds of refusal, quoting the
    // text as given.
    const auto entry = [](const char* field, int high) {
        return [=](const Form& form) {
            return std::string("KEY-1: ") + field + " takes a decimal whole number from 0 to " +
                   std::to_string(high) + ", not \"" + form.text + "\"";
        };
    };
    // Fields whose refusal does not depend on what was written.
    const auto fixed = [](std::string message) {
        return [message](const Form&) { return message; };
    };
    // Reads one byte of KEY-1's code; for example, button 3 gives byte 0 = 3, as in the slot-order
    // test.
    const auto code = [](int byte) {
        return [byte](const ProfilePlan& plan) { return int{plan.keys.at(0).code.at(byte)}; };
    };
    const Field fields[] = {
        {"fn", "keys:\n  1: {keyboard: {fn: ", "}}\n", 1, 12,
         [](const ProfilePlan& plan) { return plan.keys.at(0).code[1] - 0x39; },
         number("KEY-1", "fn", 1, 12)},
        {"button", "keys:\n  1: {gamepad: {button: ", "}}\n", 1, 8, code(0),
         number("KEY-1", "button", 1, 8)},
        {"hid", "keys:\n  1: {keyboard: {hid: ", "}}\n", 0, 255, code(1), entry("hid", 255)},
        {"pixels", "keys:\n  1: {mouse: {move: up, pixels: ", "}}\n", 0, 127, code(1),
         entry("pixels", 127)},
        {"ticks", "keys:\n  1: {mouse: {wheel: forward, ticks: ", "}}\n", 0, 127, code(1),
         entry("ticks", 127)},
        {"raw type", "keys:\n  1: {raw: {type: ", ", code: [00, 04]}}\n", 0, 2,
         [](const ProfilePlan& plan) { return static_cast<int>(plan.keys.at(0).type); },
         fixed("KEY-1: type takes 0 (keyboard), 1 (mouse) or 2 (gamepad)")},
        {"key number", "keys:\n  ", ": {gamepad: {}}\n", 1, 64,
         [](const ProfilePlan& plan) { return plan.keys.at(0).keyNumber; },
         [](const Form& form) {
             return form.value
                        ? "KEY-" + std::to_string(*form.value) + ": key numbers run from 1 to 64"
                        : "keys: expected a key number (N for KEY-N), not \"" + form.text + "\"";
         }},
        {"baud", "parameters: {baud: ", ", work-mode: 2, long-press-repeat: no, debounce: 40}\n", 0,
         3, [](const ProfilePlan& plan) { return plan.parameters->baud; },
         fixed("parameters: baud takes 0 (off), 1 (4800), 2 (9600) or 3 (115200)")},
        {"work-mode", "parameters: {work-mode: ", ", long-press-repeat: no, debounce: 40}\n", 0, 4,
         [](const ProfilePlan& plan) { return plan.parameters->workMode; },
         fixed("parameters: work-mode takes 0 (keyboard), 1 (mouse), 2 (keyboard and mouse), 3 "
               "(gamepad) or 4 (keyboard, mouse and gamepad)")},
        {"debounce", "parameters: {work-mode: 2, long-press-repeat: no, debounce: ", "}\n", 10, 255,
         [](const ProfilePlan& plan) { return plan.parameters->debounceMs; },
         [](const Form& form) {
             return std::string("parameters: ") +
                    (!form.value ? "debounce takes a whole number of ms (10 to 255)"
                     : *form.value < 10
                         ? "Note: the key debounce time cannot be less than 10 ms."
                         : "Note: the key debounce time cannot be more than 255 ms.");
         }},
    };
    for (const Field& field : fields) {
        const std::size_t lineStart = field.before.rfind('\n');
        const int line =
            static_cast<int>(std::count(field.before.begin(), field.before.end(), '\n')) + 1;
        const int column = static_cast<int>(field.before.size() -
                                            (lineStart == std::string::npos ? 0 : lineStart + 1)) +
                           1;
        for (const Form& form : forms) {
            const std::string profile = field.before + form.yaml + field.after;
            SCOPED_TRACE(profile);
            const CheckedProfile checked = CheckProfile(profile, Language::English);
            // A number read and in range must give no problem and land in the plan. Anything else
            // gives exactly one problem at the value's place, and the plan stays empty.
            if (form.value && *form.value >= field.low && *form.value <= field.high) {
                ASSERT_TRUE(checked.problems.empty()) << Describe(checked.problems).front();
                EXPECT_EQ(field.read(checked.plan), *form.value);
            } else {
                EXPECT_EQ(Describe(checked.problems),
                          Describe(std::vector<Expected>{{line, column, field.refusal(form)}}));
                EXPECT_TRUE(checked.plan.keys.empty());
                EXPECT_FALSE(checked.plan.parameters);
            }
        }
    }

    // A number typed into an entry is kept as it is read.
    const CheckedProfile hid =
        CheckProfile("keys:\n  1: {keyboard: {ctrl: true, hid: \"0012\"}}\n", Language::English);
    ASSERT_EQ(hid.plan.keys.size(), 1u);
    EXPECT_EQ(hid.plan.keys[0].description, "CTRL+HID(12)");
    EXPECT_EQ(ActionToYaml(hid.plan.keys[0].action), "{keyboard: {ctrl: true, hid: \"12\"}}");
}

// A profile's char is one character, and one that a key usage stands for;
// a multimedia key's modifiers change nothing of what is written.
TEST(ProfileCheckTest, CharIsOneCharacterWithAUsage) {
    // Characters are counted, not bytes. "abc" gives 3 and "" gives 0. A character must also have
    // a key usage: 中 has none, and the four-byte sequence is refused as one character with no
    // usage, not for its length.
    struct Case {
        const char* name;
        std::string profile;
        std::vector<Expected> problems;
    };
    const Case cases[] = {
        {"several characters",
         "keys:\n  1: {keyboard: {char: abc}}\n",
         {{2, 24, "KEY-1: char takes one character (3 given)"}}},
        {"empty",
         "keys:\n  1: {keyboard: {char: \"\"}}\n",
         {{2, 24, "KEY-1: char takes one character (0 given)"}}},
        {"no usage",
         "keys:\n  1: {keyboard: {ctrl: true, char: 中}}\n",
         {{2, 36, "KEY-1: No key usage stands for the character \"中\": it cannot be written"}}},
        {"not in GBK",
         "keys:\n  1: {keyboard: {char: \"\xF0\x9F\x98\x80\"}}\n",
         {{2, 24,
           "KEY-1: No key usage stands for the character \"\xF0\x9F\x98\x80\": it cannot be "
           "written"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckedProfile checked = CheckProfile(c.profile, Language::English);
        EXPECT_EQ(Describe(checked.problems), Describe(c.problems));
        EXPECT_TRUE(checked.plan.keys.empty());
    }

    // ctrl and win beside a media key leave its code 20 20 and its description "PP" as they are.
    const CheckedProfile media = CheckProfile(
        "keys:\n  1: {keyboard: {media: play-pause, ctrl: true, win: true}}\n", Language::English);
    ASSERT_EQ(media.plan.keys.size(), 1u);
    EXPECT_EQ(media.plan.keys[0].code, (CodeBytes{0x20, 0x20}));
    EXPECT_EQ(media.plan.keys[0].description, "PP");
}

}  // namespace
}  // namespace vantrel
