#pragma once

#include "editors/SettingPage.h"

namespace vantrel {

/// The keyboard page (template 130): modifiers with one special key, function
/// key, multimedia key, typed character or raw HID key code.
class KeyboardSettingDlg : public SettingPage {
    Q_OBJECT
public:
    KeyboardSettingDlg() = default;
    ~KeyboardSettingDlg() override;

    /// The class description the tab host creates the page from.
    static const PageClass& Class();
    /// The keyboard page, once its window is initialised; null before and
    /// after its life.
    static KeyboardSettingDlg* Instance();

    ActionResult GetAction(CodeBytes& code, Reporter& reporter) override;

protected:
    void OnInitDialog() override;
    /// Pre-filter of the two entries: a left-button press selects that entry
    /// as the source and is consumed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSpecialKeyClicked();
    void OnFunctionKeyClicked();
    void OnMediaKeyClicked();
    void OnEntryPressed(int entryId);

    /// Checks the group's "无" and unchecks its keys.
    void ResetGroup(int noneId, int firstId, int lastId);
    void SetChecked(int id, bool checked);
    void MarkEntriesUnused();
};

}  // namespace vantrel
