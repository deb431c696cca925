// What a person waits for in the shown window, painting included: a selection change in the entry
// tree against the same change in a bare tree, a page switch, the "Used by:" scan and the redraw of
// a whole tree. Each round ends with the window's pending events processed, which is when the
// changed widgets are painted into the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>

#include "ShownEditor.h"
#include "editor/ControlMap.h"
#include "editor/References.h"
#include "gui/MainWindow.h"

namespace {

using namespace ostrel;
using bench::ShownEditor;

void Paint() { QApplication::processEvents(); }

// One step down the tree per round, wrapping at its end, as the arrow key does.
void SelectOneAfterAnother(benchmark::State& state, int kind, int unitPage) {
    ShownEditor editor(kind, unitPage, true);
    if (!editor.started) {
        state.SkipWithError("the start-up failed");
        return;
    }
    const int count = static_cast<int>(editor.window.TreeNodes(kind).size());
    int position = 0;
    for (auto _ : state) {
        position = (position + 1) % count;
        editor.window.SelectNode(kind, position);
        Paint();
    }
}

void BM_SelectionChangeUnits(benchmark::State& state) { SelectOneAfterAnother(state, KindUnits, UnitPageBasic); }
// Weapons list what uses them under "Used by:".
void BM_SelectionChangeWeapons(benchmark::State& state) { SelectOneAfterAnother(state, KindWeapons, -1); }

// The floor: a bare tree of as many rows, as wide as the editor's, in a window of the editor's size.
void BM_SelectionChangeBareTree(benchmark::State& state) {
    QMainWindow window;
    auto* splitter = new QSplitter(&window);
    auto* tree = new QTreeWidget(splitter);
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    splitter->addWidget(tree);
    splitter->addWidget(new QWidget(splitter));
    window.setCentralWidget(splitter);
    window.resize(800, 580);
    splitter->setSizes({MainWindow::ListPanelWidth, 800 - MainWindow::ListPanelWidth});
    QList<QTreeWidgetItem*> rows;
    constexpr int Rows = 228;  // the units
    for (int i = 0; i < Rows; ++i) rows.append(new QTreeWidgetItem(QStringList(QString("[%1] Unit #%1").arg(i))));
    tree->addTopLevelItems(rows);
    window.show();
    Paint();
    int position = 0;
    for (auto _ : state) {
        position = (position + 1) % Rows;
        tree->setCurrentItem(rows[position]);
        tree->scrollToItem(rows[position]);
        Paint();
    }
}

// A click on the next tab, round all eleven pages (each built once before the timing).
void BM_PageSwitch(benchmark::State& state) {
    ShownEditor editor(KindUnits, UnitPageBasic, true);
    if (!editor.started) {
        state.SkipWithError("the start-up failed");
        return;
    }
    QTabWidget* pages = editor.window.Editors;
    for (int k = 0; k < DatKindCount; ++k) {
        pages->setCurrentIndex(k);
        editor.window.SelectNode(k, 1);
        Paint();
    }
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % DatKindCount;
        pages->setCurrentIndex(page);
        Paint();
    }
}

// The scan behind "Used by:" for one image after another (sprites and images refer to images).
void BM_UsedByScanImages(benchmark::State& state) {
    ShownEditor editor(KindImages, -1, true);
    const Workspace& ws = editor.window.workspace();
    const int count = ws.Doc.Table(KindImages).OutputEntrycount();
    int id = 0;
    size_t found = 0;
    for (auto _ : state) {
        found += FillUsedBy(ws, KindImages, id).size();
        id = (id + 1) % count;
    }
    benchmark::DoNotOptimize(found);
}

// The list filled from that scan and painted, one image after another.
void BM_UsedByListImages(benchmark::State& state) {
    ShownEditor editor(KindImages, -1, true);
    const int count = editor.window.workspace().Doc.Table(KindImages).OutputEntrycount();
    int id = 0;
    for (auto _ : state) {
        editor.window.FillUsedBy(KindImages, id);
        Paint();
        id = (id + 1) % count;
    }
}

// The images tree (999 entries) drawn anew on screen, as after a sort or an open, and painted.
void BM_TreeRebuildOnScreenImages(benchmark::State& state) {
    ShownEditor editor(KindImages, -1);
    for (auto _ : state) {
        editor.window.RenderEntryTree(KindImages);
        Paint();
    }
}

BENCHMARK(BM_SelectionChangeUnits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectionChangeWeapons)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SelectionChangeBareTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UsedByScanImages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UsedByListImages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeRebuildOnScreenImages)->Unit(benchmark::kMicrosecond);

}  // namespace
