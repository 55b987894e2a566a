// The windows as the operator sees them, in each Chinese font the tool may
// pick and in both languages: every text fits its control, every control lies
// inside its window and inside the frames around it, and no two overlap.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "config/IniFile.h"
#include "config/ToolConfig.h"
#include "device/ModuleLink.h"
#include "device/VirtualModule.h"
#include "ui/AboutDlg.h"
#include "ui/ConfigToolDlg.h"
#include "ui/DialogBuilder.h"
#include "ui/MainWindowFixture.h"
#include "ui/SettingTabCtrl.h"
#include "ui/Translation.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

/// Pixels a text keeps clear of its button's bevel on either side.
constexpr int kButtonTextClearance = 2;
/// Pixels of an etched frame line pair and the space kept inside it.
constexpr int kFrameAndClearance = 3;
/// Pixels of a group box's top line left and right of its title, in all.
constexpr int kTitleCorners = 12;

struct FitCase {
    const char* name;
    const char* family;
    UiLanguage language;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Describe(const QWidget& control, const QString& text) {
    const QWidget* window = control.parentWidget();
    return std::string(window != nullptr ? window->metaObject()->className() : "") + " " +
           control.metaObject()->className() + " \"" + text.toStdString() + "\"";
}

/// What `control` shows and the width its text has to be drawn in; an empty
/// text for controls that show none.
struct TextRoom {
    QStringList texts;
    int room = 0;
};

TextRoom RoomForText(const QWidget& control) {
    const QStyle* style = control.style();
    if (const auto* box = qobject_cast<const QCheckBox*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return {{box->text()},
                style->subElementRect(QStyle::SE_CheckBoxContents, &option, box)
                    .intersected(box->rect())
                    .width()};
    }
    if (const auto* radio = qobject_cast<const QRadioButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(radio);
        option.text = radio->text();
        return {{radio->text()},
                style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio)
                    .intersected(radio->rect())
                    .width()};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                                   .intersected(button->rect());
        return {{button->text()}, contents.width() - 2 * kButtonTextClearance};
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (!label->pixmap().isNull()) {
            return {};
        }
        return {{label->text()}, label->contentsRect().width()};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
        return {{box->title()}, box->width() - kTitleCorners};
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        // The edit field keeps a margin of 2 pixels and a cursor after the text.
        const QLineEdit* edit = combo->lineEdit();
        return {items, edit != nullptr ? edit->contentsRect().width() - 5 : combo->width()};
    }
    return {};
}

/// The texts of the direct children of `window` that do not fit.
std::vector<std::string> TextsThatDoNotFit(const QWidget& window) {
    std::vector<std::string> problems;
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden()) {
            continue;
        }
        const TextRoom room = RoomForText(*control);
        const QFontMetrics metrics(control->font());
        const auto* label = qobject_cast<const QLabel*>(control);
        for (const QString& text : room.texts) {
            if (text.isEmpty()) {
                continue;
            }
            if (label != nullptr &&
                (label->wordWrap() || label->height() >= 2 * metrics.height())) {
                const QRect needed =
                    metrics.boundingRect(QRect(0, 0, room.room, 10000), Qt::TextWordWrap, text);
                if (needed.height() > label->contentsRect().height()) {
                    problems.push_back(Describe(*control, text) + " needs " +
                                       std::to_string(needed.height()) + " px in height, has " +
                                       std::to_string(label->contentsRect().height()));
                }
                continue;
            }
            const int width = metrics.horizontalAdvance(text);
            if (width > room.room) {
                problems.push_back(Describe(*control, text) + " needs " + std::to_string(width) +
                                   " px, has " + std::to_string(room.room));
            }
        }
    }
    return problems;
}

std::string Where(const QWidget& control) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        text = button->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        text = label->text();
    } else if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
        text = box->title();
    } else {
        text = control.objectName();
    }
    const QRect r = control.geometry();
    return Describe(control, text) + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) +
           " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
}

