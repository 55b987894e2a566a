/*
 * Drives the main configuration dialog through test::MainWindow on a virtual module and checks
 * what the operator sees, what bytes reach the module's memory, what the reporter records and what
 * is saved to the configuration file. Each test gets a fresh fixture that builds the module, a
 * recording reporter, a ModuleLink joining them and the window that opens the dialog, in that
 * order. Most tests first open the dialog and run find-module through OpenAndFind, which enables
 * the write buttons and clears the module's call record. They then compose a key, change
 * parameters or press keys, and compare memory, messages and log lines. Faults and open refusals
 * set on the module make the failure paths happen.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "MainWindowFixture.h"
#include "UiTestSupport.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "core/PathText.h"
#include "core/Version.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"
#include "editors/GamePadSettingDig.h"
#include "editors/GamepadAction.h"
#include "editors/KeyboardAction.h"
#include "editors/MouseAction.h"
#include "ui/AboutDlg.h"
#include "ui/ConfigToolDlg.h"
#include "ui/SettingTabCtrl.h"

namespace vantrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;

/// A left click into an entry, as the operator's: the page takes that entry
/// as the key's source.
void PressInto(QLineEdit& entry) {
    // Sends a press and then a release at one point: the press with the left button held and the
    // release with none held, as Qt reports a real click.
    const QPointF at(3, 5);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, entry.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&entry, &event);
    }
}

/// Keys of the keyboard page that the tests compose with.
constexpr int kEnterRadio = keyboard_ids::kSpecialFirst;        ///< "Enter"
constexpr int kPlayPauseRadio = keyboard_ids::kMediaFirst + 6;  ///< "暂停/播放"

constexpr const char* kCommandWriteError =
    "写命令错误，请检查模块是否在线，或者重新点击查找设备再试。";

/// The virtual module, whose interfaces can be made to refuse every open with
/// what the platform would say.
class RefusableModule : public VirtualModule {
public:
    // Once text is set, every later open is refused until the refusal is reset with nullopt.
    void SetOpenRefusal(std::optional<std::string> error) { m_refusal = std::move(error); }
    // Returning nullptr is how an open fails; LastOpenError then gives the set text in place of
    // the platform's error.
    std::unique_ptr<HidDevice> OpenPath(const std::string& path) override {
        return m_refusal ? nullptr : VirtualModule::OpenPath(path);
    }
    std::string LastOpenError() const override {
        return m_refusal.value_or(VirtualModule::LastOpenError());
    }

private:
    std::optional<std::string> m_refusal;
};

/// The main dialog on a fresh virtual module, with a configuration file in a
/// temporary directory (or none) and a recording reporter.
class MainDialogTest : public ::testing::Test {
protected:
    std::filesystem::path ConfigPath() const { return m_window.ConfigPath(); }

    /// Opens the dialog with a configuration file holding `values`, or with
    /// no file at all.
    ConfigToolDlg& Open(const std::optional<test::ConfigValues>& values = test::ConfigValues{}) {
        return m_window.Open(values);
    }

    /// Opens the dialog and identifies the module.
    ConfigToolDlg& OpenAndFind(const test::ConfigValues& values = {}) {
        // Expects the find to report nothing and then clears the module's call record, so a test
        // sees only the calls it makes itself.
        Open(values);
        Dialog().OnFindModule();
        EXPECT_THAT(m_reporter.Messages(), IsEmpty());
        m_module.ClearCalls();
        return Dialog();
    }

    ConfigToolDlg& Dialog() const { return m_window.Dialog(); }

    template <class T>
    T& Control(int id) const {
        return m_window.Control<T>(id);
    }

    template <class T>
    T& PageControl(int page, int id) const {
        return m_window.PageControl<T>(page, id);
    }

    QComboBox& Combo(int id) const { return m_window.Combo(id); }
    QPushButton& Button(int id) const { return m_window.Button(id); }
    static std::vector<std::string> Items(const QComboBox& combo) {
        return test::MainWindow::Items(combo);
    }
    std::vector<std::string> LogLines() const { return m_window.LogLines(); }

    // Copies count bytes starting at address. address + count must stay within the module's
    // memory, since nothing here checks it.
    Bytes ModuleBytes(std::size_t address, std::size_t count) const {
        const auto& memory = m_module.MemoryBytes();
        return Bytes(memory.begin() + static_cast<std::ptrdiff_t>(address),
                     memory.begin() + static_cast<std::ptrdiff_t>(address + count));
    }

    // Empty when the file does not exist. Two reads around a step therefore compare equal only
    // when the step left the file as it was.
    std::string FileText() const {
        std::ifstream in(ConfigPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void SelectTab(int index) { Dialog().TabHost().TabBar().setCurrentIndex(index); }

    // Declared in this order because each member takes references to those above it. Members are
    // built in declaration order, so moving m_link or m_window up would hand them objects not yet
    // constructed.
    RefusableModule m_module;
    RecordingReporter m_reporter;
    ModuleLink m_link{m_module, m_reporter};
    test::MainWindow m_window{m_link, m_reporter};
};

// --- Initialisation -------------------------------------------------------

TEST_F(MainDialogTest, OpensWithTemplateControlsAndConfiguredValues) {
    test::ConfigValues values;
    values.uartBaud = 1;
    values.workMode = 3;
    values.pinTring = 1;
    values.keyHold = 0;
    values.keyDelay = 55;
    Open(values);

    EXPECT_EQ(Dialog().windowTitle(), QStringLiteral("Vantrel V2.0 Dize"));
    EXPECT_FALSE(Dialog().windowIcon().isNull());
    EXPECT_THAT(m_reporter.Messages(), IsEmpty());
    EXPECT_TRUE(Dialog().ConfigPresent());

    EXPECT_EQ(Combo(kIdcBaud).currentIndex(), 1);
    EXPECT_EQ(Combo(kIdcWorkMode).currentIndex(), 3);
    EXPECT_EQ(Combo(kIdcTriggerLevel).currentIndex(), 1);
    EXPECT_EQ(Combo(kIdcLongPress).currentIndex(), 0);
    EXPECT_EQ(Control<QLineEdit>(kIdcDebounce).text(), QStringLiteral("55"));
    EXPECT_THAT(Items(Combo(kIdcWorkMode)),
                ElementsAre("单键盘", "单鼠标", "键鼠组合", "单游戏柄", "键鼠游戏柄组合"));
    // Before a find, the key-slot selector holds a single empty item.
    EXPECT_THAT(Items(Combo(kIdcKeySlot)), ElementsAre(""));

    EXPECT_EQ(Control<QLabel>(kIdcVendorName).text(), QStringLiteral("Vantrel 电子"));
    EXPECT_EQ(Control<QLabel>(kIdcContact).text(), QStringLiteral("电话 123"));
    EXPECT_EQ(Control<QLabel>(kIdcWebsite).text(), QStringLiteral("www.example.com"));
    EXPECT_EQ(Control<QLabel>(kIdcContact).palette().color(QPalette::WindowText),
              QColor(0, 69, 214));
    EXPECT_EQ(Control<QLabel>(kIdcKeyWriteNote).palette().color(QPalette::WindowText),
              QColor(255, 0, 0));

    // The write buttons wait for a found module, while find and clear-log can be used at once.
    for (int id : {kIdcWriteParameters, kIdcFactoryReset, kIdcWriteKey}) {
        EXPECT_FALSE(Button(id).isEnabled()) << id;
    }
    for (int id : {kIdcFindModule, kIdcClearLog}) {
        EXPECT_TRUE(Button(id).isEnabled()) << id;
    }
    // The selectors that the module fills stay hidden and disabled until a find.
    for (int id : {kIdcBaud, kIdcWorkMode, kIdcTriggerLevel}) {
        EXPECT_TRUE(Combo(id).isHidden()) << id;
        EXPECT_FALSE(Combo(id).isEnabled()) << id;
    }
    // No button is a default one, so Enter is left to the dialog and its entries (see the Enter
    // tests at the end).
    for (QPushButton* button : Dialog().findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->autoDefault()) << button->text().toStdString();
        EXPECT_FALSE(button->isDefault()) << button->text().toStdString();
    }

    SettingTabCtrl& tab = Dialog().TabHost();
    ASSERT_EQ(tab.PageCount(), 2);
    EXPECT_EQ(tab.TabBar().tabText(0), QStringLiteral("键盘"));
    EXPECT_EQ(tab.TabBar().tabText(1), QStringLiteral("鼠标"));
    EXPECT_EQ(tab.ActiveIndex(), 0);
    EXPECT_EQ(tab.ActivePage(), tab.Page(0));
    EXPECT_TRUE(tab.Page(1)->isHidden());
}

TEST_F(MainDialogTest, MissingConfigurationIsReportedAndDefaultsApply) {
    // nullopt opens with no file at the configured path, so the message lists that path alone.
    Open(std::nullopt);
    // The message names the file looked for: the one of the option here.
    EXPECT_THAT(m_reporter.Messages(),
                ElementsAre("配置文件丢失,请检查!\n查找过的文件：\n" + PathToUtf8(ConfigPath())));
    EXPECT_FALSE(Dialog().ConfigPresent());
    EXPECT_EQ(Combo(kIdcBaud).currentIndex(), 0);
    EXPECT_EQ(Combo(kIdcWorkMode).currentIndex(), 2);
    EXPECT_EQ(Combo(kIdcTriggerLevel).currentIndex(), 0);
    EXPECT_EQ(Combo(kIdcLongPress).currentIndex(), 1);
    EXPECT_EQ(Control<QLineEdit>(kIdcDebounce).text(), QStringLiteral("40"));
    EXPECT_EQ(Control<QLabel>(kIdcVendorName).text(), QStringLiteral("  "));
}

TEST_F(MainDialogTest, ConfiguredIndexOutOfRangeLeavesSelectorEmpty) {
    test::ConfigValues values;
    // Nine is past the five work modes, and -1 is before the first long-press entry. Neither is
    // clamped; both leave no selection.
    values.workMode = 9;
    values.keyHold = -1;
    Open(values);
    EXPECT_EQ(Combo(kIdcWorkMode).currentIndex(), -1);
    EXPECT_EQ(Combo(kIdcLongPress).currentIndex(), -1);
}

TEST_F(MainDialogTest, AboutItemIsOfferedOnTheWindow) {
    Open();
    bool found = false;
    for (const QAction* action : Dialog().actions()) {
        found = found || action->text() == QStringLiteral("关于 Vantrel V2.0(&A)...");
    }
#ifndef _WIN32
    EXPECT_TRUE(found);
    EXPECT_EQ(Dialog().contextMenuPolicy(), Qt::ActionsContextMenu);
#endif
}

// --- Find module ------------------------------------------------------------

/// The actions of the menu bar, each with its menu's title: "文件(&F)/退出(&X)".
std::map<std::string, QAction*> MenuBarActions(QMenuBar& bar) {
    // Keys are the menu's title, a slash and the item's text, with separators skipped. Every
    // action of the bar must carry a menu, since menu() is used unchecked.
    std::map<std::string, QAction*> actions;
    for (QAction* menuAction : bar.actions()) {
        for (QAction* action : menuAction->menu()->actions()) {
            if (!action->isSeparator()) {
                actions[(menuAction->text() + "/" + action->text()).toStdString()] = action;
            }
        }
    }
    return actions;
}

// Every command of the window is in its menu bar, with the usual shortcuts,
// and does there what its button or the background's menu does.
TEST_F(MainDialogTest, MenuBarOffersEveryCommand) {
    Open();
    const std::map<std::string, QAction*> actions = MenuBarActions(Dialog().MenuBar());
    std::vector<std::string> names;
    for (const auto& [name, action] : actions) {
        names.push_back(name);
    }
    // Unordered, since the map orders the names by their bytes rather than by the menus' order.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre(
                           "文件(&F)/载入方案(&L)...", "文件(&F)/保存方案(&S)...",
                           "文件(&F)/退出(&X)", "模块(&M)/查找模块(&F)", "模块(&M)/读取模块(&R)",
                           "模块(&M)/恢复出厂(&T)", "帮助(&H)/关于 Vantrel V2.0(&A)..."));
    EXPECT_EQ(actions.at("文件(&F)/载入方案(&L)...")->shortcut(), QKeySequence(QKeySequence::Open));
    EXPECT_EQ(actions.at("文件(&F)/保存方案(&S)...")->shortcut(), QKeySequence(QKeySequence::Save));
    EXPECT_EQ(actions.at("模块(&M)/查找模块(&F)")->shortcut(), QKeySequence(Qt::Key_F5));

    // Factory reset is offered while its button is.
    QAction* reset = actions.at("模块(&M)/恢复出厂(&T)");
    EXPECT_FALSE(reset->isEnabled());
    actions.at("模块(&M)/查找模块(&F)")->trigger();
    EXPECT_THAT(Items(Combo(kIdcModule)), ElementsAre("MOVRA V2.0"));
    EXPECT_TRUE(reset->isEnabled());
    // With only interfaces 0 and 3, neither of which the tool uses (see the offline cases), the
    // second find fails. Reset is then disabled again together with its button.
    m_module.SetInterfaces({0, 3});
    actions.at("模块(&M)/查找模块(&F)")->trigger();
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_EQ(reset->isEnabled(), Button(kIdcFactoryReset).isEnabled());

    // Exit is the close box: the parameters are saved.
    Control<QLineEdit>(kIdcDebounce).setText(QStringLiteral("66"));
    // Exit closes like the close box, so the changed debounce reaches the file's KeyDelay.
    actions.at("文件(&F)/退出(&X)")->trigger();
    EXPECT_EQ(Dialog().result(), QDialog::Rejected);
    IniFile saved;
    saved.SetFileName(ConfigPath());
    EXPECT_EQ(saved.GetInt("int", "KeyDelay", -1), 66);
}

// The window, its About item and the About box name one version: the
// project's.
TEST_F(MainDialogTest, EveryTextNamesTheSameVersion) {
    Open();
    const std::string_view version = kProjectVersion;
    // The shown version is "V" plus the project version up to its last dot; a version a.b.c gives
    // Va.b. rfind supplies both the cut and the length.
    const QString shown =
        QStringLiteral("V") + QString::fromUtf8(version.substr(0, version.rfind('.')).data(),
                                                static_cast<int>(version.rfind('.')));
    // Every V followed by two dotted numbers, in any of the texts, must be that version. At least
    // four must be found, so a text that loses its version does not pass unnoticed.
    const QRegularExpression anyVersion(QStringLiteral("V\\d+\\.\\d+"));
    AboutDlg about(&Dialog());
    QStringList texts{Dialog().windowTitle(), about.windowTitle()};
    for (const QAction* action : Dialog().actions()) {
        texts << action->text();
    }
    for (const auto& [name, action] : MenuBarActions(Dialog().MenuBar())) {
        texts << action->text();
    }
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        texts << label->text();
    }
    int named = 0;
    for (const QString& text : texts) {
        for (const QRegularExpressionMatch& match : anyVersion.globalMatch(text)) {
            EXPECT_EQ(match.captured(), shown) << text.toStdString();
            ++named;
        }
    }
    EXPECT_GE(named, 4);
}

TEST_F(MainDialogTest, FindListsModuleAndKeySlotsAndTakesModeFromModule) {
    test::ConfigValues values;
    values.keyNum = 3;
    Open(values);
    // Set after Open and before the find, so the selectors show the module's values and not the
    // file's.
    m_module.MemoryBytes()[3] = 1;  // work mode: single mouse
    m_module.MemoryBytes()[5] = 1;  // trigger level: high

    Dialog().OnFindModule();

    EXPECT_THAT(m_reporter.Messages(), IsEmpty());
    EXPECT_THAT(Items(Combo(kIdcModule)), ElementsAre("MOVRA V2.0"));
    EXPECT_EQ(Combo(kIdcModule).currentIndex(), 0);
    EXPECT_THAT(Items(Combo(kIdcKeySlot)), ElementsAre("KEY-1", "KEY-2", "KEY-3"));
    EXPECT_EQ(Combo(kIdcKeySlot).currentIndex(), 0);
    EXPECT_EQ(Combo(kIdcWorkMode).currentIndex(), 1);
    EXPECT_EQ(Combo(kIdcTriggerLevel).currentIndex(), 1);
    // Baud keeps index 0 and stays disabled even after a find.
    EXPECT_EQ(Combo(kIdcBaud).currentIndex(), 0);
    EXPECT_FALSE(Combo(kIdcBaud).isEnabled());
    for (int id : {kIdcWriteParameters, kIdcFactoryReset, kIdcWriteKey}) {
        EXPECT_TRUE(Button(id).isEnabled()) << id;
    }

    // A second find refills the selectors rather than appending to them.
    Dialog().OnFindModule();
    EXPECT_THAT(Items(Combo(kIdcModule)), ElementsAre("MOVRA V2.0"));
    EXPECT_EQ(Combo(kIdcKeySlot).count(), 3);
}

// "模块不在线" carries the reason as its details, as `vantrel-cli list`
// explains it.
TEST_F(MainDialogTest, ModuleOfflineTellsWhyAndDisablesTheWriteButtons) {
    struct Case {
        const char* name;
        std::function<void(RefusableModule&)> unplug;
        std::vector<std::string> before;  ///< the messages before "模块不在线"
        std::vector<std::string> reason;  ///< in its details, in this order
    };
    // Each case unplugs in its own way. The failed hidapi start adds a message of its own before
    // the offline one.
    const std::vector<Case> cases = {
        {"no module",
         [](RefusableModule& m) { m.SetInterfaces({}); },
         {},
         {"没有找到模块（USB 0b05:185f）的 HID 接口。", "lsusb -d 0b05:185f",
          "udev 规则 70-vantrel.rules"}},
        {"no interface 1 or 2",
         [](RefusableModule& m) {
             m.SetInterfaces({0, 3});
         },
         {},
         {"0B05:185F 的 HID 接口：2 个", "不选用：接口 0；本工具使用接口 2，没有时用接口 1",
          "没有一个能用"}},
        {"no permission: the udev rule",
         [](RefusableModule& m) {
             m.SetOpenRefusal(
                 "Failed to open a device with path '/dev/hidraw3': Permission denied");
         },
         {},
         {"能否打开：不能，无权限（Failed to open a device", "没有一个能用",
          "无权限：当前用户不能打开模块的 HID 设备。", "udev 规则 70-vantrel.rules",
          "sudo udevadm control --reload-rules"}},
        {"hidapi cannot start",
         [](RefusableModule& m) {
             VirtualModule::Faults faults;
             faults.initFails = true;
             m.SetFaults(faults);
         },
         {"设备初始化失败"},
         {"设备初始化失败\n\n没有找到模块"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case restarts from interfaces 1 and 2, no faults and no refusal: a module that
        // find accepts.
        m_module.SetInterfaces({1, 2});
        m_module.SetFaults({});
        m_module.SetOpenRefusal(std::nullopt);
        OpenAndFind();  // the buttons were enabled by an earlier find
        c.unplug(m_module);
        Dialog().OnFindModule();
        const std::vector<std::string>& messages = m_reporter.Messages();
        ASSERT_EQ(messages.size(), c.before.size() + 1) << testing::PrintToString(messages);
        EXPECT_TRUE(std::equal(c.before.begin(), c.before.end(), messages.begin()));
        // The message, then its details on the lines after it.
        const std::string& offline = messages.back();
        // rfind from position 0 succeeds only when the message starts with the offline text and a
        // newline.
        ASSERT_EQ(offline.rfind("模块不在线\n", 0), 0u) << offline;
        // Each part is searched from the end of the one before, so the parts must appear in the
        // case's order.
        std::size_t at = 0;
        for (const std::string& part : c.reason) {
            const std::size_t found = offline.find(part, at);
            ASSERT_NE(found, std::string::npos) << part << "\n--- in ---\n" << offline;
            at = found + part.size();
        }
        for (int id : {kIdcWriteParameters, kIdcFactoryReset, kIdcWriteKey}) {
            EXPECT_FALSE(Button(id).isEnabled()) << id;
        }
        m_reporter.Clear();
    }
}

// Without the option the message names every place the file is looked for.
TEST_F(MainDialogTest, MissingConfigurationNamesEveryPlaceLookedIn) {
    const std::filesystem::path dir = ConfigPath().parent_path();
    ConfigLocations locations;
    // The message lists confight.ini in these three places, in this order: the executable's
    // folder, the user's folder, then the installed default.
    locations.exeDir = dir / "bin";
    locations.userDir = dir / "user";
    locations.installedDefault = dir / "share" / "confight.ini";
    ConfigToolDlg& dialog = m_window.OpenWith(std::nullopt, locations);
    EXPECT_THAT(m_reporter.Messages(),
                ElementsAre("配置文件丢失,请检查!\n查找过的文件：\n" +
                            PathToUtf8(dir / "bin" / "confight.ini") + "\n" +
                            PathToUtf8(dir / "user" / "confight.ini") + "\n" +
                            PathToUtf8(dir / "share" / "confight.ini")));
    EXPECT_FALSE(dialog.ConfigPresent());
}

// Without a configuration there is no KeyNum: find-module offers every slot a
// key record can name (the module tells no number of keys), and a key write
// works as with a configuration.
TEST_F(MainDialogTest, WithoutConfigurationEverySlotIsOfferedAndWritten) {
    // Clears the missing-file message so that only the find's own messages are checked.
    Open(std::nullopt);
    m_reporter.Clear();
    Dialog().OnFindModule();
    EXPECT_THAT(m_reporter.Messages(), IsEmpty());
    const std::vector<std::string> items = Items(Combo(kIdcKeySlot));
    // Sixty-four slots, KEY-1 to KEY-64, when no KeyNum limits them.
    ASSERT_EQ(items.size(), 64u);
    EXPECT_EQ(items.front(), "KEY-1");
    EXPECT_EQ(items.back(), "KEY-64");
    EXPECT_EQ(Combo(kIdcKeySlot).currentIndex(), 0);
    for (int id : {kIdcWriteParameters, kIdcFactoryReset, kIdcWriteKey}) {
        EXPECT_TRUE(Button(id).isEnabled()) << id;
    }

    Dialog().TabHost().Page(0)->Controls().Get<QRadioButton>(kEnterRadio)->click();
    Combo(kIdcKeySlot).setCurrentIndex(63);
    Button(kIdcWriteKey).click();
    EXPECT_THAT(m_reporter.Messages(), IsEmpty());
    // Index 63 is KEY-64; its record at KeyRecordAddress(63) starts with 0x3F, which is 63.
    EXPECT_EQ(ModuleBytes(KeyRecordAddress(63), 3), (Bytes{0x3F, 0x00, 0x28}));
    EXPECT_THAT(LogLines(), ElementsAre("KEY-64 = ENTER"));
}

TEST_F(MainDialogTest, WrongMarkerLeavesButtonsEnabledAndSelectorsAsTheyWere) {
    Open();
    // Zeroing byte 0, the marker, makes find reject the module. The buttons end up enabled even
    // so, while the selectors keep their single empty item and baud stays hidden.
    m_module.MemoryBytes()[0] = 0x00;
    Dialog().OnFindModule();
    EXPECT_THAT(m_reporter.Messages(), ElementsAre("此模块非法，请检查！"));
    for (int id : {kIdcWriteParameters, kIdcFactoryReset, kIdcWriteKey}) {
        EXPECT_TRUE(Button(id).isEnabled()) << id;
    }
    EXPECT_THAT(Items(Combo(kIdcModule)), ElementsAre(""));
    EXPECT_THAT(Items(Combo(kIdcKeySlot)), ElementsAre(""));
    EXPECT_TRUE(Combo(kIdcBaud).isHidden());
}

// --- Key write --------------------------------------------------------------

struct KeyWriteCase {
    const char* name;
    int tab;
    std::function<void(SettingPage&)> compose;
    Bytes record;  ///< the three bytes expected at KEY-3 (address 34)
    std::string logLine;
};

TEST_F(MainDialogTest, KeyWriteOnEachTabWritesTheRecordAndLogsIt) {
    // The cases share one dialog and run in order, so each inherits the controls the one before
    // left. Ctrl is still checked in the second case, the third unchecks it, and the fifth
    // unchecks the fourth's right button.
    const std::vector<KeyWriteCase> cases = {
        {"keyboard: Ctrl+Enter",
         0,
         [](SettingPage& page) {
             page.Controls().Get<QCheckBox>(keyboard_ids::kCtrl)->setChecked(true);
             page.Controls().Get<QRadioButton>(kEnterRadio)->click();
         },
         {0x02, 0x01, 0x28},
         "KEY-3 = CTRL+ENTER"},
        // A multimedia key takes no modifier: Ctrl, still checked, is not sent.
        {"keyboard: play-pause with Ctrl",
         0,
         [](SettingPage& page) { page.Controls().Get<QRadioButton>(kPlayPauseRadio)->click(); },
         {0x02, 0x20, 0x20},
         "KEY-3 = PP"},
        // The character entry keeps its reading: the first character is encoded.
        {"keyboard: typed text",
         0,
         [](SettingPage& page) {
             page.Controls().Get<QCheckBox>(keyboard_ids::kCtrl)->setChecked(false);
             PressInto(*page.Controls().Get<QLineEdit>(keyboard_ids::kCharEntry));
             page.Controls()
                 .Get<QLineEdit>(keyboard_ids::kCharEntry)
                 ->setText(QStringLiteral("ab"));
         },
         {0x02, 0x40, 0x04},
         "KEY-3 = ab"},
        {"mouse: right button",
         1,
         [](SettingPage& page) {
             page.Controls().Get<QCheckBox>(mouse_ids::kRightButton)->setChecked(true);
         },
         {0x42, 0x42, 0x00},
         "KEY-3 = MRKey"},
        {"mouse: left button and move right",
         1,
         [](SettingPage& page) {
             page.Controls().Get<QCheckBox>(mouse_ids::kLeftButton)->setChecked(true);
             page.Controls().Get<QCheckBox>(mouse_ids::kRightButton)->setChecked(false);
             page.Controls().Get<QRadioButton>(mouse_ids::kMoveRight)->click();
             page.Controls().Get<QLineEdit>(mouse_ids::kRightPixels)->setText(QStringLiteral("5"));
         },
         {0x42, 0x19, 0x05},
         "KEY-3 = MLKey+Move Right(5)Pixel"},
    };
    OpenAndFind();
    for (const KeyWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        SelectTab(c.tab);
        ASSERT_EQ(Dialog().TabHost().ActiveIndex(), c.tab);
        c.compose(*Dialog().TabHost().Page(c.tab));
        // Index 2 is KEY-3, whose record starts at 28 + 2 × 3 = 34.
        Combo(kIdcKeySlot).setCurrentIndex(2);
        // Clearing the log first means only this write's line is compared.
        Dialog().ClearLog();

        Button(kIdcWriteKey).click();

        EXPECT_THAT(m_reporter.Messages(), IsEmpty());
        EXPECT_EQ(ModuleBytes(34, 3), c.record);
        EXPECT_THAT(LogLines(), ElementsAre(c.logLine));
    }
}

TEST_F(MainDialogTest, GamepadPageWritesActionTypeTwo) {
    // The dialog adds no gamepad tab; a third page shows how index 2 is taken.
    OpenAndFind();
    // AddPage returns the new page's index: 2, after the two pages the dialog adds.
    ASSERT_EQ(
        Dialog().TabHost().AddPage(GamePadSettingDig::Class(), QStringLiteral("游戏柄"), 132, 0),
        2);
    SelectTab(2);
    Dialog()
        .TabHost()
        .Page(2)
        ->Controls()
        .Get<QRadioButton>(gamepad_ids::kFirstButton + 2)
        ->click();
    Combo(kIdcKeySlot).setCurrentIndex(0);
    Dialog().OnWriteKey();
    // KEY-1's record at 28 starts with 0x80, which is 2 << 6 with slot 0. The KEY-3 cases above
    // start with 0x02 on the keyboard and 0x42 (1 << 6 | 2) on the mouse.
    EXPECT_EQ(ModuleBytes(28, 3), (Bytes{0x80, 0x03, 0x00}));
    EXPECT_THAT(LogLines(), ElementsAre("KEY-1 = GameKey3"));
}

TEST_F(MainDialogTest, LogLinesKeepTheirOrderAndClearStartsOver) {
    OpenAndFind();
    Dialog().TabHost().Page(0)->Controls().Get<QRadioButton>(kEnterRadio)->click();
    // The slots are written out of order, so the log must follow the order of the writes, not of
    // the slots.
    for (int slot : {2, 0, 1}) {
        Combo(kIdcKeySlot).setCurrentIndex(slot);
        Dialog().OnWriteKey();
    }
    EXPECT_THAT(LogLines(), ElementsAre("KEY-3 = ENTER", "KEY-1 = ENTER", "KEY-2 = ENTER"));
    EXPECT_EQ(Dialog().LogCount(), 3);

    Button(kIdcClearLog).click();
    EXPECT_THAT(LogLines(), IsEmpty());
    EXPECT_EQ(Dialog().LogCount(), 0);
    // Lines added by hand also keep the order they were added in; they are not sorted.
    Dialog().AddLogLine(QStringLiteral("B"));
    Dialog().AddLogLine(QStringLiteral("A"));
    EXPECT_THAT(LogLines(), ElementsAre("B", "A"));
}

TEST_F(MainDialogTest, ClearingAnEmptyLogChangesNothing) {
    Open();
    Dialog().OnClearLog();
    EXPECT_THAT(LogLines(), IsEmpty());
    EXPECT_EQ(Dialog().LogCount(), 0);
}

// The log scrolls to each line as it is added, however long it grows.
TEST_F(MainDialogTest, LogShowsItsNewestLine) {
    Open();
    Dialog().show();
    const auto& log = Control<QListWidget>(kIdcLog);
    // Sixty lines are expected to overflow the list: the newest must always be in view, and at the
    // end the first is out of view with the bar at its maximum.
    for (int line = 1; line <= 60; ++line) {
        Dialog().AddLogLine(QStringLiteral("KEY-%1 = ENTER").arg(line));
        const QRect newest = log.visualItemRect(log.item(log.count() - 1));
        ASSERT_TRUE(log.viewport()->rect().contains(newest)) << "line " << line;
    }
    EXPECT_FALSE(log.viewport()->rect().intersects(log.visualItemRect(log.item(0))));
    EXPECT_EQ(log.verticalScrollBar()->value(), log.verticalScrollBar()->maximum());
    Dialog().hide();
}

TEST_F(MainDialogTest, FailedKeyWriteShowsTwoMessagesAndLogsNothing) {
    OpenAndFind();
    VirtualModule::Faults faults;
    // The first data write fails. The reporter gets the write error and then the key-setting
    // failure, and no log line is added.
    faults.dataWriteFailsAt = 1;
    m_module.SetFaults(faults);
    Dialog().OnWriteKey();
    EXPECT_THAT(m_reporter.Messages(), ElementsAre("写数据错误", "设置失败!!"));
    EXPECT_THAT(LogLines(), IsEmpty());
}

TEST_F(MainDialogTest, KeyWriteWithoutKeySlotIsRefused) {
    struct Case {
        const char* name;
        int keyNum;
        bool find;
        bool validMarker;
    };
    const Case cases[] = {
        {"no module identified yet", 8, false, true},
        {"module with a wrong marker", 8, true, false},
        {"configuration offers no slots", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Factory memory again for each case, so the zeroed marker of the second case does not
        // carry into the third.
        m_module.MemoryBytes() = VirtualModule::FactoryMemory();
        if (!c.validMarker) {
            m_module.MemoryBytes()[0] = 0;
        }
        test::ConfigValues values;
        values.keyNum = c.keyNum;
        Open(values);
        if (c.find) {
            Dialog().OnFindModule();
        }
        m_reporter.Clear();
        m_module.ClearCalls();
        // A copy taken before the write: the refusal must leave every byte as it was and send no
        // call at all.
        const auto before = m_module.MemoryBytes();

        Dialog().OnWriteKey();

        EXPECT_THAT(m_reporter.Messages(), ElementsAre("请先选择按键"));
        EXPECT_THAT(m_module.Calls(), IsEmpty());
        EXPECT_EQ(m_module.MemoryBytes(), before);
        EXPECT_THAT(LogLines(), IsEmpty());
    }
}

TEST_F(MainDialogTest, EntryThePageRefusesIsNotWritten) {
    OpenAndFind();
    SelectTab(1);
    SettingPage& mouse = *Dialog().TabHost().Page(1);
    mouse.Controls().Get<QRadioButton>(mouse_ids::kMoveDown)->click();
    // 128 is one more than the largest value the page accepts for a move down.
    mouse.Controls().Get<QLineEdit>(mouse_ids::kDownPixels)->setText(QStringLiteral("128"));

    Dialog().OnWriteKey();

    EXPECT_THAT(m_reporter.Messages(), ElementsAre("向下像素移动数值设置过大,设置值不应超过127"));
    EXPECT_THAT(m_module.Calls(), IsEmpty());
    EXPECT_THAT(LogLines(), IsEmpty());
}

// A typed character that no key usage stands for is refused before anything
// is sent, naming the character (the first one of the entry's text).
TEST_F(MainDialogTest, ACharacterWithoutUsageIsNotWritten) {
    OpenAndFind();
    SettingPage& keyboard = *Dialog().TabHost().Page(0);
    QLineEdit& entry = *keyboard.Controls().Get<QLineEdit>(keyboard_ids::kCharEntry);
    PressInto(entry);
    // Only the first character counts, and it has no usage code, so the message names it and
    // nothing is sent.
    entry.setText(QStringLiteral("中文"));
    Combo(kIdcKeySlot).setCurrentIndex(1);

    Button(kIdcWriteKey).click();

    EXPECT_THAT(m_reporter.Messages(), ElementsAre("字符“中”没有对应的按键用法码，不能写入"));
    EXPECT_THAT(m_module.Calls(), IsEmpty());
    EXPECT_EQ(m_module.MemoryBytes(), VirtualModule::FactoryMemory());
    EXPECT_THAT(LogLines(), IsEmpty());
}

// --- Parameter write ----------------------------------------------------------

TEST_F(MainDialogTest, ParameterWriteChecksTheDebounceField) {
    struct Case {
        const char* text;
        std::optional<int> sent;  ///< debounce byte sent, nothing when refused
        const char* message;
    };
    // The text is read by its leading number: "12abc" gives 12 and " 255" gives 255. Empty,
    // non-numeric and negative texts all count as below 10, and 256 and up as above 255.
    const Case cases[] = {
        {"9", std::nullopt, "注意，按键消抖值不能小于10 MS"},
        {"", std::nullopt, "注意，按键消抖值不能小于10 MS"},
        {"abc", std::nullopt, "注意，按键消抖值不能小于10 MS"},
        {"-5", std::nullopt, "注意，按键消抖值不能小于10 MS"},
        {"256", std::nullopt, "注意，按键消抖值不能大于255 MS"},
        {"300", std::nullopt, "注意，按键消抖值不能大于255 MS"},
        {"10", 10, " 配置写入完成"},
        {"12abc", 12, " 配置写入完成"},
        {" 255", 255, " 配置写入完成"},
    };
    OpenAndFind();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 0xEE at address 12 before each case: an accepted write replaces it with the debounce
        // value, while a refused one sends no call at all.
        m_module.MemoryBytes()[12] = 0xEE;
        m_module.ClearCalls();
        m_reporter.Clear();
        Control<QLineEdit>(kIdcDebounce).setText(QString::fromUtf8(c.text));

        Button(kIdcWriteParameters).click();

        EXPECT_THAT(m_reporter.Messages(), ElementsAre(c.message));
        if (c.sent) {
            EXPECT_EQ(m_module.MemoryBytes()[12], *c.sent);
        } else {
            EXPECT_THAT(m_module.Calls(), IsEmpty());
        }
    }
}

TEST_F(MainDialogTest, ParameterWriteSendsTheSelectors) {
    test::ConfigValues values;
    values.keyHold = 0;
    OpenAndFind(values);  // work mode 4 from the module, baud 0
    // Long-press index 1 lands at address 6 as 0x01, and debounce 70 as the block's last byte, at
    // address 12.
    Combo(kIdcLongPress).setCurrentIndex(1);
    Control<QLineEdit>(kIdcDebounce).setText(QStringLiteral("70"));
    Dialog().OnWriteParameters();
    EXPECT_THAT(m_reporter.Messages(), ElementsAre(" 配置写入完成"));
    // Addresses 2 (baud), 3 (work mode), 6 (long-press repeat), 12 (debounce).
    EXPECT_EQ(ModuleBytes(2, 11),
              (Bytes{0x00, 0x04, 0x00, 0x00, 0x01, 0x00, 0x80, 0x00, 0x38, 0x00, 70}));
}

TEST_F(MainDialogTest, FailedParameterWriteShowsTwoMessages) {
    OpenAndFind();
    VirtualModule::Faults faults;
    faults.commandWriteFailsAt = 1;
    m_module.SetFaults(faults);
    Dialog().OnWriteParameters();
    // The first command write fails; the reporter gets the command error and then the
    // failed-parameters message.
    EXPECT_THAT(m_reporter.Messages(), ElementsAre(kCommandWriteError, "配置写入失败"));
}

// --- Factory reset ------------------------------------------------------------

TEST_F(MainDialogTest, FactoryResetRestoresControlsTableAndFindsAgain) {
    test::ConfigValues values;
    values.keyNum = 4;
    OpenAndFind(values);
    Dialog().TabHost().Page(0)->Controls().Get<QRadioButton>(kEnterRadio)->click();
    Dialog().OnWriteKey();  // KEY-1 = ENTER
    ASSERT_EQ(ModuleBytes(28, 3), (Bytes{0x00, 0x00, 0x28}));
    Combo(kIdcKeySlot).setCurrentIndex(3);
    Combo(kIdcLongPress).setCurrentIndex(0);
    Combo(kIdcTriggerLevel).setCurrentIndex(1);
    Control<QLineEdit>(kIdcDebounce).setText(QStringLiteral("99"));
    // Zeroing the work-mode byte here shows, afterwards, that the reset wrote 4 back and that the
    // following find read it.
    m_module.MemoryBytes()[3] = 0;
    m_reporter.Clear();

    Button(kIdcFactoryReset).click();

    EXPECT_THAT(m_reporter.Messages(), ElementsAre("恢复出厂设置完成"));
    // The factory block from address 2 has 0x28, which is 40, at address 12: the debounce the
    // entry shows afterwards.
    EXPECT_EQ(ModuleBytes(2, 12),
              (Bytes{0x02, 0x04, 0x00, 0x00, 0x01, 0x00, 0x80, 0x00, 0x38, 0x00, 0x28, 0x00}));
    EXPECT_EQ(ModuleBytes(28, 3), (Bytes{0x03, 0x00, 0x3A}));
    // 28 + 3 × 29 = 115 is KEY-30's record, past the four slots the configuration offers, so slots
    // beyond KeyNum are restored too.
    EXPECT_EQ(ModuleBytes(28 + 3 * 29, 3), (Bytes{0x03, 0x00, 0x57}));
    EXPECT_EQ(Combo(kIdcLongPress).currentIndex(), 1);
    EXPECT_EQ(Control<QLineEdit>(kIdcDebounce).text(), QStringLiteral("40"));
    // The find that follows reads the module again and refills the selectors.
    EXPECT_EQ(Combo(kIdcWorkMode).currentIndex(), 4);
    EXPECT_EQ(Combo(kIdcTriggerLevel).currentIndex(), 0);
    EXPECT_EQ(Combo(kIdcKeySlot).count(), 4);
    EXPECT_EQ(Combo(kIdcKeySlot).currentIndex(), 0);
}

TEST_F(MainDialogTest, FactoryResetFailures) {
    struct Case {
        const char* name;
        int dataWriteFailsAt;
        std::vector<std::string> messages;
        bool controlsReset;
        bool foundAgain;
    };
    // The first data write is the parameter block and the second is the key table. A failed block
    // still ends as done and finds again, but keeps the controls. A failed table resets the
    // controls, reports the failure and does not find again, so slot 5 stays chosen.
    const Case cases[] = {
        {"parameter block fails", 1, {"写数据错误", "恢复出厂设置完成"}, false, true},
        {"key table fails", 2, {"写数据错误", "恢复出厂失败"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_module.SetFaults({});
        OpenAndFind();
        Control<QLineEdit>(kIdcDebounce).setText(QStringLiteral("99"));
        Combo(kIdcKeySlot).setCurrentIndex(5);
        VirtualModule::Faults faults;
        faults.dataWriteFailsAt = c.dataWriteFailsAt;
        m_module.SetFaults(faults);

        Dialog().OnFactoryReset();

        EXPECT_EQ(m_reporter.Messages(), c.messages);
        EXPECT_EQ(Control<QLineEdit>(kIdcDebounce).text(),
                  c.controlsReset ? QStringLiteral("40") : QStringLiteral("99"));
        EXPECT_EQ(Combo(kIdcKeySlot).currentIndex(), c.foundAgain ? 0 : 5);
        m_reporter.Clear();
    }
}

// --- Closing --------------------------------------------------------------------

TEST_F(MainDialogTest, EscapeSavesTheFiveParameters) {
    test::ConfigValues values;
    values.keyNum = 5;
    Open(values);
    Combo(kIdcLongPress).setCurrentIndex(0);
    Combo(kIdcWorkMode).setCurrentIndex(1);
    Control<QLineEdit>(kIdcDebounce).setText(QStringLiteral("70000"));

    // Escape in the entry ends the dialog as the cancel command. Closing saves long press, work
    // mode, debounce, baud and key count, plus the vendor text.
    test::PressKey(Control<QLineEdit>(kIdcDebounce), Qt::Key_Escape);

    EXPECT_EQ(Dialog().result(), QDialog::Rejected);
    IniFile saved;
    saved.SetFileName(ConfigPath());
    EXPECT_EQ(saved.GetInt("int", "KeyHold", -1), 0);
    EXPECT_EQ(saved.GetInt("int", "WorkMode", -1), 1);
    EXPECT_EQ(saved.GetInt("int", "KeyDelay", -1), 4464);  // 70000 cut to 16 bits
    EXPECT_EQ(saved.GetInt("int", "UartBaud", -1), 0);
    EXPECT_EQ(saved.GetInt("int", "KeyNum", -1), 5);
    // The vendor text is stored in GBK, so it is compared with the UTF-8 text converted.
    EXPECT_EQ(saved.GetString("String", "man", ""), Utf8ToGbk("Vantrel 电子").value());
}

TEST_F(MainDialogTest, CloseBoxSavesLikeEscape) {
    Open();
    Dialog().show();
    Control<QLineEdit>(kIdcDebounce).setText(QStringLiteral("77"));
    Dialog().close();
    IniFile saved;
    saved.SetFileName(ConfigPath());
    EXPECT_EQ(saved.GetInt("int", "KeyDelay", -1), 77);
}

TEST_F(MainDialogTest, EscapeWithoutConfigurationWritesNoFile) {
    Open(std::nullopt);
    // With no configuration found, closing writes nothing, so no file appears at the path.
    test::PressKey(Dialog(), Qt::Key_Escape);
    EXPECT_EQ(Dialog().result(), QDialog::Rejected);
    EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
}

// Enter in an entry (or a combo box's edit field) of the window or of a page
// commits what was typed and moves on as Tab does; the window stays open.
TEST_F(MainDialogTest, EnterInAnEntryCommitsItAndMovesOn) {
    struct Case {
        const char* name;
        int page;  ///< the tab the entry is on; -1 for the window's own controls
        int id;
        const char* typed;
    };
    // Combo-box cases type into the combo's line edit, and Enter must not add the typed text as a
    // new item.
    const Case cases[] = {
        {"debounce", -1, kIdcDebounce, "99"},
        {"long press", -1, kIdcLongPress, "x"},
        {"module", -1, kIdcModule, "MOVRA"},
        {"key slot", -1, kIdcKeySlot, "KEY-9"},
        {"character", 0, keyboard_ids::kCharEntry, "a"},
        {"HID code", 0, keyboard_ids::kHidEntry, "300"},
        {"up pixels", 1, mouse_ids::kUpPixels, "20"},
        {"down pixels", 1, mouse_ids::kDownPixels, "5"},
        {"left pixels", 1, mouse_ids::kLeftPixels, "127"},
        {"right pixels", 1, mouse_ids::kRightPixels, "0"},
        {"wheel ticks", 1, mouse_ids::kWheelTicks, "3"},
        {"wheel direction", 1, mouse_ids::kWheelDirection, "往后"},
    };
    OpenAndFind();
    Dialog().show();
    QApplication::setActiveWindow(&Dialog());
    const std::string before = FileText();
    for (const Case& c : cases) {
        // Return and keypad Enter; the second carries KeypadModifier, as Qt sends it.
        for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Enter ? ", keypad Enter" : ""));
            if (c.page >= 0) {
                SelectTab(c.page);
            }
            QWidget* entry =
                c.page >= 0 ? &PageControl<QWidget>(c.page, c.id) : &Control<QWidget>(c.id);
            auto* combo = qobject_cast<QComboBox*>(entry);
            QLineEdit* edit =
                combo != nullptr ? combo->lineEdit() : qobject_cast<QLineEdit*>(entry);
            ASSERT_NE(edit, nullptr);
            const int items = combo != nullptr ? combo->count() : 0;
            // Where Tab goes from the entry.
            entry->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), entry);
            // Tab's target is found first from the same entry, so that Enter can be compared with
            // it afterwards.
            test::PressKey(*entry, Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            ASSERT_NE(next, entry);

            entry->setFocus(Qt::TabFocusReason);
            edit->clear();
            for (const QChar character : QString::fromUtf8(c.typed)) {
                test::TypeCharacter(*entry, character);
            }
            // editingFinished must fire at least once; that is the commit of the typed text.
            int finished = 0;
            const QMetaObject::Connection counting =
                QObject::connect(edit, &QLineEdit::editingFinished, [&finished]() { ++finished; });
            // -1 is a result no button gives. It must survive the Enter, which shows the dialog
            // did not end.
            Dialog().setResult(-1);
            test::PressKey(*entry, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            QObject::disconnect(counting);

            EXPECT_EQ(Dialog().result(), -1);
            EXPECT_TRUE(Dialog().isVisible());
            EXPECT_EQ(QApplication::focusWidget(), next);
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
            EXPECT_GE(finished, 1);
            if (combo != nullptr) {
                EXPECT_EQ(combo->count(), items);
            }
        }
    }
    // No case saved anything: the file is byte for byte as before the loop.
    EXPECT_EQ(FileText(), before);
}

// Elsewhere Enter is the OK command: the window ends without saving.
TEST_F(MainDialogTest, EnterOutsideEntriesAndButtonsEndsWithoutSaving) {
    Open();
    const std::string before = FileText();
    // The changed debounce must not reach the file, since ending with Enter does not save.
    Control<QLineEdit>(kIdcDebounce).setText(QStringLiteral("99"));
    // The dialog itself, the log, and a check box and a radio button of the keyboard page.
    QWidget* places[] = {&Dialog(), &Control<QListWidget>(kIdcLog),
                         &PageControl<QWidget>(0, keyboard_ids::kCtrl),
                         &PageControl<QWidget>(0, keyboard_ids::kSpecialNone)};
    for (QWidget* place : places) {
        for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
            SCOPED_TRACE(place->metaObject()->className());
            Dialog().setResult(-1);
            test::PressKey(*place, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(Dialog().result(), QDialog::Accepted);
        }
    }
    EXPECT_EQ(FileText(), before);
}

TEST_F(MainDialogTest, EscapeInAnyFieldIsTheCancelCommand) {
    Open();
    QWidget* places[] = {
        Combo(kIdcLongPress).lineEdit(),
        Dialog().TabHost().Page(0)->Controls().Get<QLineEdit>(keyboard_ids::kHidEntry)};
    for (QWidget* place : places) {
        SCOPED_TRACE(place->metaObject()->className());
        Dialog().setResult(-1);
        test::PressKey(*place, Qt::Key_Escape);
        EXPECT_EQ(Dialog().result(), QDialog::Rejected);
    }
}

TEST_F(MainDialogTest, EnterOnAFocusedButtonPressesIt) {
    Open();
    Dialog().show();
    Dialog().AddLogLine(QStringLiteral("line"));
    // With the clear-log button focused, Enter presses it instead of ending the dialog: the log
    // empties while the result stays -1.
    Button(kIdcClearLog).setFocus();
    Dialog().setResult(-1);

    test::PressKey(Button(kIdcClearLog), Qt::Key_Return);

    EXPECT_THAT(LogLines(), IsEmpty());
    EXPECT_EQ(Dialog().result(), -1);
    EXPECT_TRUE(Dialog().isVisible());
}

}  // namespace
}  // namespace vantrel
