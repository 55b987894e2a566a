// The main window through the real HID path: hidapi's hidraw backend, with
// the module double behind the emulated device nodes.

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "device/HidapiPort.h"
#include "device/ModuleLink.h"
#include "support/DoubleTest.h"
#include "ui/ConfigToolDlg.h"
#include "ui/MainWindowFixture.h"
#include "ui/SettingTabCtrl.h"

namespace vantrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class RealStackDialogTest : public test::DoubleTest {
protected:
    void SetUp() override {
        test::DoubleTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        test::ConfigValues values;
        values.keyNum = 4;
        m_window.Open(values);
    }

    template <class T>
    T& Control(int id) const {
        return m_window.Control<T>(id);
    }

    std::vector<std::string> LogLines() const { return m_window.LogLines(); }

    /// Ctrl+Enter on the keyboard page, for KEY-3.
    void ComposeCtrlEnterForKey3() {
        SettingPage& page = *m_window.Dialog().TabHost().Page(0);
        page.Controls().Get<QCheckBox>(1016)->setChecked(true);
        page.Controls().Get<QRadioButton>(1023)->click();
        Control<QComboBox>(kIdcKeySlot).setCurrentIndex(2);
    }

    HidapiPort m_port;
    RecordingReporter m_reporter;
    ModuleLink m_link{m_port, m_reporter};
    test::MainWindow m_window{m_link, m_reporter};
};

TEST_F(RealStackDialogTest, FindsTheModuleAndWritesAKey) {
    EmulatedModule::Memory memory = EmulatedModule::FactoryMemory();
    memory[3] = 1;  // work mode: single mouse
    Double().SetMemory(memory);

    Control<QPushButton>(kIdcFindModule).click();
    EXPECT_THAT(m_reporter.Messages(), IsEmpty());
    ASSERT_EQ(Control<QComboBox>(kIdcModule).currentText(), QStringLiteral("MOVRA V2.0"));
    EXPECT_EQ(Control<QComboBox>(kIdcKeySlot).count(), 4);
    EXPECT_EQ(Control<QComboBox>(kIdcWorkMode).currentIndex(), 1);

    ComposeCtrlEnterForKey3();
    Control<QPushButton>(kIdcWriteKey).click();
    EXPECT_THAT(m_reporter.Messages(), IsEmpty());
    EXPECT_THAT(LogLines(), ElementsAre("KEY-3 = CTRL+ENTER"));
    const EmulatedModule::Memory written = Double().Memory();
    EXPECT_EQ(written[34], 0x02);
    EXPECT_EQ(written[35], 0x01);
    EXPECT_EQ(written[36], 0x28);
    for (const test::NodeWrite& write : Double().Writes()) {
        EXPECT_EQ(write.interfaceIndex, 1u);  // interface 2
        EXPECT_EQ(write.bytes.size(), kOutputReportSize);
    }
}

TEST_F(RealStackDialogTest, UnpluggedModuleFailsTheKeyWriteAndIsNotFoundAgain) {
    Control<QPushButton>(kIdcFindModule).click();
    ASSERT_THAT(m_reporter.Messages(), IsEmpty());
    Double().Unplug();

    ComposeCtrlEnterForKey3();
    Control<QPushButton>(kIdcWriteKey).click();
    EXPECT_THAT(
        m_reporter.Messages(),
        ElementsAre("写命令错误，请检查模块是否在线，或者重新点击查找设备再试。", "设置失败!!"));
    EXPECT_THAT(LogLines(), IsEmpty());

    m_reporter.Clear();
    Control<QPushButton>(kIdcFindModule).click();
    // Nothing of the module is found any more, and the details say so.
    EXPECT_THAT(m_reporter.Messages(),
                ElementsAre(StartsWith("模块不在线\n没有找到模块（USB 0b05:185f）的 HID 接口。")));
    for (int id : {kIdcWriteParameters, kIdcFactoryReset, kIdcWriteKey}) {
        EXPECT_FALSE(Control<QPushButton>(id).isEnabled()) << id;
    }
}

}  // namespace
}  // namespace vantrel
