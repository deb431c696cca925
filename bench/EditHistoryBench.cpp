// The edit history: recording an edit written to 200 entries, and undoing and redoing it and a
// whole table replacement.
#include <benchmark/benchmark.h>

#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "workspace/Workspace.h"

namespace {

using namespace ostrel;

constexpr int Entries = 200;
constexpr int ArmorVariable = 27;

// A workspace over the build folder with every table's format read and all values 0.
struct LoadedTables {
    LoadedTables() {
        for (int k = 0; k < DatKindCount; ++k) {
            FileData& table = ws.Doc.EditableTable(k);
            LoadFormatFile(table, k, OSTREL_BUILD_DIR "/");
            table.SetLoaded(true);
        }
    }
    void EditArmor(int32_t value) {
        ws.EditTable("Armor", "", {KindUnits, 0, 0}, [&] {
            for (int e = 0; e < Entries; ++e) ws.Doc.EditableTable(KindUnits).SetValue(e, ArmorVariable, value);
        });
    }

    HeadlessUi ui;
    Workspace ws{ui, OSTREL_BUILD_DIR "/"};
};

// The write itself and its recording: the table as it was, compared with the table afterwards.
void BM_RecordEditOf200Entries(benchmark::State& state) {
    LoadedTables tables;
    int32_t value = 0;
    for (auto _ : state) tables.EditArmor(++value);
    state.SetItemsProcessed(state.iterations() * Entries);
}

// One undo and one redo of an edit written to 200 units.
void BM_UndoRedoEditOf200Entries(benchmark::State& state) {
    LoadedTables tables;
    tables.EditArmor(7);
    for (auto _ : state) {
        tables.ws.UndoExecute();
        tables.ws.RedoExecute();
    }
    if (tables.ws.Doc.Table(KindUnits).Value(Entries - 1, ArmorVariable) != 7) state.SkipWithError("the redo was lost");
}

// One undo and one redo of the replacement of the whole images table (an open of images.dat).
void BM_UndoRedoImagesReplacement(benchmark::State& state) {
    LoadedTables tables;
    tables.ws.Doc.ReplaceTable(
        KindImages, "Open images.dat", true,
        [](FileData& images) {
            images.Decode(Bytes(images.FileSize(), 5));
            images.SetFileName("images.dat");
        },
        [] { return std::string("Images"); });
    for (auto _ : state) {
        tables.ws.UndoExecute();
        tables.ws.RedoExecute();
    }
    if (tables.ws.Doc.Table(KindImages).Value(0, 0) == 0) state.SkipWithError("the redo was lost");
}

BENCHMARK(BM_RecordEditOf200Entries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoEditOf200Entries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoImagesReplacement)->Unit(benchmark::kMicrosecond);

}  // namespace
