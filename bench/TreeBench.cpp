// Building the entry trees: the largest table in ID sort, and units grouped by their data.
#include <benchmark/benchmark.h>

#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "editor/EntryTree.h"

namespace {

// Loads the kind's format table, its entry names and the origins list, and points `source` at
// those members, so a copied or moved TreeInput would leave `source` pointing into the object it
// came from.
struct TreeInput {
    explicit TreeInput(int kind) {
        const std::string dir = OSTREL_BUILD_DIR "/";
        ostrel::LoadFormatFile(table, kind, dir);
        names = ostrel::LoadLines(dir + "Data/" + ostrel::DatFileName(kind) + ".txt");
        origins = ostrel::LoadLines(dir + "Data/Origins.txt");
        source.Kind = kind;
        source.Table = &table;
        source.EntryList = &names;
        source.Origins = &origins;
        // Every fiftieth id counts as bookmarked (0, 50, 100, ...), so the built tree has
        // bookmarked entries among the others.
        source.IsBookmarked = [](int id) { return id % 50 == 0; };
    }
    ostrel::FileData table;
    ostrel::Lines names, origins;
    ostrel::EntryTreeSource source;
};

void BM_BuildImagesIdSort(benchmark::State& state) {
    TreeInput input(ostrel::KindImages);
    for (auto _ : state) benchmark::DoNotOptimize(ostrel::BuildEntryTree(input.source, ostrel::SortById));
    // One item is one table entry placed in the tree, so the reported rate is entries per second.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * input.table.OutputEntrycount());
}

void BM_BuildUnitsDataSort(benchmark::State& state) {
    TreeInput input(ostrel::KindUnits);
    // Spread the units over every race and subgroup, as a real table does.
    const int32_t groups[] = {0x01 | 0x08, 0x02 | 0x08, 0x04 | 0x10, 0x80, 0x80 | 0x08, 0x02 | 0x20};
    const int32_t specials[] = {0, 0x04, 0x40, 1, 0x2000, 0x02};
    // Variable 49 cycles with the id and variable 22 changes only every six ids, so ids 0 to 35
    // meet all 36 pairs; id 7, for example, gets groups[1] (0x0A), specials[1] (0x04) and, as 7 is
    // not a multiple of 3, 0 in variable 58.
    for (int id = 0; id < input.table.OutputEntrycount(); ++id) {
        input.table.SetValue(id, 49, groups[id % 6]);
        input.table.SetValue(id, 22, specials[(id / 6) % 6]);
        input.table.SetValue(id, 58, id % 3 == 0 ? 0x08 : 0);
    }
    // The values written above are set once, outside the timed loop, so every round sorts the same
    // table.
    for (auto _ : state) benchmark::DoNotOptimize(ostrel::BuildEntryTree(input.source, ostrel::SortByData));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * input.table.OutputEntrycount());
}

BENCHMARK(BM_BuildImagesIdSort);
BENCHMARK(BM_BuildUnitsDataSort);

}  // namespace
