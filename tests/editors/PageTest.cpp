/*
 * Drives the keyboard, mouse and gamepad setting pages through real Qt widgets and checks what the
 * operator sees and what GetAction returns. PageTest builds each page from its class description
 * into a shown, active host window and offers helpers to click, type, list the checked radios and
 * run GetAction; PageKeyboardTest adds Tab, Shift+Tab and arrow-key helpers whose tours are
 * checked against the radio groups listed by RadioGroupsOf. SetUp must finish, with the host
 * window active, before any simulated click or key press, since focus and key events only reach
 * widgets of an active window. Further tests cover the Instance pointers, the class names and the
 * entries' length limits.
 */
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/Reporter.h"
#include "editors/ActionOptions.h"
#include "editors/GamePadSettingDig.h"
#include "editors/KeyboardSettingDlg.h"
#include "editors/MouseSettingDlg.h"

namespace vantrel {
namespace {

/// A page created from its class description as the tab host creates it,
/// inside a shown host window.
template <class Page>
class PageTest : public ::testing::Test {
protected:
    // Create must accept the page's template id; the page is released to a raw pointer only after
    // Create has made it a child of m_host, so Qt deletes it with the host. The host takes the
    // page's size so the points the helpers click lie inside visible widgets.
    void SetUp() override {
        std::unique_ptr<SettingPage> object = Page::Class().createObject();
        ASSERT_TRUE(object->Create(TemplateId(), &m_host));
        m_page = static_cast<Page*>(object.release());  // owned by the host now
        m_host.resize(m_page->size());
        m_host.show();
        QApplication::setActiveWindow(&m_host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_host));
    }

    // Specialised below for each page; 130, 131 and 132 are the template ids the PagePointers test
    // also passes to Create, while 999 is refused.
    static int TemplateId();

    // Controls() depends on the template parameter, so the `template` keyword is needed before
    // Get.
    QAbstractButton* Button(int id) const {
        return m_page->Controls().template Get<QAbstractButton>(id);
    }
    QLineEdit* Entry(int id) const { return m_page->Controls().template Get<QLineEdit>(id); }
    // Presses 5 pixels in from the left edge, halfway down the button.
    void Click(int id) const {
        QTest::mouseClick(Button(id), Qt::LeftButton, {}, QPoint(5, Button(id)->height() / 2));
    }
    /// A press and release well inside the entry, away from its end.
    void ClickInto(int id) const { QTest::mouseClick(Entry(id), Qt::LeftButton, {}, QPoint(3, 5)); }
    // Walks every control of the page by id; widgets that are not buttons give null from
    // qobject_cast and are skipped, so only checked radios and check boxes are collected.
    std::set<int> Checked() const {
        std::set<int> checked;
        for (const auto& [id, widget] : m_page->Controls().byId) {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (button != nullptr && button->isChecked()) {
                checked.insert(id);
            }
        }
        return checked;
    }
    // Each call starts from zeroed code bytes and returns the same shape as Result, so one
    // comparison covers both bytes, the description and the refusal; messages still collect in
    // m_reporter across calls.
    std::tuple<int, int, std::string, bool> RunGetAction() {
        CodeBytes code{0, 0};
        const ActionResult result = m_page->GetAction(code, m_reporter);
        return {code[0], code[1], result.description, result.refused};
    }