/// The controls of `window` that leave it, cross the frame of a group box
/// they lie in, or overlap another control.
std::vector<std::string> ControlsOutOfPlace(const QWidget& window) {
    std::vector<std::string> problems;
    std::vector<const QWidget*> controls;
    for (const QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isHidden() && !control->isWindow()) {
            controls.push_back(control);
        }
    }
    const QRect inside = window.rect();
    for (const QWidget* control : controls) {
        const QRect rect = control->geometry();
        if (!inside.contains(rect)) {
            problems.push_back(Where(*control) + " leaves its window");
        }
        for (const QWidget* other : controls) {
            if (other == control) {
                continue;
            }
            const QRect otherRect = other->geometry();
            if (const auto* box = qobject_cast<const QGroupBox*>(other)) {
                const bool framed =
                    otherRect.contains(rect.center()) &&
                    otherRect.width() * otherRect.height() > rect.width() * rect.height();
                if (!framed) {
                    continue;
                }
                if (qobject_cast<const QGroupBox*>(control) != nullptr) {
                    // Frames in frames: the templates may put them closer.
                    if (!otherRect.adjusted(1, 1, -1, -1).contains(rect)) {
                        problems.push_back(Where(*control) + " crosses the frame of " +
                                           Where(*other));
                    }
                    continue;
                }
                const int titleMiddle = QFontMetrics(box->font()).height() / 2;
                const QRect inside =
                    otherRect.adjusted(kFrameAndClearance, titleMiddle + kFrameAndClearance,
                                       -kFrameAndClearance, -kFrameAndClearance);
                if (!inside.contains(rect)) {
                    problems.push_back(Where(*control) + " crosses the frame of " + Where(*other));
                }
                continue;
            }
            if (qobject_cast<const QGroupBox*>(control) == nullptr && control < other &&
                rect.intersects(otherRect)) {
                problems.push_back(Where(*control) + " overlaps " + Where(*other));
            }
        }
    }
    return problems;
}

class WindowFitTest : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override {
        const FitCase& fit = GetParam();
        if (!QFontDatabase::hasFamily(QString::fromUtf8(fit.family))) {
            GTEST_SKIP() << fit.family << " is not installed";
        }
        PreferDialogFontFamily(QString::fromUtf8(fit.family));
        if (fit.language == UiLanguage::English) {
            ASSERT_TRUE(LoadEnglishTranslation(m_translator));
            ASSERT_TRUE(QCoreApplication::installTranslator(&m_translator));
        }
        m_dialog = &m_window.Open();
        // The selectors then show the module and its key slots.
        m_dialog->OnFindModule();
        ASSERT_TRUE(m_reporter.Messages().empty());
        ASSERT_EQ(QFontInfo(m_dialog->font()).family(), QString::fromUtf8(fit.family));
        m_about = std::make_unique<AboutDlg>(m_dialog);
        // Shown, so that every control has been laid out as on the screen.
        m_dialog->show();
        m_about->show();
    }

    void TearDown() override {
        m_about.reset();
        m_dialog = nullptr;
        m_window.Close();
        QCoreApplication::removeTranslator(&m_translator);
        PreferDialogFontFamily({});
    }

    /// The main dialog's body, each page of its tab host and the About box.
    template <class Check>
    void CheckEveryWindow(Check&& check) {
        check(m_dialog->Body());
        SettingTabCtrl& tabs = m_dialog->TabHost();
        for (int page = 0; page < tabs.PageCount(); ++page) {
            tabs.SelectPage(page);
            check(*tabs.Page(page));
        }
        check(*m_about);
    }

    QTranslator m_translator;
    VirtualModule m_module;
    RecordingReporter m_reporter;
    ModuleLink m_link{m_module, m_reporter};
    test::MainWindow m_window{m_link, m_reporter};
    /// The main window, once open.
    ConfigToolDlg* m_dialog = nullptr;
    std::unique_ptr<AboutDlg> m_about;
};

TEST_P(WindowFitTest, EveryTextFitsItsControl) {
    CheckEveryWindow([](const QWidget& window) {
        for (const std::string& problem : TextsThatDoNotFit(window)) {
            ADD_FAILURE() << problem;
        }
    });
}

TEST_P(WindowFitTest, EveryControlLiesInsideItsWindowAndFrames) {
    CheckEveryWindow([](const QWidget& window) {
        for (const std::string& problem : ControlsOutOfPlace(window)) {
            ADD_FAILURE() << problem;
        }
    });
}

// What the template lines up stays in line after find-module has filled the
// selectors, whichever text needed more room: the module and key selectors
// end at one right edge, their labels start at one left edge.
TEST_P(WindowFitTest, TemplateEdgesStayInLine) {
    const DialogControls& controls = m_dialog->Controls();
    const QWidget* module = controls.byId.at(kIdcModule);
    const QWidget* keySlot = controls.byId.at(kIdcKeySlot);
    EXPECT_EQ(module->geometry().right(), keySlot->geometry().right());
    EXPECT_EQ(module->x(), keySlot->x());
    std::vector<const QLabel*> labels;
    for (const QLabel* label : m_dialog->Body().findChildren<QLabel*>()) {
        if (label->text() == QCoreApplication::translate("Dialog102", "模块") ||
            label->text() == QCoreApplication::translate("Dialog102", "按键")) {
            labels.push_back(label);
        }
    }
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->x(), labels[1]->x());
}

