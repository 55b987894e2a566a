// Baseline of the start-up benchmark: the smallest Qt dialog that shows the
// kind of text the tool shows (a Chinese label and a button), with the same
// exit-after-first-paint hook as the tool.
//
//   vantrel_bench_minimal_dialog [WIDTH HEIGHT]
//
// With a size, the dialog opens at that size (to tell what the window's size
// alone costs).
#include <cstdlib>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/QtOwnership.h"
#include "ui/StartupProbe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Vantrel 基准"));
    auto* layout = vantrel::MakeChild<QVBoxLayout>(&dialog);
    dialog.setLayout(layout);
    layout->addWidget(vantrel::MakeChild<QLabel>(&dialog, QStringLiteral("最小对话框")));
    layout->addWidget(vantrel::MakeChild<QPushButton>(&dialog, QStringLiteral("确定")));
    if (argc == 3) {
        dialog.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    }
    if (qEnvironmentVariableIntValue("VANTREL_EXIT_AFTER_SHOW") == 1) {
        auto then = [&dialog]() {
            vantrel::PrintFirstPaintTime();
            dialog.done(QDialog::Accepted);
        };
        vantrel::MakeChild<vantrel::FirstPaintProbe<decltype(then)>>(&dialog, dialog, then);
    }
    dialog.exec();
    return 0;
}
