/*
 * Builds a page's controls from its numbered template, reads their states back for GetAction, and
 * pre-filters presses on the page's entries. Create has to run first: it fills m_controls, which
 * ReadControlStates walks, and then calls OnInitDialog. A left-button press that FilterEntryPress
 * consumes is remembered in m_pressedEntry, so that the moves and the release belonging to it are
 * consumed too.
 */
#include "editors/SettingPage.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

#include "dialogs/DialogTemplates.h"

namespace vantrel {

bool SettingPage::Create(int templateId, QWidget* parent) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    // An unknown template leaves the page without a parent or controls, and OnInitDialog is not
    // called.
    if (dialogTemplate == nullptr) {
        return false;
    }
    setParent(parent);
    m_controls = BuildDialog(*dialogTemplate, *this);
    OnInitDialog();
    return true;
}

ControlStates SettingPage::ReadControlStates() const {
    ControlStates states;
    for (const auto& [id, widget] : m_controls.byId) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // Unchecked and non-checkable buttons are left out, so the set holds only the ids of
            // checked buttons.
            if (button->isCheckable() && button->isChecked()) {
                states.checked.insert(id);
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            states.texts[id] = edit->text().toStdString();
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            states.comboSelection = combo->currentIndex();
        }
    }
    return states;
}

bool SettingPage::FilterEntryPress(QObject* watched, QEvent* event,
                                   const std::function<void(int entryId)>& onPress) {
    auto* entry = qobject_cast<QLineEdit*>(watched);
    if (entry == nullptr) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // The entry is remembered so that the moves and the release of this press are also
                // kept from it. It is held in a QPointer, so an entry destroyed before the release
                // reads as null.
                m_pressedEntry = entry;
                onPress(entry->property("controlId").toInt());
                return true;
            }
            // A press with any other button reaches the entry unchanged.
            return false;
        case QEvent::MouseMove:
            // Without the press the entry must not drag a selection either.
            return entry == m_pressedEntry;
        case QEvent::MouseButtonRelease:
            // Only the release of the remembered press is consumed and clears the memory. Releases
            // of other buttons, and releases on other entries, pass through.
            if (entry == m_pressedEntry &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_pressedEntry = nullptr;
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace vantrel
