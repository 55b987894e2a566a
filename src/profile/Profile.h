#pragma once

// Profiles: a YAML file that says what every key slot of a module should do,
// and optionally the module's parameters, so that a whole module is written
// in one go.
//
//   parameters:              # optional; all three fields when present
//     work-mode: 2           # 0 keyboard, 1 mouse, 2 keyboard+mouse,
//                            # 3 gamepad, 4 keyboard+mouse+gamepad
//     long-press-repeat: no  # yes or no
//     debounce: 40           # key debounce time in ms, 10-255
//   keys:                    # KEY-N: one action kind
//     1: {keyboard: {ctrl: true, key: enter}}
//     2: {mouse: {left: true, move: up, pixels: 5}}
//     3: {gamepad: {button: 3}}
//     4: {raw: {type: 0, code: [00, 3A]}}
//
// The fields of keyboard, mouse and gamepad are the options of the action
// vocabulary (editors/ActionOptions.h) without their leading dashes; the flags
// take true or false. raw gives the record's action type (0 keyboard, 1 mouse,
// 2 gamepad) and its two code bytes in hex, as `write-key --type --code` does.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "editors/Action.h"
#include "editors/ActionOptions.h"

namespace vantrel {

/// An action given by the bytes of its key record.
struct RawAction {
    ActionType type = ActionType::Keyboard;
    CodeBytes code{};
    bool operator==(const RawAction&) const = default;
};

/// What a profile gives for one key slot.
using ProfileAction = std::variant<ActionOptions, RawAction>;

/// The module parameters a profile can set. The baud selection is always
/// written as 0 ("禁用"), as the main window does once it has identified the
/// module.
struct ProfileParameters {
    int workMode = 2;              ///< 0-4
    bool longPressRepeat = false;  ///< "是" (index 0) or "否" (index 1)
    int debounceMs = 40;           ///< 10-255
    int LongPressIndex() const { return longPressRepeat ? 0 : 1; }
    bool operator==(const ProfileParameters&) const = default;
};

/// One key record to write, composed and checked.
struct KeyWrite {
    int keyNumber = 0;  ///< KEY-N, from 1
    ActionType type = ActionType::Keyboard;
    CodeBytes code{};
    std::string description;
    ProfileAction action;  ///< as the profile gave it
};

/// A checked profile: what apply writes, in this order.
struct ProfilePlan {
    std::optional<ProfileParameters> parameters;
    std::vector<KeyWrite> keys;  ///< in slot order
};

/// A fault in a profile, at a 1-based line and column.
struct ProfileProblem {
    int line = 1;
    int column = 1;
    std::string message;
};

struct CheckedProfile {
    ProfilePlan plan;
    std::vector<ProfileProblem> problems;  ///< in file order; the plan is void when any
};

/// Reads and checks a profile: its YAML syntax, unknown fields, wrong types,
/// key numbers outside KEY-1 ... KEY-`keyNum`, slots given twice, action
/// options the vocabulary refuses, counts the mouse page refuses and
/// parameters out of range. Every fault is reported, not only the first.
CheckedProfile CheckProfile(std::string_view yamlText, int keyNum);

/// "FILE:LINE:COLUMN: message".
std::string FormatProblem(std::string_view file, const ProfileProblem& problem);

/// A profile file, read and checked.
struct CheckedProfileFile {
    std::optional<ProfilePlan> plan;    ///< when the file is sound
    std::vector<std::string> problems;  ///< "FILE:LINE:COLUMN: message", or why it cannot be read
};

/// Reads `file` and checks it as CheckProfile does; FILE in the problems is
/// the path as given.
CheckedProfileFile CheckProfileFile(const std::filesystem::path& file, int keyNum);

/// Writes a profile text to `file` (replacing it). False, with the reason in
/// `error`, when that fails.
[[nodiscard]] bool SaveProfileText(const std::filesystem::path& file, const std::string& text,
                                   std::string& error);

/// One key slot as written to a profile.
struct ProfileKeyEntry {
    int keyNumber = 0;
    ProfileAction action;
    std::string comment;  ///< put after the entry (e.g. the description); may be empty
};

/// Writes a profile that CheckProfile reads back to the same parameters and
/// actions. `header` lines become comments at the top.
std::string WriteProfile(const std::vector<std::string>& header,
                         const std::optional<ProfileParameters>& parameters,
                         const std::vector<ProfileKeyEntry>& keys);

/// The action of a key entry written as YAML flow mapping, e.g.
/// "{keyboard: {ctrl: true, key: enter}}".
std::string ActionToYaml(const ProfileAction& action);

/// "XX YY": code bytes in upper-case hex.
std::string CodeBytesText(CodeBytes code);

}  // namespace vantrel
