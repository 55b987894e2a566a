#include <gtest/gtest.h>

#include "EncoderTestSupport.h"
#include "core/Reporter.h"
#include "editors/GamepadAction.h"
#include "editors/MouseAction.h"

namespace vantrel {
namespace {

using test::EncoderCase;
using test::States;

constexpr int kNoMove = 1074, kUp = 1075, kDown = 1076, kLeft = 1077, kRight = 1078;
constexpr int kNoButton = 1070, kLeftKey = 1071, kMiddleKey = 1072, kRightKey = 1073;
constexpr int kUpField = 1079, kDownField = 1080, kLeftField = 1081, kRightField = 1082;
constexpr int kNoWheel = 1089, kTicks = 1090;
constexpr int kForward = 0, kBackward = 1;

const char* const kUpMessage = "向上像素移动数值设置过大,设置值不应超过127";
const char* const kDownMessage = "向下像素移动数值设置过大,设置值不应超过127";
const char* const kLeftMessage = "向左像素移动数值设置过大,设置值不应超过127";
const char* const kRightMessage = "向右像素移动数值设置过大,设置值不应超过127";
const char* const kWheelMessage = "滚动刻度数值设置过大,设置值不应超过127";

// A move as a press in the pixel field leaves it: direction and wheel "无" checked.
ControlStates Move(int radio, int field, const std::string& pixels,
                   std::initializer_list<int> buttons = {}) {
    ControlStates states = States({radio, kNoWheel}, {{field, pixels}});
    states.checked.insert(buttons.begin(), buttons.end());
    return states;
}

// The wheel as a click on the move's "无" and a choice in the list leave it.
ControlStates Wheel(int item, const std::string& ticks, std::initializer_list<int> buttons = {}) {
    ControlStates states = States({kNoMove}, {{kTicks, ticks}}, item);
    states.checked.insert(buttons.begin(), buttons.end());
    return states;
}

struct MouseCase {
    EncoderCase c;
    const char* message = nullptr;  ///< the one message shown, if any
};

void PrintTo(const MouseCase& m, std::ostream* os) {
    *os << m.c.name;
}

class MouseEncoderTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseEncoderTest, GivesCodeBytesAndDescription) {
    const MouseCase& m = GetParam();
    RecordingReporter reporter;
    CodeBytes code{0, 0};
    const ActionResult result = EncodeMouseAction(m.c.states, code, reporter);
    EXPECT_EQ(code[0], m.c.byte0);
    EXPECT_EQ(code[1], m.c.byte1);
    EXPECT_EQ(result.description, m.c.description);
    EXPECT_EQ(result.refused, m.c.refused);
    if (m.message != nullptr) {
        EXPECT_EQ(reporter.Messages(), std::vector<std::string>{m.message});
    } else {
        EXPECT_TRUE(reporter.Messages().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    ButtonsAndMoves, MouseEncoderTest,
    ::testing::Values(
        // Untouched page: the wheel's "无" is unchecked, so the wheel part is present.
        MouseCase{{"Untouched", States({}), 0x40, 0, ""}},
        MouseCase{{"LeftAndRight", States({kLeftKey, kRightKey, kNoWheel}), 0x03, 0, "MLKeyMRKey"}},
        MouseCase{{"AllButtonsInOrder", States({kRightKey, kMiddleKey, kLeftKey, kNoWheel}), 0x07,
                   0, "MLKeyMMKeyMRKey"}},
        MouseCase{{"NoneBoxIsNotRead", States({kNoButton, kLeftKey, kNoWheel}), 0x01, 0, "MLKey"}},
        MouseCase{{"LeftButtonMoveUp", Move(kUp, kUpField, "5", {kLeftKey}), 0x01, 5,
                   "MLKey+MoveUp(5)Pixel"}},
        MouseCase{
            {"MoveRight127", Move(kRight, kRightField, "127"), 0x18, 127, "Move Right(127)Pixel"}},
        MouseCase{{"MoveDown", Move(kDown, kDownField, "9", {kRightKey}), 0x0A, 9,
                   "MRKey+MoveDown(9)Pixel"}},
        MouseCase{{"MoveLeftEmpty", Move(kLeft, kLeftField, ""), 0x10, 0, "Move Left(0)Pixel"}},
        MouseCase{
            {"LeadingInteger", Move(kLeft, kLeftField, " 12abc"), 0x10, 12, "Move Left(12)Pixel"}},
        MouseCase{{"LettersOnly", Move(kUp, kUpField, "abc"), 0x00, 0, "MoveUp(0)Pixel"}},
        MouseCase{{"Zero", Move(kRight, kRightField, "0"), 0x18, 0, "Move Right(0)Pixel"}},
        // Refused: byte 1 holds the count's low byte, the direction bits are not set.
        // A count is judged as a whole number, not by its low byte, and a negative
        // one takes the field's message.
        MouseCase{
            {"Down128Refused", Move(kDown, kDownField, "128", {kMiddleKey}), 0x04, 128, "", true},
            kDownMessage},
        MouseCase{{"MinusOneRefused", Move(kUp, kUpField, "-1"), 0x00, 0xFF, "", true}, kUpMessage},
        MouseCase{{"255Refused", Move(kUp, kUpField, "255"), 0x00, 0xFF, "", true}, kUpMessage},
        MouseCase{{"300Refused", Move(kRight, kRightField, "300"), 0x00, 44, "", true},
                  kRightMessage},
        MouseCase{{"Minus129Refused", Move(kLeft, kLeftField, "-129"), 0x00, 127, "", true},
                  kLeftMessage},
        MouseCase{{"Beyond32BitsRefused", Move(kUp, kUpField, "4294967297"), 0x00, 0xFF, "", true},
                  kUpMessage}),
    [](const auto& info) { return std::string(info.param.c.name); });

INSTANTIATE_TEST_SUITE_P(
    Wheel, MouseEncoderTest,
    ::testing::Values(
        MouseCase{{"BackwardMiddle", Wheel(kBackward, "3", {kMiddleKey}), 0x64, 3,
                   "MMKey+Wheel BackWard = 3 "}},
        MouseCase{{"ForwardEmpty", Wheel(kForward, ""), 0x40, 0, "Wheel Forward = 0"}},
        MouseCase{{"Forward127", Wheel(kForward, "127", {kLeftKey}), 0x41, 127,
                   "MLKey+Wheel Forward = 127"}},
        MouseCase{{"NoItemSelected", Wheel(-1, "5", {kRightKey}), 0x42, 0, "MRKey"}},
        MouseCase{{"Ticks200Refused", Wheel(kBackward, "200", {kLeftKey}), 0x01, 0, "", true},
                  kWheelMessage},
        MouseCase{{"NegativeTicksRefused", Wheel(kForward, "-1"), 0x00, 0, "", true},
                  kWheelMessage},
        MouseCase{{"Ticks256Refused", Wheel(kForward, "256"), 0x00, 0, "", true}, kWheelMessage},
        MouseCase{{"WheelNoneChecked", States({kNoWheel}, {{kTicks, "5"}}, kForward), 0x00, 0, ""}},
        // A move with the wheel's "无" unchecked (not reachable by clicks): the wheel
        // text replaces the move text when no button is set, and overwrites byte 1.
        MouseCase{{"MoveThenWheelNoButton",
                   States({kUp}, {{kUpField, "5"}, {kTicks, "3"}}, kForward), 0x40, 3,
                   "Wheel Forward = 3"}},
        MouseCase{{"MoveThenWheelWithButton",
                   States({kDown, kLeftKey}, {{kDownField, "5"}, {kTicks, "3"}}, kBackward), 0x69,
                   3, "MLKey+MoveDown(5)Pixel+Wheel BackWard = 3 "}},
        // A refused wheel keeps the move's byte 1 and direction bits.
        MouseCase{
            {"MoveThenRefusedWheel",
             States({kRight}, {{kRightField, "7"}, {kTicks, "128"}}, kForward), 0x18, 7, "", true},
            kWheelMessage}),
    [](const auto& info) { return std::string(info.param.c.name); });

TEST(GamepadEncoder, GivesTheCheckedButton) {
    struct Case {
        ControlStates states;
        std::uint8_t byte0;
        const char* description;
    };
    const Case cases[] = {
        {States({1085}), 3, "GameKey3"},
        {States({1084}), 2, "GameKey2"},
        {States({1090}), 8, "GameKey8"},
        {States({1095}), 0, ""},
        {States({}), 0, ""},
        {States({1096}), 20, "Game Move Up"},
        {States({1099}), 23, "Game Move Right"},
        // Not reachable by clicks: every checked radio is appended, the last code stays.
        {States({1083, 1090, 1098}), 22, "GameKey1GameKey8Game Move Left"},
    };
    for (const Case& c : cases) {
        // Bytes handed in non-zero are zeroed first.
        CodeBytes code{0x77, 0x55};
        const ActionResult result = EncodeGamepadAction(c.states, code);
        EXPECT_EQ(code[0], c.byte0) << c.description;
        EXPECT_EQ(code[1], 0) << c.description;
        EXPECT_EQ(result.description, c.description);
        EXPECT_FALSE(result.refused);
    }
}

}  // namespace
}  // namespace vantrel