// The test's screen is the work area of a 1366 x 768 laptop with a panel
// (LaptopScreen.json): the window, its frame and menu bar included, opens on
// it whole, centred.
TEST_P(WindowFitTest, OpensWholeAndCentredOnTheWorkArea) {
    const QRect area = m_dialog->screen()->availableGeometry();
    ASSERT_EQ(area, QRect(0, 0, 1366, 728));
    const QRect frame = m_dialog->frameGeometry();
    EXPECT_TRUE(area.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_NEAR(frame.center().x(), area.center().x(), 1);
    EXPECT_NEAR(frame.center().y(), area.center().y(), 1);
    EXPECT_EQ(m_dialog->MenuBar().geometry().bottom() + 1, m_dialog->Body().y());
    EXPECT_EQ(m_dialog->height(), m_dialog->MenuBar().height() + m_dialog->Body().height());
}

// On a smaller work area the layout is scaled down until the window fits,
// with the frame of a desktop with tall title bars, and every text keeps its
// room.
TEST_P(WindowFitTest, ShrinksIntoASmallerWorkAreaAndTextsKeepTheirRoom) {
    const QMargins frame(8, 38, 8, 8);
    for (const int height : {700, 640, 576}) {
        SCOPED_TRACE("work area height " + std::to_string(height));
        m_dialog->FitWorkArea(QRect(0, 0, 1024, height), frame);
        EXPECT_LE(m_dialog->height() + frame.top() + frame.bottom(), height);
        CheckEveryWindow([](const QWidget& window) {
            for (const std::string& problem : TextsThatDoNotFit(window)) {
                ADD_FAILURE() << problem;
            }
            for (const std::string& problem : ControlsOutOfPlace(window)) {
                ADD_FAILURE() << problem;
            }
        });
    }
}

INSTANTIATE_TEST_SUITE_P(
    DialogFontsAndLanguages, WindowFitTest,
    ::testing::Values(FitCase{"WenQuanYiChinese", "WenQuanYi Zen Hei", UiLanguage::Chinese},
                      FitCase{"WenQuanYiEnglish", "WenQuanYi Zen Hei", UiLanguage::English},
                      FitCase{"NotoSansCjkChinese", "Noto Sans CJK SC", UiLanguage::Chinese},
                      FitCase{"NotoSansCjkEnglish", "Noto Sans CJK SC", UiLanguage::English},
                      FitCase{"SimSunChinese", "SimSun", UiLanguage::Chinese},
                      FitCase{"SimSunEnglish", "SimSun", UiLanguage::English}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// Keyboard use: going round the main window with Tab, on each page, each stop
// the focus comes to looks different from how it looks without the focus, and
// every radio group of the page is one of the stops.
TEST_P(WindowFitTest, EveryTabStopShowsTheFocus) {
    m_about->hide();
    QApplication::setActiveWindow(m_dialog);
    SettingTabCtrl& tabs = m_dialog->TabHost();
    for (int page = 0; page < tabs.PageCount(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        tabs.SelectPage(page);
        // From the first control that takes the focus by Tab.
        QWidget* first = m_dialog->nextInFocusChain();
        while (first != m_dialog && ((first->focusPolicy() & Qt::TabFocus) == 0 ||
                                     !first->isVisible() || !first->isEnabled())) {
            first = first->nextInFocusChain();
        }
        first->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() == nullptr || QApplication::focusWidget() == m_dialog) {
            test::PressKey(*m_dialog, Qt::Key_Tab);
        }
        std::vector<QWidget*> stops;
        for (int step = 0; step < 200; ++step) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            if (!stops.empty() && focused == stops.front()) {
                break;
            }
            stops.push_back(focused);
            const QImage withFocus = focused->grab().toImage();
            focused->clearFocus();
            const QImage withoutFocus = focused->grab().toImage();
            focused->setFocus(Qt::TabFocusReason);
            EXPECT_NE(withFocus, withoutFocus) << Where(*focused) << " shows no focus";
            test::PressKey(*focused, Qt::Key_Tab);
        }
        EXPECT_GT(stops.size(), 5u);
        for (const AutoRadioButton* radio : tabs.Page(page)->findChildren<AutoRadioButton*>()) {
            if (radio->isHidden()) {
                continue;
            }
            const auto& group = radio->Group();
            const auto inGroup = std::count_if(stops.begin(), stops.end(), [&group](QWidget* stop) {
                return std::find(group.begin(), group.end(), stop) != group.end();
            });
            EXPECT_EQ(inGroup, 1) << Where(*radio);
        }
    }
}

}  // namespace
}  // namespace vantrel
