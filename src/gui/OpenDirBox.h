#pragma once
#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace ostrel {

// The old-style folder dialog ("Load Directory"), offered when the option "UseOldOpenDirectory" is
// on: a drive list, the folders of the chosen drive, and the chosen folder in an edit field.
class OpenDirBox : public QDialog {
    Q_OBJECT

public:
    explicit OpenDirBox(QWidget* parent = nullptr);

    // The text of OpenDirLabel once the box was closed with OK; "" otherwise.
    QString ChosenFolder() const;

    QLabel* OpenDirText = nullptr;
    QComboBox* OpenDirDrive = nullptr;
    QTreeView* OpenDirView = nullptr;
    QLineEdit* OpenDirLabel = nullptr;
    QPushButton* OpenDirOK = nullptr;
    QPushButton* OpenDirCancel = nullptr;

    // Makes `folder` the current folder of OpenDirView (and its drive the chosen drive).
    void ShowFolder(const QString& folder);

private:
    QFileSystemModel* model_ = nullptr;
};

}  // namespace ostrel
