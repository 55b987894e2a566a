/*
 * Tests the application's own pieces in process (its title, the message-box reporter, the About
 * box and the skin file) and then the tool's executable, run as a child process by RunTool. The
 * reporter tests read each modal box from inside its own event loop: a zero-delay timer fires once
 * the box is open, records what it shows and clicks OK so that the blocking call returns. The
 * start-up tests pass options and environment variables to the executable and judge it by its
 * exit, standard output and standard error. kExitAfterShow makes each of those runs end by itself
 * once its window is up.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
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
    // The title follows the test binary's own file name, so it is taken from the executable and
    // not from a fixed product name.
    EXPECT_EQ(ConfigToolApp::ApplicationTitle(), QStringLiteral("vantrel_ui_app_test"));
}

TEST(MessageBoxReporterTest, ShowsAModalWarningWithOkAndTheCaption) {
    MessageBoxReporter reporter(QStringLiteral("vantrel"));
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    // ShowMessage blocks in the box's event loop, so this zero-delay timer runs while the box is
    // open; clicking OK is what lets ShowMessage return and the expectations below run. An ASSERT
    // in here ends only the lambda, not the test.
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

TEST(MessageBoxReporterTest, ShowsTheDetailsAsTheBoxsDetails) {
    MessageBoxReporter reporter(QStringLiteral("vantrel"));
    QString text;
    // Preset to a non-empty value, so a box that was never read fails both checks on the details.
    QString details = QStringLiteral("unset");
    const auto read = [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        details = box->detailedText();
        box->button(QMessageBox::Ok)->click();
    };
    QTimer::singleShot(0, read);
    reporter.ShowDetailedMessage("模块不在线", "没有找到模块。\n请检查连线。");
    EXPECT_EQ(text, QStringLiteral("模块不在线"));
    EXPECT_EQ(details, QStringLiteral("没有找到模块。\n请检查连线。"));

    // After a detailed message, a plain one must not carry the earlier details over, so the second
    // read must find them empty.
    QTimer::singleShot(0, read);
    reporter.ShowMessage("模块不在线");
    EXPECT_EQ(details, QString());
}

// A window manager shortens a caption it has no room for: the box leaves room
// for the caption in the title bar's font and for the title bar's buttons,
// and is never narrower than the box Qt itself would make.
TEST(MessageBoxReporterTest, BoxIsWideEnoughForItsCaption) {
    struct Case {
        const char* name;
        QString caption;
        QString text;
        bool details;
    };
    const Case cases[] = {
        {"the tool's caption, a short message", QStringLiteral("vantrel"), QStringLiteral("好"),
         false},
        {"a long caption", QStringLiteral("vantrel: a caption much longer than its message"),
         QStringLiteral("模块不在线"), false},
        {"a message wider than the caption", QStringLiteral("vantrel"),
         QStringLiteral("写命令错误，请检查模块是否在线，或者重新点击查找设备再试。"), false},
        {"details shown", QStringLiteral("vantrel"), QStringLiteral("模块不在线"), true},
    };
    // The caption is measured in the system's title font made bold, the wider of its two weights.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    // Three buttons of 32 px: the least room a title bar takes besides its
    // caption.
    constexpr int kButtons = 3 * 32;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxReporter reporter(c.caption);
        int width = 0;
        int natural = 0;
        // Both widths are taken inside the box's event loop. The plain box is shown and hidden
        // there too, so its width is the one Qt lays out for it.
        QTimer::singleShot(0, [&]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (c.details) {
                // Showing the details lays the box out again.
                for (QAbstractButton* button : box->buttons()) {
                    // The details toggle is a button with ActionRole. Clicking it and processing
                    // the events lays the box out again with the text edit shown, before its width
                    // is read.
                    if (box->buttonRole(button) == QMessageBox::ActionRole) {
                        button->click();
                    }
                }
                QCoreApplication::processEvents();
                EXPECT_TRUE(box->findChild<QTextEdit*>()->isVisible());
            }
            width = box->width();
            // The box Qt makes of the same message, in the same font.
            QMessageBox plain(QMessageBox::Warning, c.caption, c.text, QMessageBox::Ok);
            plain.setFont(box->font());
            if (c.details) {
                // Any detailed text gives the plain box the same details button, so both boxes
                // have the same button row.
                plain.setDetailedText(QStringLiteral("x"));
            }
            plain.show();
            natural = plain.width();
            plain.hide();
            box->button(QMessageBox::Ok)->click();
        });
        if (c.details) {
            reporter.ShowDetailedMessage(c.text.toStdString(), "x");
        } else {
            reporter.ShowMessage(c.text.toStdString());
        }
        // Three lower bounds on the width: the caption plus the title-bar buttons, the reporter's
        // own minimum, and Qt's natural width. For example, a caption 300 px wide needs a box of
        // at least 300 + 96 = 396 px.
        EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(c.caption) + kButtons);
        EXPECT_GE(width, MessageBoxReporter::MinimumBoxWidth(c.caption));
        EXPECT_GE(width, natural);
    }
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
    // Preset to a value no button gives, so Accepted can only come from the click.
    about.setResult(-1);
    ok->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(SkinTest, StyleSheetFileRestylesTheApplicationAndNoFileChangesNothing) {
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    QTemporaryDir dir;
    const QString skin = dir.filePath(QStringLiteral("skin.qss"));

    // With no file, ApplySkinFile returns 0 and leaves the sheet empty. With a file it returns 1
    // and the sheet is the file's text exactly as written.
    EXPECT_EQ(ApplySkinFile(app, skin), 0);
    EXPECT_TRUE(app.styleSheet().isEmpty());

    QFile file(skin);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("QDialog { background: #eef; }");
    file.close();
    EXPECT_EQ(ApplySkinFile(app, skin), 1);
    EXPECT_EQ(app.styleSheet(), QStringLiteral("QDialog { background: #eef; }"));
    // The application object is shared by every test in the run, so its style sheet is cleared
    // again for the tests after this one.
    app.setStyleSheet(QString());
}

/// A run of the tool to its end.
struct ToolRun {
    bool ended = false;  ///< false when it had to be killed after a minute
    // Keeps CrashExit and an exitCode of -1 when the process could not even start, since RunTool
    // then returns the run untouched.
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs the tool with `arguments` in the test's environment with `variables`
/// set (QT_QPA_PLATFORM=offscreen unless it is one of them) and VANTREL_LANG
/// removed unless it is one of them.
ToolRun RunTool(const QStringList& arguments,
                const std::vector<std::pair<QString, QString>>& variables = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inserted before the caller's variables, so a caller's QT_QPA_PLATFORM replaces it.
    // VANTREL_LANG is removed first, so only a caller can set it.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("VANTREL_LANG"));
    for (const auto& [name, value] : variables) {
        environment.insert(name, value);
    }
    QProcess tool;
    tool.setProcessEnvironment(environment);
    // VANTREL_EXECUTABLE names the tool's executable for this test build.
    tool.start(QStringLiteral(VANTREL_EXECUTABLE), arguments);
    ToolRun run;
    if (!tool.waitForStarted()) {
        return run;
    }
    // Waits at most 60000 ms. A tool still running then is killed and waited for, and what it
    // printed so far is still read below.
    run.ended = tool.waitForFinished(60000);
    if (!run.ended) {
        tool.kill();
        tool.waitForFinished();
    }
    run.status = tool.exitStatus();
    run.exitCode = tool.exitCode();
    run.out = tool.readAllStandardOutput();
    run.err = tool.readAllStandardError();
    return run;
}

const std::pair<QString, QString> kExitAfterShow{QStringLiteral("VANTREL_EXIT_AFTER_SHOW"),
                                                 QStringLiteral("1")};

// The whole start-up, run as the operator would on the virtual module: the
// dialog is shown and (through the benchmark hook) ended once it has painted.
TEST(StartupTest, ToolStartsOnTheVirtualModuleAndEnds) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("confight.ini"));
    const QString image = dir.filePath(QStringLiteral("module.img"));
    // An empty value list still writes a configuration file, so the tool finds one at the --config
    // path.
    test::WriteConfigFile(std::filesystem::path(config.toStdU16String()), {});

    const ToolRun run =
        RunTool({QStringLiteral("--simulate"), image, QStringLiteral("--config"), config},
                {kExitAfterShow});
    ASSERT_TRUE(run.ended) << "the tool did not end";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The run leaves the virtual module's image at 256 bytes.
    EXPECT_EQ(QFileInfo(image).size(), 256);
}

// On a screen smaller than the window's template size (a netbook's 1024 x
// 576 work area) the tool opens with its whole window, frame included, on
// it, in both languages.
TEST(StartupTest, WindowOpensWholeOnASmallScreen) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("confight.ini"));
    test::WriteConfigFile(std::filesystem::path(config.toStdU16String()), {});
    for (const QString& language : {QStringLiteral("zh_CN"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        // The offscreen platform takes its screen from the file VANTREL_NETBOOK_SCREEN names. This
        // entry replaces the plain offscreen one that RunTool inserts.
        const ToolRun run =
            RunTool({QStringLiteral("--simulate"), dir.filePath(QStringLiteral("m.img")),
                     QStringLiteral("--config"), config, QStringLiteral("--lang"), language},
                    {{QStringLiteral("QT_QPA_PLATFORM"),
                      QStringLiteral("offscreen:configfile=" VANTREL_NETBOOK_SCREEN)},
                     kExitAfterShow});
        ASSERT_TRUE(run.ended) << "the tool did not end";
        const QString printed = QString::fromUtf8(run.err);
        // Finds the first stderr line with the label followed by four integers (x and y may be
        // negative) and makes a QRect of them. Without such a line it gives a null QRect, which
        // then fails the check on the work area and prints what the tool wrote.
        const auto rectAfter = [&printed](const QString& label) {
            const QRegularExpression line(label +
                                          QStringLiteral(" (-?\\d+) (-?\\d+) (\\d+) (\\d+)"));
            const QRegularExpressionMatch match = line.match(printed);
            return match.hasMatch() ? QRect(match.captured(1).toInt(), match.captured(2).toInt(),
                                            match.captured(3).toInt(), match.captured(4).toInt())
                                    : QRect();
        };
        const QRect area = rectAfter(QStringLiteral("work-area"));
        const QRect frame = rectAfter(QStringLiteral("window-frame"));
        ASSERT_EQ(area, QRect(0, 0, 1024, 576)) << printed.toStdString();
        // contains() holds only when the whole reported frame lies within 0,0 1024 x 576.
        EXPECT_TRUE(area.contains(frame)) << printed.toStdString();
    }
}

TEST(StartupTest, VersionPrintsTheProgramAndTheProjectVersion) {
    const ToolRun run = RunTool({QStringLiteral("--version")});
    ASSERT_TRUE(run.ended) << "the tool did not end";
    EXPECT_EQ(run.status, QProcess::NormalExit);
    EXPECT_EQ(run.exitCode, 0);
    // Standard output must be exactly the program name, a space, the project version and one
    // newline, with nothing else printed.
    EXPECT_EQ(run.out.toStdString(), std::string("vantrel ") + VANTREL_PROJECT_VERSION + "\n");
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
        // Names the case by its VANTREL_LANG ("-" for none) followed by its options, for example
        // "xx --lang en".
        const std::string name = (c.environment != nullptr ? c.environment : "-") +
                                 std::string(" ") + c.options.join(' ').toStdString();
        std::vector<std::pair<QString, QString>> variables{kExitAfterShow};
        if (c.environment != nullptr) {
            variables.emplace_back(QStringLiteral("VANTREL_LANG"),
                                   QString::fromUtf8(c.environment));
        }
        const ToolRun run =
            RunTool(QStringList{QStringLiteral("--simulate"), dir.filePath(QStringLiteral("m.img")),
                                QStringLiteral("--config"), config} +
                        c.options,
                    variables);
        ASSERT_TRUE(run.ended) << name << ": the tool did not end";
        const QString errors = QString::fromLocal8Bit(run.err);
        EXPECT_EQ(run.exitCode, 0) << name << ": " << errors.toStdString();
        // An unknown language is told whichever source gave it. It is not told when --lang names a
        // known language over an unknown VANTREL_LANG. Every case, told or not, must still exit
        // with 0.
        EXPECT_EQ(errors.contains(QStringLiteral("no interface in language \"xx\"")), c.told)
            << name << ": " << errors.toStdString();
    }
}

}  // namespace
}  // namespace vantrel
