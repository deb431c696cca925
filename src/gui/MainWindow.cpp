// The main window's layout, its start, its first showing and its closing.
#include "gui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gui/AuxiliaryWindows.h"
#include "gui/EditorBinding.h"
#include "gui/FittingItems.h"
#include "gui/PageTabs.h"
#include "gui/TabRows.h"
#include "gui/WheelGuard.h"

namespace ostrel {

const std::array<const char*, DatKindCount> MainWindow::EditorPageNames = {
    "UnitEdit",    "WeapEdit", "FlingyEdit", "SpriteEdit", "ImageEdit", "UpgradeEdit",
    "TechEdit",    "SoundEdit", "PortEdit",  "MapEdit",    "OrderEdit"};
const std::array<const char*, UnitPageCount> MainWindow::UnitPageNames = {
    "UnitBasic", "UnitAdv", "UnitSound", "UnitGraphics", "UnitSE", "UnitAI"};
const std::array<const char*, UnitPageCount> MainWindow::UnitPageCaptions = {
    "Basic", "Advanced", "Sounds", "Graphics", "StarEdit", "AI Actions"};

namespace {
constexpr int DesignWidth = WindowGeometry::DesignedWidth;
constexpr int DesignHeight = WindowGeometry::DesignedHeight;
}  // namespace

MainWindow::MainWindow(Ui& ui, const std::string& programDir, QStringList arguments)
    : windowUi_(*this, ui),
      workspace_(std::make_unique<Workspace>(windowUi_, programDir)),
      arguments_(std::move(arguments)) {
    setObjectName("Form1");
    const QString title = QString::fromStdString("Ostrel v" + workspace_->Version);
    setWindowTitle(title);
    // The application's title follows the caption.
    QApplication::setApplicationDisplayName(title);
    QFont font({"Tahoma", "DejaVu Sans", "Sans Serif"}, 8);
    setFont(font);
    setMinimumSize(300, 200);

    BuildLayout();
    BuildMenus();
    ConnectPageKeys();
    CreateEntryTrees();
    pages_ = new EditorBinding(*this);
    qApp->installEventFilter(new WheelGuard(this));
    // After the pages: the jump buttons are among the commands.
    ConnectCommands();
    resize(DesignWidth, DesignHeight);
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow() {
    // The focus leaves the boxes as the widgets go: nothing of the window may answer it then.
    pages_->Release();
    // The controls also hide as they go, which the hint box follows: its filter goes first, while the
    // workspace it reads is still there.
    delete hintFilter_;
    hintFilter_ = nullptr;
}

bool MainWindow::Start() {
    startingUp_ = true;
    workspace_->FormCreate(*this);
    startingUp_ = false;
    pages_->FitToFormats();
    ApplyWindowGeometry();
    RefreshHistoryMenu();
    ExternalProgramsChangeExecute();
    ApplyHintsOption();
    if (EndRequested()) return false;
    {
        // The page the window opens on: its tree is made and drawn now, its page built as it is shown.
        const QSignalBlocker blocker(Editors);
        Editors->setCurrentIndex(workspace_->StartPage());
    }
    ChangeTabExecute();
    return true;
}

void MainWindow::BuildLayout() {
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName("Splitter");
    Splitter->setHandleWidth(2);
    Splitter->setOpaqueResize(true);
    Splitter->setChildrenCollapsible(false);

    ElGrandoListos = new QWidget(Splitter);
    ElGrandoListos->setObjectName("ElGrandoListos");
    ElGrandoListos->setMinimumWidth(65);
    QFont listFont({"Microsoft Sans Serif", "DejaVu Sans", "Sans Serif"}, 8);
    ElGrandoListos->setFont(listFont);
    auto* listLayout = new QVBoxLayout(ElGrandoListos);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addWidget(BuildSearchPanel());  // moved below the trees in CreateEntryTrees

    EditorsPanel = new QWidget(Splitter);
    EditorsPanel->setObjectName("EditorsPanel");
    EditorsPanel->setMinimumWidth(100);
    auto* editorsLayout = new QVBoxLayout(EditorsPanel);
    editorsLayout->setContentsMargins(0, 0, 0, 0);
    editorsLayout->setSpacing(2);
    QWidget* editors = BuildEditors();
    auto* tabsOverPages = new QVBoxLayout;
    tabsOverPages->setSpacing(0);
    tabsOverPages->addWidget(EditorTabs);
    tabsOverPages->addWidget(editors, 1);
    editorsLayout->addLayout(tabsOverPages, 1);
    editorsLayout->addWidget(BuildInfoTab());

    Splitter->addWidget(ElGrandoListos);
    Splitter->addWidget(EditorsPanel);
    // A wider window gives the tree and the pages more room alike: longer names show whole in both.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 2);
    Splitter->setSizes({ListPanelWidth, DesignWidth - ListPanelWidth});
    setCentralWidget(Splitter);

    statusBar()->setObjectName("StatusBar");
    StatusPanel = new QLabel(statusBar());
    StatusPanel->setObjectName("StatusPanel");
    StatusPanel->setMinimumWidth(600);
    statusBar()->addWidget(StatusPanel);
}

QWidget* MainWindow::BuildSearchPanel() {
    SearchPanel = new QWidget(ElGrandoListos);
    SearchPanel->setObjectName("SearchPanel");
    auto* layout = new QHBoxLayout(SearchPanel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    SearchText = new QComboBox(SearchPanel);
    SearchText->setObjectName("SearchText");
    SearchText->setEditable(true);
    SearchText->setInsertPolicy(QComboBox::NoInsert);  // the history is ours to keep
    SearchText->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    SearchButton = new QPushButton("Search", SearchPanel);
    SearchButton->setObjectName("SearchButton");
    JumpToID = new QLineEdit(SearchPanel);
    JumpToID->setObjectName("JumpToID");
    JumpToID->setMaximumWidth(48);
    JumpToID->setAutoFillBackground(true);
    SetJumpToIdColour(true);
    JumpToIDButton = new QPushButton("->", SearchPanel);
    JumpToIDButton->setObjectName("JumpToIDButton");
    JumpToIDButton->setMaximumWidth(28);

    layout->addWidget(SearchText, 1);
    layout->addWidget(SearchButton);
    layout->addWidget(JumpToID);
    layout->addWidget(JumpToIDButton);

    connect(SearchText->lineEdit(), &QLineEdit::returnPressed, this, &MainWindow::SearchTextKeyDown);
    connect(SearchButton, &QPushButton::clicked, this, &MainWindow::SearchButtonClick);
    connect(JumpToID, &QLineEdit::returnPressed, this, &MainWindow::JumpToIDKeyDown);
    connect(JumpToIDButton, &QPushButton::clicked, this, &MainWindow::JumpToIDButtonClick);
    return SearchPanel;
}

QWidget* MainWindow::BuildEditors() {
    Editors = new PageTabs(EditorsPanel);
    Editors->setObjectName("Editors");
    // The tabs stand in rows above the pages, every caption visible at any width.
    Editors->tabBar()->hide();
    EditorTabs = new TabRows(Editors, EditorsPanel);
    EditorTabs->setObjectName("EditorsTabs");
    for (int k = 0; k < DatKindCount; ++k) {
        auto* page = new QWidget(Editors);
        page->setObjectName(EditorPageNames[static_cast<size_t>(k)]);
        EditorPages[static_cast<size_t>(k)] = page;
        Editors->addTab(page, QString::fromStdString(workspace_->PageCaptions[static_cast<size_t>(k)]));
    }

    QWidget* unitEdit = EditorPages[KindUnits];
    auto* unitLayout = new QVBoxLayout(unitEdit);
    unitLayout->setContentsMargins(0, 0, 0, 0);
    UnitTabs = new QTabWidget(unitEdit);
    UnitTabs->setObjectName("UnitTabs");
    UnitTabs->setDocumentMode(true);  // flat tabs
    for (int p = 0; p < UnitPageCount; ++p) {
        auto* page = new QWidget(UnitTabs);
        page->setObjectName(UnitPageNames[static_cast<size_t>(p)]);
        UnitPages[static_cast<size_t>(p)] = page;
        UnitTabs->addTab(page, UnitPageCaptions[static_cast<size_t>(p)]);
    }
    unitLayout->addWidget(UnitTabs);

    // Only the person's page changes run the switch; code that sets a page runs it itself.
    connect(Editors, &QTabWidget::currentChanged, this, [this] { ChangeTabExecute(); });
    connect(UnitTabs, &QTabWidget::currentChanged, this, [this] { UnitTabsChange(); });
    return Editors;
}

QWidget* MainWindow::BuildInfoTab() {
    auto* frame = new QFrame(EditorsPanel);
    frame->setObjectName("InfoTab");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFixedHeight(120);
    InfoTab = frame;
    auto* layout = new QHBoxLayout(InfoTab);
    layout->setContentsMargins(4, 4, 4, 4);

    InfoboxSplitter = new QSplitter(Qt::Horizontal, InfoTab);
    InfoboxSplitter->setObjectName("InfoboxSplitter");
    InfoboxSplitter->setChildrenCollapsible(false);

    InfoGroup = new QGroupBox("Info:", InfoboxSplitter);
    InfoGroup->setObjectName("InfoGroup");
    auto* infoLayout = new QVBoxLayout(InfoGroup);
    infoLayout->setContentsMargins(4, 4, 4, 4);
    InfoText = new QPlainTextEdit(InfoGroup);
    InfoText->setObjectName("InfoText");
    InfoText->setReadOnly(true);
    infoLayout->addWidget(InfoText);

    auto* usedPanel = new QWidget(InfoboxSplitter);
    usedPanel->setObjectName("UsedPanel");
    auto* usedLayout = new QVBoxLayout(usedPanel);
    usedLayout->setContentsMargins(3, 0, 0, 0);
    usedLayout->setSpacing(1);
    LabelUsed = new QLabel("Used by:", usedPanel);
    LabelUsed->setObjectName("LabelUsed");
    UsedList = new QListWidget(usedPanel);
    UsedList->setObjectName("UsedList");
    FitItemsToWidth(UsedList);
    usedLayout->addWidget(LabelUsed);
    usedLayout->addWidget(UsedList);

    InfoboxSplitter->addWidget(InfoGroup);
    InfoboxSplitter->addWidget(usedPanel);
    // Halves: the cross-reference items are entry names, which want the room as much as the hints.
    InfoboxSplitter->setStretchFactor(0, 1);
    InfoboxSplitter->setStretchFactor(1, 1);
    layout->addWidget(InfoboxSplitter);
    return InfoTab;
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Restoring a minimized window is no showing of the window.
    if (!event->spontaneous()) FormShow();
}

void MainWindow::FormShow() {
    {
        const QSignalBlocker blocker(Editors);
        Editors->setCurrentIndex(workspace_->StartPage());
    }
    ChangeTabExecute();
    if (!shownOnce_) {
        shownOnce_ = true;
        if (!arguments_.isEmpty() && QFileInfo(arguments_.front()).isFile())
            workspace_->OpenCommandLinePath(arguments_.front().toStdString());
        setAcceptDrops(true);
    }
    if (QTreeWidget* tree = CurrentTree()) tree->setFocus();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // What is being typed is finished before the question about unsaved tables.
    pages_->Binding().FinishTyping();
    if (!workspace_->FormCloseQuery()) {
        event->ignore();
        return;
    }
    StoreWindowGeometry();
    workspace_->FormClose();
    event->accept();
}

void MainWindow::ShowStatusMessage(const QString& text) {
    constexpr int ShownMilliseconds = 8000;
    statusBar()->showMessage(text, ShownMilliseconds);
}

// The auxiliary windows are made when they are first asked for, and kept.
void MainWindow::ShowAbout() {
    if (!aboutBox_) aboutBox_ = new AboutBox(this, workspace_->Version);
    aboutBox_->exec();
}

void MainWindow::ShowCredits() {
    if (!creditsBox_) creditsBox_ = new CreditsBox(this);
    creditsBox_->exec();
}

void MainWindow::ShowDoodadInfo() {
    if (!doodadInfoBox_) doodadInfoBox_ = new DoodadInfoBox(this);
    doodadInfoBox_->exec();
}

}  // namespace ostrel
