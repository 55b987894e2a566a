/*
 * Turns the keyboard page's control states into two code bytes and a description: byte 0 collects
 * modifier and mode flags, byte 1 a key usage or a multimedia bit mask. EncodeKeyboardAction picks
 * one source (the typed character, the raw HID number or a key radio). A typed character goes from
 * UTF-8 to its first GBK byte (FirstGbkByte) and then through CharToUsage, and
 * FirstCharacterHasUsage decides whether it is refused. kKeyTable is shared with the dialog
 * through KeyboardKeyTable and FindKeyboardKey, while kSymbols and kModifiers are read only here.
 */
#include "editors/KeyboardAction.h"

#include <array>
#include <string>

#include "core/Gbk.h"
#include "core/TextNumber.h"
#include "core/Utf8.h"

namespace vantrel {

namespace {

namespace ids = keyboard_ids;
namespace flags = keyboard_flags;

// Order matters: EncodeKeyboardAction writes the first checked radio in this order and stops, so
// the control ids are deliberately not ascending. The first entry's 0x2C is also the usage
// kSymbols gives for ' '. Only the Multimedia kind changes how the encoder treats byte 0.
constexpr std::array<KeyboardKey, 38> kKeyTable{{
    {1036, 0x2C, "NULL", KeyboardKeyKind::Special},
    {1023, 0x28, "ENTER", KeyboardKeyKind::Special},
    {1024, 0x29, "ESC", KeyboardKeyKind::Special},
    {1025, 0x4C, "DEL", KeyboardKeyKind::Special},
    {1026, 0x2A, "BACK", KeyboardKeyKind::Special},
    {1039, 0x50, "LEFT", KeyboardKeyKind::Special},
    {1027, 0x49, "INSERT", KeyboardKeyKind::Special},
    {1028, 0x4A, "HOME", KeyboardKeyKind::Special},
    {1029, 0x4D, "END", KeyboardKeyKind::Special},
    {1030, 0x46, "PRTSC", KeyboardKeyKind::Special},
    {1031, 0x66, "POWER", KeyboardKeyKind::Special},
    {1040, 0x4F, "RIGHT", KeyboardKeyKind::Special},
    {1032, 0x2B, "TAB", KeyboardKeyKind::Special},
    {1033, 0x39, "CAP", KeyboardKeyKind::Special},
    {1034, 0x4B, "PGUP", KeyboardKeyKind::Special},
    {1035, 0x4E, "PGDN", KeyboardKeyKind::Special},
    {1037, 0x52, "UP", KeyboardKeyKind::Special},
    {1038, 0x51, "DOWN", KeyboardKeyKind::Special},
    {1042, 0x3A, "F1", KeyboardKeyKind::Function},
    {1043, 0x3B, "F2", KeyboardKeyKind::Function},
    {1044, 0x3C, "F3", KeyboardKeyKind::Function},
    {1045, 0x3D, "F4", KeyboardKeyKind::Function},
    {1046, 0x3E, "F5", KeyboardKeyKind::Function},
    {1047, 0x3F, "F6", KeyboardKeyKind::Function},
    {1048, 0x40, "F7", KeyboardKeyKind::Function},
    {1049, 0x41, "F8", KeyboardKeyKind::Function},
    {1050, 0x42, "F9", KeyboardKeyKind::Function},
    {1051, 0x43, "F10", KeyboardKeyKind::Function},
    {1052, 0x44, "F11", KeyboardKeyKind::Function},
    {1053, 0x45, "F12", KeyboardKeyKind::Function},
    {1055, 0x10, "MUTE", KeyboardKeyKind::Multimedia},
    {1056, 0x80, "STOP", KeyboardKeyKind::Multimedia},
    {1057, 0x01, "VOL_UP", KeyboardKeyKind::Multimedia},
    {1058, 0x02, "VOL_DOWN", KeyboardKeyKind::Multimedia},
    {1059, 0x08, "PREV", KeyboardKeyKind::Multimedia},
    {1060, 0x04, "NEXT", KeyboardKeyKind::Multimedia},
    {1061, 0x20, "PP", KeyboardKeyKind::Multimedia},
    {1062, 0x40, "Fast Forward", KeyboardKeyKind::Multimedia},
}};

/// A printable symbol: the key that types it on a US layout, and whether that
/// layout needs Shift for it.
struct SymbolKey {
    char symbol;
    std::uint8_t usage;
    bool shift;
};

// Covers space and the 32 ASCII punctuation characters; CharToUsage scans it linearly and stops at
// the first match. '!' gives usage 0x1E plus the Shift flag, and '1' reaches the same 0x1E through
// the digit arithmetic without Shift.
constexpr std::array<SymbolKey, 33> kSymbols{{
    {' ', 0x2C, false},  {'!', 0x1E, true},  {'"', 0x34, true},  {'#', 0x20, true},
    {'$', 0x21, true},   {'%', 0x22, true},  {'&', 0x24, true},  {'\'', 0x34, false},
    {'(', 0x26, true},   {')', 0x27, true},  {'*', 0x25, true},  {'+', 0x2E, true},
    {',', 0x36, false},  {'-', 0x2D, false}, {'.', 0x37, false}, {'/', 0x38, false},
    {':', 0x33, true},   {';', 0x33, false}, {'<', 0x36, true},  {'=', 0x2E, false},
    {'>', 0x37, true},   {'?', 0x38, true},  {'@', 0x1F, true},  {'[', 0x2F, false},
    {'\\', 0x31, false}, {']', 0x30, false}, {'^', 0x23, true},  {'_', 0x2D, true},
    {'`', 0x35, false},  {'{', 0x2F, true},  {'|', 0x31, true},  {'}', 0x30, true},
    {'~', 0x35, true},
}};

// Both ends are inclusive, so InRange(b, 'a', 'z') accepts 'z'.
bool InRange(std::uint8_t b, std::uint8_t low, std::uint8_t high) {
    return b >= low && b <= high;
}

/// The modifier check boxes in the order in which the page reads them.
struct Modifier {
    int controlId;
    std::uint8_t flag;
    const char* name;
};

// This order fixes the description order, CTRL+ALT+SHIFT+WIN, which differs from the bit order
// (Ctrl 0x01, Shift 0x02, Alt 0x04). For example, Ctrl and Shift checked give 0x03 and
// "CTRL+SHIFT".
constexpr std::array<Modifier, 4> kModifiers{{
    {ids::kCtrl, flags::kCtrl, "CTRL"},
    {ids::kAlt, flags::kAlt, "ALT"},
    {ids::kShift, flags::kShift, "SHIFT"},
    {ids::kWin, flags::kWin, "WIN"},
}};

// 0x0F: all four modifier flags. Cleared from a multimedia key's byte 0.
constexpr std::uint8_t kModifierBits = flags::kCtrl | flags::kShift | flags::kAlt | flags::kWin;

/// Length of the UTF-8 sequence that starts with `lead`, 0 when `lead`
/// cannot start one.
std::size_t Utf8SequenceLength(unsigned char lead) {
    // Only the lead byte is examined; continuation bytes are not checked here.
    if (lead < 0x80) {
        return 1;
    }
    // 0xC0 and 0xC1 can only start overlong forms, and 0x80-0xBF are continuation bytes, so both
    // fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

}  // namespace

std::span<const KeyboardKey> KeyboardKeyTable() {
    return kKeyTable;
}

// Linear scan. The groups' "无" radios (1022, 1041, 1054) are not in the table and give null.
const KeyboardKey* FindKeyboardKey(int controlId) {
    for (const KeyboardKey& key : kKeyTable) {
        if (key.controlId == controlId) {
            return &key;
        }
    }
    return nullptr;
}

// Worked values: 'a' 0x61-0x5D=0x04 and 'A' 0x41-0x3D=0x04 give the same usage, with case carried
// by the kUpperCase bit the encoder sets and not by Shift. '1' 0x31-0x13=0x1E and '9' gives 0x26.
// '0' needs its own branch for 0x27 because it follows '9'.
void CharToUsage(std::uint8_t b, CodeBytes& code) {
    if (InRange(b, 'a', 'z')) {
        code[1] = static_cast<std::uint8_t>(b - 0x5D);
    } else if (InRange(b, 'A', 'Z')) {
        code[1] = static_cast<std::uint8_t>(b - 0x3D);
    } else if (InRange(b, '1', '9')) {
        code[1] = static_cast<std::uint8_t>(b - 0x13);
    } else if (b == '0') {
        code[1] = 0x27;
    } else if (b == 0x7F) {
        code[1] = 0x4C;
    } else if (InRange(b, 0x80, 0x87)) {
        // Bit (b - 0x80) of byte 0: 0x80 adds 0x01, the Ctrl flag, and 0x85 adds 0x20, the
        // multimedia flag. Byte 1 stays untouched.
        code[0] = static_cast<std::uint8_t>(code[0] | (1u << (b - 0x80)));
    } else if (InRange(b, 0xB0, 0xB3) || InRange(b, 0xC1, 0xCD) || InRange(b, 0xD1, 0xD5) ||
               InRange(b, 0xD7, 0xDA)) {
        // For example, 0xB0-0x88=0x28, the same byte the ENTER radio writes.
        code[1] = static_cast<std::uint8_t>(b - 0x88);
    } else {
        // A byte that matches no branch and no symbol leaves both code bytes as they were.
        for (const SymbolKey& symbol : kSymbols) {
            if (static_cast<std::uint8_t>(symbol.symbol) == b) {
                code[1] = symbol.usage;
                if (symbol.shift) {
                    code[0] = static_cast<std::uint8_t>(code[0] | flags::kShift);
                }
                break;
            }
        }
    }
}

// Converts only the first UTF-8 sequence. A character that is two bytes in GBK yields just its
// lead byte, which CharToUsage treats like any other byte.
std::optional<std::uint8_t> FirstGbkByte(std::string_view utf8Text) {
    if (utf8Text.empty()) {
        return std::nullopt;
    }
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8Text[0]));
    // A lead byte that starts nothing, or a sequence cut off by the end of the text, gives
    // nothing.
    if (length == 0 || length > utf8Text.size()) {
        return std::nullopt;
    }
    const std::optional<std::string> gbk = Utf8ToGbk(utf8Text.substr(0, length));
    if (!gbk || gbk->empty()) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>((*gbk)[0]);
}

