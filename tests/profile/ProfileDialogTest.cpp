/*
 * Drives the main dialog against a virtual module to test loading, saving and reading back
 * profiles. The fixture writes a default configuration, points the data directory into a scratch
 * folder and opens the window on kModuleId, so each test starts with an empty write record. Most
 * tests call Find first, because loads, reads and key writes report "模块不在线" without an open
 * module. Tests check what the dialog tells m_reporter, the window's log lines, the module's
 * memory bytes and the YAML that SaveProfile writes from the record.
 */
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "config/IniFile.h"
#include "core/SafeFile.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"
#include "profile/ModuleRecords.h"
#include "support/TestFiles.h"
#include "ui/ConfigToolDlg.h"
#include "ui/MainWindowFixture.h"
#include "ui/SettingTabCtrl.h"
#include "ui/UiTestSupport.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// Profile with eight keys and parameters, used as a load that should succeed; its expected log,
// bytes and control states are spelled out in the load test.
constexpr const char* kExample = VANTREL_EXAMPLES_DIR "/eight-keys.yaml";
constexpr const char* kModuleId = "image:/test/module.img";

/// The main dialog on a virtual module whose writes are recorded under
/// kModuleId, in a data directory of its own.
class ProfileDialogTest : public ::testing::Test {
protected:
    // Writes default configuration values, makes the scratch folder the executable directory, and
    // opens the window with a module id source that always returns kModuleId, Chinese messages and
    // Dir()/module.img.
    ProfileDialogTest() {
        test::ConfigValues values;
        test::WriteConfigFile(Dir() / "confight.ini", values);
        ConfigLocations locations;
        locations.exeDir = Dir();
        m_window.OpenWith(Dir() / "confight.ini", locations,
                          {[]() -> std::optional<std::string> { return kModuleId; },
                           Language::Chinese, Dir() / "module.img"});
    }

    fs::path Dir() const { return m_scratch.Path(); }

    // The ASSERT here only leaves this helper, not the calling test; the failure is still
    // recorded, but the test body goes on after it.
    void Find() {
        m_window.Dialog().OnFindModule();
        ASSERT_TRUE(m_reporter.Messages().empty());
    }

    std::vector<std::string> LogLines() const { return m_window.LogLines(); }

    // Clears earlier messages so that only the save's own message is compared, and returns the
    // file's text even when that expectation fails, so callers can print it.
    std::string Saved() {
        const fs::path file = Dir() / "saved.yaml";
        m_reporter.Clear();
        m_window.Dialog().SaveProfile(file);
        EXPECT_EQ(m_reporter.Messages(), std::vector<std::string>{"方案保存完成"});
        return test::ReadFile(file);
    }

    test::TempDir m_scratch;
    // Declared after m_scratch and before the window so the data directory variable is set before
    // anything that keeps records is built; m_link and m_window also depend on the members above
    // them, so this declaration order must stay.
    test::ScopedEnv m_dataHome{test::kDataHomeVariable,
                               (m_scratch.Path() / "data").string().c_str()};
    VirtualModule m_module;
    RecordingReporter m_reporter;
    ModuleLink m_link{m_module, m_reporter};
    test::MainWindow m_window{m_link, m_reporter};
};

TEST_F(ProfileDialogTest, TheContextMenuOffersLoadAndSave) {
    std::vector<std::string> texts;
    for (const QAction* action : m_window.Dialog().actions()) {
        texts.push_back(action->text().toStdString());
    }
    EXPECT_NE(std::find(texts.begin(), texts.end(), "载入方案(&L)..."), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "保存方案(&S)..."), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "读取模块"), texts.end());
    // With ActionsContextMenu the dialog's actions() are its context menu, so the texts found
    // above are the menu entries.
    EXPECT_EQ(m_window.Dialog().contextMenuPolicy(), Qt::ActionsContextMenu);
}

