#pragma once
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "gui/WindowUi.h"
#include "tools/Labels.h"
#include "workspace/Workspace.h"

class QAction;
class QActionGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ostrel {

class AboutBox;
class CompareFilesWindow;
class CreditsBox;
class DoodadInfoBox;
class EditorBinding;
class ExportBox;
class ModCheckWindow;
struct ModFinding;
class OptionsBox;
struct PageMap;
class PatchSaveForm;
class ProgressForm;
class TabRows;

// The main window: the entry trees on the left, the editor pages on the right, the menus, and the
// workspace it owns. The window draws and forwards; the Workspace decides.
//
// The class is split by concern: MainWindow.cpp (layout, start, show, close), MainWindowMenus.cpp,
// MainWindowTrees.cpp (trees, selection, ListChange, type-ahead), MainWindowPageSwitch.cpp (page
// switch, View menu, sorting), MainWindowSearch.cpp (search bar), MainWindowEntry.cpp (ShowEntry,
// FillUsedBy, the pages' Show handlers) and MainWindowHooks.cpp (actions other areas fill in).
// Widgets carry the names the rest of the program uses for them, as object names too.
class MainWindow : public QMainWindow, private StartupActions {
    Q_OBJECT

public:
    // `ui` shows messages, choosers and progress: QtUi in the program, a script in tests.
    // `arguments` are the command-line arguments after the program name.
    MainWindow(Ui& ui, const std::string& programDir, QStringList arguments = {});
    ~MainWindow() override;

    Workspace& workspace() { return *workspace_; }
    const Workspace& workspace() const { return *workspace_; }

    // Runs the start-up (FormCreate). False when it requested the end of the program.
    bool Start();
    bool EndRequested() const { return windowUi_.EndRequested(); }

    // ---- the page switch and the editor ----
    void ChangeTabExecute();
    void ListChange();
    void UnitTabsChange();
    // Shows entry `id` in the controls of editor page `page`. (MainWindowEntry.cpp)
    void ShowEntry(int id, int page);
    // Fills "Used by:" with the entries that refer to entry `id` of `kind`. (MainWindowEntry.cpp)
    void FillUsedBy(int kind, int id);
    // Runs the Show handler of an editor page (for units, of unit page `unitPage`) while
    // PageSwitching is set. (MainWindowEntry.cpp)
    void ShowPageHandler(int kind, int unitPage);
    // Set while the page switch runs a page's Show handler: string-table lists refill only then.
    bool PageSwitching = false;
    // The controls of the editor pages and their binding. (EditorBinding.cpp)
    EditorBinding& Pages() { return *pages_; }

    // ---- entry trees ----
    // The tree of a kind, made when first asked for; nullptr for no kind.
    QTreeWidget* EntryTree(int kind);
    QTreeWidget* CurrentTree();
    // The tree's nodes in display order (group nodes included, expanded or not).
    const std::vector<QTreeWidgetItem*>& TreeNodes(int kind) const;
    // Entry ID of a node; -1 for a group node or none.
    static int NodeEntryId(const QTreeWidgetItem* node);
    // Display position of a node in its tree, -1 for none.
    static int NodePosition(const QTreeWidgetItem* node);
    // Position of the first node of `kind`'s tree showing entry `id`; 0 when there is none.
    int FindEntryNode(int id, int kind) const;
    // Makes the node at `position` of `kind`'s tree the selected one (ListChange follows when it is
    // the current tree). Positions outside the tree select nothing.
    void SelectNode(int kind, int position);
    // Selects entry `id` as other commands do: position `id` in ID sort, FindEntryNode otherwise.
    void SelectEntry(int kind, int id);
    // After a rebuild: selects the node of entry `id` again, when the new tree has one, without
    // running ListChange.
    void KeepSelectedEntry(int kind, int id);
    // Selects the first entry of the tree (not a group), without showing it.
    void SelectFirstEntry(int kind);
    // The entry ID of the current tree's selected node (-1 for a group node or none).
    int SelectedEntryId() const;
    // The entry IDs of every selected entry node of the current tree, ascending.
    std::vector<int> SelectedEntryIds() const;
    // Draws EntryTrees[kind] of the workspace into the kind's tree, with redrawing suspended.
    void RenderEntryTree(int kind);
    // The bookmark image of a node: 1 bookmarked, 0 not.
    void SetNodeImage(QTreeWidgetItem* node, int image);
    static int NodeImage(const QTreeWidgetItem* node);

    // ---- sorting and the View menu ----
    void ViewMenuClick();
    void SetSortingExecute(int mode);
    void PropertySortExecute(PropertySortKey key);

    // ---- search bar ----
    void SearchTextKeyDown();  // Enter in SearchText
    void SearchButtonClick();
    void SearchListExecute();
    void JumpToIDKeyDown();    // Enter in JumpToID
    void JumpToIDButtonClick();
    // Type-ahead: a character typed in the current tree.
    void ListKeyPress(char typed);

