#pragma once
#include <QDialog>
#include <array>

#include "workspace/CompareFiles.h"

class QAbstractItemModel;
class QAction;
class QActionGroup;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

namespace ostrel {

class CompareResultModel;
class MergeDialog;
class Workspace;

// The compare window ("Compare/Merge DAT Files"): two DAT files of one kind side by side, the
// values in which they differ, and their merge into a file. The rules live in CompareFiles; the
// window keeps the choices in its controls.
class CompareFilesWindow : public QDialog {
    Q_OBJECT

public:
    CompareFilesWindow(Workspace& ws, QWidget* parent = nullptr);

    // The kind a file was chosen as (the `tag` of its name box), -1 when none.
    int FileKind(int file) const;
    CompareFiles& Rules() { return compare_; }
    MergeDialog* MergeQuestion() const { return mergeDialog_; }
    QAbstractItemModel* ResultModel() const;

    QLineEdit* FileName1 = nullptr;
    QLineEdit* FileName2 = nullptr;
    QPushButton* BrowseFile1 = nullptr;
    QPushButton* BrowseFile2 = nullptr;
    QPushButton* SetFile1ToCurrent = nullptr;
    QPushButton* SetFile2ToCurrent = nullptr;
    QPushButton* SetFile1ToDefault = nullptr;
    QPushButton* SetFile2ToDefault = nullptr;
    QRadioButton* ActionCompare = nullptr;
    QRadioButton* ActionMerge = nullptr;
    QPushButton* ActionButton = nullptr;
    QGroupBox* MergeOptions = nullptr;
    QRadioButton* SourceFile1 = nullptr;
    QRadioButton* SourceFile2 = nullptr;
    QRadioButton* SourceDefault = nullptr;
    QRadioButton* SourceAsk = nullptr;
    QGroupBox* MergeResult = nullptr;
    QRadioButton* TargetFile1 = nullptr;
    QRadioButton* TargetFile2 = nullptr;
    QRadioButton* TargetOther = nullptr;
    QTableView* CompareResult = nullptr;
    // The kind popup: one radio item per kind.
    QMenu* List = nullptr;
    std::array<QAction*, 11> KindItems{};

    // Handlers, as the controls run them.
    void ActionModeClick();
    void BrowseFileClick(int file);
    // "Current DATs" / "Default DATs": the kind popup for that file and source, at the mouse.
    void SetFile(const QString& buttonName);
    void ListPopup();
    void DATListClickExecute(int kind);
    void ActionButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetSide(int file, const CompareSide& side);
    // The side a name box stands for: the table it was given, or the path typed into it.
    CompareSide ChosenSide(int file) const;
    QLineEdit* NameBox(int file) const { return file == 1 ? FileName1 : FileName2; }
    void EnableMergeOptions();
    QWidget* BuildFileRow(int file);

    Workspace& ws_;
    CompareFiles compare_;
    CompareResultModel* model_ = nullptr;
    MergeDialog* mergeDialog_ = nullptr;
    QActionGroup* kindGroup_ = nullptr;
    // What the popup was opened for.
    int popupFile_ = 1;
    bool popupDefault_ = false;
};

}  // namespace ostrel