    // Declared before m_page and m_reporter, so the host, and with it the page, is destroyed last.
    QWidget m_host;
    Page* m_page = nullptr;
    RecordingReporter m_reporter;
};

template <>
int PageTest<KeyboardSettingDlg>::TemplateId() {
    return 130;
}
template <>
int PageTest<MouseSettingDlg>::TemplateId() {
    return 131;
}
template <>
int PageTest<GamePadSettingDig>::TemplateId() {
    return 132;
}

using KeyboardPageTest = PageTest<KeyboardSettingDlg>;
using MousePageTest = PageTest<MouseSettingDlg>;
using GamepadPageTest = PageTest<GamePadSettingDig>;

using Result = std::tuple<int, int, std::string, bool>;

/// A radio group of a page as its template bounds it: the radios the
/// operator sees, in template order.
struct RadioGroup {
    // Radios are listed in template order, not id order; the front is the radio Tab should stop at
    // while nothing in the group is checked.
    const char* name;
    std::vector<int> radios;
    bool Holds(int id) const { return std::find(radios.begin(), radios.end(), id) != radios.end(); }
};

// Only declared here; each page has its own specialisation, and a page without one fails to link.
template <class Page>
std::vector<RadioGroup> RadioGroupsOf();

// The character "无" and the HID-code "无" each form a group of one radio.
template <>
std::vector<RadioGroup> RadioGroupsOf<KeyboardSettingDlg>() {
    return {{"special keys",
             {1022, 1027, 1032, 1037, 1023, 1028, 1033, 1038, 1024, 1029, 1034, 1039, 1025, 1030,
              1035, 1040, 1026, 1031, 1036}},
            {"Fn", {1041, 1042, 1044, 1046, 1048, 1050, 1052, 1043, 1045, 1047, 1049, 1051, 1053}},
            {"multimedia", {1054, 1055, 1057, 1059, 1061, 1056, 1058, 1060, 1062}},
            {"character none", {1067}},
            {"HID code none", {1068}}};
}
template <>
std::vector<RadioGroup> RadioGroupsOf<MouseSettingDlg>() {
    return {{"move and wheel none", {1074, 1077, 1075, 1076, 1078, 1089}}};
}
template <>
std::vector<RadioGroup> RadioGroupsOf<GamePadSettingDig>() {
    // The four gamepad directions 1096 to 1099 are not listed: they stay hidden and disabled, so
    // the group passes over them.
    return {{"buttons", {1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090, 1095}}};
}

/// The keyboard's way through a page: Tab, Shift+Tab and the arrow keys,
/// pressed on the control that has the focus.
template <class Page>
class PageKeyboardTest : public PageTest<Page> {
protected:
    // Reads the "controlId" property of the focused widget; without focus this gives -1, and a
    // widget without that property gives 0 from toInt().
    static int FocusedId() {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->property("controlId").toInt() : -1;
    }

    // Keys go to whichever widget has the focus, as a real keystroke would; the ASSERT returns
    // early when nothing has it.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
    }

    /// The controls Tab (or Shift+Tab) stops at, from the first (or last)
    /// round to it again.
    std::vector<int> GoRound(bool forward) {
        // Focus is cleared first so the Tab sent to the host starts at the first stop, or the last
        // one with Shift. The walk ends when focus comes back to the first stop: with stops A, B
        // and C, the Tab after C returns to A and the result is {A, B, C}. With one stop the first
        // press returns to it and the result has size 1. The 100-step cap ends the walk should
        // focus never come back.
        const Qt::KeyboardModifiers modifiers = forward ? Qt::NoModifier : Qt::ShiftModifier;
        if (QWidget* focused = QApplication::focusWidget()) {
            focused->clearFocus();
        }
        QTest::keyClick(&this->m_host, Qt::Key_Tab, modifiers);
        std::vector<int> stops{FocusedId()};
        for (int step = 0; step < 100; ++step) {
            Press(Qt::Key_Tab, modifiers);
            if (FocusedId() == stops.front()) {
                break;
            }
            stops.push_back(FocusedId());
        }
        return stops;
    }

    /// Tabs until the focus is in `group`.
    void TabInto(const RadioGroup& group) {
        // While nothing has focus the Tab goes to the host; the ASSERT names the group when 100
        // steps never reach it.
        for (int step = 0; step < 100 && !group.Holds(FocusedId()); ++step) {
            if (QApplication::focusWidget() == nullptr) {
                QTest::keyClick(&this->m_host, Qt::Key_Tab);
            } else {
                Press(Qt::Key_Tab);
            }
        }
        ASSERT_TRUE(group.Holds(FocusedId())) << group.name;
    }

