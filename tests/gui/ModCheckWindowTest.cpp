#include <QLabel>
#include <QPushButton>

#include "gui/ModCheckWindow.h"
#include "strings/Tbl.h"
#include "support/EditorWindow.h"
#include "support/DocumentSetup.h"
#include "workspace/Workspace.h"

namespace ostrel {
namespace {

class CheckWindow : public test::EditorWindow {
protected:
    // The start-up folder's string tables and icons are empty: here they hold a few, so that the
    // zero values of its tables refer to something.
    void StartWithStrings() {
        Start();
        Workspace& ws = window->workspace();
        for (int t = 0; t < TblKindCount; ++t) test::SetGameFile(ws, t, MakeTbl({"one", "two"}));
        Bytes icons(6 + 8 * 4, 0);
        icons[0] = 4;
        test::SetGameFile(ws, CustomIconsFile, icons);
    }
    ModCheckWindow* OpenCheck() {
        window->MenuItem("CheckMod")->trigger();
        auto* check = window->findChild<ModCheckWindow*>("ModCheckWindow");
        EXPECT_NE(check, nullptr);
        return check;
    }
    QStringList Row(ModCheckWindow* check, int row) {
        QStringList texts;
        QTreeWidgetItem* item = check->CheckFindings->topLevelItem(row);
        for (int column = 0; item && column < item->columnCount(); ++column) texts << item->text(column);
        return texts;
    }
};

TEST_F(CheckWindow, ListsAFindingAndADoubleClickPutsTheFocusInItsField) {
    StartWithStrings();
    Table(KindUnits).SetValue(5, 12, 250);  // the computer idle order, on the AI page
    ModCheckWindow* check = OpenCheck();
    ASSERT_TRUE(check && check->isVisible());
    EXPECT_EQ(check->CheckSummary->text(), "1 error, 0 warnings");
    ASSERT_EQ(check->CheckFindings->topLevelItemCount(), 1);
    QStringList row = Row(check, 0);
    EXPECT_EQ(row.mid(0, 2), (QStringList{"Error", "units.dat"}));
    EXPECT_TRUE(row[2].startsWith("5 ")) << row[2].toStdString();
    // The field by the caption its page shows.
    EXPECT_EQ(row.mid(3), (QStringList{"Computer Idle", "250", "orders.dat has 189 entries (0-188, 189 = none)"}));

    QTreeWidgetItem* item = check->CheckFindings->topLevelItem(0);
    check->CheckFindings->setCurrentItem(item);
    const QPoint at = check->CheckFindings->visualItemRect(item).center();
    QTest::mouseClick(check->CheckFindings->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(check->CheckFindings->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(window->Editors->currentIndex(), KindUnits);
    EXPECT_EQ(window->UnitTabs->currentIndex(), UnitPageAI);
    EXPECT_EQ(window->SelectedEntryId(), 5);
    EXPECT_EQ(window->focusWidget(), List("UnitAICompIdle"));
}

TEST_F(CheckWindow, FollowsEditsAndChecksAgainOnAClick) {
    StartWithStrings();
    Table(KindWeapons).SetValue(0, 1, 300);  // graphics past the flingy table
    ModCheckWindow* check = OpenCheck();
    ASSERT_EQ(check->CheckFindings->topLevelItemCount(), 1);

    // Mended on the page as a person does: the list follows the edit.
    Show(KindWeapons, 0);
    Type(Edit("WeapGraphics"), "12");
    QTest::keyClick(Edit("WeapGraphics"), Qt::Key_Tab);
    EXPECT_EQ(Table(KindWeapons).Value(0, 1), 12);
    EXPECT_EQ(check->CheckFindings->topLevelItemCount(), 0);
    EXPECT_EQ(check->CheckSummary->text(), "No problems found.");

    // A change the window was not told about shows after "Check Again".
    Table(KindWeapons).SetValue(3, 3, 0x8000);
    QTest::mouseClick(check->CheckAgain, Qt::LeftButton);
    ASSERT_EQ(check->CheckFindings->topLevelItemCount(), 1);
    EXPECT_EQ(Row(check, 0)[0], "Warning");
    EXPECT_EQ(check->CheckSummary->text(), "0 errors, 1 warning");
}

// Entries are named as the tree names them and fields as their pages show them, relabelled ones too.
TEST_F(CheckWindow, NamesEntriesAsTheTreeAndFieldsAsThePage) {
    StartWithStrings();
    Workspace& ws = window->workspace();
    const char label[] = "Marine Rifle\0*\0Weapons";
    test::SetGameFile(ws, TblStatTxt, MakeTbl({std::string(label, sizeof(label) - 1), "Flamer"}));
    Table(KindWeapons).SetValue(4, 0, 1);    // labelled by the first string
    Table(KindWeapons).SetValue(4, 1, 300);  // graphics past the flingy table
    ModCheckWindow* check = OpenCheck();
    ASSERT_EQ(check->CheckFindings->topLevelItemCount(), 1);
    EXPECT_EQ(Row(check, 0)[2], QString::fromStdString("4 " + ws.EntryLists[KindWeapons][4])) << "custom labels off";

    ws.SetUseCustomLabels(true);
    window->Pages().EnsureControl("WeapGraphics");
    Find<QLabel>("LabelWeapGraphics")->setText("Missile:");  // as Data/Labels.txt gives it
    QTest::mouseClick(check->CheckAgain, Qt::LeftButton);
    ASSERT_EQ(check->CheckFindings->topLevelItemCount(), 1);
    EXPECT_EQ(Row(check, 0).mid(2, 2), (QStringList{"4 Marine Rifle", "Missile"}));
}

}  // namespace
}  // namespace ostrel
