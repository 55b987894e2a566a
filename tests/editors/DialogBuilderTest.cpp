#include "ui/DialogBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "dialogs/DialogTemplates.h"
#include "ui/QtOwnership.h"

namespace vantrel {
namespace {

ControlTemplate Control(int id, ControlKind kind, unsigned styles = kNoStyle) {
    ControlTemplate control;
    control.id = id;
    control.kind = kind;
    control.text = "x";
    control.width = 20;
    control.height = 10;
    control.styles = styles;
    return control;
}

/// A template built into a plain widget, without any page's handlers.
struct BuiltDialog {
    explicit BuiltDialog(const DialogTemplate& dialogTemplate)
        : controls(BuildDialog(dialogTemplate, widget)) {}
    QAbstractButton* Button(int id) const { return controls.Get<QAbstractButton>(id); }
    std::set<int> Checked() const {
        std::set<int> checked;
        for (const auto& [id, widget] : controls.byId) {
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (button != nullptr && button->isChecked()) {
                checked.insert(id);
            }
        }
        return checked;
    }
    void Check(std::initializer_list<int> ids) const {
        for (int id : ids) {
            Button(id)->setChecked(true);
        }
    }

    QWidget widget;
    DialogControls controls;
};

TEST(DialogUnits, MapLikeTheWindowsDialogManager) {
    // SimSun 9 pt at 96 dpi: base units 6 x 12.
    const DialogBaseUnits simSun{6, 12};
    EXPECT_EQ(MapDialogRect(simSun, 0, 0, 344, 211), QRect(0, 0, 516, 317));
    // Each edge is rounded on its own, so widths follow the edges.
    EXPECT_EQ(MapDialogRect(simSun, 59, 27, 24, 10), QRect(89, 41, 36, 15));
    EXPECT_EQ(MapDialogRect(DialogBaseUnits{7, 15}, 1, 1, 2, 3), QRect(2, 2, 3, 6));
}

TEST(DialogUnits, ComeFromTheDialogFont) {
    const QFont font = ChooseDialogFont("宋体", 9);
    const DialogBaseUnits units = BaseUnitsOf(font);
    const QFontMetrics metrics(font);
    // The character height at the font's size, not its line height.
    EXPECT_EQ(units.y, QFontInfo(font).pixelSize());
    const double average =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    EXPECT_NEAR(units.x, average, 0.5);

    BuiltDialog dialog(KeyboardPageTemplate());
    EXPECT_DOUBLE_EQ(dialog.controls.unitX, units.x / 4.0);
    EXPECT_DOUBLE_EQ(dialog.controls.unitY, units.y / 8.0);
    EXPECT_EQ(dialog.widget.size(), MapDialogRect(units, 0, 0, 344, 211).size());
    // Where the template puts it, as high as its text's line needs.
    const QRect placed = MapDialogRect(units, 59, 27, 24, 10);
    const QRect radio = dialog.controls.byId.at(1022)->geometry();
    EXPECT_EQ(radio.topLeft(), placed.topLeft());
    EXPECT_EQ(radio.width(), placed.width());
    EXPECT_EQ(radio.height(), std::max(placed.height(), metrics.height()));
    EXPECT_EQ(dialog.widget.font(), dialog.controls.font);
}

// Chinese fonts add room above and below their characters; the dialog units
// leave it out, so that a template is as high in them as in 9-point 宋体.
TEST(DialogUnits, LeaveOutTheExtraRoomOfTallLines) {
    for (const char* family : {"WenQuanYi Zen Hei", "Noto Sans CJK SC"}) {
        if (!QFontDatabase::hasFamily(QString::fromUtf8(family))) {
            continue;
        }
        const QFont font(QString::fromUtf8(family), 9);
        ASSERT_GT(QFontMetrics(font).height(), QFontInfo(font).pixelSize()) << family;
        EXPECT_EQ(BaseUnitsOf(font).y, QFontInfo(font).pixelSize()) << family;
    }
}

// The font and units are chosen once per face and size and then reused: a
// dialog of another size or face must not get the first one's.
TEST(DialogFont, FollowsEachTemplatesFaceAndSize) {
    struct Case {
        std::string face;
        int pointSize;
    };
    for (const Case& c :
         {Case{"宋体", 9}, Case{"宋体", 12}, Case{"宋体", 9}, Case{"Vantrel No Such Face", 10}}) {
        DialogTemplate dialogTemplate = KeyboardPageTemplate();
        dialogTemplate.fontName = c.face;
        dialogTemplate.fontPointSize = c.pointSize;
        BuiltDialog dialog(dialogTemplate);
        const QFont font = ChooseDialogFont(c.face, c.pointSize);
        EXPECT_EQ(font.pointSize(), c.pointSize) << c.face;
        EXPECT_EQ(dialog.controls.font, font) << c.face << " " << c.pointSize;
        const DialogBaseUnits units = BaseUnitsOf(font);
        EXPECT_DOUBLE_EQ(dialog.controls.unitX, units.x / 4.0) << c.face << " " << c.pointSize;
        EXPECT_DOUBLE_EQ(dialog.controls.unitY, units.y / 8.0) << c.face << " " << c.pointSize;
    }
    EXPECT_NE(ChooseDialogFont("宋体", 9), ChooseDialogFont("宋体", 12));
}

TEST(DialogFont, ShowsEveryTextOfThePages) {
    const QFont font = ChooseDialogFont("宋体", 9);
    EXPECT_EQ(font.pointSize(), 9);
    const QFontMetrics metrics(font);
    for (const DialogTemplate* dialog :
         {&KeyboardPageTemplate(), &MousePageTemplate(), &GamepadPageTemplate()}) {
        for (const ControlTemplate& control : dialog->controls) {
            std::vector<std::string> texts = control.items;
            texts.push_back(control.text);
            for (const std::string& text : texts) {
                for (char32_t c : QString::fromStdString(text).toUcs4()) {
                    EXPECT_TRUE(metrics.inFontUcs4(c))
                        << text << " in " << font.family().toStdString();
                }
            }
        }
    }
}

TEST(DialogBuilder, GivesControlsTheirIdsAndStyles) {
    BuiltDialog keyboard(KeyboardPageTemplate());
    QWidget* radio = keyboard.controls.byId.at(1022);
    EXPECT_EQ(radio->objectName(), "1022");
    EXPECT_EQ(radio->property("controlId").toInt(), 1022);
    EXPECT_EQ(keyboard.Button(1022)->text(), "无");
    // Only controls with an id are addressable; every id of the template is.
    EXPECT_EQ(keyboard.controls.byId.size(), 4u + 2u + 2u + 19u + 13u + 9u);
    EXPECT_TRUE(keyboard.controls.Get<QLineEdit>(1020)->hasFrame());
    EXPECT_TRUE(keyboard.Checked().empty());

    BuiltDialog gamepad(GamepadPageTemplate());
    gamepad.widget.show();
    for (int id : {1096, 1097, 1098, 1099}) {
        EXPECT_FALSE(gamepad.controls.byId.at(id)->isVisible()) << id;
        EXPECT_FALSE(gamepad.controls.byId.at(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(gamepad.controls.byId.at(1083)->isVisible());
}

// Tab stops in template order; a radio group is one stop, at its first
// checked radio that is shown and enabled, else at its first shown and enabled
// one.
TEST(DialogBuilder, SetsTheTabOrderByTemplateOrder) {
    auto tabStops = [](const BuiltDialog& dialog) {
        std::vector<int> ids;
        for (QWidget* widget = dialog.widget.nextInFocusChain(); widget != &dialog.widget;
             widget = widget->nextInFocusChain()) {
            if ((widget->focusPolicy() & Qt::TabFocus) != 0 &&
                widget->parentWidget() == &dialog.widget) {
                ids.push_back(widget->property("controlId").toInt());
            }
        }
        return ids;
    };
    BuiltDialog keyboard(KeyboardPageTemplate());
    EXPECT_EQ(tabStops(keyboard),
              (std::vector<int>{1022, 1041, 1054, 1016, 1017, 1018, 1019, 1020, 1065, 1067, 1068}));
    keyboard.Check({1030, 1053});
    keyboard.Button(1062)->click();
    EXPECT_EQ(tabStops(keyboard),
              (std::vector<int>{1030, 1053, 1062, 1016, 1017, 1018, 1019, 1020, 1065, 1067, 1068}));
    // Two checked radios: the first one in template order.
    keyboard.Check({1023});
    EXPECT_EQ(tabStops(keyboard).front(), 1023);
    keyboard.Button(1023)->setChecked(false);
    keyboard.Button(1030)->setChecked(false);
    EXPECT_EQ(tabStops(keyboard).front(), 1022);

    BuiltDialog mouse(MousePageTemplate());
    EXPECT_EQ(tabStops(mouse),
              (std::vector<int>{1074, 1070, 1071, 1072, 1073, 1079, 1080, 1081, 1082, 1090, 1091}));
    // 1089 closes the group that 1074 opens: the group's stop moves with it.
    mouse.Button(1089)->click();
    EXPECT_EQ(tabStops(mouse),
              (std::vector<int>{1070, 1071, 1072, 1073, 1079, 1080, 1081, 1082, 1089, 1090, 1091}));

    // The hidden, disabled directions are passed over, even when checked; a
    // radio that is hidden or disabled later gives the stop on.
    BuiltDialog gamepad(GamepadPageTemplate());
    gamepad.Check({1096});
    EXPECT_EQ(tabStops(gamepad), std::vector<int>{1083});
    gamepad.Button(1083)->hide();
    EXPECT_EQ(tabStops(gamepad), std::vector<int>{1084});
    gamepad.Button(1084)->setEnabled(false);
    EXPECT_EQ(tabStops(gamepad), std::vector<int>{1085});
    gamepad.Button(1083)->show();
    EXPECT_EQ(tabStops(gamepad), std::vector<int>{1083});
    // A disabled page keeps its stops.
    gamepad.widget.setEnabled(false);
    EXPECT_EQ(tabStops(gamepad), std::vector<int>{1083});
}

TEST(RadioGroups, RunFromOneGroupOpenerToTheNextOfAnyKind) {
    DialogTemplate dialogTemplate;
    dialogTemplate.width = 100;
    dialogTemplate.height = 100;
    dialogTemplate.controls = {
        Control(1, ControlKind::RadioButton),  // no opener before it: a group of its own
        Control(2, ControlKind::RadioButton), Control(3, ControlKind::RadioButton, kOpensGroup),
        Control(-1, ControlKind::GroupBox),  // a group box does not open a group
        Control(4, ControlKind::RadioButton), Control(-1, ControlKind::Label, kOpensGroup),
        Control(5, ControlKind::RadioButton), Control(6, ControlKind::CheckBox, kOpensGroup),
        Control(7, ControlKind::RadioButton),
    };
    BuiltDialog dialog(dialogTemplate);
    dialog.Check({1, 2, 3, 4, 5, 7});
    dialog.Button(2)->click();
    EXPECT_EQ(dialog.Checked(), (std::set<int>{2, 3, 4, 5, 7}));
    dialog.Button(4)->click();
    EXPECT_EQ(dialog.Checked(), (std::set<int>{2, 4, 5, 7}));
    dialog.Button(5)->click();
    dialog.Button(7)->click();
    dialog.Button(6)->click();  // a check box is no radio of the group
    EXPECT_EQ(dialog.Checked(), (std::set<int>{2, 4, 5, 6, 7}));
}

TEST(RadioGroups, OfTheKeyboardTemplate) {
    BuiltDialog dialog(KeyboardPageTemplate());
    dialog.Check({1022, 1041, 1054, 1067, 1068, 1016});
    dialog.Button(1036)->click();  // 空格: the special-key group only
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1036, 1041, 1054, 1067, 1068, 1016}));
    dialog.Button(1053)->click();  // F12: the function-key group only
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1036, 1053, 1054, 1067, 1068, 1016}));
    dialog.Button(1062)->click();  // 快进: the multimedia group, up to the label
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1036, 1053, 1062, 1067, 1068, 1016}));
    dialog.Button(1067)->click();  // 1067 and 1068 are alone in their groups
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1036, 1053, 1062, 1067, 1068, 1016}));
}

