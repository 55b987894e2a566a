#pragma once

#include "editors/SettingPage.h"

namespace vantrel {

/// The gamepad page (template 132): one of eight gamepad buttons, or none.
/// Complete, though the main dialog does not show it.
class GamePadSettingDig : public SettingPage {
    Q_OBJECT
public:
    GamePadSettingDig() = default;
    ~GamePadSettingDig() override;

    /// The class description the tab host creates the page from.
    static const PageClass& Class();
    /// The gamepad page, once its window is initialised; null before and
    /// after its life.
    static GamePadSettingDig* Instance();

    ActionResult GetAction(CodeBytes& code, Reporter& reporter) override;

protected:
    void OnInitDialog() override;

private:
    /// Unchecks every radio of the page but the clicked one, the hidden
    /// directions included.
    void OnRadioClicked(int clickedId);
};

}  // namespace vantrel
