#pragma once

// Profiles: a YAML file that says what key slots of a module should do, and
// optionally the module's parameters and a factory reset before them, so
// that a whole module is written in one go.
//
//   factory-reset: true      # optional; done first: the factory parameters
//                            # and default records of KEY-1 ... KEY-30
//   parameters:              # optional; all fields but baud when present
//     baud: 0                # optional, 0-3 (0 off, 1 4800, 2 9600,
//                            # 3 115200); 0 when not given
//     work-mode: 2           # 0 keyboard, 1 mouse, 2 keyboard+mouse,
//                            # 3 gamepad, 4 keyboard+mouse+gamepad
//     long-press-repeat: no  # yes or no
//     debounce: 40           # key debounce time in ms, 10-255
//   keys:                    # KEY-N (1-64): one action kind
//     1: {keyboard: {ctrl: true, key: enter}}
//     2: {mouse: {left: true, move: up, pixels: 5}}
//     3: {gamepad: {button: 3}}
//     4: {raw: {type: 0, code: [00, 3A]}}
//     5: {raw: {record: [03, 00, 3E]}}
//
// The fields of keyboard, mouse and gamepad are the options of the action
// vocabulary (editors/ActionOptions.h) without their leading dashes; the flags
// take true or false. raw gives the record's action type (0 keyboard, 1 mouse,
// 2 gamepad) and its two code bytes in hex, as `write-key --type --code` does;
// or, as record, the record's three bytes exactly as they are to stand in the
// module (the factory's default records have a first byte that is not
// type * 64 + slot).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Language.h"
#include "core/MessageText.h"
#include "device/ModuleLink.h"
#include "editors/Action.h"
#include "editors/ActionOptions.h"

