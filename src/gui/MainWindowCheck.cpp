// File > "Check Mod...": the window of findings and the way from a finding to its field.
#include <QAction>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include "editor/References.h"
#include "gui/EditorBinding.h"
#include "gui/MainWindow.h"
#include "gui/ModCheckWindow.h"
#include "workspace/ModCheckInput.h"

namespace ostrel {

void MainWindow::ConnectCheck() {
    QAction* item = MenuItem("CheckMod");
    item->setEnabled(true);
    // Each trigger recomputes the findings before showing and raising the window, so reopening it
    // reflects the tables as they are now.
    connect(item, &QAction::triggered, this, [this] {
        ModCheckWindow* window = CheckDialog();
        window->Refresh();
        window->show();
        window->raise();
        window->activateWindow();
    });
}

ModCheckWindow* MainWindow::CheckDialog() {
    // Made once, parented to the window, and given one callback that computes findings and one
    // that shows a finding.
    if (!checkWindow_)
        checkWindow_ = new ModCheckWindow([this] { return ShownFindings(); },
                                          [this](const ModFinding& finding) { ShowFinding(finding); }, this);
    return checkWindow_;
}

std::vector<ModFinding> MainWindow::ShownFindings() {
    std::vector<ModFinding> findings = CheckOpenTables(*workspace_);
    // A field is named by the caption its page shows (relabelled ones too).
    for (ModFinding& finding : findings)
        if (std::string shown = Pages().Binding().ShownCaption(finding.Kind, finding.Control); !shown.empty())
            finding.Caption = std::move(shown);
    return findings;
}

void MainWindow::ShowFinding(const ModFinding& finding) {
    // A disabled page or entry tree cannot show the entry. EntryTree builds the kind's tree if
    // needed.
    if (!Editors->isTabEnabled(finding.Kind) || !EntryTree(finding.Kind)->isEnabled()) {
        windowUi_.Error(JumpImpossibleMessage);
        return;
    }
    {
        // Blocking signals keeps the tab change from running the page switch on its own. It runs
        // once at ChangeTabExecute, after the unit page is set.
        const QSignalBlocker blocker(Editors);
        Editors->setCurrentIndex(finding.Kind);
    }
    if (finding.Kind == KindUnits && finding.UnitPage >= 0) {
        {
            const QSignalBlocker blocker(UnitTabs);
            UnitTabs->setCurrentIndex(finding.UnitPage);
        }
        // Called directly because the blocker suppressed the unit tabs' change signal.
        UnitTabsChange();
    }
    ChangeTabExecute();
    SelectEntry(finding.Kind, finding.Entry);
    activateWindow();
    // Focus moves last, once the page shows the entry; a control the pages do not know gets no
    // focus.
    if (QWidget* control = Pages().Control(finding.Control)) control->setFocus(Qt::OtherFocusReason);
}

}  // namespace ostrel
