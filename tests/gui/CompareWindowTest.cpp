// The compare window in the running editor: choosing files, comparing, merging and the merge
// question, driven through the widgets.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>

#include "dat/FormatFiles.h"
#include "gui/CompareFilesWindow.h"
#include "gui/CompareResultModel.h"
#include "gui/MergeDialog.h"
#include "support/EditorWindow.h"
#include "workspace/ImportDescription.h"

namespace ostrel {
namespace {

// Fixture for the compare dialog. SetUp starts the editor and shows the dialog, the helpers write
// units files into the test folder and read the result model, and tests reach the dialog's widgets
// directly through box.
class CompareWindow : public test::EditorWindow {
protected:
    // Start runs before the dialog is fetched from window. When ASSERT_NE fails it leaves SetUp
    // early with box still null. Waiting for exposure makes later clicks and popups act on a
    // visible window.
    void SetUp() override {
        Start();
        box = window->CompareDialog();
        ASSERT_NE(box, nullptr);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    }
    void TearDown() override {
        // box is still null when SetUp stopped at its first assertion, so the hide is guarded.
        if (box) box->hide();
    }
    // A units file in the folder: the default table with these values changed.
    std::string UnitsFile(const std::string& name, std::initializer_list<std::tuple<int, int, int32_t>> cells) {
        // Loads the default units table and applies each (entry, value index, value) triple, so
        // the written file differs from the default only in the listed cells. An empty list writes
        // a plain copy of the default.
        FileData units = PrivateTable(KindUnits, window->workspace().FormatLines[KindUnits]);
        units.LoadChecked(window->workspace().DefaultDatPath(KindUnits), folder.Path());
        for (auto [e, v, value] : cells) units.SetValue(e, v, value);
        std::string path = folder.File(name);
        units.WriteDatFile(path);
        return path;
    }
    FileData ReadUnits(const std::string& path) {
        // Reads a written file back with the same format lines as UnitsFile, for checking what a
        // merge stored.
        FileData units = PrivateTable(KindUnits, window->workspace().FormatLines[KindUnits]);
        units.LoadChecked(path, folder.Path());
        return units;
    }
    // Cell and RowCount read the dialog's result model rather than the view. Cell returns one
    // cell's display text.
    QString Cell(int row, int column) const { return box->ResultModel()->index(row, column).data().toString(); }
    int RowCount() const { return box->ResultModel()->rowCount(); }
    // Chooses a file through the kind popup as a person does: the button, then the kind's item.
    void FromPopup(QPushButton* button, int kind) {
        // The popup must be open before the item is triggered. Because the item is triggered
        // directly rather than clicked, the list is hidden by hand afterwards.
        Click(button);
        ASSERT_TRUE(box->List->isVisible());
        box->KindItems[static_cast<size_t>(kind)]->trigger();
        box->List->hide();
    }

    CompareFilesWindow* box = nullptr;
};

// The zero-delay timer fires only once an event loop runs, so shown can become true only if
// trigger() runs the dialog in a loop of its own. The lambda checks visibility and title there and
// then closes the dialog with Escape.
TEST_F(CompareWindow, TheFileMenuOpensItAndEscapeClosesIt) {
    // SetUp already showed the dialog. Hiding it first means the menu item itself has to show it.
    box->hide();
    QAction* item = window->MenuItem("FileCompareMerge");
    ASSERT_TRUE(item->isEnabled());
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+M"));
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = box->isVisible() && box->windowTitle() == "Compare/Merge DAT Files";
        QTest::keyClick(box, Qt::Key_Escape);
    });
    item->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(box->isVisible());
}

