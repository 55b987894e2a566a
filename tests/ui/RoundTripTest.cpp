// Export followed by apply gives the module back: whatever vantrel-cli and the
// main window wrote, a profile exported from the record and applied to the
// module as it was before the writes leaves the same 256 bytes.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "../cli/CliTestSupport.h"
#include "UiTestSupport.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"
#include "profile/ModuleRecords.h"
#include "ui/ConfigToolDlg.h"
#include "ui/MainWindowFixture.h"
#include "ui/SettingTabCtrl.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

/// The key count of the configuration: the main window offers KEY-1 to
/// KEY-8, the factory reset writes 30 slots, the CLI any of 64.
constexpr int kKeyNum = 8;

/// A module both tools write: vantrel-cli in-process on image A, the main
/// window on a virtual module kept in the same image. Image B is where the
/// export is applied.
class RoundTrip {
public:
    RoundTrip() {
        test::ConfigValues values;
        values.keyNum = kKeyNum;
        test::WriteConfigFile(m_configFile, values);
    }

    /// Starts over: both images hold `before`, nothing is recorded.
    void Reset(const Bytes& before) {
        m_before = before;
        m_box.SetImage(before);
        fs::remove(m_box.DataDir() / "modules.yaml");
    }

    test::CliRun Cli(std::vector<std::string> args) const {
        return m_box.Simulate(std::move(args), {"--config", m_configFile.string()});
    }

    /// The main window, made on first use, on image A.
    ConfigToolDlg& Dialog() {
        if (!m_window) {
            m_module = VirtualModule::WithImageFile(m_box.ImagePath(), m_reporter);
            m_link = std::make_unique<ModuleLink>(*m_module, m_reporter);
            m_window = std::make_unique<test::MainWindow>(*m_link, m_reporter);
            ConfigLocations locations;
            locations.exeDir = m_configFile.parent_path();
            const std::string id = ModuleIdForImage(m_box.ImagePath());
            m_window->OpenWith(m_configFile, locations,
                               {[id] { return std::optional<std::string>(id); }});
        }
        return m_window->Dialog();
    }

    /// What the main window said since the last call, but the outcomes of
    /// writes that succeeded.
    std::vector<std::string> TakeDialogComplaints() {
        std::vector<std::string> complaints;
        for (const std::string& message : m_reporter.Messages()) {
            if (message != kParametersDoneText && message != kFactoryResetDoneText) {
                complaints.push_back(message);
            }
        }
        m_reporter.Clear();
        return complaints;
    }

    /// Exports the record of image A and applies it to image B holding the
    /// module as it was before; true when B then equals A.
    ::testing::AssertionResult ExportAppliesToTheSameBytes() const {
        const test::CliRun exported = Cli({"export", m_profile.string()});
        if (exported.status != 0) {
            return ::testing::AssertionFailure() << "export: " << exported.err;
        }
        test::WriteImage(m_imageB, m_before);
        const test::CliRun applied =
            test::RunCliWith({"vantrel-cli", "--simulate", m_imageB.string(), "--config",
                              m_configFile.string(), "apply", m_profile.string()});
        const std::string profile = test::ReadFile(m_profile);
        if (applied.status != 0) {
            return ::testing::AssertionFailure() << "apply: " << applied.err << profile;
        }
        if (test::ReadImage(m_imageB) != m_box.Image()) {
            return ::testing::AssertionFailure() << "the module differs after\n" << profile;
        }
        return ::testing::AssertionSuccess();
    }

    fs::path ProfileFile(const std::string& name) const { return m_box.Dir() / name; }

private:
    test::CliSandbox m_box;
    fs::path m_configFile = m_box.Dir() / "confight.ini";
    fs::path m_imageB = m_box.Dir() / "b.img";
    fs::path m_profile = m_box.Dir() / "exported.yaml";
    Bytes m_before;