    /// The stops of `stops` that lie in `group`.
    static std::vector<int> StopsIn(const RadioGroup& group, const std::vector<int>& stops) {
        // Keeps the order in which Tab met the stops.
        std::vector<int> inGroup;
        std::copy_if(stops.begin(), stops.end(), std::back_inserter(inGroup),
                     [&group](int id) { return group.Holds(id); });
        return inGroup;
    }
};

using Pages = ::testing::Types<KeyboardSettingDlg, MouseSettingDlg, GamePadSettingDig>;
/// Each page by its class name.
struct PageNames {
    // Used by gtest to name each typed test after the page's class name.
    template <class Page>
    static std::string GetName(int /*index*/) {
        return Page::Class().name;
    }
};
TYPED_TEST_SUITE(PageKeyboardTest, Pages, PageNames);

// On a fresh page nothing is checked, so each group must appear once in the tour, at its first
// radio. The backward tour runs last stop first, e.g. {C, B, A}; reversed it must equal {A, B, C}.
TYPED_TEST(PageKeyboardTest, TabReachesEachRadioGroupOnceAtItsFirstRadio) {
    const std::vector<int> forward = this->GoRound(true);
    for (const RadioGroup& group : RadioGroupsOf<TypeParam>()) {
        EXPECT_EQ(this->StopsIn(group, forward), std::vector<int>{group.radios.front()})
            << group.name;
    }
    // Shift+Tab goes the same way back.
    std::vector<int> backward = this->GoRound(false);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
}

// With the last radio of each group checked, both directions must stop at that radio and at no
// other radio of the group.
TYPED_TEST(PageKeyboardTest, TabLandsOnTheCheckedRadioOfEachGroup) {
    for (const RadioGroup& group : RadioGroupsOf<TypeParam>()) {
        this->Button(group.radios.back())->setChecked(true);
    }
    for (const bool forward : {true, false}) {
        const std::vector<int> stops = this->GoRound(forward);
        for (const RadioGroup& group : RadioGroupsOf<TypeParam>()) {
            EXPECT_EQ(this->StopsIn(group, stops), std::vector<int>{group.radios.back()})
                << group.name << (forward ? " by Tab" : " by Shift+Tab");
        }
    }
}

// A page whose tour has a single stop cannot Tab out of a group, so the exit check below is
// relaxed for it.
TYPED_TEST(PageKeyboardTest, ArrowsReachEveryRadioOfTheGroupAndCheckIt) {
    const bool onlyStop = this->GoRound(true).size() == 1;
    for (const RadioGroup& group : RadioGroupsOf<TypeParam>()) {
        SCOPED_TRACE(group.name);
        this->TabInto(group);
        std::vector<int> reached;
        // Alternating Down and Right, one press per radio must visit every radio and check each on
        // arrival, which needs wrapping round: in a group {a, b, c} entered at a, Down gives b,
        // Right gives c, Down gives a again. Both lists are sorted because the visit order depends
        // on where the group was entered.
        for (std::size_t step = 0; step < group.radios.size(); ++step) {
            this->Press(step % 2 == 0 ? Qt::Key_Down : Qt::Key_Right);
            reached.push_back(this->FocusedId());
            EXPECT_TRUE(this->Button(this->FocusedId())->isChecked()) << this->FocusedId();
        }
        std::sort(reached.begin(), reached.end());
        std::vector<int> radios = group.radios;
        std::sort(radios.begin(), radios.end());
        EXPECT_EQ(reached, radios);

        // Up and Left go back the way Down and Right came.
        const int before = this->FocusedId();
        this->Press(Qt::Key_Down);
        this->Press(Qt::Key_Up);
        EXPECT_EQ(this->FocusedId(), before);
        EXPECT_TRUE(this->Button(before)->isChecked());

        // Tab leaves the group, from whichever radio the arrows came to.
        this->Press(Qt::Key_Tab);
        // With one stop, Tab can only come back into the same group.
        if (onlyStop) {
            EXPECT_TRUE(group.Holds(this->FocusedId()));
        } else {
            EXPECT_FALSE(group.Holds(this->FocusedId())) << this->FocusedId();
        }
    }
}

