// The comparison behind the compare window: two images tables that differ in every cell, turned
// into rows (999 headers, the empty rows between them and 13986 property rows).
#include <benchmark/benchmark.h>

#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "tools/Compare.h"

namespace {

using namespace ostrel;

void BM_CompareImagesEveryCell(benchmark::State& state) {
    FileData file1, file2;
    CompareCaptions captions;
    captions.Kind = KindImages;
    captions.FormatLines = LoadFormatFile(file1, KindImages, OSTREL_BUILD_DIR "/");
    LoadFormatFile(file2, KindImages, OSTREL_BUILD_DIR "/");
    captions.EntryList = LoadLines(OSTREL_BUILD_DIR "/Data/images.txt");
    file1.Decode(Bytes(file1.FileSize(), 0));
    file2.Decode(Bytes(file2.FileSize(), 1));
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<CompareRow> result;
        CompareTables(file1, file2, captions, result);
        rows = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}

}  // namespace

BENCHMARK(BM_CompareImagesEveryCell)->Unit(benchmark::kMillisecond);
