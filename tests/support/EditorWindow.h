#pragma once
// The main window at its designed size for tests that act on the editor pages as a person does:
// show an entry, type, paste, choose, click, and read what reached the tables.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <memory>

#include "editor/ControlMap.h"
#include "gui/EditorBinding.h"
#include "gui/MainWindow.h"
#include "gui/UpDownButtons.h"
#include "support/ScriptedUi.h"
#include "support/StartupFolder.h"

namespace ostrel::test {

class EditorWindow : public testing::Test {
protected:
    void Start() {
        window = std::make_unique<MainWindow>(ui, folder.Path());
        ASSERT_TRUE(window->Start());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // A widget of the window by name; a control of a page not built yet has its page built first.
    template <class Widget>
    Widget* Find(const char* name) {
        window->Pages().EnsureControl(name);
        auto* widget = window->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    QComboBox* List(const char* name) { return Find<QComboBox>(name); }
    FileData& Table(int kind) { return window->workspace().Doc.EditableTable(kind); }

    // Shows entry `id` of `kind` as a person does: the page, the unit page, the tree node.
    void Show(int kind, int id, int unitPage = UnitPageBasic) {
        window->Editors->setCurrentIndex(kind);
        if (kind == KindUnits) window->UnitTabs->setCurrentIndex(unitPage);
        window->SelectNode(kind, window->FindEntryNode(id, kind));
        ASSERT_EQ(window->SelectedEntryId(), id);
        window->ListChange();  // shows it again when the node was selected already
    }
    // Selects several entries of the current tree, the first one as the selected node.
    void SelectAlso(std::initializer_list<int> ids) {
        QTreeWidget* tree = window->CurrentTree();
        for (int id : ids) window->TreeNodes(window->workspace().CurrentKind)[static_cast<size_t>(
                               window->FindEntryNode(id, window->workspace().CurrentKind))]->setSelected(true);
        ASSERT_EQ(tree->selectedItems().size(), static_cast<qsizetype>(ids.size() + 1));
    }

    // Replaces the text as typing does, key by key.
    void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void Paste(QLineEdit* edit, const QString& text) {
        QApplication::clipboard()->setText(text);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    // Chooses an item with the keyboard, which is how a closed drop-down list is stepped through.
    void Choose(QComboBox* list, int index) {
        list->setFocus();
        {
            const QSignalBlocker quiet(list);
            list->setCurrentIndex(index == 0 ? 1 : index - 1);
        }
        QTest::keyClick(list, index == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), index);
    }
    void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void Step(const char* upDown, int direction) {
        auto* buttons = Find<UpDownButtons>(upDown);
        Click(direction > 0 ? buttons->UpButton() : buttons->DownButton());
    }
    // A turn of the wheel over a widget, delivered as the platform delivers it (spontaneous, so an
    // ignored turn goes on to the widgets behind it).
    void Wheel(QWidget* widget, int notches) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(widget, &event);
    }
    // The colour a control shows in its middle (its background, for an empty box).
    QColor Background(QWidget* control) {
        return control->grab().toImage().pixelColor(control->width() / 2, control->height() / 2);
    }

    StartupFolder folder;
    ScriptedUi ui;
    std::unique_ptr<MainWindow> window;
};

}  // namespace ostrel::test
