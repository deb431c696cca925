/*
 * Builds a folder picker from a drive combo box, a tree of folders over a file system model, and
 * an edit field that holds the chosen path. Picking a drive, or moving the tree's current item,
 * writes the native path into the edit field. ShowFolder also selects the drive whose text starts
 * that path. ChosenFolder reads the field only when the dialog's result is Accepted, so callers
 * close the dialog first and ask afterwards.
 */
#include "gui/OpenDirBox.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace ostrel {

OpenDirBox::OpenDirBox(QWidget* parent) : QDialog(parent) {
    setObjectName("OpenDirBox");
    setWindowTitle("Load Directory");

    OpenDirText = new QLabel("Select a directory with DAT files to load:", this);
    OpenDirText->setObjectName("OpenDirText");
    OpenDirDrive = new QComboBox(this);
    OpenDirDrive->setObjectName("OpenDirDrive");
    for (const QFileInfo& drive : QDir::drives()) OpenDirDrive->addItem(QDir::toNativeSeparators(drive.absolutePath()));

    model_ = new QFileSystemModel(this);
    // Only folders and drives are listed, without "." and "..", so nothing in the tree can be a
    // file.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // An empty root path makes the model cover the whole file system, so every drive in the combo
    // box can be reached in the tree.
    model_->setRootPath(QString());
    OpenDirView = new QTreeView(this);
    OpenDirView->setObjectName("OpenDirView");
    OpenDirView->setModel(model_);
    // Column 0 holds the name; every other column the model offers is hidden, and so is the
    // header.
    for (int column = 1; column < model_->columnCount(); ++column) OpenDirView->hideColumn(column);
    OpenDirView->header()->hide();

    OpenDirLabel = new QLineEdit(this);
    OpenDirLabel->setObjectName("OpenDirLabel");
    OpenDirOK = new QPushButton("&OK", this);
    OpenDirOK->setObjectName("OpenDirOK");
    OpenDirOK->setDefault(true);
    OpenDirCancel = new QPushButton("&Cancel", this);
    OpenDirCancel->setObjectName("OpenDirCancel");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OpenDirOK);
    buttons->addWidget(OpenDirCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(OpenDirText);
    layout->addWidget(OpenDirDrive);
    layout->addWidget(OpenDirView, 1);
    layout->addWidget(OpenDirLabel);
    layout->addLayout(buttons);
    resize(360, 420);

    connect(OpenDirDrive, &QComboBox::textActivated, this, &OpenDirBox::ShowFolder);
    connect(OpenDirView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // An invalid index, as when the current item is cleared, leaves the edit field's
                // text as it was.
                if (current.isValid()) OpenDirLabel->setText(QDir::toNativeSeparators(model_->filePath(current)));
            });
    connect(OpenDirOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(OpenDirCancel, &QPushButton::clicked, this, &QDialog::reject);  // Escape too, as every dialog

    // The box opens at the process's working directory.
    ShowFolder(QDir::currentPath());
}

void OpenDirBox::ShowFolder(const QString& folder) {
    const QModelIndex index = model_->index(folder);
    // A folder the model cannot index changes nothing: the tree, the field and the drive stay as
    // they were.
    if (!index.isValid()) return;
    OpenDirView->setCurrentIndex(index);
    OpenDirView->scrollTo(index);
    OpenDirLabel->setText(QDir::toNativeSeparators(model_->filePath(index)));
    // The drive is matched by prefix, case-insensitively, on native separators, and the last
    // matching item wins. For example, "C:/Games" becomes "C:\Games", which starts with the item
    // "C:\", so that item becomes current.
    for (int i = 0; i < OpenDirDrive->count(); ++i)
        if (QDir::toNativeSeparators(folder).startsWith(OpenDirDrive->itemText(i), Qt::CaseInsensitive))
            OpenDirDrive->setCurrentIndex(i);
}

// The field can be typed into, so the text returned is not checked against the file system here.
QString OpenDirBox::ChosenFolder() const { return result() == QDialog::Accepted ? OpenDirLabel->text() : QString(); }

}  // namespace ostrel
