#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "core/Reporter.h"
#include "editors/Action.h"
#include "ui/DialogBuilder.h"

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

    DialogControls m_controls;
};

/// A page class description: creates an object of the page class, which the
/// tab host then creates from a template.
struct PageClass {
    const char* name;
    std::function<std::unique_ptr<SettingPage>()> createObject;
};

}  // namespace vantrel
