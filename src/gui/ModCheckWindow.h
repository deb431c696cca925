#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "tools/ModCheck.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ostrel {

// File > "Check Mod...": the references of the open tables that point nowhere, errors first. A
// double click shows the finding's entry with the focus in its field; the list is checked again
// after every edit while the window is shown, or with "Check Again".
class ModCheckWindow : public QDialog {
    Q_OBJECT
public:
    using Checker = std::function<std::vector<ModFinding>()>;
    using Opener = std::function<void(const ModFinding&)>;

    ModCheckWindow(Checker check, Opener open, QWidget* parent);

    // Runs the check and lists what it found.
    void Refresh();
    // Refresh, when the window is shown (after an edit).
    void RefreshIfShown();
    const std::vector<ModFinding>& Findings() const { return findings_; }

    QLabel* CheckSummary = nullptr;
    QTreeWidget* CheckFindings = nullptr;
    QPushButton* CheckAgain = nullptr;

private:
    void OpenCurrent();

    Checker check_;
    Opener open_;
    std::vector<ModFinding> findings_;
};

// "2 errors, 1 warning", "No problems found."
std::string FindingsSummary(const std::vector<ModFinding>& findings);

}  // namespace ostrel
