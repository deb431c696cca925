/*
 * A dialog that picks two DAT sides, compares them or merges them, and lists the result rows. Each
 * file's name box carries dynamic properties: "tag" for the kind (-1 when unknown), "table" for
 * the full name and "shownTable" for the text shown. SetSide writes them and ChosenSide reads them
 * back when the run starts. The Current and Default buttons record the file and mode in popupFile_
 * and popupDefault_ before opening the kind menu. ListPopup and DATListClickExecute read those
 * fields afterwards. compare_ owns the rows; model_ refreshes from them through Sync with
 * RowsGeneration after each change. Merge questions go to mergeDialog_.
 */
#include "gui/CompareFilesWindow.h"

#include <QAction>
#include <QShowEvent>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/CompareResultModel.h"
#include "gui/MergeDialog.h"
#include "gui/QtText.h"
#include "workspace/ImportDescription.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

// Forwards its arguments to the widget's constructor and sets the object name. SetFile later tells
// the buttons apart by these names.
template <class Widget, class... Args>
Widget* Named(const char* name, Args&&... args) {
    auto* widget = new Widget(std::forward<Args>(args)...);
    widget->setObjectName(name);
    return widget;
}

// Indexed by kind number; the eleven captions match the eleven menu items and KindItems.
constexpr const char* KindCaptions[] = {"Units", "Weapons", "Flingy",    "Sprites",  "Images", "Upgrades",
                                        "Techs", "Sounds",  "Portraits", "Campaign", "Orders"};

}  // namespace

