#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QWidget>

#include "core/Reporter.h"
#include "editors/Action.h"
#include "ui/DialogBuilder.h"

class QEvent;
class QLineEdit;

namespace vantrel {

/// An editor page: a child dialog built from its numbered template, on which
/// the operator composes one key action. All of its state lives in its
/// controls.
class SettingPage : public QWidget {
    Q_OBJECT
public:
    SettingPage() = default;
    ~SettingPage() override = default;

    /// Builds the page's controls from dialog template `templateId` as a child
    /// of `parent` (which then owns the page), then runs OnInitDialog. False
    /// when the template does not exist.
    bool Create(int templateId, QWidget* parent);

    /// Reads the controls, fills the code bytes and returns the description.
    /// A refused entry has already been reported through `reporter`.
    virtual ActionResult GetAction(CodeBytes& code, Reporter& reporter) = 0;

    const DialogControls& Controls() const { return m_controls; }

protected:
    /// Called once the controls exist: wires handlers and records the page in
    /// its process-wide pointer.
    virtual void OnInitDialog() = 0;

    /// The states of the page's controls: checked buttons, entry texts (UTF-8)
    /// and the selection of its combo box.
    ControlStates ReadControlStates() const;

    /// The pages' pre-filter for their entries (the page installs itself as
    /// the entries' event filter): a left-button press on an entry calls
    /// `onPress` with the entry and is consumed, together with the moves and
    /// the release of that press, so the entry never sees any of them.
    bool FilterEntryPress(QObject* watched, QEvent* event,
                          const std::function<void(int entryId)>& onPress);

    DialogControls m_controls;

private:
    QPointer<QLineEdit> m_pressedEntry;  ///< entry whose press was consumed, until release
};

/// A page class description: creates an object of the page class, which the
/// tab host then creates from a template.
struct PageClass {
    const char* name;
    std::function<std::unique_ptr<SettingPage>()> createObject;
};

}  // namespace vantrel
