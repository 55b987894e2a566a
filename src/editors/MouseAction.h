#pragma once

#include <cstdint>
#include <span>

#include "core/MessageText.h"
#include "core/Reporter.h"
#include "editors/Action.h"

namespace vantrel {

/// Control ids of the mouse page (dialog template 131).
namespace mouse_ids {
inline constexpr int kNoMove = 1074;  ///< the move's "无"
inline constexpr int kMoveUp = 1075;
inline constexpr int kMoveDown = 1076;
inline constexpr int kMoveLeft = 1077;
inline constexpr int kMoveRight = 1078;
inline constexpr int kNoButton = 1070;  ///< check box "无", never read
inline constexpr int kLeftButton = 1071;
inline constexpr int kMiddleButton = 1072;
inline constexpr int kRightButton = 1073;
inline constexpr int kUpPixels = 1079;
inline constexpr int kDownPixels = 1080;
inline constexpr int kLeftPixels = 1081;
inline constexpr int kRightPixels = 1082;
inline constexpr int kNoWheel = 1089;  ///< the wheel's "无"
inline constexpr int kWheelTicks = 1090;
inline constexpr int kWheelDirection = 1091;  ///< the direction list
}  // namespace mouse_ids

/// Items of the wheel-direction list, in list order.
inline constexpr int kWheelForwardItem = 0;   ///< "往前滚动"
inline constexpr int kWheelBackwardItem = 1;  ///< "往后滚动"

/// The four pointer moves: the radio, its pixel field, the direction value in
/// bits 3-4 of code byte 0, the description format and the message shown when
/// the count is outside 0-127.
struct MouseMove {
    int radioId;
    int fieldId;
    std::uint8_t direction;
    const char* format;
    const char* tooLargeMessage;
};

/// The moves in the order in which GetAction tests their radios: up, down,
/// left, right.
std::span<const MouseMove> MouseMoveTable();

/// The message shown when the wheel's tick count is outside 0-127.
inline constexpr const char* kWheelTooLargeMessage =
    VANTREL_TRANSLATE_NOOP("Messages", "滚动刻度数值设置过大,设置值不应超过127");

/// GetAction of the mouse page on its control states. The caller zeroes the
/// code bytes. A pixel or tick count (the leading integer of its field)
/// outside 0-127, negative ones included, is refused: the field's message
/// goes to `reporter` (the same for a negative count as for one above 127)
/// and the result says `refused`, with an empty description; the code bytes
/// then hold what was set before the test (a refused move has put its count's
/// low 8 bits into code byte 1).
ActionResult EncodeMouseAction(const ControlStates& states, CodeBytes& code, Reporter& reporter);

}  // namespace vantrel
