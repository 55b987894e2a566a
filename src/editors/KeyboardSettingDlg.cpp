/*
 * Runs the keyboard page so that at most one source of the key is chosen: the special, function
 * and multimedia groups and the two text entries exclude one another. A click on a key in one
 * group resets the other two groups to their "无" and marks both entries unused. A press on an
 * entry resets all three groups and leaves only that entry's "无" unchecked. GetAction passes the
 * read control states to EncodeKeyboardAction, and g_keyboardPage backs Instance from OnInitDialog
 * until destruction.
 */
#include "editors/KeyboardSettingDlg.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "editors/KeyboardAction.h"

namespace vantrel {

namespace {

namespace ids = keyboard_ids;

/// The one keyboard page of the process, recorded when its window is initialised.
KeyboardSettingDlg* g_keyboardPage = nullptr;

}  // namespace

// Clears the record only when it still names this page, so destroying another page leaves the
// recorded one in place.
KeyboardSettingDlg::~KeyboardSettingDlg() {
    if (g_keyboardPage == this) {
        g_keyboardPage = nullptr;
    }
}

// Built once, on the first call; its factory makes a new page on every call.
const PageClass& KeyboardSettingDlg::Class() {
    static const PageClass pageClass{
        "KeyboardSettingDlg",
        [] { return std::unique_ptr<SettingPage>(std::make_unique<KeyboardSettingDlg>()); }};
    return pageClass;
}

KeyboardSettingDlg* KeyboardSettingDlg::Instance() {
    return g_keyboardPage;
}

void KeyboardSettingDlg::OnInitDialog() {
    // Ids with no control of that type are skipped, so a range may have gaps.
    auto connectRange = [this](int first, int last, void (KeyboardSettingDlg::*handler)()) {
        for (int id = first; id <= last; ++id) {
            if (auto* button = m_controls.Get<QAbstractButton>(id)) {
                connect(button, &QAbstractButton::clicked, this, handler);
            }
        }
    };
    connectRange(ids::kSpecialFirst, ids::kSpecialLast, &KeyboardSettingDlg::OnSpecialKeyClicked);
    connectRange(ids::kFunctionFirst, ids::kFunctionLast,
                 &KeyboardSettingDlg::OnFunctionKeyClicked);
    // The multimedia "无" has the handler of the multimedia keys.
    connectRange(ids::kMediaNone, ids::kMediaLast, &KeyboardSettingDlg::OnMediaKeyClicked);

    // The event filter is what turns a press into a source choice, through eventFilter and
    // OnEntryPressed.
    for (int id : {ids::kCharEntry, ids::kHidEntry}) {
        if (auto* entry = m_controls.Get<QLineEdit>(id)) {
            entry->installEventFilter(this);
        }
    }
    // Recorded last, once every connection and filter is in place.
    g_keyboardPage = this;
}

ActionResult KeyboardSettingDlg::GetAction(CodeBytes& code, Reporter& reporter) {
    return EncodeKeyboardAction(ReadControlStates(), code, reporter);
}

void KeyboardSettingDlg::SetChecked(int id, bool checked) {
    if (auto* button = m_controls.Get<QAbstractButton>(id)) {
        button->setChecked(checked);
    }
}

// With the "无" checked and the keys cleared, the encoder's groupsAtNone test sees that group as
// unused.
void KeyboardSettingDlg::ResetGroup(int noneId, int firstId, int lastId) {
    SetChecked(noneId, true);
    for (int id = firstId; id <= lastId; ++id) {
        SetChecked(id, false);
    }
}

// With both checked, neither entry path of the encoder can be taken, so a key radio decides.
void KeyboardSettingDlg::MarkEntriesUnused() {
    SetChecked(ids::kCharEntryNone, true);
    SetChecked(ids::kHidEntryNone, true);
}

void KeyboardSettingDlg::OnSpecialKeyClicked() {
    ResetGroup(ids::kFunctionNone, ids::kFunctionFirst, ids::kFunctionLast);
    ResetGroup(ids::kMediaNone, ids::kMediaFirst, ids::kMediaLast);
    MarkEntriesUnused();
}

void KeyboardSettingDlg::OnFunctionKeyClicked() {
    ResetGroup(ids::kSpecialNone, ids::kSpecialFirst, ids::kSpecialLast);
    ResetGroup(ids::kMediaNone, ids::kMediaFirst, ids::kMediaLast);
    MarkEntriesUnused();
}

void KeyboardSettingDlg::OnMediaKeyClicked() {
    ResetGroup(ids::kSpecialNone, ids::kSpecialFirst, ids::kSpecialLast);
    ResetGroup(ids::kFunctionNone, ids::kFunctionFirst, ids::kFunctionLast);
    MarkEntriesUnused();
}

// Selecting all the text lets the next typing replace it.
void KeyboardSettingDlg::OnEntryPressed(int entryId) {
    if (auto* entry = m_controls.Get<QLineEdit>(entryId)) {
        entry->setFocus(Qt::MouseFocusReason);
        entry->selectAll();
    }
    ResetGroup(ids::kSpecialNone, ids::kSpecialFirst, ids::kSpecialLast);
    ResetGroup(ids::kFunctionNone, ids::kFunctionFirst, ids::kFunctionLast);
    ResetGroup(ids::kMediaNone, ids::kMediaFirst, ids::kMediaLast);
    const bool characterEntry = entryId == ids::kCharEntry;
    // Pressing the character entry unchecks its own "无" and checks the HID entry's, matching the
    // encoder's fromCharEntry test, and the reverse holds for the HID entry.
    SetChecked(ids::kCharEntryNone, !characterEntry);
    SetChecked(ids::kHidEntryNone, characterEntry);
}

bool KeyboardSettingDlg::eventFilter(QObject* watched, QEvent* event) {
    // A press that FilterEntryPress handles is consumed. Other events go on to the base filter.
    if (FilterEntryPress(watched, event, [this](int entryId) { OnEntryPressed(entryId); })) {
        return true;
    }
    return SettingPage::eventFilter(watched, event);
}

}  // namespace vantrel
