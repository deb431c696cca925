#pragma once
#include <QDialog>
#include <array>

#include "tools/OptionsRules.h"
#include "util/Lines.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ostrel {

class MainWindow;
class Workspace;

// "Options": the user options, the custom string tables and icons, the graphics archive and the
// external links. Every change takes effect at once; closing the box runs the page switch so that
// the page in view follows. Created once with the main window; the workspace decides, the box
// shows and forwards.
class OptionsBox : public QDialog {
    Q_OBJECT

public:
    explicit OptionsBox(MainWindow& window);

    // The links list, one line per link (the window refills it on every change of the links).
    void ShowLinks(const Lines& lines);

    QTabWidget* OptionsTabs = nullptr;
    QPushButton* OptionsBoxOK = nullptr;
    QComboBox* StartEditor = nullptr;
    QRadioButton* SizePrevOff = nullptr;
    QRadioButton* SizePrevSimple = nullptr;
    QRadioButton* SizePrevGRP = nullptr;
    QCheckBox* ShowHints = nullptr;
    QCheckBox* ConfirmOnExit = nullptr;
    QCheckBox* ShowSplash = nullptr;
    QCheckBox* UseBackwardReporting = nullptr;
    QCheckBox* UseCustomLabels = nullptr;
    QCheckBox* ShowSelCirclePreview = nullptr;
    QCheckBox* UseOldOpenDirectory = nullptr;
    QCheckBox* LoadGRPFromMPQ = nullptr;
    QPushButton* ClearHistory = nullptr;
    QPushButton* DefaultSize = nullptr;
    QPushButton* AssociateDAT = nullptr;
    QLineEdit* ExtGRPSourcePath = nullptr;
    QPushButton* ExtGRPSourceLoad = nullptr;
    // By custom file: StatPath ... MapdataPath, IconsPath; the browse and "Default" buttons beside them.
    std::array<QLineEdit*, CustomFileCount> Paths{};
    std::array<QPushButton*, CustomFileCount> LoadButtons{};
    std::array<QPushButton*, CustomFileCount> DefaultButtons{};
    QListWidget* ExternalProgList = nullptr;
    QPushButton* AddExternalProg = nullptr;
    QPushButton* RemExternalProg = nullptr;
    QPushButton* RemAllExternalProgs = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildSettings();
    QWidget* BuildCustomFiles();
    QWidget* BuildLinks();
    QCheckBox* OptionCheck(QWidget* parent, const char* name, const char* caption, const char* hint, bool* option);
    // FormShow: every control from the workspace.
    void Refresh();
    void ShowPath(int file, const std::string& path);
    void SizePrevClick(int mode);
    void OptionsCustomFileLoad(int file);
    void OptionsDefaultClick(int file);
    void ExtGRPSourceLoadClick();
    void AddExternalProgClick();
    void RemExternalProgClick();
    void RemAllExternalProgsClick();
    // FormClose: the page switch.
    void Closed();

    MainWindow& window_;
    Workspace& ws_;
    QButtonGroup* sizePreview_ = nullptr;
};

}  // namespace ostrel
