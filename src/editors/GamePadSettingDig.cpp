/*
 * Runs the gamepad page: registers its class for the tab host, and once its window is initialised
 * connects each radio's click to a handler that unchecks every other radio. The page then records
 * itself in a file-level pointer that Instance returns, and its destructor clears that pointer
 * only if it still points at this page. GetAction reads the current control states and encodes
 * them with the shared gamepad encoder. Instance gives null until OnInitDialog has run.
 */
#include "editors/GamePadSettingDig.h"

#include <QAbstractButton>

#include "editors/GamepadAction.h"

namespace vantrel {

namespace {

/// The one gamepad page of the process, recorded when its window is initialised.
GamePadSettingDig* g_gamepadPage = nullptr;

/// Every radio of the page: buttons 1-8, " 无" and the four directions.
std::vector<int> RadioIds() {
    // Lists button ids from kFirstButton to kLastButton, then kNone, then the ids from kUp to
    // kRight inclusive.
    std::vector<int> radios;
    for (int id = gamepad_ids::kFirstButton; id <= gamepad_ids::kLastButton; ++id) {
        radios.push_back(id);
    }
    radios.push_back(gamepad_ids::kNone);
    for (int id = gamepad_ids::kUp; id <= gamepad_ids::kRight; ++id) {
        radios.push_back(id);
    }
    return radios;
}

}  // namespace

GamePadSettingDig::~GamePadSettingDig() {
    // Another instance being destroyed leaves the recorded page in place.
    if (g_gamepadPage == this) {
        g_gamepadPage = nullptr;
    }
}

const PageClass& GamePadSettingDig::Class() {
    static const PageClass pageClass{
        "GamePadSettingDig",
        [] { return std::unique_ptr<SettingPage>(std::make_unique<GamePadSettingDig>()); }};
    return pageClass;
}

GamePadSettingDig* GamePadSettingDig::Instance() {
    return g_gamepadPage;
}

void GamePadSettingDig::OnInitDialog() {
    for (int id : RadioIds()) {
        // A radio the page does not hold is skipped and gets no handler.
        if (auto* radio = m_controls.Get<QAbstractButton>(id)) {
            connect(radio, &QAbstractButton::clicked, this, [this, id] { OnRadioClicked(id); });
        }
    }
    g_gamepadPage = this;
}

ActionResult GamePadSettingDig::GetAction(CodeBytes& code, Reporter& /*reporter*/) {
    // The reporter is unused because the gamepad encoder reports nothing.
    return EncodeGamepadAction(ReadControlStates(), code);
}

void GamePadSettingDig::OnRadioClicked(int clickedId) {
    for (int id : RadioIds()) {
        // The clicked radio is left in the state the click gave it.
        if (id == clickedId) {
            continue;
        }
        if (auto* radio = m_controls.Get<QAbstractButton>(id)) {
            radio->setChecked(false);
        }
    }
}

}  // namespace vantrel