TEST_F(ProfileDialogTest, LoadWritesTheProfileLogsEachKeyAndShowsTheParameters) {
    Find();
    m_window.Dialog().LoadProfile(kExample);
    EXPECT_EQ(m_reporter.Messages(), std::vector<std::string>{"方案写入完成"});
    const std::vector<std::string> log = {
        "KEY-1 = c+CTRL", "KEY-2 = v+CTRL", "KEY-3 = CTRL+ALT+ENTER",      "KEY-4 = WIN+TAB",
        "KEY-5 = PP",     "KEY-6 = MLKey",  "KEY-7 = Wheel BackWard = 3 ", "KEY-8 = GameKey3"};
    EXPECT_EQ(LogLines(), log);
    const auto& memory = m_module.MemoryBytes();
    EXPECT_EQ(std::vector<std::uint8_t>(memory.begin() + 28, memory.begin() + 52),
              (std::vector<std::uint8_t>{0x00, 0x41, 0x06, 0x01, 0x41, 0x19, 0x02, 0x05,
                                         0x28, 0x03, 0x08, 0x2B, 0x04, 0x20, 0x20, 0x45,
                                         0x01, 0x00, 0x46, 0x60, 0x03, 0x87, 0x03, 0x00}));
    // The debounce byte of the module must hold 20, the same value the debounce field shows below.
    EXPECT_EQ(memory[12], 20);
    EXPECT_EQ(m_window.Dialog().Controls().Get<QComboBox>(kIdcWorkMode)->currentIndex(), 4);
    EXPECT_EQ(m_window.Dialog().Controls().Get<QComboBox>(kIdcLongPress)->currentIndex(), 1);
    EXPECT_EQ(m_window.Dialog().Controls().Get<QLineEdit>(kIdcDebounce)->text(),
              QStringLiteral("20"));

    // Saved again, the profile gives the same actions in the same words.
    const std::string saved = Saved();
    EXPECT_NE(saved.find("  3: {keyboard: {ctrl: true, alt: true, key: \"enter\"}}  # "
                         "CTRL+ALT+ENTER\n"),
              std::string::npos)
        << saved;
}

TEST_F(ProfileDialogTest, ABrokenProfileIsReportedInOneMessageAndWritesNothing) {
    Find();
    const fs::path file = Dir() / "broken.yaml";
    // Two errors in one file: key number 65 is out of the range 1 to 64 and 200 pixels is above
    // 127; both must be reported together with file:line:column.
    test::WriteFile(file, "keys:\n  65: {gamepad: {}}\n  1: {mouse: {move: up, pixels: 200}}\n");
    // Memory snapshot taken before the load, so the test can show that a file with errors changes
    // no byte.
    const VirtualModule::Memory before = m_module.MemoryBytes();
    m_window.Dialog().LoadProfile(file);
    const std::string name = file.string();
    EXPECT_EQ(m_reporter.Messages(),
              std::vector<std::string>{
                  name + ":2:3：KEY-65：按键编号只能是 1 到 64\n" + name +
                  ":3:33：KEY-1：pixels 须为 0 到 127 之间的十进制整数，不能是“200”\n" +
                  "什么也没有写入。"});
    EXPECT_EQ(m_module.MemoryBytes(), before);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(ProfileDialogTest, LoadNeedsTheModuleOpen) {
    // No Find here, so the module is not open and the load must stop before writing anything.
    m_window.Dialog().LoadProfile(kExample);
    EXPECT_EQ(m_reporter.Messages(), std::vector<std::string>{"模块不在线"});
    EXPECT_EQ(m_module.MemoryBytes(), VirtualModule::FactoryMemory());
}

// The buttons' own writes are recorded: a key write as raw bytes with the
// logged description, the parameters as sent, and a factory reset.
TEST_F(ProfileDialogTest, TheButtonsWritesAreRecordedForSave) {
    Find();
    // Picks the Esc key on the first page and key slot index 1, which the saved profile records as
    // key 2.
    m_window.Dialog().TabHost().Page(0)->Controls().Get<QRadioButton>(1024)->click();  // Esc
    m_window.Dialog().Controls().Get<QComboBox>(kIdcKeySlot)->setCurrentIndex(1);
    m_window.Dialog().OnWriteKey();
    m_window.Dialog().Controls().Get<QLineEdit>(kIdcDebounce)->setText(QStringLiteral("33"));
    m_window.Dialog().OnWriteParameters();
    std::string saved = Saved();
    EXPECT_NE(saved.find("parameters:\n  work-mode: 4\n  long-press-repeat: no\n  debounce: 33\n"
                         "keys:\n  2: {raw: {type: 0, code: [00, 29]}}  # ESC\n"),
              std::string::npos)
        << saved;

    // A factory reset must appear in the next save as factory-reset: true with the earlier key
    // records dropped, giving keys: {}.
    m_window.Dialog().OnFactoryReset();
    saved = Saved();
    EXPECT_NE(saved.find("\nfactory-reset: true\nkeys: {}\n"), std::string::npos) << saved;
}

// A key beyond the configuration's eight is written after one warning; the
// reset and the baud selection of the profile show in the controls.
TEST_F(ProfileDialogTest, LoadWarnsOfKeysBeyondKeyNumAndWritesThem) {
    Find();
    const fs::path file = Dir() / "wide.yaml";
    test::WriteFile(file,
                    "factory-reset: true\n"
                    "parameters: {baud: 3, work-mode: 1, long-press-repeat: yes, debounce: 90}\n"
                    "keys:\n  9: {gamepad: {button: 2}}\n  64: {raw: {record: [01, 02, 03]}}\n");
    m_window.Dialog().LoadProfile(file);
    EXPECT_EQ(m_reporter.Messages(),
              (std::vector<std::string>{
                  file.string() + ": KEY-9, KEY-64：超出配置的按键数（KeyNum 8），仍照样写入",
                  "方案写入完成"}));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"KEY-9 = GameKey2", "KEY-64 = 01 02 03"}));
    const auto& memory = m_module.MemoryBytes();
    // With three bytes a key from offset 28, as in the 24 bytes checked for eight keys in the load
    // test, KEY-64 starts at 28 + 63 × 3 = 217.
    EXPECT_EQ(std::vector<std::uint8_t>(memory.begin() + 217, memory.begin() + 220),
              (std::vector<std::uint8_t>{0x01, 0x02, 0x03}));
    EXPECT_EQ(memory[2], 3);
    EXPECT_EQ(m_window.Dialog().Controls().Get<QComboBox>(kIdcBaud)->currentIndex(), 3);
    EXPECT_EQ(m_window.Dialog().Controls().Get<QComboBox>(kIdcWorkMode)->currentIndex(), 1);
}

