/*
 * Runs the mouse page. Choosing a move, by its radio or by pressing its pixel field, checks the
 * wheel's "无", so the encoder sees that move without a wheel. GetAction passes the read control
 * states to EncodeMouseAction, and g_mousePage backs Instance from OnInitDialog until destruction.
 */
#include "editors/MouseSettingDlg.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "editors/MouseAction.h"

namespace vantrel {

namespace {

namespace ids = mouse_ids;

/// The one mouse page of the process, recorded when its window is initialised.
MouseSettingDlg* g_mousePage = nullptr;

}  // namespace

// Clears the record only when it still names this page.
MouseSettingDlg::~MouseSettingDlg() {
    if (g_mousePage == this) {
        g_mousePage = nullptr;
    }
}

const PageClass& MouseSettingDlg::Class() {
    static const PageClass pageClass{
        "MouseSettingDlg",
        [] { return std::unique_ptr<SettingPage>(std::make_unique<MouseSettingDlg>()); }};
    return pageClass;
}

MouseSettingDlg* MouseSettingDlg::Instance() {
    return g_mousePage;
}

void MouseSettingDlg::OnInitDialog() {
    // Each move's radio gets the click handler, and its pixel field gets the press filter.
    for (const MouseMove& move : MouseMoveTable()) {
        if (auto* radio = m_controls.Get<QAbstractButton>(move.radioId)) {
            connect(radio, &QAbstractButton::clicked, this, &MouseSettingDlg::OnDirectionClicked);
        }
        if (auto* field = m_controls.Get<QLineEdit>(move.fieldId)) {
            field->installEventFilter(this);
        }
    }
    g_mousePage = this;
}

ActionResult MouseSettingDlg::GetAction(CodeBytes& code, Reporter& reporter) {
    return EncodeMouseAction(ReadControlStates(), code, reporter);
}

void MouseSettingDlg::SetChecked(int id, bool checked) {
    if (auto* button = m_controls.Get<QAbstractButton>(id)) {
        button->setChecked(checked);
    }
}

void MouseSettingDlg::OnDirectionClicked() {
    SetChecked(ids::kNoWheel, true);
}

// Unlike the keyboard entries, the text is kept and the caret goes to its end, so typing extends
// the count.
void MouseSettingDlg::OnPixelFieldPressed(int fieldId) {
    if (auto* field = m_controls.Get<QLineEdit>(fieldId)) {
        field->setFocus(Qt::MouseFocusReason);
        field->deselect();
        field->end(false);  // caret after the last character, scrolled into view
    }
    for (const MouseMove& move : MouseMoveTable()) {
        // Checks the radio whose field was pressed and unchecks the other three.
        SetChecked(move.radioId, move.fieldId == fieldId);
    }
    SetChecked(ids::kNoMove, false);
    SetChecked(ids::kNoWheel, true);
}

bool MouseSettingDlg::eventFilter(QObject* watched, QEvent* event) {
    // A handled press is consumed. Other events go on to the base filter.
    if (FilterEntryPress(watched, event, [this](int fieldId) { OnPixelFieldPressed(fieldId); })) {
        return true;
    }
    return SettingPage::eventFilter(watched, event);
}

}  // namespace vantrel
