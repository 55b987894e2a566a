#pragma once

#include "editors/Action.h"

namespace vantrel {

/// Control ids of the gamepad page (dialog template 132).
namespace gamepad_ids {
inline constexpr int kFirstButton = 1083;  ///< "按键1"; "按键8" is 1090
inline constexpr int kLastButton = 1090;
inline constexpr int kNone = 1095;  ///< " 无"
inline constexpr int kUp = 1096;    ///< the four directions are hidden and disabled
inline constexpr int kDown = 1097;
inline constexpr int kLeft = 1098;
inline constexpr int kRight = 1099;
}  // namespace gamepad_ids

/// GetAction of the gamepad page on its control states. Zeroes both code
/// bytes first, then stores the code of every checked radio in byte 0 and
/// appends its description. Never refuses.
ActionResult EncodeGamepadAction(const ControlStates& states, CodeBytes& code);

}  // namespace vantrel
