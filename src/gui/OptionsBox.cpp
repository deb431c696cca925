/*
 * Builds the three-tab Options dialog and ties each control to the workspace. Check boxes write
 * their bool through a pointer into ws_.Options. The start combo box and the radio group write
 * their index. The buttons call workspace or main window actions, and the main window is told only
 * when the workspace reports a change. Refresh runs on every show and copies the workspace's state
 * back into the controls. It can do so without echoing, because the signals used here (clicked,
 * activated, idClicked, textEdited) fire only on user action, not on setChecked, setCurrentIndex
 * or setText. The custom file rows come from the FileNames table, indexed by custom file number.
 */
#include "gui/OptionsBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/MainWindow.h"
#include "gui/QtText.h"

namespace ostrel {

namespace {

// Shown through HelpText as word-wrapped plain text at the top of each tab.
constexpr const char* SettingsHelp =
    "Here you set various options (hover mouse for hints), clear the History list, reset the program's window size to "
    "default or associate *.DAT files with Ostrel. You can also determine an external MPQ archive to load the GRP "
    "Preview graphics from.";
constexpr const char* CustomFilesHelp =
    "Here you can make Ostrel load labels from specific TBL files instead of the default ones. Changes are applied "
    "instantaneously and are also supported when exporting to MPQ/EXE. (which means that you can export files set here "
    "together with your DAT files)";
constexpr const char* LinksHelp =
    "Here you can set shortcuts to any external files or programs, like other modding tools, but you can for example "
    "also link to StarCraft itself. Links are available under \"Links\" in the main menu. I'm sorry, but there is no "
    "support for parameters.";

// The items of "Start in:", by kind.
constexpr std::array<const char*, DatKindCount> StartEditors = {
    "Units Editor",  "Weapons Editor", "Flingy Editor",    "Sprites Editor",  "Images Editor", "Upgrades Editor",
    "Tech Editor",   "Sounds Editor",  "Portraits Editor", "Campaign Editor", "Orders Editor"};

// The path boxes and their buttons, by custom file.
struct CustomFileNames {
    // The object names of the path box, the browse button and the "Default" button, then the
    // caption written in front of them.
    const char* path;
    const char* load;
    const char* reset;
    const char* caption;
};
// Row order is the custom file number: the same number indexes this table, Paths, LoadButtons,
// DefaultButtons and the workspace calls. Reordering the rows would pair the wrong names with the
// wrong files.
constexpr std::array<CustomFileNames, CustomFileCount> FileNames = {{
    {"StatPath", "StatLoad", "StatDefault", "Stat_txt.tbl:"},
    {"ImagesPath", "ImagesLoad", "ImagesDefault", "Images.tbl:"},
    {"PortdataPath", "PortdataLoad", "PortdataDefault", "Portdata.tbl:"},
    {"SfxPath", "SfxLoad", "SfxDefault", "Sfxdata.tbl:"},
    {"MapdataPath", "MapdataLoad", "MapdataDefault", "Mapdata.tbl:"},
    {"IconsPath", "IconsLoad", "IconsDefault", "cmdicons.grp:"},
}};

// Sets the object name and hands back the same widget, so creating, naming and storing a control
// fit in one expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QPushButton* PushButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = Named(new QPushButton(caption, parent), name);
    // With auto-default off, a focused button does not take over Enter; Enter stays with the
    // dialog's default button, OK.
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

// A path box is wide enough for its path, up to a limit, and tells the whole path on hovering.
void FitPathBox(QLineEdit* box) {
    constexpr int MaxWidth = 900;
    // The width is the text's pixel width plus 16 for frame and margins, clamped to 200..900. For
    // example, a 150 px path gives 166, raised to 200; a 1000 px path gives 1016, cut to 900.
    const int text = box->fontMetrics().horizontalAdvance(box->text()) + 16;
    box->setMinimumWidth(std::min(std::max(text, 200), MaxWidth));
    box->setToolTip(box->text());
    // setText leaves the cursor at the end; moving it to 0 shows the start of a long path instead
    // of its tail.
    box->setCursorPosition(0);
}

QLabel* HelpText(QWidget* parent, const char* name, const char* text) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setWordWrap(true);
    // Plain text, so the help strings are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

OptionsBox::OptionsBox(MainWindow& window) : QDialog(&window), window_(window), ws_(window.workspace()) {
    setObjectName("OptionsBox");
    setWindowTitle("Options");
    // Modal: the rest of the program waits while options are changed.
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    OptionsTabs = Named(new QTabWidget(this), "OptionsTabs");
    OptionsTabs->addTab(BuildSettings(), "Settings");
    OptionsTabs->addTab(BuildCustomFiles(), "Custom Files");
    OptionsTabs->addTab(BuildLinks(), "External Links");
    layout->addWidget(OptionsTabs, 1);
    OptionsBoxOK = PushButton(this, "OptionsBoxOK", "&OK");
    OptionsBoxOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OptionsBoxOK);
    layout->addLayout(buttons);
    // OK and Esc both close the box; there is nothing to cancel.
    connect(OptionsBoxOK, &QPushButton::clicked, this, &QDialog::accept);
    // finished fires on accept, reject and Escape alike, so Closed runs however the box is closed.
    connect(this, &QDialog::finished, this, &OptionsBox::Closed);
    // One width for every tab, wide enough for the widest: the box does not jump when a tab is
    // chosen. The pages not shown yet take their style first, or their room would be measured in
    // another font.
    for (int i = 0; i < OptionsTabs->count(); ++i) OptionsTabs->widget(i)->ensurePolished();
    // Activating the layout now makes the size hints below include all three pages, not only the
    // visible one.
    layout->activate();
    // The width is at least 600, or the wider of the two hints, and is fixed so it cannot be
    // dragged. The height of 440 is only a starting size.
    setFixedWidth(std::max({600, minimumSizeHint().width(), sizeHint().width()}));
    resize(width(), 440);
}

QCheckBox* OptionsBox::OptionCheck(QWidget* parent, const char* name, const char* caption, const char* hint,
                                   bool* option) {
    auto* check = Named(new QCheckBox(caption, parent), name);
    check->setToolTip(hint);
    // The lambda keeps the raw address of a bool inside ws_.Options, so that field must stay where
    // it is while the box lives. clicked, unlike toggled, is not sent by Refresh's setChecked.
    connect(check, &QCheckBox::clicked, this, [option](bool on) { *option = on; });
    return check;
}

QWidget* OptionsBox::BuildSettings() {
    auto* page = Named(new QWidget, "SettingsTab");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(HelpText(page, "SettingsHelp", SettingsHelp));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Start in:", page), 0, 0);
    StartEditor = Named(new QComboBox(page), "StartEditor");
    for (const char* item : StartEditors) StartEditor->addItem(item);
    // The index written is the item's position in StartEditors. activated is sent only for a
    // user's choice, not by Refresh.
    connect(StartEditor, &QComboBox::activated, this, [this](int index) { ws_.Options.StartEditor = index; });
    grid->addWidget(StartEditor, 0, 1, Qt::AlignLeft);

    grid->addWidget(new QLabel("Unit size preview:", page), 1, 0);
    auto* radios = new QHBoxLayout;
    sizePreview_ = new QButtonGroup(this);
    SizePrevOff = Named(new QRadioButton("Off", page), "SizePrevOff");
    SizePrevSimple = Named(new QRadioButton("Simple", page), "SizePrevSimple");
    SizePrevGRP = Named(new QRadioButton("GRP preview", page), "SizePrevGRP");
    // Ids 0, 1 and 2 go to Off, Simple and GRP preview; these ids are the stored
    // ShowUnitSizePreview values, and Refresh looks the radio up by the same number.
    int mode = 0;
    for (QRadioButton* radio : {SizePrevOff, SizePrevSimple, SizePrevGRP}) {
        sizePreview_->addButton(radio, mode++);
        radios->addWidget(radio);
    }
    radios->addStretch(1);
    connect(sizePreview_, &QButtonGroup::idClicked, this, &OptionsBox::SizePrevClick);
    grid->addLayout(radios, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    ProgramOptions& o = ws_.Options;
    auto* checks = new QGridLayout;
    ShowHints = OptionCheck(page, "ShowHints", "Show hints", "Display property hints in the Hint Box.", &o.ShowHints);
    // A second connection on ShowHints: Qt calls direct connections in the order they were made,
    // so OptionCheck's lambda stores the bool before ApplyHintsOption runs.
    connect(ShowHints, &QCheckBox::clicked, &window_, &MainWindow::ApplyHintsOption);
    ConfirmOnExit = OptionCheck(page, "ConfirmOnExit", "Confirm on exit",
                                "Display a confirmation box when closing the program.", &o.ConfirmOnExit);
    ShowSplash = OptionCheck(page, "ShowSplash", "Show splash-screen", "Show the splash image upon program's startup.",
                             &o.ShowSplash);
    UseBackwardReporting =
        OptionCheck(page, "UseBackwardReporting", "Use back-reporting",
                    "Check for which other entries point to the currently selected entry.", &o.UseBackwardReporting);
    // Not built with OptionCheck, because this option goes through ws_.SetUseCustomLabels instead
    // of a plain bool write.
    UseCustomLabels = Named(new QCheckBox("Use custom labels", page), "UseCustomLabels");
    UseCustomLabels->setToolTip(
        "Load entry names for Units, Weapons, Upgrades and Tech Editors from a Custom \"stat_txt\" TBL file.");
    connect(UseCustomLabels, &QCheckBox::clicked, this, [this](bool on) { ws_.SetUseCustomLabels(on); });
    ShowSelCirclePreview = OptionCheck(
        page, "ShowSelCirclePreview", "Show Sprites editor preview",
        "Show the preview of sprite's GRP, the selection circle and the HP bar in the Sprites Editor.", &o.CirclePreview);
    UseOldOpenDirectory =
        OptionCheck(page, "UseOldOpenDirectory", "Use old Open Directory",
                    "Use an old-style, custom-made Load Directory dialog, instead of the default system one.",
                    &o.UseOldOpenDirectory);
    LoadGRPFromMPQ = OptionCheck(page, "LoadGRPFromMPQ", "Load GRPs from opened archives", "", &o.LoadGRPFromMPQ);
    const std::array<QCheckBox*, 8> all = {ShowHints,       ConfirmOnExit,        ShowSplash,          UseBackwardReporting,
                                           UseCustomLabels, ShowSelCirclePreview, UseOldOpenDirectory, LoadGRPFromMPQ};
    // Row i % 4, column i / 4 gives two columns of four, top to bottom. For example, index 5,
    // ShowSelCirclePreview, lands at row 1, column 1.
    for (size_t i = 0; i < all.size(); ++i) checks->addWidget(all[i], static_cast<int>(i % 4), static_cast<int>(i / 4), Qt::AlignLeft);
    layout->addLayout(checks);

    auto* buttons = new QHBoxLayout;
    ClearHistory = PushButton(page, "ClearHistory", "Clear History");
    DefaultSize = PushButton(page, "DefaultSize", "Reset Window");
    AssociateDAT = PushButton(page, "AssociateDAT", "Associate DATs");
    connect(ClearHistory, &QPushButton::clicked, &window_, &MainWindow::ClearHistoryExecute);
    connect(DefaultSize, &QPushButton::clicked, &window_, &MainWindow::DefaultSizeClick);
    // The workspace is handed the running program's own path for the association.
    connect(AssociateDAT, &QPushButton::clicked, this,
            [this] { ws_.AssociateDatExecute(FromQt(QCoreApplication::applicationFilePath())); });
    for (QPushButton* button : {ClearHistory, DefaultSize, AssociateDAT}) buttons->addWidget(button);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto* source = Named(new QGroupBox("GRP Preview source:", page), "GRPSourceGroup");
    auto* sourceLine = new QHBoxLayout(source);
    sourceLine->addWidget(new QLabel("External GRP Source:", source));
    // Shown only: the source changes through its "..." button.
    ExtGRPSourcePath = Named(new QLineEdit(source), "ExtGRPSourcePath");
    // Read-only, so the source shown can only come from ExtGRPSourceLoadClick.
    ExtGRPSourcePath->setReadOnly(true);
    ExtGRPSourceLoad = PushButton(source, "ExtGRPSourceLoad", "...");
    connect(ExtGRPSourceLoad, &QPushButton::clicked, this, &OptionsBox::ExtGRPSourceLoadClick);
    sourceLine->addWidget(ExtGRPSourcePath, 1);
    sourceLine->addWidget(ExtGRPSourceLoad);
    layout->addWidget(source);
    layout->addStretch(1);
    return page;
}

QWidget* OptionsBox::BuildCustomFiles() {
    auto* page = Named(new QWidget, "CustomFilesTab");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(HelpText(page, "CustomFilesHelp", CustomFilesHelp));
    auto* tbls = Named(new QGroupBox("Custom TBLs:", page), "CustomTblsGroup");
    auto* icons = Named(new QGroupBox("Custom Icons:", page), "CustomIconsGroup");
    auto* tblGrid = new QGridLayout(tbls);
    auto* iconGrid = new QGridLayout(icons);
    for (int file = 0; file < CustomFileCount; ++file) {
        const CustomFileNames& names = FileNames[static_cast<size_t>(file)];
        // The icons file sits on row 0 of its own group; every other file uses its file number as
        // the row in the TBL group.
        QGroupBox* group = file == CustomIconsFile ? icons : tbls;
        QGridLayout* grid = file == CustomIconsFile ? iconGrid : tblGrid;
        const int row = file == CustomIconsFile ? 0 : file;
        const auto index = static_cast<size_t>(file);
        Paths[index] = Named(new QLineEdit(group), names.path);
        LoadButtons[index] = PushButton(group, names.load, "...");
        DefaultButtons[index] = PushButton(group, names.reset, "Default");
        grid->addWidget(new QLabel(names.caption, group), row, 0);
        grid->addWidget(Paths[index], row, 1);
        grid->addWidget(LoadButtons[index], row, 2);
        grid->addWidget(DefaultButtons[index], row, 3);
        grid->setColumnStretch(1, 1);
        // Only the person's typing counts as a hand edit.
        connect(Paths[index], &QLineEdit::textEdited, this,
                [this, file](const QString& text) { ws_.OptionsPathChange(file, FromQt(text)); });
        // file is captured by value, so each row's lambdas keep their own file number after the
        // loop.
        connect(LoadButtons[index], &QPushButton::clicked, this, [this, file] { OptionsCustomFileLoad(file); });
        connect(DefaultButtons[index], &QPushButton::clicked, this, [this, file] { OptionsDefaultClick(file); });
    }
    // Both groups' captions stand in one column.
    const int captionWidth = fontMetrics().horizontalAdvance("Portdata.tbl:") + 8;
    // The same minimum width for column 0 in both grids keeps the TBL and icon captions in one
    // column.
    tblGrid->setColumnMinimumWidth(0, captionWidth);
    iconGrid->setColumnMinimumWidth(0, captionWidth);
    layout->addWidget(tbls);
    layout->addWidget(icons);
    layout->addStretch(1);
    return page;
}

QWidget* OptionsBox::BuildLinks() {
    auto* page = Named(new QWidget, "LinksTab");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(HelpText(page, "LinksHelp", LinksHelp));
    auto* group = Named(new QGroupBox("External Links:", page), "ExternalLinksGroup");
    auto* groupLayout = new QVBoxLayout(group);
    ExternalProgList = Named(new QListWidget(group), "ExternalProgList");
    groupLayout->addWidget(ExternalProgList);
    auto* buttons = new QHBoxLayout;
    AddExternalProg = PushButton(group, "AddExternalProg", "Add...");
    RemExternalProg = PushButton(group, "RemExternalProg", "Remove");
    RemAllExternalProgs = PushButton(group, "RemAllExternalProgs", "Remove All");
    for (QPushButton* button : {AddExternalProg, RemExternalProg, RemAllExternalProgs}) buttons->addWidget(button);
    buttons->addStretch(1);
    groupLayout->addLayout(buttons);
    connect(AddExternalProg, &QPushButton::clicked, this, &OptionsBox::AddExternalProgClick);
    connect(RemExternalProg, &QPushButton::clicked, this, &OptionsBox::RemExternalProgClick);
    connect(RemAllExternalProgs, &QPushButton::clicked, this, &OptionsBox::RemAllExternalProgsClick);
    layout->addWidget(group, 1);
    return page;
}

void OptionsBox::showEvent(QShowEvent* event) {
    // Refresh comes before the base showEvent, so the controls already hold the workspace's values
    // when the box appears.
    Refresh();
    QDialog::showEvent(event);
}

void OptionsBox::Refresh() {
    const ProgramOptions& o = ws_.Options;
    // The combo box shows ws_.StartPage() rather than reading Options.StartEditor directly.
    StartEditor->setCurrentIndex(ws_.StartPage());
    // button() returns null for an id outside 0..2; then no radio is set and the earlier check
    // stays.
    if (QAbstractButton* radio = sizePreview_->button(o.ShowUnitSizePreview)) radio->setChecked(true);
    ShowHints->setChecked(o.ShowHints);
    ConfirmOnExit->setChecked(o.ConfirmOnExit);
    ShowSplash->setChecked(o.ShowSplash);
    UseBackwardReporting->setChecked(o.UseBackwardReporting);
    UseCustomLabels->setChecked(o.UseCustomLabels);
    ShowSelCirclePreview->setChecked(o.CirclePreview);
    UseOldOpenDirectory->setChecked(o.UseOldOpenDirectory);
    LoadGRPFromMPQ->setChecked(o.LoadGRPFromMPQ);
    ExtGRPSourcePath->setText(ToQt(ws_.GrpArchiveName));
    FitPathBox(ExtGRPSourcePath);
    // Without the game there are no graphics for these previews.
    ShowSelCirclePreview->setEnabled(ws_.GameFound);
    SizePrevGRP->setEnabled(ws_.GameFound);
    // Every custom file row is refilled from the workspace's current file name.
    for (int file = 0; file < CustomFileCount; ++file) ShowPath(file, ws_.CustomFileOf(file).Name);
}

void OptionsBox::ShowPath(int file, const std::string& path) {
    QLineEdit* box = Paths[static_cast<size_t>(file)];
    // setText does not send textEdited, so filling the box sends no path change back to the
    // workspace.
    box->setText(ToQt(path));
    FitPathBox(box);
}

void OptionsBox::ShowLinks(const Lines& lines) {
    ExternalProgList->clear();
    for (const std::string& line : lines) ExternalProgList->addItem(ToQt(line));
}

// mode is the button-group id, 0..2, stored as-is.
void OptionsBox::SizePrevClick(int mode) { ws_.Options.ShowUnitSizePreview = mode; }

void OptionsBox::OptionsCustomFileLoad(int file) {
    // The box is refilled only when the workspace reports a successful load; otherwise it keeps
    // its text.
    if (ws_.OptionsCustomFileLoad(file)) ShowPath(file, ws_.CustomFileOf(file).Name);
}

void OptionsBox::OptionsDefaultClick(int file) {
    // The box's current text goes along. An empty result leaves the box untouched; otherwise it
    // shows the path returned.
    if (auto path = ws_.OptionsDefaultClick(file, FromQt(Paths[static_cast<size_t>(file)]->text())))
        ShowPath(file, *path);
}

void OptionsBox::ExtGRPSourceLoadClick() {
    // A false result means no new source was taken, so the box keeps its text.
    if (!ws_.ExtGRPSourceLoadClick()) return;
    ExtGRPSourcePath->setText(ToQt(ws_.GrpArchiveName));
    FitPathBox(ExtGRPSourcePath);
}

void OptionsBox::AddExternalProgClick() {
    // The main window is told the links changed only when the workspace reports that one was
    // added.
    if (ws_.AddExternalProgExecute()) window_.ExternalProgramsChangeExecute();
}

void OptionsBox::RemExternalProgClick() {
    const QList<QListWidgetItem*> selected = ExternalProgList->selectedItems();
    if (selected.isEmpty()) return;
    // Only the first selected item counts; its row in the list is passed as the link's index.
    if (ws_.RemoveExternalProgram(ExternalProgList->row(selected.front()))) window_.ExternalProgramsChangeExecute();
}

void OptionsBox::RemAllExternalProgsClick() {
    // As with a single removal, the window is told only when the workspace reports a change.
    if (ws_.RemoveAllExternalPrograms()) window_.ExternalProgramsChangeExecute();
}

// Runs the main window's tab change after every close, so the page in view picks up the changed
// options.
void OptionsBox::Closed() { window_.ChangeTabExecute(); }

}  // namespace ostrel
