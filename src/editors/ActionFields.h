#pragma once

// The fields of the action vocabulary, each stated once: its name (a field of
// a profile; an option after "--" on the command line), how its value is
// given, where ActionOptions keeps it and, for a number, the range the
// vocabulary takes. The validation, the profile reader and writer and the
// command line's options all take them from here.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "editors/ActionOptions.h"

namespace vantrel {

/// A flag (true or false); a text (a name, the character); a whole number; a
/// number typed into an entry, kept as the text the vocabulary checks.
enum class ActionFieldKind { Flag, Text, Number, EntryNumber };

template <class Options>
struct ActionField {
    std::string_view name;
    ActionFieldKind kind = ActionFieldKind::Flag;
    bool Options::*flag = nullptr;                        ///< a Flag
    std::optional<std::string> Options::*text = nullptr;  ///< a Text or an EntryNumber
    std::optional<int> Options::*number = nullptr;        ///< a Number
    int low = 0;   ///< the smallest number taken (Number, EntryNumber)
    int high = 0;  ///< the largest
};

/// The action kind the options stand for: its name and its fields, in the
/// order help texts, messages and written profiles list them.
template <class Options>
struct ActionVocabulary;

template <>
struct ActionVocabulary<KeyboardOptions> {
    using Field = ActionField<KeyboardOptions>;
    using Kind = ActionFieldKind;
    static constexpr std::string_view kName = "keyboard";
    static constexpr Field kFields[] = {
        {.name = "ctrl", .kind = Kind::Flag, .flag = &KeyboardOptions::ctrl},
        {.name = "alt", .kind = Kind::Flag, .flag = &KeyboardOptions::alt},
        {.name = "shift", .kind = Kind::Flag, .flag = &KeyboardOptions::shift},
        {.name = "win", .kind = Kind::Flag, .flag = &KeyboardOptions::win},
        {.name = "key", .kind = Kind::Text, .text = &KeyboardOptions::key},
        {.name = "fn",
         .kind = Kind::Number,
         .number = &KeyboardOptions::function,
         .low = 1,
         .high = 12},
        {.name = "media", .kind = Kind::Text, .text = &KeyboardOptions::media},
        {.name = "char", .kind = Kind::Text, .text = &KeyboardOptions::character},
        {.name = "hid",
         .kind = Kind::EntryNumber,
         .text = &KeyboardOptions::hid,
         .low = 0,
         .high = 255},
    };
};

template <>
struct ActionVocabulary<MouseOptions> {
    using Field = ActionField<MouseOptions>;
    using Kind = ActionFieldKind;
    static constexpr std::string_view kName = "mouse";
    static constexpr Field kFields[] = {
        {.name = "left", .kind = Kind::Flag, .flag = &MouseOptions::left},
        {.name = "middle", .kind = Kind::Flag, .flag = &MouseOptions::middle},
        {.name = "right", .kind = Kind::Flag, .flag = &MouseOptions::right},
        {.name = "move", .kind = Kind::Text, .text = &MouseOptions::move},
        {.name = "pixels",
         .kind = Kind::EntryNumber,
         .text = &MouseOptions::pixels,
         .low = 0,
         .high = 127},
        {.name = "wheel", .kind = Kind::Text, .text = &MouseOptions::wheel},
        {.name = "ticks",
         .kind = Kind::EntryNumber,
         .text = &MouseOptions::ticks,
         .low = 0,
         .high = 127},
    };
};

template <>
struct ActionVocabulary<GamepadOptions> {
    using Field = ActionField<GamepadOptions>;
    using Kind = ActionFieldKind;
    static constexpr std::string_view kName = "gamepad";
    static constexpr Field kFields[] = {
        {.name = "button",
         .kind = Kind::Number,
         .number = &GamepadOptions::button,
         .low = 1,
         .high = 8},
    };
};

/// The field that keeps its value in `member`, e.g. FieldOf(&MouseOptions::pixels).
template <class Options, class Member>
constexpr const ActionField<Options>& FieldOf(Member Options::*member) {
    for (const ActionField<Options>& field : ActionVocabulary<Options>::kFields) {
        if constexpr (std::is_same_v<Member, bool>) {
            if (field.flag == member) {
                return field;
            }
        } else if constexpr (std::is_same_v<Member, std::optional<std::string>>) {
            if (field.text == member) {
                return field;
            }
        } else {
            if (field.number == member) {
                return field;
            }
        }
    }
    throw std::logic_error("not a field of the action vocabulary");
}

/// The field named `name` of the kind, or nothing.
template <class Options>
constexpr const ActionField<Options>* FindField(std::string_view name) {
    for (const ActionField<Options>& field : ActionVocabulary<Options>::kFields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

/// The field as messages spell it: `spelling` (kOptionSpelling or
/// kFieldSpelling), then its name.
template <class Options>
std::string Spelled(std::string_view spelling, const ActionField<Options>& field) {
    return std::string(spelling) + std::string(field.name);
}

}  // namespace vantrel
