#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/MessageText.h"
#include "core/Reporter.h"
#include "editors/Action.h"

namespace vantrel {

/// Control ids of the keyboard page (dialog template 130).
namespace keyboard_ids {
inline constexpr int kCtrl = 1016;
inline constexpr int kAlt = 1017;
inline constexpr int kShift = 1018;
inline constexpr int kWin = 1019;
inline constexpr int kCharEntry = 1020;      ///< "数字/字母/符号"
inline constexpr int kHidEntry = 1065;       ///< "按键HID码"
inline constexpr int kCharEntryNone = 1067;  ///< the "无" beside the character entry
inline constexpr int kHidEntryNone = 1068;   ///< the "无" beside the HID-code entry

inline constexpr int kSpecialNone = 1022;  ///< "无" of the special keys
inline constexpr int kSpecialFirst = 1023;
inline constexpr int kSpecialLast = 1040;
inline constexpr int kFunctionNone = 1041;   ///< "无" of the function keys
inline constexpr int kFunctionFirst = 1042;  ///< F1; F12 is 1053
inline constexpr int kFunctionLast = 1053;
inline constexpr int kMediaNone = 1054;  ///< "无" of the multimedia keys
inline constexpr int kMediaFirst = 1055;
inline constexpr int kMediaLast = 1062;
}  // namespace keyboard_ids

/// Bits of code byte 0 of a keyboard action.
namespace keyboard_flags {
inline constexpr std::uint8_t kCtrl = 0x01;
inline constexpr std::uint8_t kShift = 0x02;
inline constexpr std::uint8_t kAlt = 0x04;
inline constexpr std::uint8_t kWin = 0x08;
inline constexpr std::uint8_t kUpperCase = 0x10;
inline constexpr std::uint8_t kMultimedia = 0x20;
inline constexpr std::uint8_t kTypedCharacter = 0x40;
}  // namespace keyboard_flags

/// The three kinds of key radio on the keyboard page.
enum class KeyboardKeyKind { Special, Function, Multimedia };

/// One key radio of the keyboard page: its control, what it puts into code
/// byte 1 (a Keyboard/Keypad usage, or the module's multimedia bit mask) and
/// its name in the description.
struct KeyboardKey {
    int controlId;
    std::uint8_t code;
    const char* name;
    KeyboardKeyKind kind;
};

/// Every key radio of the keyboard page, in the order in which GetAction
/// tests them: the special keys (space first), F1-F12, the multimedia keys.
std::span<const KeyboardKey> KeyboardKeyTable();

/// The key radio with this control id, or null.
const KeyboardKey* FindKeyboardKey(int controlId);

/// Converts one character byte (the first byte of a typed character in GBK)
/// into code bytes: letters, digits, printable symbols (with the Shift bit
/// where a US layout needs Shift), the delete character and the module's own
/// control-key bytes set code byte 1; 0x80-0x87 set bit (b - 0x80) of code
/// byte 0 instead; every other byte changes nothing. Bits are only ever added
/// to code byte 0.
void CharToUsage(std::uint8_t byte, CodeBytes& code);

/// The first byte of `utf8Text`'s first character in GBK, or nothing when the
/// text is empty, is not valid UTF-8 there, or GBK has no code for that
/// character.
std::optional<std::uint8_t> FirstGbkByte(std::string_view utf8Text);

/// The first character of `utf8Text` (its first UTF-8 sequence), or U+FFFD
/// when the text does not start with a whole one; empty for an empty text.
std::string FirstCharacter(std::string_view utf8Text);

/// Whether a key usage stands for the first character of `utf8Text` typed
/// into the character entry: CharToUsage puts one into code byte 1 for its
/// first GBK byte. A byte that only sets bits of code byte 0 (0x80-0x87) has
/// none, nor has a character that GBK lacks.
bool FirstCharacterHasUsage(std::string_view utf8Text);

/// The refusal of a typed character that no key usage stands for: %1 the
/// character.
inline constexpr std::string_view kCharacterWithoutUsageText =
    VANTREL_TRANSLATE_NOOP("Messages", "字符“%1”没有对应的按键用法码，不能写入");

/// GetAction of the keyboard page on its control states. The caller zeroes
/// the code bytes; the encoder changes only the bits it names.
///
/// The source of the key is chosen by the "无" radios: the character entry
/// when it holds text and 1022, 1041, 1054 and 1068 are checked; else the
/// HID-code entry when it holds text and 1022, 1041, 1054 and 1067 are
/// checked; else the key radios. For the HID-code entry and the key radios,
/// "a modifier is checked" means code byte 0 is not zero once the modifier
/// bits are in.
///
/// A multimedia key takes no modifier: its code bytes are the multimedia bit
/// and the key's bit mask whatever boxes are checked, as its description (the
/// key's name alone) says.
///
/// The page refuses one thing: a typed character that no key usage stands
/// for (FirstCharacterHasUsage), whose key would not type it.
/// kCharacterWithoutUsageText, naming that character, goes to `reporter`; the
/// result says `refused` and `showable`: the code bytes and the description
/// are what the page composed, to be shown but never written.
ActionResult EncodeKeyboardAction(const ControlStates& states, CodeBytes& code, Reporter& reporter);

}  // namespace vantrel