// A radio can have the focus without being the group's stop (code unchecked
// it, or a press on it was let go elsewhere): Tab still leaves the group.
TEST_F(KeyboardPageTest, TabFromAnyRadioLeavesItsGroup) {
    // With 1036 checked it is the special-key group's stop; 1027 gets focus without being checked.
    Button(1036)->setChecked(true);
    Button(1027)->setFocus(Qt::MouseFocusReason);
    // Tab goes on to 1041, the first radio of the Fn group, where nothing is checked.
    QTest::keyClick(Button(1027), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Button(1041));
    // Shift+Tab comes back to the checked 1036, not to 1027 where the focus was.
    QTest::keyClick(Button(1041), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Button(1036));
    // From another unchecked radio, Shift+Tab goes to 1068, the stop before the special-key group.
    Button(1037)->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Button(1037), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), Button(1068));
}

// Instance() is set by Create, not by createObject, and each page class keeps its own; destroying
// a page clears it. The host is never shown here.
TEST(PagePointers, RecordThePageFromInitialisationToDestruction) {
    QWidget host;
    EXPECT_EQ(KeyboardSettingDlg::Instance(), nullptr);
    std::unique_ptr<SettingPage> keyboard = KeyboardSettingDlg::Class().createObject();
    EXPECT_EQ(KeyboardSettingDlg::Instance(), nullptr);  // not before its window exists
    ASSERT_TRUE(keyboard->Create(130, &host));
    EXPECT_EQ(KeyboardSettingDlg::Instance(), keyboard.get());
    EXPECT_EQ(keyboard->parentWidget(), &host);

    std::unique_ptr<SettingPage> mouse = MouseSettingDlg::Class().createObject();
    ASSERT_TRUE(mouse->Create(131, &host));
    EXPECT_EQ(MouseSettingDlg::Instance(), mouse.get());
    std::unique_ptr<SettingPage> gamepad = GamePadSettingDig::Class().createObject();
    ASSERT_TRUE(gamepad->Create(132, &host));
    EXPECT_EQ(GamePadSettingDig::Instance(), gamepad.get());
    EXPECT_EQ(KeyboardSettingDlg::Instance(), keyboard.get());

    keyboard.reset();
    mouse.reset();
    gamepad.reset();
    EXPECT_EQ(KeyboardSettingDlg::Instance(), nullptr);
    EXPECT_EQ(MouseSettingDlg::Instance(), nullptr);
    EXPECT_EQ(GamePadSettingDig::Instance(), nullptr);
}

// A refused template leaves Instance() null.
TEST(PageClasses, NameTheirClassAndRefuseAnUnknownTemplate) {
    EXPECT_STREQ(KeyboardSettingDlg::Class().name, "KeyboardSettingDlg");
    EXPECT_STREQ(MouseSettingDlg::Class().name, "MouseSettingDlg");
    EXPECT_STREQ(GamePadSettingDig::Class().name, "GamePadSettingDig");
    QWidget host;
    std::unique_ptr<SettingPage> page = KeyboardSettingDlg::Class().createObject();
    EXPECT_FALSE(page->Create(999, &host));
    EXPECT_EQ(KeyboardSettingDlg::Instance(), nullptr);
}

TEST_F(KeyboardPageTest, OpensUntouched) {
    EXPECT_TRUE(Checked().empty());
    EXPECT_EQ(Entry(1020)->text(), "");
    // The multimedia "无" is unchecked on a fresh page, so byte 0 holds 0x20.
    EXPECT_EQ(RunGetAction(), (Result{0x20, 0x00, "", false}));
}

