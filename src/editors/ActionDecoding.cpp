#include "editors/ActionDecoding.h"

#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Gbk.h"
#include "core/Language.h"
#include "core/Reporter.h"
#include "core/TextNumber.h"

namespace vantrel {

namespace {

/// The actions of one page by the code bytes they compose.
using DecodeTable = std::map<CodeBytes, DecodedAction>;

/// Builds a table by composing actions in order of preference: of several
/// actions that give the same code bytes, the first one added stays.
class TableBuilder {
public:
    void Add(const ActionOptions& options) {
        if (!ValidateActionOptions(options, Language::English).empty()) {
            return;
        }
        const ComposedAction composed = ComposeAction(options, m_reporter);
        if (composed.result.refused) {
            return;
        }
        m_table.try_emplace(composed.code, DecodedAction{options, composed.result.description});
    }

    DecodeTable Take() { return std::move(m_table); }

private:
    RecordingReporter m_reporter;  ///< what a refused count shows goes nowhere
    DecodeTable m_table;
};

/// The 16 combinations of the modifier boxes, fewest boxes first; among as
/// many, by the bits ctrl, alt, shift, win (none; CTRL; ALT; ...; CTRL+ALT;
/// CTRL+SHIFT; ...).
std::vector<KeyboardOptions> ModifierCombinations() {
    // Each element is made in place and its boxes set there: GCC 12 warns
    // falsely of an uninitialised string when an optimised build moves a
    // designated-initialised KeyboardOptions into the vector.
    std::vector<KeyboardOptions> combinations;
    combinations.reserve(16);
    for (int count = 0; count <= 4; ++count) {
        for (unsigned mask = 0; mask < 16; ++mask) {
            if (std::popcount(mask) != count) {
                continue;
            }
            KeyboardOptions& combination = combinations.emplace_back();
            combination.ctrl = (mask & 1u) != 0;
            combination.alt = (mask & 2u) != 0;
            combination.shift = (mask & 4u) != 0;
            combination.win = (mask & 8u) != 0;
        }
    }
    return combinations;
}

/// A character whose GBK code starts with `lead` (0x80-0xFE): the byte
/// itself where the code page has it as a character of its own (0x80, the
/// euro sign of code page 936), else the first two-byte code with this lead
/// byte that converts.
std::optional<std::string> CharacterWithLeadByte(std::uint8_t lead) {
    if (lead == 0x80) {
        return GbkToUtf8(std::string(1, static_cast<char>(lead)));
    }
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const char code[] = {static_cast<char>(lead), static_cast<char>(trail)};
        if (std::optional<std::string> text = GbkToUtf8(std::string_view(code, sizeof code))) {
            return text;
        }
    }
    return std::nullopt;
}

/// One character for each first GBK byte a typed character can have:
/// printable ASCII, then one character for each lead byte. The encoder reads
/// nothing but that byte, so these give every code bytes a character gives.
/// A character whose byte gives no key usage (0x80-0x87, which set bits of
/// code byte 0 only, a lead byte the encoder ignores, 0x88 ..., a control
/// character, one GBK lacks) is refused by the page, so no typed character
/// decodes to the code bytes it would leave.
const std::vector<std::string>& CanonicalCharacters() {
    static const std::vector<std::string> characters = [] {
        std::vector<std::string> list;
        for (char c = 0x20; c < 0x7F; ++c) {
            list.emplace_back(1, c);
        }
        for (int lead = 0x80; lead <= 0xFE; ++lead) {
            if (std::optional<std::string> text =
                    CharacterWithLeadByte(static_cast<std::uint8_t>(lead))) {
                list.push_back(std::move(*text));
            }
        }
        return list;
    }();
    return characters;
}

// Keyboard: for each modifier combination, fewest first, the modifiers alone,
// then the special keys, F1-F12, a typed character and a HID code, and the
// multimedia keys last. A multimedia key takes no modifier: it composes the
// same bytes whatever boxes are checked, and the key without any stands for
// them. A typed character that needs Shift ("!") comes before the Shift box
// with the unshifted one ("1+SHIFT"), as it has fewer modifiers.
DecodeTable BuildKeyboardTable() {
    TableBuilder builder;
    for (const KeyboardOptions& modifiers : ModifierCombinations()) {
        builder.Add(modifiers);
        KeyboardOptions options = modifiers;
        for (std::string_view name : KeyNames()) {
            options.key = std::string(name);
            builder.Add(options);
        }
        options.key.reset();
        for (int n = 1; n <= 12; ++n) {
            options.function = n;
            builder.Add(options);
        }
        options.function.reset();
        for (const std::string& character : CanonicalCharacters()) {
            options.character = character;
            builder.Add(options);
        }
        options.character.reset();
        for (int code = 0; code <= 255; ++code) {
            options.hid = std::to_string(code);
            builder.Add(options);
        }
        options.hid.reset();
        for (std::string_view name : MediaNames()) {
            options.media = std::string(name);
            builder.Add(options);
        }
    }
    return builder.Take();
}

// Mouse: for each button combination, none first, the buttons alone, then
// each move and each wheel direction with the counts 0-127, written out.
// "MLKey" thus stands for 01 00 rather than "MLKey+MoveUp(0)Pixel".
DecodeTable BuildMouseTable() {
    TableBuilder builder;
    for (unsigned mask = 0; mask < 8; ++mask) {
        const MouseOptions buttons{
            .left = (mask & 1u) != 0, .middle = (mask & 2u) != 0, .right = (mask & 4u) != 0};
        builder.Add(buttons);
        for (std::string_view direction : MoveDirections()) {
            for (int count = 0; count <= 127; ++count) {
                MouseOptions options = buttons;
                options.move = std::string(direction);
                options.pixels = std::to_string(count);
                builder.Add(options);
            }
        }
        for (std::string_view direction : WheelDirections()) {
            for (int count = 0; count <= 127; ++count) {
                MouseOptions options = buttons;
                options.wheel = std::string(direction);
                options.ticks = std::to_string(count);
                builder.Add(options);
            }
        }
    }
    return builder.Take();
}

// Gamepad: " 无", then the buttons 1-8. The page's four directions are hidden
// and have no word, so their codes decode to nothing.
DecodeTable BuildGamepadTable() {
    TableBuilder builder;
    builder.Add(GamepadOptions{});
    for (int button = 1; button <= 8; ++button) {
        builder.Add(GamepadOptions{button});
    }
    return builder.Take();
}

std::optional<DecodedAction> Find(const DecodeTable& table, CodeBytes code) {
    const auto it = table.find(code);
    if (it == table.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace

std::optional<DecodedAction> DecodeKeyboardAction(CodeBytes code) {
    static const DecodeTable table = BuildKeyboardTable();
    return Find(table, code);
}

std::optional<DecodedAction> DecodeMouseAction(CodeBytes code) {
    static const DecodeTable table = BuildMouseTable();
    return Find(table, code);
}

std::optional<DecodedAction> DecodeGamepadAction(CodeBytes code) {
    static const DecodeTable table = BuildGamepadTable();
    return Find(table, code);
}

std::optional<DecodedAction> DecodeAction(ActionType type, CodeBytes code) {
    switch (type) {
        case ActionType::Keyboard:
            return DecodeKeyboardAction(code);
        case ActionType::Mouse:
            return DecodeMouseAction(code);
        case ActionType::Gamepad:
            return DecodeGamepadAction(code);
    }
    return std::nullopt;
}

std::string DecodedRecord::Description() const {
    if (action && !action->description.empty()) {
        return action->description;
    }
    return HexBytesText(bytes);
}

DecodedRecord DecodeKeyRecord(int slot, const KeyRecordBytes& bytes) {
    DecodedRecord record;
    record.bytes = bytes;
    record.type = bytes[0] >> 6;
    record.slotMatches = bytes[0] == TypeAndSlotByte(record.type, slot);
    if (record.type != 3) {
        record.action = DecodeAction(static_cast<ActionType>(record.type), {bytes[1], bytes[2]});
    }
    return record;
}

}  // namespace vantrel