CompareFilesWindow::CompareFilesWindow(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws), compare_(ws) {
    setObjectName("CompareFiles");
    setWindowTitle("Compare/Merge DAT Files");
    // The merge dialog is a child of this window and is reused for every question of a run.
    mergeDialog_ = new MergeDialog(this);

    FileName1 = Named<QLineEdit>("FileName1", this);
    FileName2 = Named<QLineEdit>("FileName2", this);
    // A name typed by hand is a file of its own: its kind is found from its size when the run starts.
    for (QLineEdit* name : {FileName1, FileName2})
        connect(name, &QLineEdit::textEdited, this, [name] { name->setProperty("tag", -1); });
    BrowseFile1 = Named<QPushButton>("BrowseFile1", "Browse...", this);
    BrowseFile2 = Named<QPushButton>("BrowseFile2", "Browse...", this);
    SetFile1ToCurrent = Named<QPushButton>("SetFile1ToCurrent", "Current DATs", this);
    SetFile2ToCurrent = Named<QPushButton>("SetFile2ToCurrent", "Current DATs", this);
    SetFile1ToDefault = Named<QPushButton>("SetFile1ToDefault", "Default DATs", this);
    SetFile2ToDefault = Named<QPushButton>("SetFile2ToDefault", "Default DATs", this);

    ActionCompare = Named<QRadioButton>("ActionCompare", "Compare files", this);
    ActionCompare->setChecked(true);
    ActionMerge = Named<QRadioButton>("ActionMerge", "Merge files", this);
    ActionButton = Named<QPushButton>("ActionButton", "Compare!", this);
    // 0 means compare and 1 means merge; ActionModeClick keeps the tag in step with the radio
    // buttons.
    ActionButton->setProperty("tag", 0);
    ActionButton->setDefault(true);

    // Each set of choices is a group of its own: the window's own radio buttons would otherwise
    // share one exclusive set with those in the group boxes.
    auto group = [this](std::initializer_list<QRadioButton*> buttons) {
        // Parented to the window so it lives as long as the window; a QButtonGroup is exclusive by
        // default.
        auto* exclusive = new QButtonGroup(this);
        for (QRadioButton* button : buttons) exclusive->addButton(button);
    };
    group({ActionCompare, ActionMerge});

    MergeOptions = Named<QGroupBox>("MergeOptions", "If both files have custom data:", this);
    SourceFile1 = Named<QRadioButton>("SourceFile1", "Use data from File1", MergeOptions);
    SourceFile2 = Named<QRadioButton>("SourceFile2", "Use data from File2", MergeOptions);
    SourceDefault = Named<QRadioButton>("SourceDefault", "Use default data", MergeOptions);
    SourceAsk = Named<QRadioButton>("SourceAsk", "Always ask", MergeOptions);
    SourceAsk->setChecked(true);
    group({SourceFile1, SourceFile2, SourceDefault, SourceAsk});
    auto* sources = new QGridLayout(MergeOptions);
    sources->addWidget(SourceFile1, 0, 0);
    sources->addWidget(SourceFile2, 1, 0);
    sources->addWidget(SourceDefault, 0, 1);
    sources->addWidget(SourceAsk, 1, 1);

    MergeResult = Named<QGroupBox>("MergeResult", "Merge output:", this);
    TargetFile1 = Named<QRadioButton>("TargetFile1", "Overwrite File1", MergeResult);
    TargetFile2 = Named<QRadioButton>("TargetFile2", "Overwrite File2", MergeResult);
    TargetOther = Named<QRadioButton>("TargetOther", "Save as separate file", MergeResult);
    TargetOther->setChecked(true);
    group({TargetFile1, TargetFile2, TargetOther});
    auto* targets = new QVBoxLayout(MergeResult);
    targets->addWidget(TargetFile1);
    targets->addWidget(TargetFile2);
    targets->addWidget(TargetOther);

    CompareResult = Named<QTableView>("CompareResult", this);
    // The model is built over compare_.Rows and shows changes only when Sync is called.
    model_ = new CompareResultModel(compare_.Rows, this);
    CompareResult->setModel(model_);
    CompareResult->setItemDelegate(new CompareIndentDelegate(CompareResult));
    CompareResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CompareResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    CompareResult->setSelectionMode(QAbstractItemView::SingleSelection);
    CompareResult->setShowGrid(true);
    CompareResult->setWordWrap(false);
    CompareResult->setTextElideMode(Qt::ElideNone);
    CompareResult->verticalHeader()->hide();
    // Every row is one line high: the view never measures the rows' contents.
    CompareResult->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed row height is the font's line height plus four pixels.
    CompareResult->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    QHeaderView* header = CompareResult->horizontalHeader();
    header->setMinimumSectionSize(50);
    // The caption column takes the spare width; the two value columns keep their set width, which
    // the user can drag, but never below 50.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Interactive);
    header->setSectionResizeMode(2, QHeaderView::Interactive);
    // Room for the longest number a value can show ("-2147483648", "268435455.9375").
    const int numberWidth = fontMetrics().horizontalAdvance("-2147483648") + 16;
    CompareResult->setColumnWidth(1, numberWidth);
    CompareResult->setColumnWidth(2, numberWidth);
    QPalette colours = CompareResult->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::white);
    colours.setColor(QPalette::Window, Qt::black);
    CompareResult->setPalette(colours);
    // The grid lines show on the black background.
    CompareResult->setStyleSheet("QTableView { gridline-color: #505050; }");
    CompareResult->setMinimumHeight(200);

    List = new QMenu(this);
    List->setObjectName("List");
    kindGroup_ = new QActionGroup(List);
    kindGroup_->setExclusive(true);
    // Items are named DATList0 to DATList10 and pass their kind to DATListClickExecute. The
    // exclusive group keeps at most one checked.
    for (int kind = 0; kind < 11; ++kind) {
        QAction* item = List->addAction(KindCaptions[kind]);
        item->setObjectName(QString("DATList%1").arg(kind));
        item->setCheckable(true);
        kindGroup_->addAction(item);
        KindItems[static_cast<size_t>(kind)] = item;
        connect(item, &QAction::triggered, this, [this, kind] { DATListClickExecute(kind); });
    }
    // Check marks are set just before the menu opens, so they follow the workspace's current kind.
    connect(List, &QMenu::aboutToShow, this, &CompareFilesWindow::ListPopup);

    connect(ActionCompare, &QRadioButton::clicked, this, &CompareFilesWindow::ActionModeClick);
    connect(ActionMerge, &QRadioButton::clicked, this, &CompareFilesWindow::ActionModeClick);
    connect(BrowseFile1, &QPushButton::clicked, this, [this] { BrowseFileClick(1); });
    connect(BrowseFile2, &QPushButton::clicked, this, [this] { BrowseFileClick(2); });
    for (QPushButton* button : {SetFile1ToCurrent, SetFile2ToCurrent, SetFile1ToDefault, SetFile2ToDefault})
        connect(button, &QPushButton::clicked, this, [this, button] { SetFile(button->objectName()); });
    connect(ActionButton, &QPushButton::clicked, this, &CompareFilesWindow::ActionButtonClick);

    // Row 0 holds File1 and row 1 File2. The columns are label, name box, Browse, Current and
    // Default; only the name box column stretches.
    auto* files = new QGridLayout;
    for (int file = 1; file <= 2; ++file) {
        const int row = file - 1;
        files->addWidget(new QLabel(file == 1 ? "File1:" : "File2:", this), row, 0);
        files->addWidget(NameBox(file), row, 1);
        files->addWidget(file == 1 ? BrowseFile1 : BrowseFile2, row, 2);
        files->addWidget(file == 1 ? SetFile1ToCurrent : SetFile2ToCurrent, row, 3);
        files->addWidget(file == 1 ? SetFile1ToDefault : SetFile2ToDefault, row, 4);
    }
    files->setColumnStretch(1, 1);
    auto* actions = new QVBoxLayout;
    actions->addWidget(ActionCompare);
    actions->addWidget(ActionMerge);
    actions->addStretch(1);
    actions->addWidget(ActionButton);
    auto* options = new QHBoxLayout;
    options->addLayout(actions);
    options->addWidget(MergeOptions, 1);
    options->addWidget(MergeResult);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(files);
    layout->addLayout(options);
    layout->addWidget(CompareResult, 1);
    resize(680, 520);
    // No kind is known until a side is set.
    for (int file = 1; file <= 2; ++file) NameBox(file)->setProperty("tag", -1);
}

QAbstractItemModel* CompareFilesWindow::ResultModel() const { return model_; }