TEST_F(KeyboardPageTest, KeyClicksResetTheOtherGroupsAndMarkBothEntriesUnused) {
    Click(1016);  // Ctrl
    Click(1023);  // Enter
    // A key click checks the other groups' "无" radios and both entries' "无" radios, 1067 and 1068.
    EXPECT_EQ(Checked(), (std::set<int>{1016, 1023, 1041, 1054, 1067, 1068}));
    Click(1046);  // F5
    EXPECT_EQ(Checked(), (std::set<int>{1016, 1022, 1046, 1054, 1067, 1068}));
    // 0x01 is the Ctrl bit and 0x3E the F5 usage, as in the encoder tables.
    EXPECT_EQ(RunGetAction(), (Result{0x01, 0x3E, "CTRL+F5", false}));
    Click(1055);  // 静音
    EXPECT_EQ(Checked(), (std::set<int>{1016, 1022, 1041, 1055, 1067, 1068}));
    // A multimedia key takes no modifier: Ctrl stays checked, but is not sent.
    EXPECT_EQ(RunGetAction(), (Result{0x20, 0x10, "MUTE", false}));
    // The multimedia "无" has the multimedia keys' handler.
    Click(1054);
    // Only the multimedia group changes; the multimedia bit goes away and Ctrl alone is sent.
    EXPECT_EQ(Checked(), (std::set<int>{1016, 1022, 1041, 1054, 1067, 1068}));
    EXPECT_EQ(RunGetAction(), (Result{0x01, 0x00, "CTRL", false}));
}

TEST_F(KeyboardPageTest, NoneOfSpecialAndFunctionKeysHasNoHandler) {
    Click(1023);
    // Unlike a key click, 1041 leaves Enter and the other groups as they are.
    Click(1041);  // only its own group changes
    EXPECT_EQ(Checked(), (std::set<int>{1023, 1041, 1054, 1067, 1068}));
    Click(1022);
    EXPECT_EQ(Checked(), (std::set<int>{1022, 1041, 1054, 1067, 1068}));
    // With every group at "无", both entries' "无" checked and no modifier, nothing is sent.
    EXPECT_EQ(RunGetAction(), (Result{0x00, 0x00, "", false}));
}

TEST_F(KeyboardPageTest, PressIntoCharacterEntrySelectsItAsTheSource) {
    Click(1018);  // Shift
    Click(1036);  // 空格
    Entry(1020)->setText("xyz");
    ClickInto(1020);
    // The press unchecks 1067, the character "无", resets the special keys to 1022 and leaves 1068
    // checked.
    EXPECT_EQ(Checked(), (std::set<int>{1018, 1022, 1041, 1054, 1068}));
    EXPECT_TRUE(Entry(1020)->hasFocus());
    // The press never reached the entry: the whole text stays selected...
    EXPECT_EQ(Entry(1020)->selectedText(), "xyz");
    // ...so the next keystroke replaces it.
    QTest::keyClicks(Entry(1020), "A");
    EXPECT_EQ(Entry(1020)->text(), "A");
    // 0x52 is the character-entry bit 0x40, the upper-case bit 0x10 and Shift 0x02; 0x04 is the
    // usage of "A".
    EXPECT_EQ(RunGetAction(), (Result{0x52, 0x04, "A+SHIFT", false}));

    // A click on its own "无" does not stop the character entry.
    Click(1067);
    EXPECT_EQ(RunGetAction(), (Result{0x52, 0x04, "A+SHIFT", false}));
    // A key click does.
    Click(1031);
    // 0x66 is POWER's usage and 0x02 the Shift bit.
    EXPECT_EQ(RunGetAction(), (Result{0x02, 0x66, "SHIFT+POWER", false}));
}

