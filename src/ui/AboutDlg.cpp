/*
 * Builds the About box from its dialog template, letting CreateIconControl make the icon control.
 * It then freezes the resulting size, sets caption and icon, and makes the OK button accept the
 * dialog.
 */
#include "ui/AboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "core/TextNumber.h"
#include "dialogs/DialogTemplates.h"
#include "strings/StringTable.h"
#include "ui/DialogBuilder.h"
#include "ui/QtOwnership.h"

namespace vantrel {

namespace {

constexpr int kIdOk = 1;

/// The icon control shows the icon resource its text names.
QWidget* CreateIconControl(const ControlTemplate& control, QWidget* parent) {
    // Only icon controls are made here; any other kind yields null.
    if (control.kind != ControlKind::Icon) {
        return nullptr;
    }
    auto* label = MakeChild<QLabel>(parent);
    // The control's text starts with the icon's resource number.
    const QIcon icon = LoadResourceIcon(ParseLeadingInteger(control.text));
    label->setPixmap(icon.pixmap(32, 32));
    label->setFixedSize(32, 32);
    return label;
}

}  // namespace

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent) {
    const DialogTemplate& dialogTemplate = AboutDialogTemplate();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const DialogControls controls = BuildDialog(dialogTemplate, *this, CreateIconControl);
    // Keeps the size BuildDialog left, so the box cannot be resized.
    setFixedSize(size());
    setWindowTitle(TemplateText(dialogTemplate, dialogTemplate.caption));
    setWindowIcon(LoadResourceIcon(kIdrMainFrame));
    // Without a push button at this id, Enter and OK have nothing wired here.
    if (auto* ok = controls.Get<QPushButton>(kIdOk)) {
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
}

}  // namespace vantrel