TEST(RadioGroups, OfTheMouseTemplate) {
    BuiltDialog dialog(MousePageTemplate());
    dialog.Check({1074, 1075, 1076, 1077, 1078, 1071});
    // The group opened by 1074 runs past the boxes and fields up to "刻度".
    dialog.Button(1089)->click();
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1089, 1071}));
    dialog.Button(1078)->click();
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1078, 1071}));
}

TEST(RadioGroups, OfTheGamepadTemplate) {
    BuiltDialog dialog(GamepadPageTemplate());
    dialog.Check({1083, 1090, 1095, 1096});
    dialog.Button(1085)->click();
    // All radios are one group; the hidden, disabled direction is passed over,
    // as the dialog manager passes over it.
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1085, 1096}));
}

TEST(RadioGroups, ClickKeepsACheckedRadioAndCodeTouchesOnlyOne) {
    BuiltDialog dialog(MousePageTemplate());
    dialog.Button(1075)->click();
    dialog.Button(1075)->click();
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1075}));
    dialog.Button(1076)->setChecked(true);
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1075, 1076}));
    dialog.Button(1076)->setChecked(false);
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1075}));
}

TEST(RadioGroups, ArrowKeysMoveWithinTheGroupAndClick) {
    BuiltDialog dialog(KeyboardPageTemplate());
    dialog.Button(1022)->click();
    QTest::keyClick(dialog.Button(1022), Qt::Key_Down);
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1027}));
    // Backwards from the first radio wraps to the last of the group.
    QTest::keyClick(dialog.Button(1022), Qt::Key_Up);
    EXPECT_EQ(dialog.Checked(), (std::set<int>{1036}));
}

