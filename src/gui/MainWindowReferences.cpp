// "Used by:", the jump buttons of the editor pages and the "Check ->" buttons of the images page.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include "editor/ControlMap.h"
#include "editor/References.h"
#include "gui/EditorBinding.h"
#include "gui/MainWindow.h"
#include "gui/QtText.h"
#include "util/Error.h"
#include "util/Text.h"

namespace ostrel {

namespace {

// Returns false when `end` is longer than `text`, so the subtraction never wraps; an empty `end`
// matches every text.
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Shows `items` as a fresh list would (nothing chosen, scrolled to the top), but keeps the rows that
// stay as they are: only rows that change are painted again.
void ShowItems(QListWidget* list, const std::vector<std::string>& items) {
    // Dropping the current item and the selection first keeps a kept row from still looking chosen
    // once its text changes.
    list->setCurrentItem(nullptr);
    list->clearSelection();
    // Extra rows are removed from the end, and the remaining rows are reused in order. For
    // example, 5 old rows and 3 new texts deletes rows 4 and 3, then compares rows 0 to 2 and
    // rewrites only those whose text differs.
    const int count = static_cast<int>(items.size());
    while (list->count() > count) delete list->takeItem(list->count() - 1);
    for (int row = 0; row < count; ++row) {
        const QString text = ToQt(items[static_cast<size_t>(row)]);
        if (row >= list->count())
            list->addItem(text);
        else if (list->item(row)->text() != text)
            list->item(row)->setText(text);
        // A text the list is too narrow for ends in "..."; the tip shows it whole.
        if (list->item(row)->toolTip() != text) list->item(row)->setToolTip(text);
    }
    list->scrollToTop();
}

}  // namespace

void MainWindow::ConnectReferences() {
    // "Used by:" sits in its pane with a 3-pixel margin, so its label stays 3 pixels right of the
    // splitter however the splitter moves.
    connect(UsedList, &QListWidget::itemDoubleClicked, this, &MainWindow::UsedListDblClick);
    // Runs for each page. Only Button rows whose control exists as a QPushButton are wired. Names
    // ending in "Jump" go to JumpToDATExecute with the row's tag, and the two image buttons go to
    // ImgReferenceExecute. Name and tag are captured by value, so the lambda does not depend on
    // the map row.
    Pages().PrepareEveryPage([this](const PageMap& map, QWidget*) {
        for (const ControlGroup& group : map.Groups)
            for (const ControlRow& row : group.Rows) {
                if (row.Kind != ControlKind::Button) continue;
                auto* button = qobject_cast<QPushButton*>(Pages().Control(row.Name));
                if (!button) continue;
                const std::string name = row.Name;
                const int tag = row.Tag;
                if (EndsWith(name, "Jump"))
                    connect(button, &QPushButton::clicked, this, [this, name, tag] { JumpToDATExecute(name, tag); });
                else if (name == "ImgGRPRef" || name == "ImgIscriptRef")
                    connect(button, &QPushButton::clicked, this, [this, name] { ImgReferenceExecute(name); });
            }
    });
}

// Calls the free ostrel::FillUsedBy, not this member, and shows its texts through ShowItems.
void MainWindow::FillUsedBy(int kind, int id) { ShowItems(UsedList, ostrel::FillUsedBy(*workspace_, kind, id)); }

void MainWindow::UsedListDblClick() {
    QListWidgetItem* item = UsedList->currentItem();
    if (!item) return;
    // The row's text is turned back into a target, which depends on the current kind. Without a
    // target the double click does nothing.
    std::optional<EntryJump> jump = UsedItemTarget(FromQt(item->text()), workspace_->CurrentKind);
    if (!jump) return;
    // Both the editor tab and its tree must be enabled. Otherwise the user sees an error and
    // nothing moves.
    if (!Editors->isTabEnabled(jump->Kind) || !EntryTree(jump->Kind)->isEnabled()) {
        windowUi_.Error(JumpImpossibleMessage);
        return;
    }
    {
        // The tab switch is made with Editors' signals blocked, so no handler of its tab change
        // runs here. ChangeTabExecute is called explicitly below, once any units sub-page is set.
        const QSignalBlocker blocker(Editors);
        Editors->setCurrentIndex(jump->Kind);
    }
    // A negative UnitPage keeps the current units sub-page. UnitTabsChange runs in both cases.
    if (jump->Kind == KindUnits) {
        if (jump->UnitPage >= 0) {
            const QSignalBlocker blocker(UnitTabs);
            UnitTabs->setCurrentIndex(jump->UnitPage);
        }
        UnitTabsChange();
    }
    ChangeTabExecute();
    SelectEntry(jump->Kind, jump->Id);
}

void MainWindow::JumpToDATExecute(const std::string& buttonName, int tag) {
    QTreeWidget* tree = CurrentTree();
    // A jump needs a current node in the current tree.
    if (!tree || !tree->currentItem()) return;
    // The source control's name is the button's name without the four-letter "Jump" suffix, e.g.
    // "FooJump" gives "Foo". The connection guarantees the suffix is there.
    QWidget* source = Pages().Control(buttonName.substr(0, buttonName.size() - 4));
    std::optional<EntryJump> jump;
    try {
        // An edit box gives its text and a combo box its index. Any other control leaves `jump`
        // empty, so nothing happens.
        if (auto* edit = qobject_cast<QLineEdit*>(source))
            jump = JumpFromEditText(*workspace_, tag, FromQt(edit->text()));
        else if (auto* list = qobject_cast<QComboBox*>(source))
            jump = JumpFromListIndex(*workspace_, tag, list->currentIndex());
    } catch (const Error& e) {
        // An Error while resolving the target is shown as a message, and the tab stays as it was.
        windowUi_.Error(e.what());
        return;
    }
    if (!jump) return;
    {
        const QSignalBlocker blocker(Editors);
        Editors->setCurrentIndex(jump->Kind);
    }
    ChangeTabExecute();
    SelectEntry(jump->Kind, jump->Id);
}

void MainWindow::ImgReferenceExecute(const std::string& buttonName) {
    // Cleared first, so a failure below leaves the list empty rather than stale.
    UsedList->clear();
    const bool grp = buttonName == "ImgGRPRef";
    // The GRP button reads ImgGRP and the other reads ImgIscriptID.
    auto* source = qobject_cast<QLineEdit*>(Pages().Control(grp ? "ImgGRP" : "ImgIscriptID"));
    if (!source) return;
    try {
        // An Error from reading the number or from gathering references becomes a message, and the
        // list stays empty.
        const int value = ToInt(FromQt(source->text()));
        ShowItems(UsedList, ImageReferences(*workspace_, grp ? ImgGrpVariable : ImgIscriptVariable, value));
    } catch (const Error& e) {
        windowUi_.Error(e.what());
    }
}

}  // namespace ostrel
