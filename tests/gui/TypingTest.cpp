// Typing into the editor pages with real key events: one typing makes one value, stored exactly as
// typed or not at all; the wheel never edits; nothing goes into an entry the page does not show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "dat/FileData.h"
#include "gui/MainWindow.h"
#include "gui/UpDownButtons.h"
#include "support/EditorWindow.h"

namespace ostrel {
namespace {

class Typing : public test::EditorWindow {
protected:
    // Runs the pending events after showing so the page's boxes hold the entry's values before
    // keys are sent.
    void Show(int kind, int id, int unitPage = UnitPageBasic) {
        EditorWindow::Show(kind, id, unitPage);
        QCoreApplication::processEvents();
    }
    // Clicks into the box, selects its text and types the keys: '^' is the Home key, '<' Backspace.
    void TypeKeys(QLineEdit* box, const char* keys) {
        // A real click gives the box focus, as a person's click would; the assertion stops the
        // test if it did not.
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
        // With everything selected, the first typed key replaces the old text, so "7" over "20"
        // makes "7".
        box->selectAll();
        // Each character is one key: "5^-" types 5, goes Home and types a minus, giving "-5".
        for (const char* key = keys; *key; ++key) {
            if (*key == '^')
                QTest::keyClick(box, Qt::Key_Home);
            else if (*key == '<')
                QTest::keyClick(box, Qt::Key_Backspace);
            else
                QTest::keyClicks(box, QString(QChar(*key)));
        }
    }
    void Leave(QLineEdit* box, bool byEnter) {
        // Return and Tab both end the typing; the cases run with both.
        if (byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::keyClick(box, Qt::Key_Tab);
    }
    QString Status() const { return window->statusBar()->currentMessage(); }
    // Counts the undo steps, so one typing should add exactly one.
    size_t Steps() { return window->workspace().Doc.History().Size(); }
};

// ---- one typing, one value ----

struct TypingCase {
    const char* what;
    int kind;
    int unitPage;
    const char* box;
    int variable;
    // Value written into entry 2 before the typing; also what one undo must bring back.
    int32_t before;
    const char* keys;
    bool byEnter;
    // Value the table must hold after leaving the box; equal to before when the typing is refused.
    int32_t stored;
    const char* shown;
    // A refused typing gives the range in the status bar.
    const char* status;  // "" for none
};

class EveryBox : public Typing, public testing::WithParamInterface<TypingCase> {};

TEST_P(EveryBox, TheTypedTextIsStoredAsOneStepOrNothingIs) {
    const TypingCase& c = GetParam();
    Start();
    // Every case edits entry 2 only.
    Table(c.kind).SetValue(2, c.variable, c.before);
    Show(c.kind, 2, c.unitPage);
    // Cleared after the setup write so only the typing itself is counted.
    window->workspace().Doc.ClearHistory();
    QLineEdit* box = Edit(c.box);
    TypeKeys(box, c.keys);
    Leave(box, c.byEnter);
    EXPECT_EQ(Table(c.kind).Value(2, c.variable), c.stored);
    EXPECT_EQ(box->text().toStdString(), c.shown);
    EXPECT_EQ(Status().toStdString(), c.status);
    const bool changed = c.stored != c.before;
    // Each key that fits writes at once, yet the whole typing must leave a single step.
    ASSERT_EQ(Steps(), changed ? 1u : 0u) << "one step per typing, none for a refused one";
    if (changed) {
        window->UndoExecute();
        EXPECT_EQ(Table(c.kind).Value(2, c.variable), c.before) << "one undo takes the whole typing back";
    }
}

// The range texts use each box's caption.
constexpr const char* ArmorRange = "Armor takes 0 to 255";
constexpr const char* MineralsRange = "Minerals takes 0 to 65535";
constexpr const char* HitPointsRange = "Hit Points takes 0 to 8388607";

INSTANTIATE_TEST_SUITE_P(
    Boxes, EveryBox,
    testing::Values(
        TypingCase{"OneByte", KindUnits, UnitPageBasic, "UnitArmor", 27, 20, "7", false, 7, "7", ""},
        TypingCase{"OneByteTooLarge", KindUnits, UnitPageBasic, "UnitArmor", 27, 20, "300", false, 20, "20", ArmorRange},
        TypingCase{"OneByteTooLargeByEnter", KindUnits, UnitPageBasic, "UnitArmor", 27, 20, "300", true, 20, "20",
                   ArmorRange},
        TypingCase{"MinusFirst", KindUnits, UnitPageBasic, "UnitArmor", 27, 20, "-5", false, -5, "251", ""},
        TypingCase{"MinusLast", KindUnits, UnitPageBasic, "UnitArmor", 27, 20, "5^-", false, -5, "251", ""},
        TypingCase{"MinusAlone", KindUnits, UnitPageBasic, "UnitArmor", 27, 20, "-", false, 20, "20", ArmorRange},
        TypingCase{"Letters", KindUnits, UnitPageBasic, "UnitArmor", 27, 20, "1x", false, 20, "20", ArmorRange},
        TypingCase{"TwoBytes", KindUnits, UnitPageBasic, "UnitMinerals", 45, 60, "65535", false, 65535, "65535", ""},
        TypingCase{"TwoBytesTooLarge", KindUnits, UnitPageBasic, "UnitMinerals", 45, 60, "70000", false, 60, "60",
                   MineralsRange},
        TypingCase{"TwoBytesSigned", KindUnits, UnitPageBasic, "UnitMinerals", 45, 60, "-1", true, -1, "65535", ""},
        TypingCase{"FourBytes", KindFlingy, -1, "FlingyHaltDist", 3, 5, "123456", false, 123456, "123456", ""},
        TypingCase{"FourBytesTooLarge", KindFlingy, -1, "FlingyHaltDist", 3, 5, "2147483648", false, 5, "5",
                   "Halt Distance takes 0 to 2147483647"},
        TypingCase{"Divided", KindUnits, UnitPageBasic, "UnitHP", 8, 2560, "10.5", false, 2688, "10.5", ""},
        TypingCase{"DividedRounded", KindUnits, UnitPageBasic, "UnitHP", 8, 2560, "10.3", true, 2637, "10.3",
                   "Hit Points 10.3 is stored as 10.30078125, the nearest value the field holds"},
        TypingCase{"DividedTooLarge", KindUnits, UnitPageBasic, "UnitHP", 8, 2560, "99999999", false, 2560, "10",
                   HitPointsRange},
        TypingCase{"Halves", KindUnits, UnitPageBasic, "UnitSupProv", 50, 4, "1.5", false, 3, "1.5", ""},
        TypingCase{"ListWithNumberBox", KindUnits, UnitPageGraphics, "UnitPortrait", 44, 0, "3", false, 3, "3", ""},
        TypingCase{"Emptied", KindUnits, UnitPageBasic, "UnitArmor", 27, 20, "<", false, 0, "0", ""}),
    [](const testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.what); });

TEST_F(Typing, AListWithANumberBoxFollowsTheTypedNumber) {
    Start();
    Show(KindUnits, 2, UnitPageGraphics);
    QComboBox* list = List("UnitPortraitList");
    // The list needs more than three items so index 3 exists.
    ASSERT_GT(list->count(), 3);
    QLineEdit* box = Edit("UnitPortrait");
    TypeKeys(box, "3");
    Leave(box, false);
    EXPECT_EQ(list->currentIndex(), 3);
}

TEST_F(Typing, AStoredFractionIsShownAndTypedBackUnchanged) {
    Start();
    // 2688 / 256 = 10.5, so the box shows "10.5" and typing the same text stores no change.
    Table(KindUnits).SetValue(2, 8, 2688);
    Show(KindUnits, 2);
    QLineEdit* hp = Edit("UnitHP");
    EXPECT_EQ(hp->text(), "10.5");
    TypeKeys(hp, "10.5");
    Leave(hp, false);
    EXPECT_EQ(Table(KindUnits).Value(2, 8), 2688);
    // An unchanged value adds no step.
    EXPECT_EQ(Steps(), 0u);
}

TEST_F(Typing, AFlagChangesByItsKeyAsOneStep) {
    Start();
    Show(KindUnits, 2, UnitPageAdvanced);
    window->workspace().Doc.ClearHistory();
    auto* flag = Find<QCheckBox>("UnitMov01");
    flag->setFocus();
    // Space toggles the focused check box; the flag is variable 10 of the unit.
    QTest::keyClick(flag, Qt::Key_Space);
    EXPECT_EQ(Table(KindUnits).Value(2, 10), 1);
    EXPECT_EQ(Steps(), 1u);
}

TEST_F(Typing, ACommandsShortcutEndsTheTypingFirst) {
    Start();
    Table(KindUnits).SetValue(2, 27, 20);
    Show(KindUnits, 2);
    window->workspace().Doc.ClearHistory();
    QLineEdit* armor = Edit("UnitArmor");
    TypeKeys(armor, "300");
    // "30" fits, so it is already written when the shortcut comes.
    EXPECT_EQ(Table(KindUnits).Value(2, 27), 30) << "what fits is written as it is typed";
    QTest::keyClick(armor, Qt::Key_PageDown, Qt::ControlModifier);  // the next page
    // The shortcut ends the typing first; "300" is refused and the value before the typing comes
    // back.
    EXPECT_EQ(Table(KindUnits).Value(2, 27), 20);
    // Writing 30 and taking it back leave no step behind.
    EXPECT_EQ(window->workspace().Doc.History().Size(), 0u);
}

TEST_F(Typing, TheCaptionOfARangeIsTheOneThePageShows) {
    Start();
    Show(KindUnits, 2);
    // The range message takes its caption from the label as shown, without the colon.
    Find<QLabel>("LabelUnitArmor")->setText("Plating:");  // as Data/Labels.txt gives it
    QLineEdit* armor = Edit("UnitArmor");
    TypeKeys(armor, "300");
    Leave(armor, false);
    EXPECT_EQ(Status(), "Plating takes 0 to 255");
}

// ---- nothing written into an entry the page does not show ----

TEST_F(Typing, AtStartTheFirstEntryIsSelectedAndTakesWhatIsTyped) {
    Start();
    QTreeWidget* tree = window->CurrentTree();
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_TRUE(tree->currentItem()->isSelected());
    const int shown = window->SelectedEntryId();
    EXPECT_GE(shown, 0);
    const int kind = window->workspace().CurrentKind;
    ASSERT_EQ(kind, KindUnits);
    Table(KindUnits).SetValue(shown, 45, 60);
    // The value was set in the table directly, so the page is refreshed from the chosen entry
    // before it is read.
    window->ListChange();
    QLineEdit* minerals = Edit("UnitMinerals");
    EXPECT_EQ(minerals->text(), "60");
    TypeKeys(minerals, "77");
    Leave(minerals, false);
    EXPECT_EQ(Table(KindUnits).Value(shown, 45), 77);
    // The typing must not change which entry is selected.
    EXPECT_EQ(window->SelectedEntryId(), shown);
}

// ---- the wheel never edits ----

TEST_F(Typing, TheWheelOverAnyControlFocusedOrNotChangesNothing) {
    Start();
    Table(KindUnits).SetValue(2, 26, 1);
    Table(KindUnits).SetValue(2, 27, 20);
    Table(KindUnits).SetValue(2, 47, 48);
    Show(KindUnits, 2);
    const FileData& units = Table(KindUnits);
    // Copy of the whole units table, entries times variables, to compare after the wheel.
    const std::vector<int32_t> before(units.Values(), units.Values() + units.OutputEntrycount() * units.Varcount());
    auto* upDown = Find<UpDownButtons>("UnitTimeSecUpDown");
    QWidget* controls[] = {List("UnitSize"), Edit("UnitArmor"), Find<QCheckBox>("UnitIsBW"), upDown,
                           upDown->UpButton(), upDown->DownButton(), window->SearchText, window->JumpToID};
    for (QWidget* control : controls)
        for (bool focused : {false, true}) {
            if (focused)
                control->setFocus();
            else
                window->CurrentTree()->setFocus();
            const QString text = window->SearchText->currentText();
            Wheel(control, 1);
            // One step up and two down, so a control that reacted would end one step off where it
            // started.
            Wheel(control, -2);
            EXPECT_EQ(List("UnitSize")->currentIndex(), 1) << control->objectName().toStdString() << focused;
            EXPECT_EQ(window->SearchText->currentText(), text);
            // Armor 20 and size index 1 come from the values set above.
            EXPECT_EQ(Edit("UnitArmor")->text(), "20");
        }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), Table(KindUnits).Values()));
    EXPECT_EQ(Steps(), 0u);
}