// --- Reading the module back -------------------------------------------------

TEST_F(ProfileDialogTest, ReadModuleLogsTheParametersAndTheKeysOfTheWindow) {
    // Sets the three bytes at offsets 34 to 36 before Find, so the read-back must show the changed
    // key as KEY-3 = MMKey while the other keys keep their factory values.
    m_module.MemoryBytes()[28 + 3 * 2] = 0x42;  // KEY-3: the middle mouse button
    m_module.MemoryBytes()[28 + 3 * 2 + 1] = 0x04;
    m_module.MemoryBytes()[28 + 3 * 2 + 2] = 0x00;
    Find();
    m_window.Dialog().OnReadModule();
    EXPECT_TRUE(m_reporter.Messages().empty());
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"波特率：2（9600）", "工作模式：4（键鼠游戏柄组合）",
                                        "触发电平：0（低电平）", "长按连击：1（否）",
                                        "按键消抖：40 MS", "地址 8：80，地址 10：38", "KEY-1 = F1",
                                        "KEY-2 = F2", "KEY-3 = MMKey", "KEY-4 = F4", "KEY-5 = F5",
                                        "KEY-6 = F6", "KEY-7 = F7", "KEY-8 = F8"}));
}

TEST_F(ProfileDialogTest, ReadModuleSaysWhichKeysTheModuleWouldNotGive) {
    // The module answers only the first block of a read; KeyNum is raised to 30 after Find, so the
    // read asks for more keys than that block holds.
    m_module.SetFaults({.readAnswer = EmulatedModule::ReadAnswer::FirstBlockOnly});
    Find();
    m_window.Config().KeyNum = 30;
    m_window.Dialog().OnReadModule();
    EXPECT_EQ(m_reporter.Messages(),
              std::vector<std::string>{"KEY-13 … KEY-30 无法读取：模块不回答地址 64 的读取"});
    const std::vector<std::string> log = LogLines();
    // Six parameter lines, as in the previous test, plus KEY-1 to KEY-12, the keys before KEY-13
    // where the message says reading stopped.
    ASSERT_EQ(log.size(), 6u + 12u);
    EXPECT_EQ(log.back(), "KEY-12 = F12");
}

