#include "ui/ConfigToolApp.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

#include <QCommandLineParser>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTranslator>

#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "core/Version.h"
#include "device/HidapiPort.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"
#include "profile/ModuleRecords.h"
#include "ui/ConfigToolDlg.h"
#include "ui/MessageBoxReporter.h"
#include "ui/QtOwnership.h"
#include "ui/Skin.h"
#include "ui/StartupProbe.h"
#include "ui/Translation.h"

namespace vantrel {

namespace {

struct Options {
    QString simulateFile;
    QString configFile;
    QString language;  ///< --lang, else VANTREL_LANG
};

Options ParseOptions(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Configures the USB programmable key module."));
    parser.addHelpOption();
    // --version prints "vantrel VERSION" and ends the program with status 0.
    QCoreApplication::setApplicationVersion(
        QString::fromUtf8(kProjectVersion.data(), static_cast<qsizetype>(kProjectVersion.size())));
    parser.addVersionOption();
    const QCommandLineOption simulate(
        QStringLiteral("simulate"),
        QStringLiteral("Work with the virtual module whose memory image is <file>."),
        QStringLiteral("file"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Use the configuration file <file>."),
                                    QStringLiteral("file"));
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("Interface language: zh (Chinese, the default) or en (English). "
                       "Without it, the environment variable VANTREL_LANG is used."),
        QStringLiteral("language"));
    parser.addOption(simulate);
    parser.addOption(config);
    parser.addOption(lang);
    parser.process(app);
    return Options{parser.value(simulate), parser.value(config),
                   parser.isSet(lang) ? parser.value(lang) : qEnvironmentVariable("VANTREL_LANG")};
}

/// Installs the English translation when `language` asks for it. A language
/// the interface has no texts in leaves it Chinese, and says so on stderr.
/// Returns the language the window speaks.
UiLanguage SetUpLanguage(QApplication& app, const QString& language, QTranslator& translator,
                         QTranslator& qtTranslator) {
    const std::optional<UiLanguage> chosen = UiLanguageFromName(language);
    if (!chosen) {
        std::fprintf(stderr, "vantrel: no interface in language \"%s\"; it stays Chinese\n",
                     language.toLocal8Bit().constData());
    }
    if (!chosen || *chosen != UiLanguage::English) {
        // Qt's own texts (standard buttons, file dialogs, edit menus) in
        // Chinese too, where the system has Qt's translations.
        if (LoadQtChineseTranslation(qtTranslator)) {
            app.installTranslator(&qtTranslator);
        }
        return UiLanguage::Chinese;
    }
    if (!LoadEnglishTranslation(translator) || !app.installTranslator(&translator)) {
        std::fprintf(stderr, "vantrel: the English translation cannot be loaded\n");
        return UiLanguage::Chinese;
    }
    return UiLanguage::English;
}

/// An image of the dialog for the documentation: its client area under a
/// title bar drawn by the style (with icon, caption and buttons), since the X
/// server the screenshot is taken on runs no window manager.
QImage ImageWithTitleBar(QWidget& window) {
    const QPixmap client = window.grab();
    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.text = window.windowTitle();
    option.icon = window.windowIcon();
    option.titleBarFlags = window.windowFlags();
    option.titleBarState = Qt::WindowActive;
    option.state |= QStyle::State_Active;
    option.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarSysMenu |
                         QStyle::SC_TitleBarMinButton | QStyle::SC_TitleBarCloseButton;
    QStyle* style = window.style();
    const int barHeight = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
    option.rect = QRect(0, 0, client.width(), barHeight);

    QImage image(client.width(), barHeight + client.height(), QImage::Format_RGB32);
    image.fill(window.palette().color(QPalette::Window));
    QPainter painter(&image);
    style->drawComplexControl(QStyle::CC_TitleBar, &option, &painter, &window);
    painter.drawPixmap(0, barHeight, client);
    return image;
}

/// Hooks for the start-up benchmark and the screenshot script, set through the
/// environment: VANTREL_EXIT_AFTER_SHOW=1 prints the time of the first paint
/// (PrintFirstPaintTime), the window's size, its frame and the work area of
/// its screen, and ends the dialog;
/// VANTREL_SCREENSHOT=FILE saves an image of it then (after a find-module
/// when VANTREL_SCREENSHOT_FIND=1) and ends it.
void InstallStartupHooks(ConfigToolDlg& dialog) {
    const QString screenshot = qEnvironmentVariable("VANTREL_SCREENSHOT");
    const bool exitAfterShow = qEnvironmentVariableIntValue("VANTREL_EXIT_AFTER_SHOW") == 1;
    if (screenshot.isEmpty() && !exitAfterShow) {
        return;
    }
    const bool find = qEnvironmentVariableIntValue("VANTREL_SCREENSHOT_FIND") == 1;
    auto then = [&dialog, screenshot, find, exitAfterShow]() {
        if (exitAfterShow) {
            PrintFirstPaintTime();
            std::fprintf(stderr, "window-size %d %d\n", dialog.width(), dialog.height());
            const QRect frame = dialog.frameGeometry();
            std::fprintf(stderr, "window-frame %d %d %d %d\n", frame.x(), frame.y(), frame.width(),
                         frame.height());
            if (const QScreen* screen = dialog.screen()) {
                const QRect area = screen->availableGeometry();
                std::fprintf(stderr, "work-area %d %d %d %d\n", area.x(), area.y(), area.width(),
                             area.height());
            }
        }
        if (!screenshot.isEmpty()) {
            if (find) {
                dialog.OnFindModule();
            }
            ImageWithTitleBar(dialog).save(screenshot);
        }
        dialog.done(QDialog::Accepted);
    };
    MakeChild<FirstPaintProbe<decltype(then)>>(&dialog, dialog, std::move(then));
}

}  // namespace

ConfigToolApp::ConfigToolApp(int& argc, char** argv) : QApplication(argc, argv) {}

ConfigToolApp::~ConfigToolApp() = default;

bool ConfigToolApp::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // What a library or the standard library could not do ends that one
        // action with a message; the window stays usable.
        QMessageBox::warning(nullptr, ApplicationTitle(), QString::fromUtf8(error.what()));
        return false;
    }
}