// Choosing a file and then hiding and showing the dialog again must clear the name, reset both
// kinds to -1 and empty the results. After that the mode radios are checked.
TEST_F(CompareWindow, ShowingStartsAfreshAndTheModeSwitchesTheOptions) {
    FromPopup(box->SetFile1ToDefault, KindUnits);
    ASSERT_FALSE(box->FileName1->text().isEmpty());
    box->hide();
    box->show();
    EXPECT_TRUE(box->FileName1->text().isEmpty());
    EXPECT_EQ(box->FileKind(1), -1);
    EXPECT_EQ(box->FileKind(2), -1);
    EXPECT_EQ(RowCount(), 0);

    // The seven source and target radios, all disabled while Compare is the mode.
    const std::vector<QRadioButton*> options = {box->SourceFile1, box->SourceFile2, box->SourceDefault, box->SourceAsk,
                                                box->TargetFile1, box->TargetFile2, box->TargetOther};
    EXPECT_TRUE(box->ActionCompare->isChecked());
    EXPECT_TRUE(box->SourceAsk->isChecked());
    EXPECT_TRUE(box->TargetOther->isChecked());
    for (QRadioButton* option : options) EXPECT_FALSE(option->isEnabled()) << option->objectName().toStdString();
    // Merge sets the button caption and its tag property to 1 and enables every option. Compare
    // turns them off again and unchecks Merge.
    Click(box->ActionMerge);
    EXPECT_EQ(box->ActionButton->text(), "Merge!");
    EXPECT_EQ(box->ActionButton->property("tag").toInt(), 1);
    for (QRadioButton* option : options) EXPECT_TRUE(option->isEnabled());
    Click(box->ActionCompare);
    EXPECT_FALSE(box->ActionMerge->isChecked());
    EXPECT_EQ(box->ActionButton->text(), "Compare!");
    EXPECT_FALSE(box->SourceFile1->isEnabled());
}

// Making weapons the current editor tab means SetFile1ToCurrent opens the popup with the weapons
// item checked, while SetFile2ToDefault opens it without.
TEST_F(CompareWindow, TheKindPopupNamesTheCurrentOrTheDefaultTable) {
    window->Editors->setCurrentIndex(KindWeapons);
    ASSERT_EQ(window->workspace().CurrentKind, KindWeapons);
    QStringList captions;
    for (QAction* item : box->List->actions()) captions << item->text();
    // Eleven kinds in this order. KindItems is indexed by the same kind numbers.
    EXPECT_EQ(captions, (QStringList{"Units", "Weapons", "Flingy", "Sprites", "Images", "Upgrades", "Techs", "Sounds",
                                     "Portraits", "Campaign", "Orders"}));

    Click(box->SetFile1ToCurrent);
    EXPECT_TRUE(box->KindItems[KindWeapons]->isChecked());
    box->KindItems[KindOrders]->trigger();
    box->List->hide();
    // The current-table button names the workspace's loaded orders table by its file name. The
    // default button below names the file under Default/ in the folder instead.
    EXPECT_EQ(box->FileName1->text().toStdString(), window->workspace().Doc.Table(KindOrders).FileName());
    EXPECT_EQ(box->FileKind(1), KindOrders);

    Click(box->SetFile2ToDefault);
    EXPECT_FALSE(box->KindItems[KindWeapons]->isChecked());
    box->KindItems[KindSprites]->trigger();
    box->List->hide();
    EXPECT_EQ(box->FileName2->text().toStdString(), folder.Path() + "Default/sprites.dat");
    EXPECT_EQ(box->FileKind(2), KindSprites);
    // Choosing file 2 leaves file 1's kind as it was.
    EXPECT_EQ(box->FileKind(1), KindOrders);
}

// An imported table carries an ImportDescription as its file name. The name box shows it in
// readable form, and the comparison with the default still succeeds.
TEST_F(CompareWindow, AnImportedTableIsNamedWithoutItsMarksAndStillCompared) {
    FileData& units = window->workspace().Doc.EditableTable(KindUnits);
    units.SetFileName(ImportDescription("units.dat", "/mods/my.mpq"));
    units.SetFromArchive(true);
    units.SetFromDefault(false);
    // Adding 256 to entry 0's value 8 makes the current table differ from the default. This gives
    // at least the entry row and the hit points row.
    units.SetValue(0, 8, units.Value(0, 8) + 256);

    FromPopup(box->SetFile1ToCurrent, KindUnits);
    EXPECT_EQ(box->FileName1->text(), "units.dat imported from: /mods/my.mpq");
    FromPopup(box->SetFile2ToDefault, KindUnits);
    Click(box->ActionButton);
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(ui.messages.empty()) << ui.Texts().front();
    ASSERT_GE(RowCount(), 2);
    EXPECT_EQ(Cell(1, 0), "Hit points (x256)");

    // Typed over, the box names a path of its own.
    box->FileName1->setText(box->FileName1->text() + "x");
    // With one character added, the box no longer holds the imported name, and the run is refused
    // with a single message.
    Click(box->ActionButton);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"At least 1 file does not exist!"});
}