    RecordingReporter m_reporter;
    std::unique_ptr<VirtualModule> m_module;
    std::unique_ptr<ModuleLink> m_link;
    std::unique_ptr<test::MainWindow> m_window;
};

/// One write, by either tool.
struct Step {
    std::string name;
    std::function<::testing::AssertionResult(RoundTrip&)> run;
};

Step Cli(std::vector<std::string> args) {
    std::string name = "cli";
    for (const std::string& arg : args) {
        name += " " + arg;
    }
    return {name, [args](RoundTrip& trip) {
                const test::CliRun run = trip.Cli(args);
                if (run.status != 0) {
                    return ::testing::AssertionFailure() << run.err;
                }
                return ::testing::AssertionSuccess();
            }};
}

/// A profile applied by vantrel-cli.
Step Apply(const std::string& profile) {
    return {"apply {" + profile + "}", [profile](RoundTrip& trip) {
                const fs::path file = trip.ProfileFile("step.yaml");
                test::WriteFile(file, profile);
                const test::CliRun run = trip.Cli({"apply", file.string()});
                if (run.status != 0) {
                    return ::testing::AssertionFailure() << run.err;
                }
                return ::testing::AssertionSuccess();
            }};
}

::testing::AssertionResult Quiet(RoundTrip& trip) {
    const std::vector<std::string> complaints = trip.TakeDialogComplaints();
    if (!complaints.empty()) {
        return ::testing::AssertionFailure() << "the main window said " << complaints.front();
    }
    return ::testing::AssertionSuccess();
}

/// What the main window's pages can compose for a key.
enum class Page { Enter, CtrlEnter, MouseLeftRight5, MouseRight };

void Compose(ConfigToolDlg& dialog, Page page) {
    SettingTabCtrl& tabs = dialog.TabHost();
    const int tab = page == Page::Enter || page == Page::CtrlEnter ? 0 : 1;
    tabs.TabBar().setCurrentIndex(tab);
    const DialogControls& controls = tabs.Page(tab)->Controls();
    switch (page) {
        case Page::Enter:
        case Page::CtrlEnter:
            controls.Get<QCheckBox>(1016)->setChecked(page == Page::CtrlEnter);
            controls.Get<QRadioButton>(1023)->click();
            break;
        case Page::MouseLeftRight5:
            controls.Get<QCheckBox>(1071)->setChecked(true);
            controls.Get<QCheckBox>(1073)->setChecked(false);
            controls.Get<QRadioButton>(1078)->click();
            controls.Get<QLineEdit>(1082)->setText(QStringLiteral("5"));
            break;
        case Page::MouseRight:
            controls.Get<QCheckBox>(1071)->setChecked(false);
            controls.Get<QCheckBox>(1073)->setChecked(true);
            break;
    }
}

// The main window's steps identify the module first, as the operator does
// after another tool has written it.

/// The key button of the main window for KEY-`key` (1 to kKeyNum).
Step WindowKey(int key, Page page) {
    return {"window key " + std::to_string(key) + " page " + std::to_string(static_cast<int>(page)),
            [key, page](RoundTrip& trip) {
                ConfigToolDlg& dialog = trip.Dialog();
                dialog.OnFindModule();
                Compose(dialog, page);
                dialog.Controls().Get<QComboBox>(kIdcKeySlot)->setCurrentIndex(key - 1);
                dialog.OnWriteKey();
                return Quiet(trip);
            }};
}

/// The parameter button of the main window (its baud selector is hidden and
/// stays at 0 once the module is identified).
Step WindowParameters(int workMode, int longPress, int debounce) {
    return {"window parameters " + std::to_string(workMode) + " " + std::to_string(longPress) +
                " " + std::to_string(debounce),
            [=](RoundTrip& trip) {
                ConfigToolDlg& dialog = trip.Dialog();
                dialog.OnFindModule();
                dialog.Controls().Get<QComboBox>(kIdcWorkMode)->setCurrentIndex(workMode);
                dialog.Controls().Get<QComboBox>(kIdcLongPress)->setCurrentIndex(longPress);
                dialog.Controls().Get<QLineEdit>(kIdcDebounce)->setText(QString::number(debounce));
                dialog.OnWriteParameters();
                return Quiet(trip);
            }};
}

