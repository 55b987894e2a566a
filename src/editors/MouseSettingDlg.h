#pragma once

#include "editors/SettingPage.h"

namespace vantrel {

/// The mouse page (template 131): buttons with at most one pointer move or
/// wheel motion.
class MouseSettingDlg : public SettingPage {
    Q_OBJECT
public:
    MouseSettingDlg() = default;
    ~MouseSettingDlg() override;

    /// The class description the tab host creates the page from.
    static const PageClass& Class();
    /// The mouse page, once its window is initialised; null before and after
    /// its life.
    static MouseSettingDlg* Instance();

    /// Shows the page's message through `reporter` when a count is too large.
    ActionResult GetAction(CodeBytes& code, Reporter& reporter) override;

protected:
    void OnInitDialog() override;
    /// Pre-filter of the four pixel fields: a left-button press chooses that
    /// field's move and is consumed.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnDirectionClicked();
    void OnPixelFieldPressed(int fieldId);
    void SetChecked(int id, bool checked);
};

}  // namespace vantrel
