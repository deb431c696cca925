// Decoding and encoding each kind's table, the work behind opening and saving.
#include <benchmark/benchmark.h>

#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"

namespace {

ostrel::FileData Table(int kind) {
    ostrel::FileData table;
    ostrel::LoadFormatFile(table, kind, OSTREL_BUILD_DIR "/");
    return table;
}

void BM_Decode(benchmark::State& state) {
    auto table = Table(static_cast<int>(state.range(0)));
    ostrel::Bytes image(table.FileSize());
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31);
    for (auto _ : state) {
        table.Decode(image);
        benchmark::DoNotOptimize(table.Values());
    }
    state.SetLabel(ostrel::DatFileName(static_cast<int>(state.range(0))));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * table.FileSize());
}

void BM_Encode(benchmark::State& state) {
    auto table = Table(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(table.Encode());
    state.SetLabel(ostrel::DatFileName(static_cast<int>(state.range(0))));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * table.FileSize());
}

BENCHMARK(BM_Decode)->DenseRange(0, 10);
BENCHMARK(BM_Encode)->DenseRange(0, 10);

}  // namespace