Step WindowReset() {
    return {"window factory-reset", [](RoundTrip& trip) {
                ConfigToolDlg& dialog = trip.Dialog();
                dialog.OnFindModule();
                dialog.OnFactoryReset();
                return Quiet(trip);
            }};
}

/// A module that has been written before: its key table and parameters,
/// addresses 8 and 10 among them, hold anything.
Bytes WrittenBefore(std::mt19937& random) {
    Bytes image = test::FactoryImage();
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t i = 2; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(byte(random));
    }
    return image;
}

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const SequenceCase& c, std::ostream* out) {
    *out << c.name;
}

class WriteSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(WriteSequenceTest, ExportThenApplyGivesTheModuleBack) {
    RoundTrip trip;
    std::mt19937 random(7);
    for (const Bytes& before : {test::FactoryImage(), WrittenBefore(random)}) {
        SCOPED_TRACE(before == test::FactoryImage() ? "from the factory" : "written before");
        trip.Reset(before);
        for (const Step& step : GetParam().steps) {
            ASSERT_TRUE(step.run(trip)) << step.name;
        }
        EXPECT_TRUE(trip.ExportAppliesToTheSameBytes());
    }
}

const SequenceCase kSequences[] = {
    {"ResetWithEightKeys", {Cli({"factory-reset"})}},
    {"KeyAboveTheConfiguredCount",
     {Cli({"write-key", "64", "--type", "2", "--code", "12", "34"}),
      Cli({"write-key", "9", "mouse", "--left"})}},
    {"ResetOverwritesWhatCameBefore",
     {Cli({"write-params", "--baud", "3", "--work-mode", "1", "--long-press", "0", "--debounce",
           "99"}),
      Cli({"write-key", "30", "keyboard", "--key", "esc"}),
      Cli({"write-key", "31", "keyboard", "--key", "tab"}), Cli({"factory-reset"})}},
    {"WritesAfterAResetStay",
     {Cli({"factory-reset"}), Cli({"write-key", "5", "gamepad", "--button", "2"}),
      Cli({"write-params", "--baud", "2", "--work-mode", "3", "--long-press", "1", "--debounce",
           "12"})}},
    {"BaudSelection",
     {Cli({"write-params", "--baud", "1", "--work-mode", "0", "--long-press", "0", "--debounce",
           "10"})}},
    {"AppliedProfileWithResetAndRecord",
     {Cli({"write-key", "2", "--type", "1", "--code", "AA", "BB"}),
      Apply("factory-reset: true\n"
            "parameters: {baud: 2, work-mode: 4, long-press-repeat: yes, debounce: 255}\n"
            "keys:\n  1: {raw: {record: [FF, EE, DD]}}\n  40: {mouse: {right: true}}\n"),
      Cli({"write-key", "3", "keyboard", "--char", "x"})}},
    {"WindowWrites",
     {WindowKey(1, Page::CtrlEnter), WindowKey(8, Page::MouseLeftRight5),
      WindowParameters(3, 0, 200)}},
    {"WindowResetBetweenCliWrites",
     {Cli({"write-key", "12", "mouse", "--middle"}), WindowKey(2, Page::Enter), WindowReset(),
      WindowKey(3, Page::MouseRight), Cli({"write-key", "50", "gamepad", "--button", "8"})}},
    {"CliResetAfterWindowParameters",
     {WindowParameters(1, 1, 33), Cli({"factory-reset"}), WindowKey(4, Page::Enter)}},
};

INSTANTIATE_TEST_SUITE_P(Sequences, WriteSequenceTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                             return std::string(info.param.name);
                         });