    // A note in the status bar over the file name, for a while (a refused number, a search that
    // found nothing). The page switch clears it.
    void ShowStatusMessage(const QString& text);

    // ---- menus ----
    // A menu item by its object name (OpenFile, Copy1, SortbyData, AboutOstrel, ...); nullptr when none.
    QAction* MenuItem(const QString& name) const;

    // ---- history and bookmarks (MainWindowHistory.cpp, MainWindowBookmarks.cpp) ----
    // Rebuilds the History submenu from the workspace's history (the placeholder when it is empty).
    void RefreshHistoryMenu();
    void LoadHistoryItemExecute(size_t index);
    // Empties the history (the options dialog's "Clear History").
    void ClearHistoryExecute();
    // Rebuilds the editor submenus of the Bookmarks menu and the bookmark images of the trees.
    void RefreshBookmarks();
    // The editor submenu of a kind in the Bookmarks menu; nullptr when the kind has no bookmarks.
    QMenu* BookmarkSubmenu(int kind) const;
    void BookmarkEntryExecute();
    void BookmarkEraseExecute();
    void ClearBookmarksExecute();
    void ClearAllBookmarksExecute();
    // Shows the entry a bookmark caption names in the editor of `kind`.
    void BookmarkClickExecute(int kind, const std::string& caption);

    // ---- auxiliary windows ----
    void ShowAbout();
    void ShowCredits();
    void ShowDoodadInfo();

    // ---- files, cross references, copy and paste (MainWindowFiles.cpp, MainWindowReferences.cpp,
    // MainWindowCopyPaste.cpp) ----
    // "Export file(s)...": the export box, then the save dialog and the patch setup.
    void FileExportExecute();
    // The export box and the patch setup, made when first asked for.
    ExportBox* ExportDialog();
    // File > "Compare/Merge Files..." (MainWindowCompare.cpp).
    CompareFilesWindow* CompareDialog();
    // File > "Check Mod..." (MainWindowCheck.cpp): the window of findings, made when first asked for.
    ModCheckWindow* CheckDialog();
    // The check's findings, their fields named by the captions the pages show.
    std::vector<ModFinding> ShownFindings();
    // Shows a finding's entry on its page, with the focus in the field that holds the value.
    void ShowFinding(const ModFinding& finding);
    PatchSaveForm* PatchDialog();
    // A double click in "Used by:" opens the entry of the chosen line.
    void UsedListDblClick();
    // A "Jump ->" button of the editor pages: `buttonName` is its name, `tag` its Tag.
    void JumpToDATExecute(const std::string& buttonName, int tag);
    // A "Check ->" button of the images page (ImgGRPRef or ImgIscriptRef).
    void ImgReferenceExecute(const std::string& buttonName);
    void ClipCopyClick();
    void ClipPasteClick();

    // ---- undo, redo and the modified marks (MainWindowEdits.cpp) ----
    // Undo and Redo of the Edit menu: a value typed into the focused box is committed first.
    void UndoExecute();
    void RedoExecute();
    // The page captions ("*" on a modified table), the title (the page's file, modified or not)
    // and the names in the Undo and Redo items.
    void RefreshEditMarks();
    // Brings a step's page, unit page and entry into view.
    void ShowEditPlace(int kind, int entry, int unitPage);
    // File > "Extract Defaults from the Game...".
    void ExtractDefaultsExecute();

    // ---- options, links, FAQ, labels and hints (MainWindowOptions.cpp, MainWindowTexts.cpp) ----
    // File > "Options...".
    void OptionsMenuClick();
    // The options dialog, made when first asked for.
    OptionsBox* OptionsDialog();
    // "Reset Window": the designed sizes of the window, the hint box and the entry-list panel.
    void DefaultSizeClick();
    // Rebuilds the Links menu and the options' links list from the workspace's links.
    void ExternalProgramsChangeExecute();
    // Starts link `index` of the Links menu.
    void LoadExternalProgramExecute(size_t index);
    // Who starts links: the desktop's services unless a test sets another.
    void SetLinkStarter(std::unique_ptr<LinkStarter> starter);
    // The answer box of FAQ item `item`.
    void FAQClickExecute(int item);
    // A control of the editor pages took the focus: its hint in the hint box.
    void LoadHintExecute(const std::string& controlName);
    // The hints as tooltips of the editor's controls, while ShowHints is on; the hint box emptied when off.
    void ApplyHintsOption();

