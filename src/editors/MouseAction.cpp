/*
 * Turns the mouse page's control states into two code bytes and a description. Byte 0 collects
 * button bits, a move direction in bits 3-4, a wheel-backward bit and a wheel-present bit, and
 * byte 1 holds one pixel or tick count. EncodeMouseAction handles the buttons first, then the
 * first checked move, then the wheel, and refuses through Refuse any count outside 0-127. kMoves
 * is shared with the dialog through MouseMoveTable.
 */
#include "editors/MouseAction.h"

#include <array>
#include <string>

#include "core/TextNumber.h"

namespace vantrel {

namespace {

namespace ids = mouse_ids;

// Left 0x01, right 0x02 and middle 0x04, as EncodeMouseAction sets them.
constexpr std::uint8_t kButtonBits = 0x07;
constexpr std::uint8_t kWheelBackward = 0x20;
constexpr std::uint8_t kWheelPresent = 0x40;

// The direction values 0, 0x08, 0x10 and 0x18 are 0-3 shifted into bits 3-4, so an up move leaves
// those bits clear.
constexpr std::array<MouseMove, 4> kMoves{{
    {ids::kMoveUp, ids::kUpPixels, 0x00, "MoveUp(%d)Pixel",
     VANTREL_TRANSLATE_NOOP("Messages", "向上像素移动数值设置过大,设置值不应超过127")},
    {ids::kMoveDown, ids::kDownPixels, 0x08, "MoveDown(%d)Pixel",
     VANTREL_TRANSLATE_NOOP("Messages", "向下像素移动数值设置过大,设置值不应超过127")},
    {ids::kMoveLeft, ids::kLeftPixels, 0x10, "Move Left(%d)Pixel",
     VANTREL_TRANSLATE_NOOP("Messages", "向左像素移动数值设置过大,设置值不应超过127")},
    {ids::kMoveRight, ids::kRightPixels, 0x18, "Move Right(%d)Pixel",
     VANTREL_TRANSLATE_NOOP("Messages", "向右像素移动数值设置过大,设置值不应超过127")},
}};

/// Puts `number` in place of the one "%d" of `format`.
std::string FormatCount(std::string_view format, int number) {
    // Only the first "%d" is replaced; a format without one comes back unchanged.
    std::string text(format);
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(number));
    }
    return text;
}

/// Joins a move or wheel text to the description: after a "+" when a button
/// bit is set, otherwise in place of it.
void Join(std::string& description, const std::string& text, const CodeBytes& code) {
    // Without a button bit the text replaces the description, so a wheel text joined after a move
    // text leaves only the wheel's.
    if ((code[0] & kButtonBits) != 0) {
        description += '+';
        description += text;
    } else {
        description = text;
    }
}

/// A pixel or tick count the code byte can carry. The leading-integer rule
/// saturates, so a number of any length outside 0-127 stays outside.
bool IsCount(std::int32_t number) {
    return number >= 0 && number <= 127;
}

// The result is refused with an empty description, whatever the buttons had added.
ActionResult Refuse(Reporter& reporter, const char* message) {
    reporter.ShowMessage(message);
    return ActionResult{true, {}};
}

}  // namespace

std::span<const MouseMove> MouseMoveTable() {
    return kMoves;
}

ActionResult EncodeMouseAction(const ControlStates& states, CodeBytes& code, Reporter& reporter) {
    // The button names are joined with no separator, e.g. "MLKeyMRKey" for left and right, 0x03 in
    // byte 0.
    std::string description;
    if (states.IsChecked(ids::kLeftButton)) {
        code[0] = static_cast<std::uint8_t>(code[0] | 0x01);
        description += "MLKey";
    }
    if (states.IsChecked(ids::kMiddleButton)) {
        code[0] = static_cast<std::uint8_t>(code[0] | 0x04);
        description += "MMKey";
    }
    if (states.IsChecked(ids::kRightButton)) {
        code[0] = static_cast<std::uint8_t>(code[0] | 0x02);
        description += "MRKey";
    }

    for (const MouseMove& move : kMoves) {
        if (!states.IsChecked(move.radioId)) {
            continue;
        }
        const std::int32_t count = ParseLeadingInteger(states.Text(move.fieldId));
        code[1] = static_cast<std::uint8_t>(count & 0xFF);
        if (!IsCount(count)) {
            return Refuse(reporter, move.tooLargeMessage);
        }
        Join(description, FormatCount(move.format, count), code);
        // 0x27 keeps the buttons and the wheel-backward bit and clears the old direction and
        // wheel-present bits. For example, the left button with Right 10 gives byte 0 0x19, byte 1
        // 10 and "MLKey+Move Right(10)Pixel".
        code[0] = static_cast<std::uint8_t>((code[0] & 0x27) | move.direction);
        // Only the first checked move counts.
        break;
    }

    if (!states.IsChecked(ids::kNoWheel)) {
        const std::string tickText = states.Text(ids::kWheelTicks);
        // An empty tick field counts as 0 ticks and is not parsed.
        const std::int32_t ticks = tickText.empty() ? 0 : ParseLeadingInteger(tickText);
        if (!IsCount(ticks)) {
            return Refuse(reporter, kWheelTooLargeMessage);
        }
        const auto tickByte = static_cast<std::uint8_t>(ticks & 0xFF);
        // Any other list selection writes no direction bit, no count and no text, yet the
        // wheel-present bit is still set below.
        if (states.comboSelection == kWheelForwardItem) {
            code[0] = static_cast<std::uint8_t>(code[0] & ~kWheelBackward);
            code[1] = tickByte;
            Join(description, FormatCount("Wheel Forward = %d", ticks), code);
        } else if (states.comboSelection == kWheelBackwardItem) {
            code[0] = static_cast<std::uint8_t>(code[0] | kWheelBackward);
            code[1] = tickByte;
            Join(description, FormatCount("Wheel BackWard = %d ", ticks), code);
        }
        // 0x3F clears 0x40 and 0x80 before 0x40 goes on. For example, backward with 3 ticks and no
        // button gives byte 0 0x60, byte 1 3 and "Wheel BackWard = 3 ".
        code[0] = static_cast<std::uint8_t>((code[0] & 0x3F) | kWheelPresent);
    }
    return ActionResult{false, description};
}

}  // namespace vantrel
