#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QDialog>
#include <QIcon>

#include "config/ToolConfig.h"
#include "core/Language.h"
#include "core/Reporter.h"
#include "ui/DialogBuilder.h"

class QAction;
class QComboBox;
class QLabel;
class QMenuBar;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vantrel {

class IniFile;
class ModuleLink;
class SettingTabCtrl;

/// Control identifiers of the main dialog (template 102).
enum MainDialogControl : int {
    kIdcWriteParameters = 1000,
    kIdcFactoryReset = 1001,
    kIdcBaud = 1002,
    kIdcWorkMode = 1003,
    kIdcKeySlot = 1004,
    kIdcModule = 1005,
    kIdcTriggerLevel = 1006,
    kIdcLongPress = 1008,
    kIdcFindModule = 1010,
    kIdcWriteKey = 1011,
    kIdcLog = 1013,
    kIdcClearLog = 1015,
    kIdcTab = 1021,
    kIdcDebounce = 1096,
    kIdcVendorName = 1100,
    kIdcContact = 1101,
    kIdcWebsite = 1102,
    kIdcKeyWriteNote = 1103,
    kIdcParameterNote = 1104,
};

/// What the main dialog works with; every part is owned by the caller.
struct ConfigToolDlgServices {
    ModuleLink& link;    ///< the module connection
    Reporter& reporter;  ///< where every message to the operator goes
    IniFile& iniFile;    ///< the one configuration store
    ToolConfig& config;  ///< the tool's six settings, filled at initialisation
    /// The configuration file the operator named (--config), if any.
    std::optional<std::filesystem::path> configOption;
    /// Where the configuration file is looked for otherwise.
    ConfigLocations configLocations;
    /// The id under which the writes to the module are recorded
    /// (profile/ModuleRecords.h); nothing is recorded when it is empty or
    /// gives no id.
    std::function<std::optional<std::string>()> moduleId{};
    /// The language the window was started in: the texts of profiles and of
    /// the record of written actions are worded in it.
    Language language = Language::Chinese;
    /// The virtual module's image (--simulate), which a profile save must not
    /// replace.
    std::optional<std::filesystem::path> imageFile{};
};

/// The tool's main window: parameter controls, module and key selectors,
/// command buttons, the log list and the tab host with the editor pages.
/// Every device operation runs synchronously in the button handler.
class ConfigToolDlg : public QDialog {
    Q_OBJECT
public:
    explicit ConfigToolDlg(const ConfigToolDlgServices& services, QWidget* parent = nullptr);
    ~ConfigToolDlg() override;

    /// Builds the controls and initialises the dialog, once; showing the
    /// dialog does it too. Loads the configuration and creates the pages.
    void InitDialog();

    // Button handlers.
    void OnFindModule();
    void OnWriteParameters();
    void OnFactoryReset();
    void OnWriteKey();
    void OnClearLog();
    /// Opens the About box modally.
    void OnAbout();
    /// Context menu: asks for a profile file, then LoadProfile / SaveProfile.
    void OnLoadProfile();
    void OnSaveProfile();
    /// Context menu "读取模块": reads what the open module holds (its
    /// parameters and the records of KEY-1 ... KEY-KeyNum, as far as it
    /// answers reads) and logs it. The slots it could not read are reported.
    void OnReadModule();

    /// Checks the profile as `vantrel-cli apply` does and, when it is sound,
    /// writes it to the open module; each key written is logged. Every fault
    /// and outcome goes to the reporter.
    void LoadProfile(const std::filesystem::path& file);
    /// Writes a profile of what the tool has written to the module.
    void SaveProfile(const std::filesystem::path& file);

    /// Inserts a line at position m_logCount of the log (not sorted in).
    void AddLogLine(const QString& text);
    /// Empties the log; an empty log stays as it is.
    void ClearLog();

    // Access for the application and its tests.
    const DialogControls& Controls() const { return m_controls; }
    SettingTabCtrl& TabHost() const { return *m_tab; }
    int LogCount() const { return m_logCount; }
    bool ConfigPresent() const { return m_configPresent; }

    /// The widget that holds the template's controls, below the menu bar.
    QWidget& Body() const { return *m_body; }
    QMenuBar& MenuBar() const { return *m_menuBar; }

    /// Makes the window, with a window frame of `frame` around it, fit
    /// `workArea`: while it is taller, its layout and its pages' are scaled
    /// down vertically and their texts given their room again. Texts keep
    /// their room even where the window then still does not fit.
    void FitWorkArea(const QRect& workArea, const QMargins& frame);

    /// The cancel command (Escape, close box): saves the five parameter
    /// values when the configuration file was found, then ends the dialog.
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void BuildMenuBar();
    /// Gives the tab host room for its pages and the pages the width of the
    /// host, then places them.
    void FitPagesInTabHost();
    /// The window's size from the menu bar and the body.
    void UpdateWindowSize();
    /// Fits the window to the work area of its screen and centres it there.
    void PlaceOnScreen();
    void LoadToolConfig();
    void SaveToolConfig();
    void ApplyToolConfig();
    void UpdateLabels();
    void SetWriteButtonsEnabled(bool enabled);
    /// The controls as the factory reset's parameter write leaves them.
    void ShowFactoryParameters();
    void AddProfileItems();
    std::optional<std::string> ModuleId() const;
    /// Whether the record of written actions can take this module's writes;
    /// when not, the operator is told, and nothing is to be sent.
    bool RecordHasRoomForModule() const;

    ConfigToolDlgServices m_services;
    bool m_initialised = false;
    DialogControls m_controls;

    QWidget* m_body = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QAction* m_factoryResetAction = nullptr;
    bool m_placed = false;  ///< fitted to its screen and centred there, when first shown

    SettingTabCtrl* m_tab = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_workMode = nullptr;
    QComboBox* m_keySlot = nullptr;
    QComboBox* m_module = nullptr;
    QComboBox* m_triggerLevel = nullptr;
    QComboBox* m_longPress = nullptr;
    QLineEdit* m_debounce = nullptr;
    QListWidget* m_log = nullptr;
    QPushButton* m_writeParameters = nullptr;
    QPushButton* m_factoryReset = nullptr;
    QPushButton* m_findModule = nullptr;
    QPushButton* m_writeKey = nullptr;
    QPushButton* m_clearLog = nullptr;
    QLabel* m_vendorNameLabel = nullptr;
    QLabel* m_contactLabel = nullptr;
    QLabel* m_websiteLabel = nullptr;

    std::string m_vendorName;
    std::string m_contact;
    std::string m_website;
    bool m_configPresent = true;
    int m_logCount = 0;
    QIcon m_icon;  ///< icon resource 128, the window's large and small icon
    /// KEY-n items in the key selector: 0 until a module has been identified.
    int m_keySlotCount = 0;
};

}  // namespace vantrel
