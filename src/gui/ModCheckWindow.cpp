/*
 * Shows, in a non-modal window, the findings a mod check returns, and opens the entry behind any
 * of them. Refresh calls the checker, keeps its result in findings_, and rebuilds the summary and
 * one row per finding in the same order. A row's index is therefore its finding's index.
 * Double-clicking or activating a row hands that finding to the opener. RefreshIfShown reruns the
 * check only while the window is visible, and Check Again reruns it on demand.
 */
#include "gui/ModCheckWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dat/Kinds.h"
#include "gui/QtText.h"

namespace ostrel {

namespace {

// Adds "s" to every count but 1: 0 gives "0 errors" and 1 gives "1 warning".
std::string Counted(size_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

// Every finding that is not an Error counts as a warning. For example, 3 findings with 1 error
// give "1 error, 2 warnings".
std::string FindingsSummary(const std::vector<ModFinding>& findings) {
    size_t errors = 0;
    for (const ModFinding& f : findings) errors += f.Severity == FindingSeverity::Error ? 1 : 0;
    if (findings.empty()) return "No problems found.";
    return Counted(errors, "error") + ", " + Counted(findings.size() - errors, "warning");
}

ModCheckWindow::ModCheckWindow(Checker check, Opener open, QWidget* parent)
    : QDialog(parent), check_(std::move(check)), open_(std::move(open)) {
    setObjectName("ModCheckWindow");
    setWindowTitle("Check Mod");
    setModal(false);

    CheckSummary = new QLabel(this);
    CheckSummary->setObjectName("CheckSummary");

    CheckFindings = new QTreeWidget(this);
    CheckFindings->setObjectName("CheckFindings");
    CheckFindings->setRootIsDecorated(false);
    CheckFindings->setUniformRowHeights(true);
    CheckFindings->setAlternatingRowColors(true);
    CheckFindings->setHeaderLabels({"", "Table", "Entry", "Field", "Value", "Problem"});
    CheckFindings->header()->setStretchLastSection(true);
    connect(CheckFindings, &QTreeWidget::itemDoubleClicked, this, [this] { OpenCurrent(); });
    connect(CheckFindings, &QTreeWidget::itemActivated, this, [this] { OpenCurrent(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    CheckAgain = buttons->addButton("Check Again", QDialogButtonBox::ActionRole);
    CheckAgain->setObjectName("CheckAgain");
    connect(CheckAgain, &QPushButton::clicked, this, &ModCheckWindow::Refresh);
    // The Close button hides the window through close rather than ending it with a reject result.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckSummary);
    layout->addWidget(CheckFindings, 1);
    layout->addWidget(buttons);
    resize(1060, 440);
}

void ModCheckWindow::Refresh() {
    // The current row is read before the list is cleared; it is -1 when there is none.
    const int currentRow = CheckFindings->indexOfTopLevelItem(CheckFindings->currentItem());
    findings_ = check_();
    CheckSummary->setText(ToQt(FindingsSummary(findings_)));
    CheckFindings->setUpdatesEnabled(false);
    CheckFindings->clear();
    QList<QTreeWidgetItem*> items;
    for (const ModFinding& f : findings_) {
        // The entry number, followed by its name when there is one.
        std::string entry = std::to_string(f.Entry) + (f.EntryName.empty() ? "" : " " + f.EntryName);
        auto* item = new QTreeWidgetItem(QStringList{f.Severity == FindingSeverity::Error ? "Error" : "Warning",
                                                     ToQt(DatFileName(f.Kind) + ".dat"), ToQt(entry),
                                                     ToQt(f.Caption), ToQt(f.ShownValue()), ToQt(f.Problem)});
        items.push_back(item);
    }
    CheckFindings->addTopLevelItems(items);
    // Every column but the problem is as wide as its widest text, with room to spare between them.
    for (int column = 0; column < CheckFindings->columnCount() - 1; ++column) {
        CheckFindings->resizeColumnToContents(column);
        CheckFindings->setColumnWidth(column, CheckFindings->columnWidth(column) + 12);
    }
    // The place in the list stays where it was, so a person stepping through the findings goes on.
    if (currentRow >= 0 && currentRow < CheckFindings->topLevelItemCount())
        CheckFindings->setCurrentItem(CheckFindings->topLevelItem(currentRow));
    CheckFindings->setUpdatesEnabled(true);
}

void ModCheckWindow::RefreshIfShown() {
    if (isVisible()) Refresh();
}

void ModCheckWindow::OpenCurrent() {
    int row = CheckFindings->indexOfTopLevelItem(CheckFindings->currentItem());
    // Guards against a row with no finding behind it, such as when nothing is current.
    if (row < 0 || static_cast<size_t>(row) >= findings_.size()) return;
    // A copy: showing the entry refreshes the list, which replaces the findings.
    const ModFinding finding = findings_[static_cast<size_t>(row)];
    open_(finding);
}

}  // namespace ostrel
