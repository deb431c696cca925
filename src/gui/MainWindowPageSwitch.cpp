// The page switch, the units sub-pages and the View menu's sorting.
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProxyStyle>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "gui/MainWindow.h"
#include "gui/QtText.h"

namespace ostrel {

void MainWindow::ChangeTabExecute() {
    // While the start-up opens the default tables one page after another, the window shows none
    // of them: it runs the page switch of the page it opens on once they are read. The tree of
    // every other page is built, made and drawn when its page is first switched to.
    if (startingUp_) return;
    const PageSwitch step = workspace_->ChangeTab(Editors->currentIndex(), UnitTabs->currentIndex());
    if (step.Kind < 0 || step.HandedOver) return;
    const int kind = step.Kind;
    QTreeWidget* tree = EntryTree(kind);
    tree->setSelectionMode(step.MultiSelect ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::SingleSelection);
    if (step.TreeRebuilt) {
        // The entry shown stays selected, so that it is shown again from the values that caused
        // the rebuild (a table opened or imported in place of the old one).
        const int shown = NodeEntryId(tree->currentItem());
        RenderEntryTree(kind);
        KeepSelectedEntry(kind, shown);
    }
    LabelUsed->setVisible(step.ShowUsedBy);
    UsedList->setVisible(step.ShowUsedBy);
    UsedList->parentWidget()->setVisible(step.ShowUsedBy);  // the info box takes the whole width then
    // The unit page was taken over by the workspace's page switch; the entry is shown once, below.
    statusBar()->clearMessage();
    StatusPanel->setText(ToQt(step.StatusText));

    if (isVisible()) {
        PageSwitching = true;
        ShowPageHandler(kind, workspace_->CurrentUnitPage);
        PageSwitching = false;
        ShowOnlyTree(kind);
    }
    // A page always shows a selected entry when its table has one (at start, after an open that left
    // none selected): what is typed then goes into the entry shown, never into one typing picked.
    if (!tree->currentItem()) SelectFirstEntry(kind);
    if (tree->currentItem())
        ListChange();
    else
        UsedList->clear();
    RefreshEditMarks();  // the title names the file of the page shown
}

void MainWindow::ConnectPageKeys() {
    const std::pair<const char*, QKeySequence> keys[] = {{"NextPageKey", QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
                                                         {"PreviousPageKey", QKeySequence(Qt::CTRL | Qt::Key_PageUp)}};
    for (const auto& [name, key] : keys) {
        auto* step = new QAction(this);
        step->setObjectName(name);
        step->setShortcut(key);
        addAction(step);
        const int by = step->shortcut() == keys[0].second ? 1 : -1;
        // A person's page change: Editors runs the page switch; the steps wrap around.
        connect(step, &QAction::triggered, this, [this, by] {
            const int count = Editors->count();
            Editors->setCurrentIndex((Editors->currentIndex() + by + count) % count);
        });
    }
}

void MainWindow::UnitTabsChange() {
    workspace_->CurrentUnitPage = UnitTabs->currentIndex();
    QTreeWidget* units = EntryTree(KindUnits);
    // Only while units are the current kind: ListChange shows the current tree's entry.
    if (workspace_->CurrentKind == KindUnits && units->currentItem()) ListChange();
}

void MainWindow::ViewMenuClick() {
    const int kind = workspace_->CurrentKind;
    if (kind < 0) return;
    QAction* byData = MenuItem("SortbyData");
    QAction* byOrigin = MenuItem("SortbyOrigin");
    QAction* byId = MenuItem("SortbyID");
    byData->setEnabled(SortModeAvailable(kind, SortByData));
    byOrigin->setEnabled(SortModeAvailable(kind, SortByOrigin));

    const int mode = workspace_->SortMode[static_cast<size_t>(kind)];
    sortGroup_->setExclusive(false);
    byData->setChecked(mode == SortByData);
    byOrigin->setChecked(mode == SortByOrigin);
    byId->setChecked(mode == SortById);
    sortGroup_->setExclusive(true);
    SortbyProperty->menuAction()->setCheckable(true);
    SortbyProperty->menuAction()->setChecked(mode == SortByProperty);

    if (propertyMenuKind_ != kind) FillPropertySortMenu(kind);
}

namespace {

// Menus that grow taller than the screen break into columns rather than scroll, as the property
// sort menu of a table with many variables must.
class ColumnMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_Scrollable) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void MainWindow::FillPropertySortMenu(int kind) {
    SortbyProperty->clear();
    delete propertyGroup_;
    propertyGroup_ = new QActionGroup(SortbyProperty);
    propertyGroup_->setExclusive(true);
    if (!SortbyProperty->property("columnStyle").toBool()) {
        auto* style = new ColumnMenuStyle(QApplication::style()->name());
        style->setParent(SortbyProperty);
        SortbyProperty->setStyle(style);
        SortbyProperty->setProperty("columnStyle", true);
    }

    const auto index = static_cast<size_t>(kind);
    const auto items = PropertyMenuItems(workspace_->FormatLines[index], workspace_->Doc.Table(index).Varcount());
    auto addSortItem = [this](QMenu* menu, const QString& caption, PropertySortKey key) {
        QAction* item = menu->addAction(caption);
        item->setCheckable(true);
        propertyGroup_->addAction(item);
        connect(item, &QAction::triggered, this, [this, key] { PropertySortExecute(key); });
    };
    for (int v = 0; v < static_cast<int>(items.size()); ++v) {
        const PropertyMenuItem& item = items[static_cast<size_t>(v)];
        if (!item.IsFlags) {
            addSortItem(SortbyProperty, ToQt(item.Caption), {v, -1});
            continue;
        }
        QMenu* flags = SortbyProperty->addMenu(ToQt(item.Caption));
        for (int bit = 0; bit < static_cast<int>(item.Flags.size()); ++bit)
            addSortItem(flags, ToQt(item.Flags[static_cast<size_t>(bit)]), {v, bit});
    }
    propertyMenuKind_ = kind;
}

void MainWindow::SetSortingExecute(int mode) {
    if (!workspace_->SetSorting(mode)) return;
    ChangeTabExecute();
}

void MainWindow::PropertySortExecute(PropertySortKey key) {
    const int kind = workspace_->CurrentKind;
    if (kind < 0) return;
    const int shown = SelectedEntryId();
    workspace_->PropertySort(key);
    RenderEntryTree(kind);
    KeepSelectedEntry(kind, shown);
}

}  // namespace ostrel
