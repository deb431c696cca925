// The options dialog, the Links and FAQ menus, labels and hints in the running window.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>

#include "gui/OptionsBox.h"
#include "support/EditorWindow.h"
#include "support/DocumentSetup.h"

namespace ostrel {
namespace {

// Options tests on a running window; box keeps the dialog from the last Open and is null until
// Open is called.
class OptionsWindow : public test::EditorWindow {
protected:
    // The dialog is asked for anew on each call; after a close, reopening it reads the workspace's
    // options again, as the first test depends on.
    void Open() {
        box = window->OptionsDialog();
        ASSERT_NE(box, nullptr);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    }
    // Captions are read as stored, so an ampersand shown literally appears doubled, as in
    // "a&&b.exe".
    QStringList MenuCaptions(QMenu* menu) const {
        QStringList captions;
        for (QAction* item : menu->actions()) captions << item->text();
        return captions;
    }
    QStringList ListLines() const {
        QStringList lines;
        for (int i = 0; i < box->ExternalProgList->count(); ++i) lines << box->ExternalProgList->item(i)->text();
        return lines;
    }
    Workspace& ws() { return window->workspace(); }

    OptionsBox* box = nullptr;
};

// Options set before Open must show in the dialog: StartEditor 4 selects "Images Editor" and
// preview 1 the simple radio.
TEST_F(OptionsWindow, ShowsTheOptionsAndDisablesGraphicsChoicesWithoutTheGame) {
    Start();
    ws().Options.StartEditor = 4;
    ws().Options.ShowUnitSizePreview = 1;
    ws().Options.UseOldOpenDirectory = true;
    // Without the game the previews that need its graphics are disabled; the second Open, with
    // GameFound set, enables them.
    ws().GameFound = false;
    Open();
    EXPECT_EQ(box->windowTitle(), "Options");
    EXPECT_EQ(box->StartEditor->currentText(), "Images Editor");
    EXPECT_TRUE(box->SizePrevSimple->isChecked());
    EXPECT_TRUE(box->UseOldOpenDirectory->isChecked());
    EXPECT_FALSE(box->ShowSelCirclePreview->isEnabled());
    EXPECT_FALSE(box->SizePrevGRP->isEnabled());
    // Each path box shows the name of the file the document holds for that table or icon file.
    EXPECT_EQ(box->Paths[TblStatTxt]->text().toStdString(), ws().Doc.GameTbl(TblStatTxt).Name);
    EXPECT_EQ(box->Paths[CustomIconsFile]->text().toStdString(), ws().Doc.GameIcons().Name);

    box->close();
    ws().GameFound = true;
    Open();
    EXPECT_TRUE(box->ShowSelCirclePreview->isEnabled());
    EXPECT_TRUE(box->SizePrevGRP->isEnabled());
}

// Each control writes to the workspace options as soon as it changes, with no OK step.
TEST_F(OptionsWindow, EveryChangeTakesEffectAtOnceAndClosingRunsThePageSwitch) {
    Start();
    Open();
    Click(box->UseCustomLabels);
    EXPECT_TRUE(ws().Options.UseCustomLabels);
    Click(box->ConfirmOnExit);
    EXPECT_FALSE(ws().Options.ConfirmOnExit);
    Click(box->SizePrevOff);
    EXPECT_EQ(ws().Options.ShowUnitSizePreview, 0);
    box->StartEditor->setFocus();
    // Down moves the combo from index 0 to index 1, and the option follows at once.
    QTest::keyClick(box->StartEditor, Qt::Key_Down);
    EXPECT_EQ(ws().Options.StartEditor, 1);

    // The custom labels marked the units tree, which the page in view rebuilds on closing.
    ASSERT_EQ(ws().CurrentKind, KindUnits);
    // Turning custom labels on marks the trees for rebuilding; closing the box runs the page
    // switch, which rebuilds only the page in view.
    EXPECT_TRUE(ws().RebuildTree[KindUnits]);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(ws().RebuildTree[KindUnits]);
    // Weapons is not in view, so its tree stays marked until its page is shown.
    EXPECT_TRUE(ws().RebuildTree[KindWeapons]);
}

// ui.paths answers the file dialogs in order: a wrong extension is refused, then a wrong table
// name, then a name matching apart from case is accepted.
TEST_F(OptionsWindow, ABrowsedStringTableIsCheckedAndShown) {
    Start();
    Open();
    const std::string right = folder.Write("mod/Stat_Txt.TBL", Bytes{1, 0, 4, 0, 'M', 0});
    ui.paths = {folder.Write("mod/stat_txt.txt", "x"), folder.Write("mod/images.tbl", Bytes{1, 0}), right};
    Click(box->LoadButtons[TblStatTxt]);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"The selected file is not a TBL file. Please choose a TBL file.",
                                                    "File is not \"stat_txt.tbl\"."}));
    EXPECT_EQ(box->Paths[TblStatTxt]->text().toStdString(), right);
    EXPECT_EQ(ws().Doc.GameTbl(TblStatTxt).Name, right);

    ui.paths = {folder.Write("mod/icons.grp", Bytes{1})};
    Click(box->LoadButtons[CustomIconsFile]);
    EXPECT_EQ(ui.Texts().back(), "File is not \"cmdicons.grp\".\nYou must choose a \"cmdicons.grp\" file.");

    ui.paths = {folder.Write("mod/archive.mpq", "no archive")};
    Click(box->ExtGRPSourceLoad);
    EXPECT_EQ(ui.Texts().back(), "File is not an MPQ archive.\nYou must choose an MPQ archive.");
    // A file that is not an MPQ archive is refused and no archive is set.
    EXPECT_EQ(ws().GrpArchive, nullptr);
}

