#include "editors/GamepadAction.h"

#include <array>
#include <cstdint>

namespace vantrel {

namespace {

/// One choice of the gamepad page: its radio, the code for byte 0 and its
/// description.
struct GamepadChoice {
    int radioId;
    std::uint8_t code;
    const char* description;
};

/// The radios in the order in which GetAction tests them: buttons 1-8, then
/// the directions up, down, left, right. " 无" is not among them.
constexpr std::array<GamepadChoice, 12> kChoices{{
    {1083, 1, "GameKey1"},
    {1084, 2, "GameKey2"},
    {1085, 3, "GameKey3"},
    {1086, 4, "GameKey4"},
    {1087, 5, "GameKey5"},
    {1088, 6, "GameKey6"},
    {1089, 7, "GameKey7"},
    {1090, 8, "GameKey8"},
    {gamepad_ids::kUp, 20, "Game Move Up"},
    {gamepad_ids::kDown, 21, "Game Move Down"},
    {gamepad_ids::kLeft, 22, "Game Move Left"},
    {gamepad_ids::kRight, 23, "Game Move Right"},
}};

}  // namespace

ActionResult EncodeGamepadAction(const ControlStates& states, CodeBytes& code) {
    code = {0, 0};
    ActionResult result;
    for (const GamepadChoice& choice : kChoices) {
        if (states.IsChecked(choice.radioId)) {
            code[0] = choice.code;
            result.description += choice.description;
        }
    }
    return result;
}

}  // namespace vantrel