QString ConfigToolApp::ApplicationTitle() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

int ConfigToolApp::InitInstance(ModulePath& modulePath, IniFile& iniFile) {
    const Options options = ParseOptions(*this);
    // Before anything shows a text; it outlives every window and message.
    QTranslator translator;
    QTranslator qtTranslator;
    const UiLanguage language = SetUpLanguage(*this, options.language, translator, qtTranslator);
    MessageBoxReporter reporter(ApplicationTitle());

    std::unique_ptr<HidPort> port;
    if (!options.simulateFile.isEmpty()) {
        port = VirtualModule::WithImageFile(
            std::filesystem::path(options.simulateFile.toStdU16String()), reporter);
        if (!port) {
            return 1;
        }
    } else {
        port = MakeHidapiPort();
    }
    // The writes to the module are recorded under its id: the image of the
    // virtual module, else what the enumeration tells.
    std::function<std::optional<std::string>()> moduleId = [&port] {
        return ModuleIdForPort(*port);
    };
    if (!options.simulateFile.isEmpty()) {
        moduleId = [id = ModuleIdForImage(std::filesystem::path(
                        options.simulateFile.toStdU16String()))]() -> std::optional<std::string> {
            return id;
        };
    }
    ModuleLink link(*port, reporter);
    ToolConfig config;
    std::optional<std::filesystem::path> configOption;
    if (!options.configFile.isEmpty()) {
        configOption = std::filesystem::path(options.configFile.toStdU16String());
    }
    std::optional<std::filesystem::path> imageFile;
    if (!options.simulateFile.isEmpty()) {
        imageFile = std::filesystem::path(options.simulateFile.toStdU16String());
    }
    ConfigToolDlg dialog(ConfigToolDlgServices{link, reporter, iniFile, config, configOption,
                                               DefaultConfigLocations(modulePath), moduleId,
                                               language, imageFile});
    reporter.SetOwner(&dialog);
    InstallStartupHooks(dialog);

    AttachSkin(*this);
    dialog.exec();
    return 0;
}

}  // namespace vantrel
