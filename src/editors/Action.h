#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace vantrel {

/// The two code bytes of a key action, code byte 0 first.
using CodeBytes = std::array<std::uint8_t, 2>;

/// Action types as the key record carries them in bits 7-6.
enum class ActionType : int { Keyboard = 0, Mouse = 1, Gamepad = 2 };

/// The states of an editor page's controls, by control id: which buttons are
/// checked, the text of each entry (UTF-8, as typed), and the selection of the
/// page's one list (-1 when nothing is selected).
struct ControlStates {
    std::set<int> checked;
    std::map<int, std::string> texts;
    int comboSelection = -1;

    bool IsChecked(int id) const { return checked.count(id) != 0; }
    std::string Text(int id) const {
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
};

/// What GetAction gives back besides the code bytes. A refused entry (the
/// page showed its message through the reporter) is told apart from an
/// action whose description is merely empty.
struct ActionResult {
    bool refused = false;
    std::string description;
    /// With `refused`: the code bytes and the description are whole all the
    /// same (a typed character that no key usage stands for), so they may be
    /// shown; they are never written. Without it a refusal leaves them
    /// unfinished.
    bool showable = false;
};

}  // namespace vantrel
