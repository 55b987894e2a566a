#pragma once

// The main window as the window tests open it: on a module link the test
// owns, with a configuration file in a temporary folder (or none), reporting
// to a recording reporter.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "core/Reporter.h"
#include "device/ModuleLink.h"
#include "ui/ConfigToolDlg.h"
#include "ui/SettingTabCtrl.h"

namespace vantrel::test {

/// What a test may set of the window's services besides the module link.
struct MainWindowOptions {
    std::function<std::optional<std::string>()> moduleId{};
    Language language = Language::Chinese;
    std::optional<std::filesystem::path> imageFile{};
};

class MainWindow {
public:
    MainWindow(ModuleLink& link, Reporter& reporter) : m_link(link), m_reporter(reporter) {}

    /// The temporary folder of the configuration file (and whatever else the
    /// test keeps there).
    std::filesystem::path Folder() const { return m_dir.path().toStdU16String(); }
    std::filesystem::path ConfigPath() const { return Folder() / "confight.ini"; }

    /// Opens the window, initialised, with a configuration file holding
    /// `values` (named with --config), or with no file at all.
    ConfigToolDlg& Open(const std::optional<ConfigValues>& values = ConfigValues{},
                        MainWindowOptions options = {}) {
        if (values) {
            WriteConfigFile(ConfigPath(), *values);
        }
        ConfigLocations locations;
        locations.exeDir = Folder();
        return OpenWith(ConfigPath(), locations, std::move(options));
    }

    /// Opens the window with the configuration option and the places looked
    /// in as given.
    ConfigToolDlg& OpenWith(const std::optional<std::filesystem::path>& configOption,
                            const ConfigLocations& locations, MainWindowOptions options = {}) {
        m_dialog.reset();
        m_dialog = std::make_unique<ConfigToolDlg>(ConfigToolDlgServices{
            m_link, m_reporter, m_ini, m_config, configOption, locations,
            std::move(options.moduleId), options.language, std::move(options.imageFile)});
        m_dialog->InitDialog();
        return *m_dialog;
    }

    ConfigToolDlg& Dialog() const { return *m_dialog; }
    bool IsOpen() const { return m_dialog != nullptr; }
    void Close() { m_dialog.reset(); }
    /// The settings the window works with (its KeyNum, say), as loaded.
    ToolConfig& Config() { return m_config; }

    /// A control of the window's template, by id.
    template <class T>
    T& Control(int id) const {
        T* control = m_dialog->Controls().Get<T>(id);
        EXPECT_NE(control, nullptr) << "control " << id;
        return *control;
    }

    /// A control of editor page `page` (0 keyboard, 1 mouse), by id.
    template <class T>
    T& PageControl(int page, int id) const {
        T* control = m_dialog->TabHost().Page(page)->Controls().Get<T>(id);
        EXPECT_NE(control, nullptr) << "page " << page << " control " << id;
        return *control;
    }

    QComboBox& Combo(int id) const { return Control<QComboBox>(id); }
    QPushButton& Button(int id) const { return Control<QPushButton>(id); }

    /// The lines of the log, top first.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        const auto& list = Control<QListWidget>(kIdcLog);
        for (int i = 0; i < list.count(); ++i) {
            lines.push_back(list.item(i)->text().toStdString());
        }
        return lines;
    }

    static std::vector<std::string> Items(const QComboBox& combo) {
        std::vector<std::string> items;
        for (int i = 0; i < combo.count(); ++i) {
            items.push_back(combo.itemText(i).toStdString());
        }
        return items;
    }

private:
    ModuleLink& m_link;
    Reporter& m_reporter;
    QTemporaryDir m_dir;
    IniFile m_ini;
    ToolConfig m_config;
    std::unique_ptr<ConfigToolDlg> m_dialog;
};

}  // namespace vantrel::test
