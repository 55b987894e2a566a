#include <filesystem>
#include <string>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/AboutDlg.h"
#include "ui/ConfigToolApp.h"
#include "ui/MessageBoxReporter.h"
#include "ui/Skin.h"

namespace vantrel {
namespace {

TEST(ApplicationTitleTest, IsTheExecutableNameWithoutExtension) {
    EXPECT_EQ(ConfigToolApp::ApplicationTitle(),
              QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_EQ(ConfigToolApp::ApplicationTitle(), QStringLiteral("vantrel_ui_app_test"));
}

TEST(MessageBoxReporterTest, ShowsAModalWarningWithOkAndTheCaption) {
    MessageBoxReporter reporter(QStringLiteral("vantrel"));
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    QTimer::singleShot(0, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        modal = box->isModal();
        box->button(QMessageBox::Ok)->click();
    });
    reporter.ShowMessage("模块不在线");
    EXPECT_EQ(title, QStringLiteral("vantrel"));
    EXPECT_EQ(text, QStringLiteral("模块不在线"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(modal);
}

TEST(AboutDlgTest, ShowsNameAndIconAndClosesWithOk) {
    AboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于Vantrel V2.0 Dize"));
    bool nameShown = false;
    bool iconShown = false;
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        nameShown = nameShown || label->text() == QStringLiteral("Vantrel V2.0 Zaro版");
        iconShown = iconShown || !label->pixmap().isNull();
    }
    EXPECT_TRUE(nameShown);
    EXPECT_TRUE(iconShown);
    QPushButton* ok = about.findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("确定"));
    about.setResult(-1);
    ok->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(SkinTest, StyleSheetFileRestylesTheApplicationAndNoFileChangesNothing) {
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    QTemporaryDir dir;
    const QString skin = dir.filePath(QStringLiteral("skin.qss"));

    EXPECT_EQ(ApplySkinFile(app, skin), 0);
    EXPECT_TRUE(app.styleSheet().isEmpty());

    QFile file(skin);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QDialog { background: #eef; }");
    file.close();
    EXPECT_EQ(ApplySkinFile(app, skin), 1);
    EXPECT_EQ(app.styleSheet(), QStringLiteral("QDialog { background: #eef; }"));
    app.setStyleSheet(QString());
}

// The whole start-up, run as the operator would on the virtual module: the
// dialog is shown and (through the benchmark hook) ended once it has painted.
TEST(StartupTest, ToolStartsOnTheVirtualModuleAndEnds) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("confight.ini"));
    const QString image = dir.filePath(QStringLiteral("module.img"));
    test::WriteConfigFile(std::filesystem::path(config.toStdU16String()), {});

    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VANTREL_EXIT_AFTER_SHOW"), QStringLiteral("1"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(VANTREL_EXECUTABLE),
               {QStringLiteral("--simulate"), image, QStringLiteral("--config"), config});
    ASSERT_TRUE(tool.waitForStarted());
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        FAIL() << "the tool did not end";
    }
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(QFileInfo(image).size(), 256);
}

TEST(StartupTest, VersionPrintsTheProgramAndTheProjectVersion) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(VANTREL_EXECUTABLE), {QStringLiteral("--version")});
    ASSERT_TRUE(tool.waitForStarted());
    if (!tool.waitForFinished(60000)) {
        tool.kill();
        tool.waitForFinished();
        FAIL() << "the tool did not end";
    }
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(tool.readAllStandardOutput().toStdString(),
              std::string("vantrel ") + VANTREL_PROJECT_VERSION + "\n");
}

// The language comes from --lang, else from VANTREL_LANG; a language the
// interface has no texts in is told on stderr and the tool runs on in Chinese.
TEST(StartupTest, LanguageOptionWinsOverTheEnvironmentAndUnknownOnesAreTold) {
    struct Case {
        const char* environment;  ///< VANTREL_LANG, or null for none
        QStringList options;
        bool told;  ///< an unknown language is reported
    };
    const Case cases[] = {
        {nullptr, {QStringLiteral("--lang"), QStringLiteral("en")}, false},
        {"en", {}, false},
        {"xx", {}, true},
        {"xx", {QStringLiteral("--lang"), QStringLiteral("en")}, false},
        {"en", {QStringLiteral("--lang"), QStringLiteral("xx")}, true},
        {nullptr, {QStringLiteral("--lang"), QStringLiteral("zh_CN")}, false},
    };
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("confight.ini"));
    test::WriteConfigFile(std::filesystem::path(config.toStdU16String()), {});
    for (const Case& c : cases) {
        const std::string name = (c.environment != nullptr ? c.environment : "-") +
                                 std::string(" ") + c.options.join(' ').toStdString();
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("VANTREL_EXIT_AFTER_SHOW"), QStringLiteral("1"));
        environment.remove(QStringLiteral("VANTREL_LANG"));
        if (c.environment != nullptr) {
            environment.insert(QStringLiteral("VANTREL_LANG"), QString::fromUtf8(c.environment));
        }
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(VANTREL_EXECUTABLE),
                   QStringList{QStringLiteral("--simulate"), dir.filePath(QStringLiteral("m.img")),
                               QStringLiteral("--config"), config} +
                       c.options);
        ASSERT_TRUE(tool.waitForStarted()) << name;
        if (!tool.waitForFinished(60000)) {
            tool.kill();
            tool.waitForFinished();
            FAIL() << name << ": the tool did not end";
        }
        const QString errors = QString::fromLocal8Bit(tool.readAllStandardError());
        EXPECT_EQ(tool.exitCode(), 0) << name << ": " << errors.toStdString();
        EXPECT_EQ(errors.contains(QStringLiteral("no interface in language \"xx\"")), c.told)
            << name << ": " << errors.toStdString();
    }
}

}  // namespace
}  // namespace vantrel
