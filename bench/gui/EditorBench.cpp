// The editor pages: showing an entry in the real widgets, and one edit written to many entries.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include "ShownEditor.h"
#include "gui/MainWindow.h"

namespace {

using namespace ostrel;

using bench::ShownEditor;

// Each round shows the next entry, wrapping at the table's end; with 3 entries the ids run 0, 1,
// 2, 0, so no round shows the same entry twice in a row.
void ShowEntries(benchmark::State& state, int kind, int unitPage) {
    ShownEditor editor(kind, unitPage);
    if (!editor.started) {
        state.SkipWithError("the start-up failed");
        return;
    }
    const int count = editor.window.workspace().Doc.Table(kind).OutputEntrycount();
    int id = 0;
    for (auto _ : state) {
        editor.window.ShowEntry(id, kind);
        id = (id + 1) % count;
    }
}

void BM_ShowEntryUnitsBasic(benchmark::State& state) { ShowEntries(state, KindUnits, 0); }
// The unit page argument is only read for units, so the images page passes -1.
void BM_ShowEntryImages(benchmark::State& state) { ShowEntries(state, KindImages, -1); }

// Typing one number into UnitArmor with 200 units selected: 200 writes and the entry shown again.
void BM_EditTwoHundredSelected(benchmark::State& state) {
    constexpr int Selected = 200;
    ShownEditor editor(KindUnits, 0);
    if (!editor.started) {
        state.SkipWithError("the start-up failed");
        return;
    }
    QTreeWidget* tree = editor.window.CurrentTree();
    // Node 0 becomes the current selection; positions 1 to 199 are then added to it, giving 200
    // selected top-level items.
    editor.window.SelectNode(KindUnits, 0);
    for (int position = 1; position < Selected; ++position) tree->topLevelItem(position)->setSelected(true);
    // A units tree with fewer than 200 entries cannot give this selection, so the benchmark is
    // skipped instead of measuring fewer writes.
    if (editor.window.SelectedEntryIds().size() != Selected) {
        state.SkipWithError("the units tree has fewer entries");
        return;
    }
    auto* armor = editor.window.findChild<QLineEdit*>("UnitArmor");
    int value = 0;
    // ++value % 200 gives 1, 2, ..., 199, 0, 1, so consecutive rounds never type the same number.
    for (auto _ : state) armor->setText(QString::number(++value % 200));
    // Each round writes to all 200 selected units, so items are iterations times 200.
    state.SetItemsProcessed(state.iterations() * Selected);
}

BENCHMARK(BM_ShowEntryUnitsBasic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowEntryImages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditTwoHundredSelected)->Unit(benchmark::kMicrosecond);

}  // namespace
