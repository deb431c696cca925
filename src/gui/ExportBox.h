#pragma once
#include <QDialog>

#include "workspace/ExportBoxLists.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ostrel {

class Workspace;

// The export box ("Export files..."): the files not chosen and the files chosen, what to export as,
// and whether to keep the lists for the next time. OK stores the choice in the workspace.
class ExportBox : public QDialog {
    Q_OBJECT

public:
    ExportBox(Workspace& ws, QWidget* parent = nullptr);

    // The number of files chosen when the box was closed with OK; 0 otherwise.
    int Count() const { return count_; }

    QListWidget* FileList = nullptr;
    QListWidget* ExportList = nullptr;
    QPushButton* AddToExportList = nullptr;
    QPushButton* RemoveFromExportList = nullptr;
    QRadioButton* ExportAsMPQ = nullptr;
    QRadioButton* ExportAsEXE = nullptr;
    QCheckBox* KeepExportList = nullptr;
    QPushButton* ExportOK = nullptr;
    QPushButton* ExportCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void AddToExportListClick(bool add);
    void ExportAsMPQClick();
    void ExportOKClick();
    void Render();

    Workspace& ws_;
    ExportBoxLists lists_;
    int count_ = 0;
};

}  // namespace ostrel
