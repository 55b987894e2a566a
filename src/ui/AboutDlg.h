#pragma once

#include <QDialog>

namespace vantrel {

/// The About box, built from dialog template 100: the application icon, the
/// product name, a second line and an OK button that closes it.
class AboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent = nullptr);
};

}  // namespace vantrel