TEST_F(KeyboardPageTest, PressIntoHidEntryDropsTheCharacterEntry) {
    ClickInto(1020);
    QTest::keyClicks(Entry(1020), "a");
    ClickInto(1065);
    // The HID press unchecks 1068 and checks 1067 again, so the "a" in the character entry is no
    // longer the source.
    EXPECT_EQ(Checked(), (std::set<int>{1022, 1041, 1054, 1067}));
    EXPECT_TRUE(Entry(1065)->hasFocus());
    EXPECT_EQ(RunGetAction(), (Result{0x00, 0x00, "", false}));
    QTest::keyClicks(Entry(1065), "300");
    // 300 taken modulo 256 is 44, that is 0x2C.
    EXPECT_EQ(RunGetAction(), (Result{0x00, 0x2C, "HID(300)", false}));
}

TEST_F(KeyboardPageTest, DraggingAfterThePressSelectsNothingNew) {
    Entry(1065)->setText("123456");
    QTest::mousePress(Entry(1065), Qt::LeftButton, {}, QPoint(3, 5));
    QTest::mouseMove(Entry(1065), QPoint(Entry(1065)->width() / 2, 5));
    QTest::mouseRelease(Entry(1065), Qt::LeftButton, {}, QPoint(Entry(1065)->width() / 2, 5));
    // The press selected the whole text, and the drag and release change nothing.
    EXPECT_EQ(Entry(1065)->selectedText(), "123456");
}

TEST_F(KeyboardPageTest, ReachingAnEntryByKeyboardChangesNoRadio) {
    Click(1024);
    Button(1019)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Button(1019), Qt::Key_Tab);
    EXPECT_TRUE(Entry(1020)->hasFocus());
    // The same set as right after the click on 1024: only a mouse press into an entry changes
    // radios.
    EXPECT_EQ(Checked(), (std::set<int>{1024, 1041, 1054, 1067, 1068}));
}

TEST_F(MousePageTest, OpensUntouched) {
    EXPECT_TRUE(Checked().empty());
    // The wheel-direction list opens with no item chosen.
    EXPECT_EQ(m_page->Controls().Get<QComboBox>(1091)->currentIndex(), -1);
    EXPECT_EQ(RunGetAction(), (Result{0x40, 0x00, "", false}));
}

TEST_F(MousePageTest, DirectionClickChecksTheWheelsNone) {
    Click(1074);
    // The move "无" alone checks nothing else.
    EXPECT_EQ(Checked(), (std::set<int>{1074}));
    Click(1076);
    // A direction click also checks the wheel's "无", 1089.
    EXPECT_EQ(Checked(), (std::set<int>{1076, 1089}));
    Click(1089);
    // 1089 shares the direction radios' group, so it unchecks 1076.
    EXPECT_EQ(Checked(), (std::set<int>{1089}));
}

TEST_F(MousePageTest, PressInPixelFieldChoosesItsMoveOverTheWheel) {
    Click(1072);
    Click(1074);
    m_page->Controls().Get<QComboBox>(1091)->setCurrentIndex(1);
    Entry(1090)->setText("3");
    // With the move at "无" the wheel is the source: backward with 3 ticks and the middle button.
    EXPECT_EQ(RunGetAction(), (Result{0x64, 0x03, "MMKey+Wheel BackWard = 3 ", false}));

    Entry(1081)->setText("12");
    ClickInto(1081);
    // The press checks the left move 1077 and the wheel "无" 1089, replacing 1074, so the move wins
    // over the wheel.
    EXPECT_EQ(Checked(), (std::set<int>{1072, 1077, 1089}));
    EXPECT_TRUE(Entry(1081)->hasFocus());
    // The caret stands after the last character, not where the press was.
    EXPECT_FALSE(Entry(1081)->hasSelectedText());
    QTest::keyClicks(Entry(1081), "5");
    EXPECT_EQ(Entry(1081)->text(), "125");
    // 0x14 is the middle-button bit 0x04 plus the left-move bits 0x10; 125 goes to byte 1.
    EXPECT_EQ(RunGetAction(), (Result{0x14, 125, "MMKey+Move Left(125)Pixel", false}));
    EXPECT_TRUE(m_reporter.Messages().empty());
}