namespace vantrel {

/// The warning that a slot lies beyond the key count of the configuration
/// (KeyNum): %1 names the slot or slots, %2 is KeyNum. The slot is written
/// all the same.
inline constexpr std::string_view kSlotsBeyondKeyNumText =
    VANTREL_TRANSLATE_NOOP("Messages", "%1：超出配置的按键数（KeyNum %2），仍照样写入");

/// "KEY-N": how every text names the key slot with the 1-based number N.
inline std::string KeyName(int keyNumber) {
    return "KEY-" + std::to_string(keyNumber);
}

/// The refusal of a key number outside 1-64 (%1).
inline constexpr std::string_view kKeyNumberRangeText =
    VANTREL_TRANSLATE_NOOP("Messages", "KEY-%1：按键编号只能是 1 到 64");

/// The comment of an exported profile that says how to write it.
inline constexpr std::string_view kProfileApplyText =
    VANTREL_TRANSLATE_NOOP("Messages", "写入模块：vantrel-cli apply 文件");

/// What follows the problems of a profile that was refused.
inline constexpr std::string_view kNothingWrittenText =
    VANTREL_TRANSLATE_NOOP("Messages", "什么也没有写入。");

/// An action given by the bytes of its key record: its type and code bytes,
/// or the record's three bytes exactly (`record`; type and code then say
/// nothing).
struct RawAction {
    ActionType type = ActionType::Keyboard;
    CodeBytes code{};
    std::optional<KeyRecordBytes> record{};
    bool operator==(const RawAction&) const = default;
};

/// What a profile gives for one key slot.
using ProfileAction = std::variant<ActionOptions, RawAction>;

/// The module parameters a profile can set.
struct ProfileParameters {
    int workMode = 2;              ///< 0-4
    bool longPressRepeat = false;  ///< "是" (index 0) or "否" (index 1)
    int debounceMs = 40;           ///< 10-255
    int baud = 0;                  ///< 0-3: off, 4800, 9600, 115200
    int LongPressIndex() const { return longPressRepeat ? 0 : 1; }
    bool operator==(const ProfileParameters&) const = default;
};

/// The parameters as a profile holds them, from the module's values (the
/// indexes of the window's selectors and the debounce time); nothing when a
/// profile cannot express them.
inline std::optional<ProfileParameters> ExpressibleParameters(int baud, int workMode,
                                                              int longPressIndex, int debounceMs) {
    if (baud < 0 || baud > 3 || workMode < 0 || workMode > 4 ||
        (longPressIndex != 0 && longPressIndex != 1) || debounceMs < kMinDebounceMs ||
        debounceMs > kMaxDebounceMs) {
        return std::nullopt;
    }
    return ProfileParameters{workMode, longPressIndex == 0, debounceMs, baud};
}

/// One key record to write, composed and checked.
struct KeyWrite {
    int keyNumber = 0;  ///< KEY-N, from 1
    ActionType type = ActionType::Keyboard;
    CodeBytes code{};
    /// The record's exact bytes, when the profile gave them (type and code
    /// then say nothing).
    std::optional<KeyRecordBytes> record;
    std::string description;
    ProfileAction action;  ///< as the profile gave it
};

/// A checked profile: what apply writes, in this order.
struct ProfilePlan {
    bool factoryReset = false;  ///< first: the factory parameters and KEY-1 ... KEY-30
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
/// key numbers outside KEY-1 ... KEY-64, slots given twice, action options the
/// vocabulary refuses, counts the mouse page refuses and parameters out of
/// range. Every fault is reported, not only the first. (A slot beyond the
/// configuration's KeyNum is no fault: see SlotsBeyondKeyNum.) The problems
/// are worded in `language`.
CheckedProfile CheckProfile(std::string_view yamlText, Language language);

/// "FILE:LINE:COLUMN: message", the separator before the message in
/// `language`.
std::string FormatProblem(std::string_view file, const ProfileProblem& problem, Language language);

/// A profile file, read and checked.
struct CheckedProfileFile {
    std::optional<ProfilePlan> plan;    ///< when the file is sound
    std::vector<std::string> problems;  ///< "FILE:LINE:COLUMN: message", or why it cannot be read
};

/// Reads `file` and checks it as CheckProfile does; FILE in the problems is
/// the path as given. The problems are worded in `language`.
CheckedProfileFile CheckProfileFile(const std::filesystem::path& file, Language language);

/// "FILE: KEY-9, KEY-12": the keys of `plan` above `keyNum` (for
/// kSlotsBeyondKeyNumText); empty when there are none.
std::string SlotsBeyondKeyNum(std::string_view file, const ProfilePlan& plan, int keyNum);

/// A file the running tool uses, which a profile must never replace.
struct FileInUse {
    std::filesystem::path file;
    /// What the refusal says: one of the three texts below.
    std::string_view refusal;
};

// The refusals of a profile written over a file in use: %1 the file given,
// %2 the file in use.
inline constexpr std::string_view kTargetIsImageText = VANTREL_TRANSLATE_NOOP(
    "Messages", "%1 是本次使用的模拟模块映像（%2）：方案不能写在它上面，请另选一个文件。");
inline constexpr std::string_view kTargetIsConfigText = VANTREL_TRANSLATE_NOOP(
    "Messages", "%1 是工具的配置文件（%2）：方案不能写在它上面，请另选一个文件。");
inline constexpr std::string_view kTargetIsRecordText = VANTREL_TRANSLATE_NOOP(
    "Messages", "%1 是工具的写入记录（%2）：方案不能写在它上面，请另选一个文件。");

/// The files a run uses: the virtual module's image (when there is one), every
/// file the configuration may be taken from (ConfigFileCandidates) and the
/// record of written actions (ModuleRecordFile, when there is a data folder).
std::vector<FileInUse> FilesInUse(const std::optional<std::filesystem::path>& image,
                                  const std::vector<std::filesystem::path>& configFiles);

/// Writes a profile text to `file` (replacing it). Refused when `file` is one
/// of `inUse`: the same file (the same device and inode once links are
/// followed) or, while neither exists, the same path; nothing is written then.
/// False, with the reason in `error` (in `language`), when refused or when the
/// write fails.
[[nodiscard]] bool SaveProfileText(const std::filesystem::path& file, const std::string& text,
                                   const std::vector<FileInUse>& inUse, Language language,
                                   std::string& error);

/// One key slot as written to a profile.
struct ProfileKeyEntry {
    int keyNumber = 0;
    ProfileAction action;
    std::string comment;  ///< put after the entry (e.g. the description); may be empty
};

/// Writes a profile that CheckProfile reads back to the same factory reset,
/// parameters and actions. `header` lines become comments at the top.
std::string WriteProfile(const std::vector<std::string>& header,
                         const std::optional<ProfileParameters>& parameters,
                         const std::vector<ProfileKeyEntry>& keys, bool factoryReset = false);

/// The action of a key entry written as YAML flow mapping, e.g.
/// "{keyboard: {ctrl: true, key: enter}}".
std::string ActionToYaml(const ProfileAction& action);

}  // namespace vantrel