TEST(DialogBuilder, GroupBoxesLetClicksThrough) {
    // The outer group box of the keyboard page comes after the radios.
    BuiltDialog dialog(KeyboardPageTemplate());
    QWidget* radio = dialog.controls.byId.at(1023);
    EXPECT_EQ(dialog.widget.childAt(radio->geometry().center()), radio);
    QTest::mouseClick(&dialog.widget, Qt::LeftButton, {}, radio->geometry().center());
}

TEST(DialogBuilder, DropDownComboStartsEmptyAndLosesItsSelectionWhenTypedInto) {
    BuiltDialog dialog(MousePageTemplate());
    auto* combo = dialog.controls.Get<QComboBox>(1091);
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "往前滚动");
    EXPECT_EQ(combo->itemText(1), "往后滚动");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->currentText(), "");

    combo->setCurrentIndex(1);
    QTest::keyClicks(combo->lineEdit(), "x");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->lineEdit()->text(), "往后滚动x");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->count(), 2);  // typed text is never added as an item
}

TEST(DialogBuilder, FactoryControlsTakeTheirPlace) {
    DialogTemplate dialogTemplate;
    dialogTemplate.controls = {Control(7, ControlKind::TabControl)};
    QWidget dialog;
    QWidget* made = nullptr;
    const DialogControls controls = BuildDialog(
        dialogTemplate, dialog, [&made](const ControlTemplate& control, QWidget* parent) {
            if (control.kind != ControlKind::TabControl) {
                return static_cast<QWidget*>(nullptr);
            }
            made = MakeChild<QGroupBox>(parent);
            return made;
        });
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(controls.byId.at(7), made);
    EXPECT_EQ(made->parentWidget(), &dialog);
    EXPECT_EQ(made->objectName(), "7");
}

}  // namespace
}  // namespace vantrel