// Base goes to File1 and mod to File2. Mod changes entry 0's values 8 and 10 and entry 5's value
// 45, while base changes only entry 0's value 8.
TEST_F(CompareWindow, ComparingFillsTheListWithStoredValuesAndIndentedProperties) {
    const std::string mod = UnitsFile("units-mod.dat", {{0, 8, 2816}, {0, 10, 0x21}, {5, 45, 75}});
    const std::string base = UnitsFile("units-base.dat", {{0, 8, 2560}});
    // ui.paths scripts the file dialog's answer. Browsing sets both the name and the kind.
    ui.paths = {mod};
    Click(box->BrowseFile2);
    EXPECT_EQ(box->FileName2->text().toStdString(), mod);
    EXPECT_EQ(box->FileKind(2), KindUnits);
    ui.paths = {base};
    Click(box->BrowseFile1);
    Click(box->ActionButton);
    EXPECT_TRUE(ui.messages.empty()) << ui.Texts().front();
    // Seven rows: entry 0's header, hit points, one row per changed bit of value 10 (0x21 is 0x01
    // plus 0x20), an empty row, and two rows for entry 5 ending with mineral cost 75.
    ASSERT_EQ(RowCount(), 7);
    EXPECT_EQ(Cell(0, 0).toStdString(), "Entry #0:" + window->workspace().EntryLists[KindUnits][0]);
    EXPECT_EQ(Cell(1, 0), "Hit points (x256)");
    EXPECT_EQ(Cell(1, 1), "2560");  // the unit the caption names
    EXPECT_EQ(Cell(1, 2), "2816");
    // Bit rows are captioned by their mask and show the bit's state in each file: 1 in File2 for
    // 0x20 here.
    EXPECT_EQ(Cell(2, 0), "0x01");
    EXPECT_EQ(Cell(3, 0), "0x20");
    EXPECT_EQ(Cell(3, 2), "1");
    EXPECT_EQ(Cell(4, 0), "");
    EXPECT_EQ(Cell(6, 2), "75");
    // IndentedRole marks property rows. The entry header and the empty row are not indented.
    auto indented = [this](int row) {
        return box->ResultModel()->index(row, 0).data(CompareResultModel::IndentedRole).toBool();
    };
    EXPECT_FALSE(indented(0));
    EXPECT_TRUE(indented(1));
    EXPECT_FALSE(indented(4));
    const QStringList headers = {"Property Info", "File1", "File2"};
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(box->ResultModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), headers[column]);

    // a refused run keeps the rows
    box->FileName2->setText(box->FileName2->text() + "x");
    Click(box->ActionButton);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"At least 1 file does not exist!"});
    EXPECT_EQ(RowCount(), 7);
}

// File names and kinds are put straight into the boxes, each kind in its box's tag property, so no
// browsing is needed. Merge with target File1 writes the result over base.
TEST_F(CompareWindow, AMergeAsksPerPropertyWithTheRowsInTheList) {
    const std::string mod = UnitsFile("units-mod.dat", {{0, 8, 2816}, {3, 45, 75}});
    const std::string base = UnitsFile("units-base.dat", {{0, 8, 2560}});
    box->FileName1->setText(QString::fromStdString(base));
    box->FileName1->setProperty("tag", KindUnits);
    box->FileName2->setText(QString::fromStdString(mod));
    box->FileName2->setProperty("tag", KindUnits);
    Click(box->ActionMerge);
    Click(box->TargetFile1);
    // What each question showed: the result rows so far, the first property row's four columns,
    // and whether File1 was preselected.
    struct Seen {
        int rows;
        QStringList row;
        bool file1Checked;
    };
    std::vector<Seen> seen;
    MergeDialog* question = box->MergeQuestion();
    // Polls every 10 ms until the question is visible, then records it and checks that Escape
    // leaves it open. It answers File2 the first time and Default the second, and re-arms itself
    // once for the second question. std::function lets the lambda schedule itself.
    std::function<void()> answer = [&] {
        if (!question->isVisible()) {
            QTimer::singleShot(10, answer);
            return;
        }
        QTreeWidgetItem* item = question->PropertyInfo->topLevelItem(0);
        seen.push_back({RowCount(), {item->text(0), item->text(1), item->text(2), item->text(3)},
                        question->SourceFile1->isChecked()});
        if (const char* picture = std::getenv("OSTREL_MERGE_SCREENSHOT")) question->grab().save(picture);
        QTest::keyClick(question, Qt::Key_Escape);  // does not close the question
        if (seen.size() == 1) Click(question->SourceFile2);
        else Click(question->SourceDefault);
        Click(question->SourceOk);
        if (seen.size() == 1) QTimer::singleShot(0, answer);
    };
    QTimer::singleShot(0, answer);
    // The click returns only after the merge, with both questions answered inside it, so seen is
    // complete here.
    Click(box->ActionButton);
    ASSERT_EQ(seen.size(), 2u);
    // At the first question the list holds entry 0's header and the hit points row. At the second
    // it holds five rows, up to entry 3's mineral cost. The fourth column is the default's value.
    EXPECT_EQ(seen[0].rows, 2);
    EXPECT_EQ(seen[0].row, (QStringList{"Hit points (x256)", "2560", "2816", "0"}));
    EXPECT_TRUE(seen[0].file1Checked);
    EXPECT_EQ(seen[1].rows, 5);
    EXPECT_EQ(seen[1].row, (QStringList{"Mineral cost", "0", "75", "0"}));
    EXPECT_FALSE(seen[1].file1Checked);  // the last answer stays chosen
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Merge result saved as \"" + base + "\"."});
    // Hit points came from File2 (2816). Mineral cost came from the default (0), although File2
    // had 75.
    FileData merged = ReadUnits(base);
    EXPECT_EQ(merged.Value(0, 8), 2816);
    EXPECT_EQ(merged.Value(3, 45), 0);
    EXPECT_TRUE(question->SourceDefault->isChecked());
    EXPECT_EQ(question->windowTitle(), "Merge source");
}