// Gives the refusal message something to name even when the text starts with a broken or truncated
// sequence.
std::string FirstCharacter(std::string_view utf8Text) {
    if (utf8Text.empty()) {
        return {};
    }
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8Text[0]));
    const std::string_view first = utf8Text.substr(0, length);
    if (length == 0 || length > utf8Text.size() || !IsValidUtf8(first)) {
        return "\xEF\xBF\xBD";  // U+FFFD
    }
    return std::string(first);
}

bool FirstCharacterHasUsage(std::string_view utf8Text) {
    const std::optional<std::uint8_t> first = FirstGbkByte(utf8Text);
    if (!first) {
        return false;
    }
    // The probe starts at zero, so a nonzero byte 1 afterwards can only come from CharToUsage; the
    // 0x80-0x87 bytes touch byte 0 alone and give false.
    CodeBytes probe{0, 0};
    CharToUsage(*first, probe);
    return probe[1] != 0;  // every usage CharToUsage gives is above 0
}

// The lambdas touch only byte 0. Byte 1 is written only where a source supplies it, so with no
// source it keeps the caller's zero.
ActionResult EncodeKeyboardAction(const ControlStates& states, CodeBytes& code,
                                  Reporter& reporter) {
    auto setBits = [&code](std::uint8_t bits) {
        code[0] = static_cast<std::uint8_t>(code[0] | bits);
    };
    auto clearBits = [&code](std::uint8_t bits) {
        code[0] = static_cast<std::uint8_t>(code[0] & ~bits);
    };

    // The multimedia bit goes on whenever the multimedia group is off its "无"; the modifier loop
    // below can clear it again.
    if (states.IsChecked(ids::kMediaNone)) {
        clearBits(flags::kMultimedia);
    } else {
        setBits(flags::kMultimedia);
    }

    const std::string charText = states.Text(ids::kCharEntry);
    const std::string hidText = states.Text(ids::kHidEntry);
    // True only when none of the three key groups has a key chosen, which each entry path
    // requires.
    const bool groupsAtNone = states.IsChecked(ids::kSpecialNone) &&
                              states.IsChecked(ids::kFunctionNone) &&
                              states.IsChecked(ids::kMediaNone);
    // The character entry wins over the HID entry. Each path needs the other entry's "无" checked,
    // and the dialog's OnEntryPressed checks exactly one of the two.
    const bool fromCharEntry =
        !charText.empty() && groupsAtNone && states.IsChecked(ids::kHidEntryNone);
    const bool fromHidEntry =
        !fromCharEntry && !hidText.empty() && groupsAtNone && states.IsChecked(ids::kCharEntryNone);

    std::string modifierText;
    // Any checked modifier clears the multimedia bit. The loop also builds the modifier text, e.g.
    // "CTRL+ALT".
    for (const Modifier& modifier : kModifiers) {
        if (states.IsChecked(modifier.controlId)) {
            clearBits(flags::kMultimedia);
            setBits(modifier.flag);
            if (!modifierText.empty()) {
                modifierText += '+';
            }
            modifierText += modifier.name;
        }
    }

    ActionResult result;
    // The description is the whole entry text followed by each modifier, e.g. "a" with Ctrl gives
    // "a+CTRL", byte 0 0x41, byte 1 0x04.
    if (fromCharEntry) {
        result.description = charText;
        for (const Modifier& modifier : kModifiers) {
            if (states.IsChecked(modifier.controlId)) {
                result.description += '+';
                result.description += modifier.name;
            }
        }
        // The case bit is changed only for letters. 'A' alone gives byte 0 0x50 and byte 1 0x04.
        // '!' gets Shift from CharToUsage and gives byte 0 0x42 and byte 1 0x1E.
        if (const std::optional<std::uint8_t> first = FirstGbkByte(charText)) {
            if (InRange(*first, 'a', 'z')) {
                clearBits(flags::kUpperCase);
            } else if (InRange(*first, 'A', 'Z')) {
                setBits(flags::kUpperCase);
            }
            CharToUsage(*first, code);
        }
        // Set before the refusal test, so a refused result still shows the typed-character flag in
        // its code bytes.
        setBits(flags::kTypedCharacter);
        if (!FirstCharacterHasUsage(charText)) {
            // Written, the key would not type the character it names.
            reporter.ShowPatternMessage(kCharacterWithoutUsageText, {FirstCharacter(charText)});
            result.refused = true;
            result.showable = true;
        }
        return result;
    }

    if (fromHidEntry) {
        // Byte 1 takes LeadingIntegerLowByte of the entry text, and the text itself goes into the
        // description unchanged, e.g. Ctrl with "41" gives "CTRL+HID(41)".
        code[1] = LeadingIntegerLowByte(hidText);
        const std::string hid = "HID(" + hidText + ")";
        result.description = code[0] != 0 ? modifierText + "+" + hid : hid;
        // Keeps 0x40 off on this path whatever byte 0 held on entry.
        clearBits(flags::kTypedCharacter);
        return result;
    }

    // The description starts as the modifier text, so with no key radio checked the result is the
    // modifiers alone and byte 1 stays at the caller's value.
    result.description = modifierText;
    for (const KeyboardKey& key : kKeyTable) {
        if (!states.IsChecked(key.controlId)) {
            continue;
        }
        code[1] = key.code;
        if (key.kind == KeyboardKeyKind::Multimedia) {
            // Code byte 1 is the multimedia bit mask only while the
            // multimedia bit is set, which a modifier clears (above): with a
            // modifier the mask would stand for another key's usage. The
            // modifiers are left out, so that the key is sent alone, as its
            // description says.
            clearBits(kModifierBits);
            // Puts the multimedia bit back only while the multimedia "无" is unchecked. For
            // example, Ctrl with MUTE gives byte 0 0x20, byte 1 0x10 and the description "MUTE".
            if (!states.IsChecked(ids::kMediaNone)) {
                setBits(flags::kMultimedia);
            }
            result.description = key.name;
        } else {
            // For example, Ctrl with F5 gives byte 0 0x01, byte 1 0x3E and "CTRL+F5".
            result.description = code[0] != 0 ? modifierText + "+" + key.name : key.name;
        }
        break;
    }
    // A key-radio action never carries the typed-character flag.
    clearBits(flags::kTypedCharacter);
    return result;
}

}  // namespace vantrel