// The first Default press restores the default path and reloads it.
TEST_F(OptionsWindow, DefaultPressedTwiceReloadsNothingTheSecondTime) {
    Start();
    Open();
    ui.paths = {folder.Write("mod/images.tbl", Bytes{1, 0, 4, 0, 'I', 0})};
    Click(box->LoadButtons[TblImages]);
    Click(box->DefaultButtons[TblImages]);
    const std::string defaultPath = ws().DefaultCustomFilePath(TblImages);
    EXPECT_EQ(box->Paths[TblImages]->text().toStdString(), defaultPath);
    EXPECT_EQ(ws().Doc.GameTbl(TblImages).Name, defaultPath);

    // The held data is replaced and the refill marks cleared, so a reload on the second press
    // would show in either.
    test::SetGameFile(ws(), TblImages, CustomFile{ws().Doc.GameTbl(TblImages).Name, Bytes{7}});
    ws().RefillLists = {};
    Click(box->DefaultButtons[TblImages]);
    // The path is already the default, so the second press reads nothing and marks no list for
    // refilling.
    EXPECT_EQ(ws().Doc.GameTbl(TblImages).Data, Bytes{7});
    EXPECT_FALSE(ws().RefillLists[KindImages]);
}

// Typed one key at a time, the path loads once it names an existing file; the shorter prefixes on
// the way give no messages.
TEST_F(OptionsWindow, APathTypedByHandLoadsOnceItNamesAFile) {
    Start();
    Open();
    const std::string typed = folder.Write("mod/anyname.bin", Bytes{1, 0, 4, 0, 'T', 0});
    ws().RebuildTree = {};
    box->Paths[TblStatTxt]->clear();
    QTest::keyClicks(box->Paths[TblStatTxt], QString::fromStdString(typed));
    EXPECT_EQ(ws().Doc.GameTbl(TblStatTxt).Name, typed);
    // A new stat_txt marks the trees of kinds 0, 1, 5 and 6 for rebuilding.
    for (int kind : {0, 1, 5, 6}) EXPECT_TRUE(ws().RebuildTree[static_cast<size_t>(kind)]) << kind;
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(OptionsWindow, LinksAreRenumberedAfterARemoveAndRemoveAllLeavesThePlaceholder) {
    Start();
    // With no links the menu holds one disabled placeholder.
    EXPECT_EQ(MenuCaptions(window->ExternalProgMenu), QStringList{"Set External links under File->Options"});
    EXPECT_FALSE(window->ExternalProgMenu->actions().front()->isEnabled());
    Open();
    const std::string a = folder.Write("tools/a&b.exe", "a");
    const std::string b = folder.Write("tools/b.exe", "b");
    const std::string c = folder.Write("tools/c.txt", "c");
    for (const std::string& path : {a, b, c}) {
        ui.paths = {path};
        Click(box->AddExternalProg);
    }
    // Menu items show only the file name after a 1-based number, with & doubled so it is drawn
    // literally.
    EXPECT_EQ(MenuCaptions(window->ExternalProgMenu), (QStringList{"[1]  a&&b.exe", "[2]  b.exe", "[3]  c.txt"}));

    // Remove acts on the selected line only.
    Click(box->RemExternalProg);
    EXPECT_EQ(ws().ExternalPrograms.size(), 3u);
    box->ExternalProgList->item(1)->setSelected(true);
    Click(box->RemExternalProg);
    EXPECT_EQ(MenuCaptions(window->ExternalProgMenu), (QStringList{"[1]  a&&b.exe", "[2]  c.txt"}));
    // The dialog's list shows full paths, renumbered after the removal like the menu.
    EXPECT_EQ(ListLines(), (QStringList{QString::fromStdString("[1]  " + a), QString::fromStdString("[2]  " + c)}));

    // ButtonYes answers the confirmation, so all links go and the placeholder returns.
    ui.answers = {ButtonYes};
    Click(box->RemAllExternalProgs);
    EXPECT_EQ(ui.Texts().back(), "Are you sure you want to remove all external links?");
    EXPECT_EQ(MenuCaptions(window->ExternalProgMenu), QStringList{"Set External links under File->Options"});
    EXPECT_TRUE(ListLines().isEmpty());
}

// ExternalProgramsChangeExecute rebuilds the menu from ExternalPrograms; after the file is
// deleted, running the link gives a message but the link stays.
TEST_F(OptionsWindow, ALinkWhoseFileWasDeletedIsReportedAndKept) {
    Start();
    const std::string gone = folder.Write("tools/gone.exe", "x");
    ws().ExternalPrograms = {gone};
    window->ExternalProgramsChangeExecute();
    std::filesystem::remove(gone);
    window->ExternalProgMenu->actions().front()->trigger();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The selected file does not exist!"});
    EXPECT_EQ(MenuCaptions(window->ExternalProgMenu), QStringList{"[1]  gone.exe"});
}

// The weapons page is shown so the "Used by:" list shares the space with the hint box whose width
// is checked.
TEST_F(OptionsWindow, ResetWindowGivesTheDesignedSizes) {
    Start();
    Show(KindWeapons, 0);  // "Used by:" stands beside the hint box
    window->resize(1000, 720);
    // The short waits let the resize and the layout settle before sizes are read.
    QTest::qWait(20);
    Open();
    Click(box->DefaultSize);
    QTest::qWait(20);
    // Reset gives 800 by 580, a 318-pixel tree panel and a 205-pixel hint box.
    EXPECT_EQ(window->size(), QSize(800, 580));
    EXPECT_EQ(window->ElGrandoListos->width(), 318);
    EXPECT_EQ(window->InfoText->width(), 205);
}

TEST_F(OptionsWindow, TheBoxKeepsOneWidthOnEveryTab) {
    Start();
    Open();
    const int width = box->width();
    // Tabs are visited in an order that returns to tabs already seen, so a width that grows on a
    // tab and stays would fail.
    for (int tab : {1, 2, 0, 2}) {
        box->OptionsTabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(box->width(), width) << tab;
    }
    // That every caption of every tab is whole at this width, the next test shows.
}

// Every caption must fit: wrapping labels by height for their width, others by width, line edits
// wider than their text and group boxes wider than their titles.
TEST_F(OptionsWindow, EveryCaptionOfTheThreeTabsIsShownWhole) {
    Start();
    Open();
    for (int tab = 0; tab < box->OptionsTabs->count(); ++tab) {
        box->OptionsTabs->setCurrentIndex(tab);
        // The wait lets the newly shown tab lay out before sizes are read.
        QTest::qWait(10);
        QWidget* page = box->OptionsTabs->widget(tab);
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            else
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        }
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        for (QLineEdit* path : page->findChildren<QLineEdit*>())
            EXPECT_GT(path->width(), path->fontMetrics().horizontalAdvance(path->text())) << path->text().toStdString();
        for (QGroupBox* group : page->findChildren<QGroupBox*>())
            EXPECT_GE(group->width(), group->fontMetrics().horizontalAdvance(group->title())) << group->title().toStdString();
    }
}