// Paths typed into the name boxes are taken as browsed ones are: the kind comes from the size.
TEST_F(CompareWindow, TypedPathsWorkLikeBrowsedOnes) {
    // Mod differs from the default only in entry 0's value 47 and base not at all, so the
    // comparison gives the entry header and one property row.
    const std::string mod = UnitsFile("units-mod.dat", {{0, 47, 300}});
    const std::string base = UnitsFile("units-base.dat", {});
    FromPopup(box->SetFile1ToCurrent, KindWeapons);  // a kind chosen before, then a path typed over it
    // Each path replaces the box's text key by key, so the window sees typing rather than setText.
    // File 1's earlier weapons kind must give way to the kind read from the typed file.
    for (auto [name, path] : {std::pair{box->FileName1, base}, std::pair{box->FileName2, mod}}) {
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QString::fromStdString(path));
    }
    Click(box->ActionButton);
    EXPECT_TRUE(ui.messages.empty()) << ui.Texts().front();
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Cell(1, 0), "Build time (frames)");
    EXPECT_EQ(Cell(1, 1), "0");
    EXPECT_EQ(Cell(1, 2), "300") << "in the unit its caption names";

    // A typed file of no table's size is named.
    const std::string odd = folder.Write("odd.dat", Bytes(7, 0));
    // A 7-byte file matches no table's size, so no kind is found and the run is refused with the
    // path named.
    box->FileName2->selectAll();
    QTest::keyClicks(box->FileName2, QString::fromStdString(odd));
    Click(box->ActionButton);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"\"" + odd + "\" is not a valid DAT file."});
}

// Extreme values must fit their columns in full.
TEST_F(CompareWindow, EveryValueIsReadableWhole) {
    // -2147483647 - 1 is the lowest int32, written this way so the literal stays an int. Entry 105
    // gets it in value 8 and 0x8000 in value 58, which gives a header and two property rows.
    const std::string wide = UnitsFile("units-wide.dat", {{105, 8, -2147483647 - 1}, {105, 58, 0x8000}});
    FromPopup(box->SetFile1ToDefault, KindUnits);
    box->FileName2->setText(QString::fromStdString(wide));
    box->FileName2->setProperty("tag", KindUnits);
    Click(box->ActionButton);
    ASSERT_EQ(RowCount(), 3);
    // The short wait lets the view size its columns before they are measured.
    QTest::qWait(10);
    QTableView* view = box->CompareResult;
    const QFontMetrics metrics = view->fontMetrics();
    for (int row = 0; row < RowCount(); ++row)
        for (int column = 0; column < 3; ++column) {
            // Property rows in column 0 are drawn with the delegate's indent, so their needed
            // width includes it, plus 6 pixels of room.
            const int indent = column == 0 && row > 0 ? CompareIndentDelegate::Indent : 0;
            EXPECT_LE(metrics.horizontalAdvance(Cell(row, column)) + indent + 6, view->columnWidth(column))
                << Cell(row, column).toStdString();
        }
    // Saves a picture of the dialog only when the variable names a path.
    if (const char* picture = std::getenv("OSTREL_COMPARE_SCREENSHOT")) box->grab().save(picture);
}

}  // namespace
}  // namespace ostrel