TEST_F(ProfileDialogTest, ReadModuleNeedsTheModuleOpen) {
    m_window.Dialog().OnReadModule();
    EXPECT_EQ(m_reporter.Messages(), std::vector<std::string>{"模块不在线"});
    EXPECT_TRUE(LogLines().empty());
}

// The profile save never replaces a file the window uses, whatever name
// leads to it.
TEST_F(ProfileDialogTest, SaveRefusesTheFilesTheWindowUses) {
    Find();
    m_window.Dialog().OnWriteKey();
    const fs::path record = ModuleRecordFile();
    const fs::path image = Dir() / "module.img";
    // Gives the image file 256 bytes so there is content to compare before and after each refused
    // save.
    test::WriteFile(image, std::string(256, '\0'));
    struct Case {
        const char* name;
        fs::path target;
        fs::path file;     // the file in use
        std::string what;  // how the message names it
    };
    std::vector<Case> cases = {
        {"configuration", Dir() / "confight.ini", Dir() / "confight.ini", "工具的配置文件"},
        {"record", record, record, "工具的写入记录"},
        {"image", image, image, "本次使用的模拟模块映像"},
    };
    // Where a symbolic link cannot be made, the case through a link is left out rather than
    // failed.
    if (test::MakeSymlink(record, Dir() / "link.yaml")) {
        cases.push_back({"record, link", Dir() / "link.yaml", record, "工具的写入记录"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = test::ReadFile(c.file);
        m_reporter.Clear();
        // Each target must be refused with a message naming the file it leads to, and that file's
        // content must stay as it was.
        m_window.Dialog().SaveProfile(c.target);
        EXPECT_EQ(
            m_reporter.Messages(),
            std::vector<std::string>{c.target.string() + " 是" + c.what + "（" + c.file.string() +
                                     "）：方案不能写在它上面，请另选一个文件。"});
        EXPECT_TRUE(test::ReadFile(c.file) == before);
    }
}

// A key write the record could not take is refused before it is sent.
TEST_F(ProfileDialogTest, AWriteTheRecordCouldNotTakeIsRefused) {
    Find();
    fs::create_directories(ModuleRecordFile().parent_path());
    ModuleRecordStore store(ModuleRecordFile(), Language::Chinese);
    // An entry with a name of kTextFileLimit - 50'000 characters, saved here, leaves the record
    // too little room for any of the four writes below.
    store.Get(std::string(kTextFileLimit - 50'000, 'x'));
    std::string error;
    ASSERT_TRUE(store.Save(error)) << error;
    const VirtualModule::Memory before = m_module.MemoryBytes();
    m_window.Dialog().TabHost().Page(0)->Controls().Get<QRadioButton>(1024)->click();  // Esc
    m_window.Dialog().OnWriteKey();
    m_window.Dialog().OnWriteParameters();
    m_window.Dialog().OnFactoryReset();
    m_window.Dialog().LoadProfile(kExample);
    // One refusal per action: key write, parameter write, factory reset and load; the module's
    // memory and the log must stay untouched.
    ASSERT_EQ(m_reporter.Messages().size(), 4u);
    EXPECT_NE(m_reporter.Messages()[0].find("什么也没有写入模块"), std::string::npos);
    EXPECT_EQ(m_module.MemoryBytes(), before);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(ProfileDialogTest, SaveWithoutARecordSaysSo) {
    // Without Find nothing was written under kModuleId, so the save reports the empty record and
    // creates no file.
    m_window.Dialog().SaveProfile(Dir() / "nothing.yaml");
    EXPECT_EQ(m_reporter.Messages(),
              std::vector<std::string>{"模块 image:/test/module.img 没有任何记录。"});
    EXPECT_FALSE(fs::exists(Dir() / "nothing.yaml"));
}

}  // namespace
}  // namespace vantrel
