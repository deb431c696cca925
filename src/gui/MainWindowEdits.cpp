// Undo and Redo in the Edit menu, the modified marks of the pages and the title, and
// "Extract Defaults from the Game..." in the File menu.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include "gui/EditorBinding.h"
#include "gui/MainWindow.h"
#include "gui/ModCheckWindow.h"
#include "gui/TabRows.h"
#include "gui/QtText.h"

namespace ostrel {

namespace {

// A bound edit box names its control in this property (set by the binding).
const char* const ControlNameProperty = "controlName";

// The shortcuts of Undo and Redo reach the window's commands also while an edit box has the focus;
// a box would otherwise take them back only within its own text.
class HistoryKeys : public QObject {
public:
    HistoryKeys(QObject* parent, QList<QKeySequence> keys) : QObject(parent), keys_(std::move(keys)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(key->keyCombination());
            for (const QKeySequence& sequence : keys_)
                if (sequence == pressed) return true;  // not taken by the box: the shortcut runs
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QKeySequence> keys_;
};

QString UndoCaption(const char* verb, const std::string& step) {
    return step.empty() ? QString(verb) : QString(verb) + " " + ToQt(step);
}

}  // namespace

void MainWindow::ConnectEdits() {
    QMenu* edit = MenuItem("EditMenu")->menu();
    QAction* first = edit->actions().isEmpty() ? nullptr : edit->actions().first();
    auto add = [&](const char* name, const QList<QKeySequence>& keys) {
        auto* item = new QAction(name, edit);
        item->setObjectName(name);
        item->setShortcuts(keys);
        edit->insertAction(first, item);
        menuItems_[name] = item;
        return item;
    };
    // Ctrl+Y stays with "Copy Tab", where it has always been.
    const QList<QKeySequence> undoKeys{QKeySequence(Qt::CTRL | Qt::Key_Z)};
    const QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    QAction* undo = add("Undo1", undoKeys);
    QAction* redo = add("Redo1", redoKeys);
    edit->insertSeparator(first);
    connect(undo, &QAction::triggered, this, &MainWindow::UndoExecute);
    connect(redo, &QAction::triggered, this, &MainWindow::RedoExecute);

    auto* keys = new HistoryKeys(this, undoKeys + redoKeys);
    Pages().PrepareEveryPage([keys](const PageMap&, QWidget* page) {
        for (QLineEdit* box : page->findChildren<QLineEdit*>())
            if (box->property(ControlNameProperty).isValid()) box->installEventFilter(keys);
    });

    // Beside "Options...": both set up what the program works from.
    QMenu* file = MenuItem("FileMenu")->menu();
    const QList<QAction*> items = file->actions();
    const qsizetype options = items.indexOf(MenuItem("OptionsMenu"));
    auto* extract = new QAction("Extract Defaults from the Game...", file);
    extract->setObjectName("ExtractDefaults");
    menuItems_["ExtractDefaults"] = extract;
    file->insertAction(options + 1 < items.size() ? items[options + 1] : nullptr, extract);
    connect(extract, &QAction::triggered, this, &MainWindow::ExtractDefaultsExecute);

    RefreshEditMarks();
}

void MainWindow::CommitTypedValue() {
    Pages().Binding().FinishTyping();
    workspace_->Doc.CloseMerge();
}

void MainWindow::UndoExecute() {
    CommitTypedValue();
    workspace_->UndoExecute();
}

void MainWindow::RedoExecute() {
    CommitTypedValue();
    workspace_->RedoExecute();
}

void MainWindow::RefreshEditMarks() {
    const Workspace& ws = *workspace_;
    // This runs after every keystroke: only what really changed is set, so nothing is laid out anew.
    bool captionChanged = false;
    for (int k = 0; k < DatKindCount && k < Editors->count(); ++k) {
        const QString caption = ToQt(ws.PageCaptions[static_cast<size_t>(k)] + (ws.Modified(k) ? "*" : ""));
        if (Editors->tabText(k) == caption) continue;
        Editors->setTabText(k, caption);
        captionChanged = true;
    }
    if (captionChanged) EditorTabs->Refresh();

    const int page = Editors->currentIndex();
    const std::string file = ws.TableDisplayName(page);
    const QString program = ToQt("Ostrel v" + ws.Version);
    const QString title = file.empty() ? program + "[*]" : ToQt(file) + "[*] - " + program;
    if (windowTitle() != title) setWindowTitle(title);
    if (isWindowModified() != ws.Modified(page)) setWindowModified(ws.Modified(page));

    auto refresh = [](QAction* item, const QString& text, bool enabled) {
        if (!item) return;
        if (item->text() != text) item->setText(text);
        if (item->isEnabled() != enabled) item->setEnabled(enabled);
    };
    // An edited label (or its undoing) renames its entry in the tree at once.
    for (int k = 0; k < DatKindCount; ++k) {
        if (!TreeShowsStatTxt(k, ws.Options.UseCustomLabels)) continue;
        const auto& model = ws.EntryTrees[static_cast<size_t>(k)].Nodes;
        const auto& nodes = TreeNodes(k);
        if (nodes.size() != model.size()) continue;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (const QString caption = ToQt(model[i].Caption); nodes[i]->text(0) != caption)
                nodes[i]->setText(0, caption);
    }
    refresh(MenuItem("Undo1"), UndoCaption("Undo", ws.Doc.History().UndoName()), ws.Doc.History().CanUndo());
    refresh(MenuItem("Redo1"), UndoCaption("Redo", ws.Doc.History().RedoName()), ws.Doc.History().CanRedo());
    // The findings follow the tables while their window is open.
    if (checkWindow_) checkWindow_->RefreshIfShown();
}

void MainWindow::ShowEditPlace(int kind, int entry, int unitPage) {
    if (kind < 0 || kind >= DatKindCount) return;
    {
        const QSignalBlocker blocker(Editors);
        Editors->setCurrentIndex(kind);
    }
    if (kind == KindUnits && unitPage >= 0) {
        const QSignalBlocker blocker(UnitTabs);
        UnitTabs->setCurrentIndex(unitPage);
    }
    ChangeTabExecute();
    if (entry >= 0 && SelectedEntryId() != entry) SelectEntry(kind, entry);
    RefreshEditMarks();
}

void MainWindow::ExtractDefaultsExecute() { workspace_->ExtractDefaultsExecute(); }

}  // namespace ostrel
