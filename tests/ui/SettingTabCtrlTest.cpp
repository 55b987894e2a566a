#include <memory>

#include <QLineEdit>
#include <QTabBar>

#include <gtest/gtest.h>

#include "ui/QtOwnership.h"
#include "ui/SettingTabCtrl.h"

namespace vantrel {
namespace {

constexpr unsigned kKeyboardTemplate = 130;
constexpr unsigned kMouseTemplate = 131;

/// A page that composes nothing: the host only creates, shows and places it.
class PlainPage : public SettingPage {
public:
    ActionResult GetAction(CodeBytes& /*code*/, Reporter& /*reporter*/) override { return {}; }

protected:
    void OnInitDialog() override {}
};

const PageClass kPlainPage{
    "PlainPage", []() -> std::unique_ptr<SettingPage> { return std::make_unique<PlainPage>(); }};
const PageClass kNoPage{"NoPage", []() -> std::unique_ptr<SettingPage> { return nullptr; }};

bool HoldsFocus(const QWidget& window, const QWidget& page) {
    const QWidget* focus = window.focusWidget();
    return focus != nullptr && (focus == &page || page.isAncestorOf(focus));
}

/// A window holding a tab host with two pages and, outside the host, one
/// other control that can take the focus.
class TabHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.resize(640, 520);
        m_tab = MakeChild<SettingTabCtrl>(&m_window);
        m_tab->setGeometry(10, 10, 600, 400);
        m_elsewhere = MakeChild<QLineEdit>(&m_window);
        m_elsewhere->setGeometry(10, 450, 100, 24);
        m_window.show();
    }

    void AddTwoPages() {
        ASSERT_EQ(m_tab->AddPage(kPlainPage, QStringLiteral("键盘"), kKeyboardTemplate, 0), 0);
        ASSERT_EQ(m_tab->AddPage(kPlainPage, QStringLiteral("鼠标"), kMouseTemplate, 0), 1);
    }

    /// The state the main dialog sets up: two pages, page 0 selected.
    void SetUpAsMainDialog() {
        AddTwoPages();
        m_tab->SelectPage(0);
        m_tab->SetActiveIndex(0);
        m_tab->LayoutPages();
    }

    void ExpectOnlyShown(int index) {
        for (int i = 0; i < m_tab->PageCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(!m_tab->Page(i)->isHidden(), i == index);
            EXPECT_EQ(m_tab->Page(i)->isEnabled(), i == index);
        }
        EXPECT_EQ(m_tab->ActivePage(), m_tab->Page(index));
        EXPECT_EQ(m_tab->TabBar().currentIndex(), index);
    }

    QWidget m_window;
    SettingTabCtrl* m_tab = nullptr;
    QLineEdit* m_elsewhere = nullptr;
};

TEST_F(TabHostTest, AddedPagesAreHiddenDisabledChildrenInTabOrder) {
    AddTwoPages();
    ASSERT_EQ(m_tab->PageCount(), 2);
    EXPECT_EQ(m_tab->TabBar().count(), 2);
    EXPECT_EQ(m_tab->TabBar().tabText(0), QStringLiteral("键盘"));
    EXPECT_EQ(m_tab->TabBar().tabText(1), QStringLiteral("鼠标"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(m_tab->Page(i)->parentWidget(), m_tab);
        EXPECT_TRUE(m_tab->Page(i)->isHidden());
        EXPECT_FALSE(m_tab->Page(i)->isEnabled());
    }
    EXPECT_EQ(m_tab->ActivePage(), nullptr);
}

TEST_F(TabHostTest, PageThatCannotBeCreatedAddsNothing) {
    AddTwoPages();
    struct Case {
        const char* name;
        const PageClass* pageClass;
        unsigned templateId;
    };
    const Case cases[] = {
        {"class yields no object", &kNoPage, kKeyboardTemplate},
        {"no such template", &kPlainPage, 999},
        {"template number beyond 16 bits", &kPlainPage, 0x10000u + 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_tab->AddPage(*c.pageClass, QStringLiteral("x"), c.templateId, 0), -1);
        EXPECT_EQ(m_tab->PageCount(), 2);
        EXPECT_EQ(m_tab->TabBar().count(), 2);
    }
    // Only the low 16 bits of the template number count.
    EXPECT_EQ(m_tab->AddPage(kPlainPage, QStringLiteral("x"), 0x10000u + kMouseTemplate, 0), 2);
}

TEST_F(TabHostTest, MainDialogSetUpShowsAndFocusesFirstPageOnly) {
    SetUpAsMainDialog();
    ExpectOnlyShown(0);
    EXPECT_EQ(m_tab->ActiveIndex(), 0);
    EXPECT_TRUE(HoldsFocus(m_window, *m_tab->Page(0)));
}

TEST_F(TabHostTest, SelectPageByProgramLeavesActiveIndexAlone) {
    AddTwoPages();
    m_tab->SetActiveIndex(-7);
    EXPECT_TRUE(m_tab->SelectPage(1));
    ExpectOnlyShown(1);
    EXPECT_EQ(m_tab->ActiveIndex(), -7);
}

TEST_F(TabHostTest, SelectPageOutOfRangeChangesNothing) {
    SetUpAsMainDialog();
    for (int index : {2, -1, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(m_tab->SelectPage(index));
        ExpectOnlyShown(0);
    }
}

TEST_F(TabHostTest, SelectingTheShownPageAgainKeepsTheFocusWhereItIs) {
    SetUpAsMainDialog();
    m_elsewhere->setFocus();
    ASSERT_EQ(m_window.focusWidget(), m_elsewhere);
    EXPECT_TRUE(m_tab->SelectPage(0));
    EXPECT_EQ(m_window.focusWidget(), m_elsewhere);
    ExpectOnlyShown(0);
}

TEST_F(TabHostTest, ClickingATabSelectsItsPage) {
    SetUpAsMainDialog();
    m_elsewhere->setFocus();

    m_tab->TabBar().setCurrentIndex(1);  // what a click on tab 1 does
    EXPECT_EQ(m_tab->ActiveIndex(), 1);
    ExpectOnlyShown(1);
    EXPECT_TRUE(HoldsFocus(m_window, *m_tab->Page(1)));

    // A second click on the same tab changes nothing.
    m_elsewhere->setFocus();
    m_tab->TabBar().setCurrentIndex(1);
    EXPECT_EQ(m_tab->ActiveIndex(), 1);
    ExpectOnlyShown(1);
    EXPECT_EQ(m_window.focusWidget(), m_elsewhere);

    m_tab->TabBar().setCurrentIndex(0);
    EXPECT_EQ(m_tab->ActiveIndex(), 0);
    ExpectOnlyShown(0);
}

TEST_F(TabHostTest, ResizingPlacesEveryPageBelowTheStrip) {
    SetUpAsMainDialog();
    m_tab->resize(500, 360);
    const int strip = m_tab->TabBar().tabRect(0).height() + 4;
    EXPECT_EQ(m_tab->StripHeight(), strip);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m_tab->Page(i)->geometry(), QRect(2, strip, 496, 360 - strip - 4));
    }
    ExpectOnlyShown(0);
}

TEST_F(TabHostTest, StripWithoutTabsIs22High) {
    EXPECT_EQ(m_tab->StripHeight(), 22);
    m_tab->LayoutPages();
    EXPECT_EQ(m_tab->ActivePage(), nullptr);
}

}  // namespace
}  // namespace vantrel