// Focus puts the control's hint in the hint box and its tooltip; turning the option off empties
// both, including for controls focused later.
TEST_F(OptionsWindow, HintsFollowTheFocusAndTheOption) {
    Start();
    Show(KindUnits, 0);
    QLineEdit* hp = Edit("UnitHP");
    QLineEdit* armor = Edit("UnitArmor");
    hp->setFocus();
    EXPECT_TRUE(window->InfoText->toPlainText().startsWith("Hit points of the unit."));
    EXPECT_TRUE(hp->toolTip().startsWith("Hit points of the unit."));

    Open();
    Click(box->ShowHints);
    box->close();
    EXPECT_FALSE(ws().Options.ShowHints);
    EXPECT_TRUE(window->InfoText->toPlainText().isEmpty());
    EXPECT_TRUE(hp->toolTip().isEmpty());
    armor->setFocus();
    EXPECT_TRUE(window->InfoText->toPlainText().isEmpty());
}

// Pages and their entry trees are built when first shown; what Data/ gives the controls comes with them.
TEST_F(OptionsWindow, PagesBuiltWhenFirstShownTakeTheirLabelsAndHints) {
    // Keys are matched to control names regardless of case: "weapdamageamount" names
    // WeapDamageAmount.
    folder.Write("Data/Labels.txt", "weapdamageamount=Damage\nUnitMov01=First movement flag\n");
    folder.Write("Data/Hints.txt", "WeapDamageAmount=What one hit takes away.\nUnitMov01=A movement flag.\n");
    Start();
    // None of these exist after Start: these pages and trees are built the first time they are
    // shown.
    for (const char* later : {"WeapDamageAmount", "LabelWeapDamageAmount", "UnitMov01", "OrdHighlightClear",
                              "EntryTree1", "EntryTree10"})
        EXPECT_EQ(window->findChild<QWidget*>(later), nullptr) << later << " was built at start";

    Table(KindWeapons).SetValue(3, 14, 77);
    window->Editors->setCurrentIndex(KindWeapons);  // a person's click on the tab
    // FindEntryNode turns entry id 3 into its node position for SelectNode.
    window->SelectNode(KindWeapons, window->FindEntryNode(3, KindWeapons));
    ASSERT_NE(window->findChild<QTreeWidget*>("EntryTree1"), nullptr);
    EXPECT_EQ(window->SelectedEntryId(), 3);
    auto* amount = window->findChild<QLineEdit*>("WeapDamageAmount");
    ASSERT_NE(amount, nullptr);
    EXPECT_TRUE(amount->isVisible());
    EXPECT_EQ(amount->text(), "77");
    // A label's caption gets a colon added; a check box's text, below, does not.
    EXPECT_EQ(window->findChild<QLabel*>("LabelWeapDamageAmount")->text(), "Damage:");
    EXPECT_EQ(amount->toolTip(), "What one hit takes away.");
    amount->setFocus();
    EXPECT_EQ(window->InfoText->toPlainText(), "What one hit takes away.");
    // Typing writes through to the table, so the lazily built control is bound like the others.
    Type(amount, "78");
    EXPECT_EQ(Table(KindWeapons).Value(3, 14), 78) << "the control is bound";

    window->Editors->setCurrentIndex(KindUnits);
    window->UnitTabs->setCurrentIndex(UnitPageAdvanced);
    auto* flag = window->findChild<QCheckBox*>("UnitMov01");
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(flag->isVisible());
    EXPECT_EQ(flag->text(), "First movement flag");
    EXPECT_EQ(flag->toolTip(), "A movement flag.");
    // Showing the units page builds it, but the orders page, never shown, is still not built.
    EXPECT_EQ(window->findChild<QWidget*>("OrdHighlightClear"), nullptr) << "a page never shown";
    EXPECT_TRUE(ui.messages.empty());
}

