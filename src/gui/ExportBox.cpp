/*
 * Builds the export dialog and moves file names between the two Lines held in an ExportBoxLists,
 * rebuilding both list widgets from them after each change. Every showing zeroes the count and
 * reloads the lists; lists_.Show is passed the state of KeepExportList. The MPQ or executable
 * choice is written to the workspace whenever the radio buttons change. OK hands the export list
 * to the workspace and closes the box only when it reports more than zero files.
 */
#include "gui/ExportBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "gui/QtText.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

QListWidget* MakeList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // Extended selection lets several names be moved in one click.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return list;
}

// Clears the widget first, so it always mirrors exactly the Lines given.
void Fill(QListWidget* list, const Lines& items) {
    list->clear();
    for (const std::string& item : items) list->addItem(ToQt(item));
}

}  // namespace

ExportBox::ExportBox(Workspace& ws, QWidget* parent) : QDialog(parent), ws_(ws) {
    setObjectName("ExportBox");
    setWindowTitle("Export files...");

    FileList = MakeList(this, "FileList");
    ExportList = MakeList(this, "ExportList");
    AddToExportList = new QPushButton("Add ->", this);
    AddToExportList->setObjectName("AddToExportList");
    RemoveFromExportList = new QPushButton("<- Remove", this);
    RemoveFromExportList->setObjectName("RemoveFromExportList");

    auto* exportAs = new QGroupBox("Export As:", this);
    exportAs->setObjectName("ExportAsGroup");
    ExportAsMPQ = new QRadioButton("MPQ file", exportAs);
    ExportAsMPQ->setObjectName("ExportAsMPQ");
    ExportAsMPQ->setChecked(true);
    ExportAsEXE = new QRadioButton("Self-executable StarCraft patch", exportAs);
    ExportAsEXE->setObjectName("ExportAsEXE");
    auto* exportAsLayout = new QVBoxLayout(exportAs);
    exportAsLayout->addWidget(ExportAsMPQ);
    exportAsLayout->addWidget(ExportAsEXE);

    KeepExportList = new QCheckBox("Keep the export list", this);
    KeepExportList->setObjectName("KeepExportList");
    ExportOK = new QPushButton("&OK", this);
    ExportOK->setObjectName("ExportOK");
    ExportOK->setDefault(true);
    ExportCancel = new QPushButton("&Cancel", this);
    ExportCancel->setObjectName("ExportCancel");

    auto* moves = new QVBoxLayout;
    moves->addStretch(1);
    moves->addWidget(AddToExportList);
    moves->addWidget(RemoveFromExportList);
    moves->addStretch(1);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel("File list:", this), 0, 0);
    lists->addWidget(new QLabel("Export list:", this), 0, 2);
    lists->addWidget(FileList, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(ExportList, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(KeepExportList);
    buttons->addStretch(1);
    buttons->addWidget(ExportOK);
    buttons->addWidget(ExportCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(exportAs);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(AddToExportList, &QPushButton::clicked, this, [this] { AddToExportListClick(true); });
    connect(RemoveFromExportList, &QPushButton::clicked, this, [this] { AddToExportListClick(false); });
    // Only ExportAsMPQ is connected: its toggled signal fires whenever the choice between the two
    // buttons changes, and the handler reads ExportAsEXE either way.
    connect(ExportAsMPQ, &QRadioButton::toggled, this, &ExportBox::ExportAsMPQClick);
    connect(ExportOK, &QPushButton::clicked, this, &ExportBox::ExportOKClick);
    // Cancel and Escape close the box without a choice.
    connect(ExportCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ExportBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void ExportBox::FormShow() {
    // Cleared first, so a box closed by Cancel or Escape reports 0 from Count.
    count_ = 0;
    lists_.Show(KeepExportList->isChecked());
    Render();
    FileList->setFocus();
    if (FileList->count() > 0) FileList->setCurrentRow(0);
    // setChecked emits no signal when the button is already checked, so the handler is also called
    // directly to write the workspace flag on every showing.
    ExportAsMPQ->setChecked(true);
    ExportAsMPQClick();
}

void ExportBox::Render() {
    Fill(FileList, lists_.FileList);
    Fill(ExportList, lists_.ExportList);
}

void ExportBox::AddToExportListClick(bool add) {
    QListWidget* source = add ? FileList : ExportList;
    std::vector<int> selected;
    // The widget mirrors the source Lines row for row, so these widget rows are also indexes into
    // the list being moved from.
    for (const QListWidgetItem* item : source->selectedItems()) selected.push_back(source->row(item));
    Lines& from = add ? lists_.FileList : lists_.ExportList;
    Lines& to = add ? lists_.ExportList : lists_.FileList;
    // The result is the row to make current in the source afterwards, negative when there is none.
    // Render rebuilds both widgets, so the current row is set only after it.
    const int current = MoveSelectedItems(from, to, selected, source->currentRow());
    Render();
    if (current >= 0) source->setCurrentRow(current);
}

void ExportBox::ExportAsMPQClick() { ws_.ExportAsExe = ExportAsEXE->isChecked(); }

void ExportBox::ExportOKClick() {
    count_ = ws_.ExportOKClick(lists_.ExportList);
    // A count of zero leaves the box open.
    if (count_ > 0) accept();
}

}  // namespace ostrel