/// One write of either tool, chosen by `random`.
Step RandomStep(std::mt19937& random) {
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto hex = [&] {
        char text[4];
        std::snprintf(text, sizeof text, "%02X", pick(0, 255));
        return std::string(text);
    };
    const std::vector<std::vector<std::string>> actions = {
        {"keyboard", "--ctrl", "--key", "enter"},
        {"keyboard", "--char", "q"},
        {"keyboard", "--media", "play-pause"},
        {"mouse", "--left", "--move", "up", "--pixels", "7"},
        {"mouse", "--wheel", "backward", "--ticks", "3"},
        {"gamepad", "--button", "6"},
    };
    const std::vector<std::string> profileActions = {
        "{keyboard: {win: true, key: tab}}", "{mouse: {middle: true}}", "{gamepad: {button: 1}}"};
    switch (pick(0, 9)) {
        case 0:
        case 1:
            return Cli({"write-key", std::to_string(pick(1, 64)), "--type",
                        std::to_string(pick(0, 2)), "--code", hex(), hex()});
        case 2: {
            std::vector<std::string> args = {"write-key", std::to_string(pick(1, 64))};
            const auto& action = actions[static_cast<std::size_t>(pick(0, 5))];
            args.insert(args.end(), action.begin(), action.end());
            return Cli(args);
        }
        case 3:
            return Cli({"write-params", "--baud", std::to_string(pick(0, 3)), "--work-mode",
                        std::to_string(pick(0, 4)), "--long-press", std::to_string(pick(0, 1)),
                        "--debounce", std::to_string(pick(10, 255))});
        case 4:
            return Cli({"factory-reset"});
        case 5: {
            std::string profile = pick(0, 1) == 0 ? "factory-reset: true\n" : "";
            if (pick(0, 1) == 0) {
                profile += "parameters: {baud: " + std::to_string(pick(0, 3)) +
                           ", work-mode: " + std::to_string(pick(0, 4)) +
                           ", long-press-repeat: " + (pick(0, 1) == 0 ? "yes" : "no") +
                           ", debounce: " + std::to_string(pick(10, 255)) + "}\n";
            }
            profile += "keys:\n";
            std::vector<int> keys = {pick(1, 64), pick(1, 64)};
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            for (const int key : keys) {
                profile += "  " + std::to_string(key) + ": ";
                profile += pick(0, 1) == 0
                               ? "{raw: {record: [" + hex() + ", " + hex() + ", " + hex() + "]}}"
                               : profileActions[static_cast<std::size_t>(pick(0, 2))];
                profile += "\n";
            }
            return Apply(profile);
        }
        case 6:
        case 7:
            return WindowKey(pick(1, kKeyNum), static_cast<Page>(pick(0, 3)));
        case 8:
            return WindowParameters(pick(0, 4), pick(0, 1), pick(10, 255));
        default:
            return WindowReset();
    }
}

// 1000 sequences of one to six writes, the same ones on every run.
TEST(RandomWriteSequenceTest, ExportThenApplyGivesTheModuleBack) {
    std::mt19937 random(20240611);
    RoundTrip trip;
    for (int sequence = 0; sequence < 1000; ++sequence) {
        const Bytes before = random() % 2 == 0 ? test::FactoryImage() : WrittenBefore(random);
        std::vector<Step> steps;
        for (int count = std::uniform_int_distribution<int>(1, 6)(random); count > 0; --count) {
            steps.push_back(RandomStep(random));
        }
        std::string names = "sequence " + std::to_string(sequence) + ":";
        for (const Step& step : steps) {
            names += "\n  " + step.name;
        }
        SCOPED_TRACE(names);
        trip.Reset(before);
        for (const Step& step : steps) {
            ASSERT_TRUE(step.run(trip)) << step.name;
        }
        ASSERT_TRUE(trip.ExportAppliesToTheSameBytes());
    }
}

}  // namespace
}  // namespace vantrel
