#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/Language.h"
#include "core/Reporter.h"
#include "editors/Action.h"

namespace vantrel {

// The action vocabulary: a key action written as words instead of clicks, as
// the command-line tool and profile files use it. Every word stands for what
// an operator does on a freshly opened editor page; the action is then what
// that page's GetAction gives for the resulting control states.
//
// keyboard
//   --ctrl --alt --shift --win  check the modifier box (any combination).
//   At most one of:
//   --key NAME     click that special key: enter, esc, delete, back, insert,
//                  home, end, prtsc, power, tab, caps, pgup, pgdn, space, up,
//                  down, left, right.
//   --fn N         click function key F1-F12 (N is 1-12).
//   --media NAME   click that multimedia key: mute, stop, vol-up, vol-down,
//                  prev, next, play-pause, fast-forward.
//   --char C       click into the character entry, then type the one
//                  character C. One that no key usage stands for is refused
//                  by the page (see EncodeKeyboardAction).
//   --hid N        click into the HID-code entry, then type N, a whole
//                  decimal number 0-255.
//   With none of them, the multimedia "无" is clicked, so all three key
//   groups stand at "无" (the action is the modifiers alone). A multimedia
//   key takes no modifier: the boxes change neither its bytes nor its
//   description.
//
// mouse
//   --left --middle --right  check the button box (any combination).
//   At most one of:
//   --move up|down|left|right [--pixels N]
//                  press in that direction's pixel field, then type N.
//   --wheel forward|backward [--ticks N]
//                  click the move's "无" (which unchecks the wheel's "无"),
//                  choose the direction in the list, then type N into the
//                  tick field.
//   With neither, the wheel's "无" is clicked: no move and no wheel.
//   The pixel and tick counts N are whole decimal numbers 0-127; without
//   one the field stays empty (a count of 0).
//
// gamepad
//   --button N     click "按键N" (N is 1-8); without it, " 无" is clicked.
//
// Names are matched without regard to ASCII case. A number typed into an
// entry (N) is a whole decimal number: an optional sign, then digits only
// ("010" is 10); any other text ("0x10", "1e3", "1.5", "abc", an empty one)
// is refused with the option's range, as is a number outside it. The pages'
// own readings of their entries (a leading number, or 0 without one; the HID
// code modulo 256) are not used for them, so that what is written is the
// number given. Texts are taken in UTF-8; a name or text that is not valid
// UTF-8 is refused. An entry holds what the page's entries hold, at most
// kEntryTextLimit UTF-16 units: of a longer text it keeps the start, and
// nothing beyond that is encoded, shown or kept.

struct KeyboardOptions {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool win = false;
    std::optional<std::string> key{};        ///< --key NAME
    std::optional<int> function{};           ///< --fn N
    std::optional<std::string> media{};      ///< --media NAME
    std::optional<std::string> character{};  ///< --char C
    std::optional<std::string> hid{};        ///< --hid N, as text
};

struct MouseOptions {
    bool left = false;
    bool middle = false;
    bool right = false;
    std::optional<std::string> move{};    ///< --move DIRECTION
    std::optional<std::string> pixels{};  ///< --pixels N, as text
    std::optional<std::string> wheel{};   ///< --wheel DIRECTION
    std::optional<std::string> ticks{};   ///< --ticks N, as text
};

struct GamepadOptions {
    std::optional<int> button{};  ///< --button N
};

using ActionOptions = std::variant<KeyboardOptions, MouseOptions, GamepadOptions>;

/// How messages spell an option: "--" before its name on the command line
/// ("--pixels"), the name alone as the field of a profile ("pixels").
inline constexpr std::string_view kOptionSpelling = "--";
inline constexpr std::string_view kFieldSpelling = "";

/// How much text one entry of a page holds, in UTF-16 units: the limit of the
/// page's line edits.
inline constexpr std::size_t kEntryTextLimit = 32767;

/// The names the vocabulary accepts, in the order the help lists them.
/// The names joined by ", ", as messages and help texts list them.
std::string JoinNames(std::span<const std::string_view> names);

std::span<const std::string_view> KeyNames();         ///< --key
std::span<const std::string_view> MediaNames();       ///< --media
std::span<const std::string_view> MoveDirections();   ///< --move
std::span<const std::string_view> WheelDirections();  ///< --wheel

/// The action type the options describe.
ActionType TypeOf(const ActionOptions& options);

/// Checks the options: names and texts in valid UTF-8, known names, numbers
/// in range (those typed into an entry also written in decimal), one
/// character for --char, no two key sources or motions at once, no count
/// without its motion. Returns one message per fault, in `language` (empty
/// when the options are sound), each option spelled with `spelling` before
/// its name; nothing is printed.
std::vector<std::string> ValidateActionOptions(const ActionOptions& options, Language language,
                                               std::string_view spelling = kOptionSpelling);

/// The options with each text typed into an entry (--char, --hid, --pixels,
/// --ticks) cut to what the entry holds: its first kEntryTextLimit UTF-16
/// units, whole characters only. The action they compose is the same; what
/// is stored or exported of them stays small. Validate first.
ActionOptions FitToEntries(ActionOptions options);

/// The control states an operator leaves on a freshly opened page by doing
/// what the options say. Unknown names are skipped; validate first.
ControlStates ToControlStates(const ActionOptions& options);

/// The action the options compose.
struct ComposedAction {
    ActionType type = ActionType::Keyboard;
    CodeBytes code{};
    ActionResult result;
};

/// Runs the page's GetAction on the options' control states with zeroed code
/// bytes. What the page refuses (a count outside 0-127, a character that no
/// key usage stands for) is reported through `reporter` and marked in
/// `result.refused`. The options should have passed ValidateActionOptions.
ComposedAction ComposeAction(const ActionOptions& options, Reporter& reporter);

}  // namespace vantrel