TEST_F(Typing, TheWheelOverAFocusedListScrollsThePage) {
    Start();
    Show(KindUnits, 2, UnitPageAdvanced);
    auto* subunit = List("UnitSub1");
    subunit->setFocus();
    const int index = subunit->currentIndex();
    auto* scroll = Find<QScrollArea>("UnitAdvScroll");
    const int top = scroll->verticalScrollBar()->value();
    Wheel(subunit, 1);
    EXPECT_EQ(subunit->currentIndex(), index);
    // The scroll check is made only when the page can scroll at all.
    if (scroll->verticalScrollBar()->maximum() > 0) {
        EXPECT_GT(scroll->verticalScrollBar()->value(), top);
    }
}

// ---- the ID box ----

TEST_F(Typing, AnIdTheListDoesNotHoldTurnsTheBoxRedAndSaysWhy) {
    Start();
    window->JumpToID->setText("9999");
    window->JumpToIDButtonClick();
    // The units IDs go from 0 to 227, so 9999 is outside them.
    EXPECT_EQ(Status(), "There is no entry 9999: the IDs go from 0 to 227");
    EXPECT_EQ(window->JumpToID->palette().color(QPalette::Base), QColor(Qt::red));
    // The box colour and the status text report the error; no message pops up.
    EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace ostrel