// -1 until a side is set, and again after the box is edited by hand.
int CompareFilesWindow::FileKind(int file) const { return NameBox(file)->property("tag").toInt(); }

void CompareFilesWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows asked for by the program rerun FormShow; a spontaneous show from the window
    // system keeps the listed results.
    if (!event->spontaneous()) FormShow();
}

// Empties the rows and both sides each time the dialog is opened, then matches the merge options
// to the chosen mode.
void CompareFilesWindow::FormShow() {
    compare_.ClearRows();
    model_->Sync(compare_.RowsGeneration);
    for (int file = 1; file <= 2; ++file) SetSide(file, {});
    EnableMergeOptions();
}

void CompareFilesWindow::SetSide(int file, const CompareSide& side) {
    // A table imported from an archive is named by its description; the box shows it without the
    // marks and keeps the name for the run.
    const QString shown = ToQt(ShownTableName(side.Name));
    NameBox(file)->setText(shown);
    NameBox(file)->setProperty("tag", side.Kind);
    NameBox(file)->setProperty("table", ToQt(side.Name));
    NameBox(file)->setProperty("shownTable", shown);
}

// If the box still shows exactly the shown name, the stored full name is used. If the user typed a
// path, the typed text goes with the kind, which the textEdited handler reset to -1.
CompareSide CompareFilesWindow::ChosenSide(int file) const {
    const QLineEdit* box = NameBox(file);
    // Text typed over the shown name is a path of its own.
    if (box->text() == box->property("shownTable").toString())
        return {FromQt(box->property("table").toString()), FileKind(file)};
    return {FromQt(box->text()), FileKind(file)};
}

// In compare mode the merge choices are greyed out; their checked states are kept.
void CompareFilesWindow::EnableMergeOptions() {
    const bool merge = ActionMerge->isChecked();
    for (QRadioButton* button :
         {SourceFile1, SourceFile2, SourceDefault, SourceAsk, TargetFile1, TargetFile2, TargetOther})
        button->setEnabled(merge);
}

void CompareFilesWindow::ActionModeClick() {
    const bool merge = ActionMerge->isChecked();
    ActionButton->setText(merge ? "Merge!" : "Compare!");
    ActionButton->setProperty("tag", merge ? 1 : 0);
    EnableMergeOptions();
}

void CompareFilesWindow::BrowseFileClick(int file) {
    // When Browse gives no side, the box keeps what it had.
    if (std::optional<CompareSide> side = compare_.Browse()) SetSide(file, *side);
}

void CompareFilesWindow::SetFile(const QString& buttonName) {
    // "SetFile1ToDefault" sets file 1 in default mode; a name without "File1" means file 2.
    popupFile_ = buttonName.contains("File1") ? 1 : 2;
    popupDefault_ = buttonName.contains("Default");
    List->popup(QCursor::pos());
}

void CompareFilesWindow::ListPopup() {
    const int current = ws_.CurrentKind;
    // Outside the eleven kinds, the menu keeps its previous checks.
    if (current < 0 || current >= 11) return;
    QAction* item = KindItems[static_cast<size_t>(current)];
    // In default mode the current kind is unchecked; in current mode it is checked.
    if (popupDefault_) {
        // An exclusive group keeps one item checked; leaving none checked needs it open for a moment.
        kindGroup_->setExclusive(false);
        item->setChecked(false);
        kindGroup_->setExclusive(true);
    } else {
        item->setChecked(true);
    }
}

void CompareFilesWindow::DATListClickExecute(int kind) {
    SetSide(popupFile_, popupDefault_ ? compare_.DefaultSide(kind) : compare_.CurrentSide(kind));
}

void CompareFilesWindow::ActionButtonClick() {
    CompareRequest request;
    request.File1 = ChosenSide(1);
    request.File2 = ChosenSide(2);
    request.Merge = ActionMerge->isChecked();
    // The first checked button wins; with none of the first three checked, the run asks.
    request.Source = SourceFile1->isChecked()     ? MergeSource::File1
                     : SourceFile2->isChecked()   ? MergeSource::File2
                     : SourceDefault->isChecked() ? MergeSource::Default
                                                  : MergeSource::Ask;
    request.Target = TargetFile1->isChecked()   ? MergeTarget::OverwriteFile1
                     : TargetFile2->isChecked() ? MergeTarget::OverwriteFile2
                                                : MergeTarget::SeparateFile;
    // The callback runs for each question and returns the merge dialog's answer. The list of rows
    // it is given goes unused here.
    compare_.Run(request, [this](const CompareRow& row, double file1, double file2, double defaultNumber,
                                 const std::vector<CompareRow>&) {
        // The rows so far stand in the list while the question is open.
        model_->Sync(compare_.RowsGeneration);
        CompareResult->scrollToBottom();
        return mergeDialog_->Ask(ToQt(row.Caption), file1, file2, defaultNumber);
    });
    // A final Sync shows every row the run produced, including those after the last question.
    model_->Sync(compare_.RowsGeneration);
}

}  // namespace ostrel