    // ---- widgets, named as everywhere else in the program ----
    QWidget* ElGrandoListos = nullptr;
    QWidget* SearchPanel = nullptr;
    QComboBox* SearchText = nullptr;
    QPushButton* SearchButton = nullptr;
    QLineEdit* JumpToID = nullptr;
    QPushButton* JumpToIDButton = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* EditorsPanel = nullptr;
    QTabWidget* Editors = nullptr;
    // The tabs of Editors, in rows (its own tab bar is hidden).
    TabRows* EditorTabs = nullptr;
    std::array<QWidget*, DatKindCount> EditorPages{};  // UnitEdit, WeapEdit, ..., OrderEdit
    QTabWidget* UnitTabs = nullptr;
    std::array<QWidget*, UnitPageCount> UnitPages{};   // UnitBasic, UnitAdv, ..., UnitAI
    QWidget* InfoTab = nullptr;
    QGroupBox* InfoGroup = nullptr;
    QPlainTextEdit* InfoText = nullptr;
    QSplitter* InfoboxSplitter = nullptr;
    QLabel* LabelUsed = nullptr;
    QListWidget* UsedList = nullptr;
    QLabel* StatusPanel = nullptr;  // panel 0 of the status bar
    QMenu* PopupMenu = nullptr;
    QMenu* SortbyProperty = nullptr;
    QMenu* FAQMenu = nullptr;
    QMenu* MRUD = nullptr;
    QMenu* BookmarksMenu = nullptr;
    QMenu* ExternalProgMenu = nullptr;

    // The designed widths of the entry-list panel and the hint box.
    static constexpr int ListPanelWidth = 318;
    static constexpr int InfoTextWidth = 205;

    // The object names of the editor pages and unit pages, in kind and page order.
    static const std::array<const char*, DatKindCount> EditorPageNames;
    static const std::array<const char*, UnitPageCount> UnitPageNames;
    static const std::array<const char*, UnitPageCount> UnitPageCaptions;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class WindowUi;

    // StartupActions (MainWindowHooks.cpp)
    void LoadFAQ() override;
    void ReadLabels() override;
    void ReadBookmarks() override;

    // Menu openings and commands that later areas fill in (MainWindowHooks.cpp).
    void FileMenuClick();
    void EditMenuClick();
    void PopupMenuPopup();
    void ConnectCommands();
    void ConnectFiles();
    void ConnectCopyPaste();
    void ConnectReferences();
    void ConnectEdits();
    void ConnectCompare();
    void ConnectCheck();
    // Ends typing in the focused box, so that what it holds is one finished step.
    void CommitTypedValue();

    // History, bookmarks and the window's size (MainWindowHistory.cpp, MainWindowBookmarks.cpp,
    // MainWindowGeometry.cpp).
    void ConnectHistory();
    void ConnectBookmarks();
    void QuickBookmarksPopup();
    // The size and state the configuration gave, and back before it is written.
    void ApplyWindowGeometry();
    void StoreWindowGeometry();

    void FormShow();
    // Ctrl+PgDn and Ctrl+PgUp step through the editor pages wherever the focus is.
    void ConnectPageKeys();
    void BuildLayout();
    QWidget* BuildSearchPanel();
    QWidget* BuildEditors();
    QWidget* BuildInfoTab();
    void BuildMenus();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    void CreateEntryTrees();
    QTreeWidget* MakeEntryTree(int kind);
    // The current kind's tree when it was made; nullptr otherwise.
    QTreeWidget* MadeCurrentTree() const;
    void ShowOnlyTree(int kind);
    void SetJumpToIdColour(bool accepted);
    void FillPropertySortMenu(int kind);
    void SelectFromSearch(int position);
    std::vector<std::string> TreeCaptions(int kind) const;

    WindowUi windowUi_;
    std::unique_ptr<Workspace> workspace_;
    QStringList arguments_;
    QStackedWidget* treeStack_ = nullptr;
    std::array<QTreeWidget*, DatKindCount> trees_{};
    std::array<std::vector<QTreeWidgetItem*>, DatKindCount> treeNodes_;
    std::map<QString, QAction*> menuItems_;
    QActionGroup* sortGroup_ = nullptr;
    QActionGroup* propertyGroup_ = nullptr;
    int propertyMenuKind_ = -1;
    bool renderingTree_ = false;
    // Set while the start-up reads the default tables.
    bool startingUp_ = false;
    bool shownOnce_ = false;

    AboutBox* aboutBox_ = nullptr;
    CreditsBox* creditsBox_ = nullptr;
    DoodadInfoBox* doodadInfoBox_ = nullptr;
    EditorBinding* pages_ = nullptr;
    ExportBox* exportBox_ = nullptr;
    PatchSaveForm* patchSaveForm_ = nullptr;
    CompareFilesWindow* compareWindow_ = nullptr;
    ModCheckWindow* checkWindow_ = nullptr;
    OptionsBox* optionsBox_ = nullptr;
    std::unique_ptr<LinkStarter> linkStarter_;
    // Shows a control's hint when it takes the focus (MainWindowTexts.cpp).
    QObject* hintFilter_ = nullptr;
    void ConnectOptions();
    void ConnectHints();
    // The lines of the options' links list.
    Lines LinkListLines() const;
    // The captions of Data/Labels.txt, read once at start and written into each page as it is built.
    void ApplyLabels(const PageMap& map, QWidget* page);
    std::vector<LabelLine> labels_;
    bool labelsRead_ = false;
};

}  // namespace ostrel