TEST_F(MousePageTest, RefusedCountIsReportedAndKeptForCorrection) {
    ClickInto(1080);
    QTest::keyClicks(Entry(1080), "128");
    // Byte 1 still takes 128, but the description is empty and the direction bits stay clear.
    EXPECT_EQ(RunGetAction(), (Result{0x00, 128, "", true}));
    EXPECT_EQ(m_reporter.Messages(),
              std::vector<std::string>{"向下像素移动数值设置过大,设置值不应超过127"});
    // The refused count stays in the field for the operator to correct.
    EXPECT_EQ(Entry(1080)->text(), "128");
}

TEST_F(MousePageTest, CountsOutsideZeroTo127AreRefusedWithTheFieldsMessage) {
    struct Case {
        const char* name;
        int field;  ///< a pixel field, or the tick field after choosing a wheel direction
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"negative pixels", 1079, "-1", "向上像素移动数值设置过大,设置值不应超过127"},
        {"pixels whose low byte fits", 1082, "300", "向右像素移动数值设置过大,设置值不应超过127"},
        {"negative ticks", 1090, "-1", "滚动刻度数值设置过大,设置值不应超过127"},
        {"ticks above 255", 1090, "256", "滚动刻度数值设置过大,设置值不应超过127"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop, so earlier messages are cleared and the field
        // emptied before each case.
        m_reporter.Clear();
        // The tick field only counts once the move is at "无" and a wheel direction is chosen; a
        // pixel field is chosen by a press into it.
        if (c.field == 1090) {
            Click(1074);
            m_page->Controls().Get<QComboBox>(1091)->setCurrentIndex(0);
        } else {
            ClickInto(c.field);
        }
        Entry(c.field)->clear();
        QTest::keyClicks(Entry(c.field), c.typed);
        const Result result = RunGetAction();
        EXPECT_TRUE(std::get<3>(result));
        EXPECT_EQ(std::get<2>(result), "");
        EXPECT_EQ(m_reporter.Messages(), std::vector<std::string>{c.message});
    }
}

// What the command line and profiles keep of a typed text is what these
// entries hold.
TEST_F(KeyboardPageTest, EntriesHoldWhatTheActionVocabularyKeeps) {
    for (int id : {1020, 1065}) {
        // Each entry's maximum length matches kEntryTextLimit, so text typed here is never longer
        // than the command line and profiles keep.
        EXPECT_EQ(Entry(id)->maxLength(), static_cast<int>(kEntryTextLimit)) << id;
    }
}

TEST_F(MousePageTest, EntriesHoldWhatTheActionVocabularyKeeps) {
    for (int id : {1079, 1080, 1081, 1082, 1090}) {
        EXPECT_EQ(Entry(id)->maxLength(), static_cast<int>(kEntryTextLimit)) << id;
    }
}

TEST_F(GamepadPageTest, OneRadioStaysCheckedAndTheDirectionsStayHidden) {
    EXPECT_EQ(RunGetAction(), (Result{0, 0, "", false}));
    // Clicking 1090 and then 1084 leaves only 1084 checked; its code is 2.
    Click(1090);
    Click(1084);
    EXPECT_EQ(Checked(), (std::set<int>{1084}));
    EXPECT_EQ(RunGetAction(), (Result{2, 0, "GameKey2", false}));
    Click(1095);
    EXPECT_EQ(RunGetAction(), (Result{0, 0, "", false}));

    // The handler also unchecks the hidden directions, which the group passes over.
    Button(1097)->setChecked(true);
    // The click on 1085 unchecks 1097 as well, leaving 1085 alone.
    Click(1085);
    EXPECT_EQ(Checked(), (std::set<int>{1085}));
    for (int id : {1096, 1097, 1098, 1099}) {
        EXPECT_FALSE(Button(id)->isVisible()) << id;
        EXPECT_FALSE(Button(id)->isEnabled()) << id;
    }
}

}  // namespace
}  // namespace vantrel
