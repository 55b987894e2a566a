#include "editors/ActionOptions.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using Faults = std::vector<std::string>;

TEST(ActionOptionsValidation, AcceptsSoundOptions) {
    KeyboardOptions keyboard;
    keyboard.ctrl = keyboard.alt = keyboard.shift = keyboard.win = true;
    keyboard.key = "PgDn";  // names ignore ASCII case
    EXPECT_EQ(ValidateActionOptions(keyboard), Faults{});
    EXPECT_EQ(ValidateActionOptions(KeyboardOptions{}), Faults{});

    MouseOptions mouse;
    mouse.left = true;
    mouse.move = "left";  // a move without --pixels types nothing into the field
    EXPECT_EQ(ValidateActionOptions(mouse), Faults{});
    mouse.move.reset();
    mouse.wheel = "backward";
    mouse.ticks = "not a number";  // texts are taken as typed
    EXPECT_EQ(ValidateActionOptions(mouse), Faults{});

    EXPECT_EQ(ValidateActionOptions(GamepadOptions{8}), Faults{});
    EXPECT_EQ(ValidateActionOptions(GamepadOptions{}), Faults{});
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
        Faults faults = ValidateActionOptions(c.options);
        Faults expected = c.faults;
        std::sort(faults.begin(), faults.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(faults, expected) << c.name;
    }
}

TEST(ActionOptionsStates, DoWhatTheOperatorDoes) {
    struct Case {
        const char* name;
        ActionOptions options;
        std::set<int> checked;
        std::map<int, std::string> texts;
        int comboSelection = -1;
    };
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
        const ControlStates states = ToControlStates(c.options);
        EXPECT_EQ(states.checked, c.checked) << c.name;
        EXPECT_EQ(states.texts, c.texts) << c.name;
        EXPECT_EQ(states.comboSelection, c.comboSelection) << c.name;
    }
}

TEST(ComposeAction, RunsThePagesEncoder) {
    RecordingReporter reporter;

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

    const ComposedAction refused =
        ComposeAction(MouseOptions{.wheel = "forward", .ticks = "200"}, reporter);
    EXPECT_TRUE(refused.result.refused);
    EXPECT_EQ(refused.result.description, "");
    EXPECT_EQ(reporter.Messages(),
              std::vector<std::string>{"滚动刻度数值设置过大,设置值不应超过127"});
}

}  // namespace
}  // namespace vantrel