// The later "UnitHP" line, differing only in case, does not replace the first, and the unknown
// control name is passed over without a message.
TEST_F(OptionsWindow, LabelsRenameCaptionsAndCheckBoxes) {
    folder.Write("Data/Labels.txt", "unithp=A much longer caption for the hit points\n"
                                    "UnitShieldEnable=Shields on\n"
                                    "NoSuchControl=Ignored\n"
                                    "UnitHP=Second line\n");
    Start();
    auto* label = Find<QLabel>("LabelUnitHP");
    EXPECT_EQ(label->text(), "A much longer caption for the hit points:");
    Show(KindUnits, 0);
    // The label widens to fit its longer caption once its page is shown.
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_EQ(Find<QCheckBox>("UnitShieldEnable")->text(), "Shields on");
    EXPECT_TRUE(ui.messages.empty());
}

// Numbering starts at Question0 and stops at the first missing number, so Question2 after the
// missing Question1 is never read; captions count from 1.
TEST_F(OptionsWindow, TheFaqCountsQuestionsUntilTheFirstGapAndShowsTheAnswers) {
    folder.Write("Data/FAQ.txt", "Question0=Zero?\nAnswer0=The first answer.\nQuestion2=Two?\nAnswer2=x\n");
    Start();
    EXPECT_EQ(MenuCaptions(window->FAQMenu), QStringList{"1 - Zero?"});
    window->FAQMenu->actions().front()->trigger();
    EXPECT_EQ(ui.Texts().back(), "1 - Zero?\n\nThe first answer.");
}

// With no Question0 the count is zero: the menu stays empty and one message is shown at start.
TEST_F(OptionsWindow, AnEmptyFaqIsReportedAtStart) {
    folder.Write("Data/FAQ.txt", "Question1=One?\n");
    Start();
    EXPECT_TRUE(window->FAQMenu->actions().isEmpty());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"The FAQ is empty. Consider reinstalling the \"Data/FAQ.txt\" file"});
}

// The FAQ shipped in the start-up folder holds 17 questions.
TEST_F(OptionsWindow, TheShippedFaqFillsTheMenu) {
    Start();
    const QStringList captions = MenuCaptions(window->FAQMenu);
    ASSERT_EQ(captions.size(), 17);
    EXPECT_TRUE(captions.front().startsWith("1 - "));
    EXPECT_TRUE(captions.back().startsWith("17 - "));
}

}  // namespace
}  // namespace ostrel
