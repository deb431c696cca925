// Decoding and encoding each kind's table, the work behind opening and saving, with a plain copy of
// the same bytes beside it as the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"

namespace {

ostrel::FileData Table(int kind) {
    ostrel::FileData table;
    ostrel::LoadFormatFile(table, kind, OSTREL_BUILD_DIR "/");
    return table;
}

// An image whose bytes use every bit, so that no value is a run of zeros.
ostrel::Bytes Image(const ostrel::FileData& table) {
    ostrel::Bytes image(table.FileSize());
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 31);
    return image;
}

void BM_Decode(benchmark::State& state) {
    auto table = Table(static_cast<int>(state.range(0)));
    ostrel::Bytes image = Image(table);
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

// All eleven tables decoded and encoded again, as opening and saving a whole set does. Bytes count
// once per table, as the file's length.
void BM_DecodeEncodeAllTables(benchmark::State& state) {
    std::vector<ostrel::FileData> tables;
    std::vector<ostrel::Bytes> images;
    int64_t bytes = 0;
    for (int k = 0; k < ostrel::DatKindCount; ++k) {
        tables.push_back(Table(k));
        images.push_back(Image(tables.back()));
        bytes += tables.back().FileSize();
    }
    for (auto _ : state) {
        for (size_t k = 0; k < tables.size(); ++k) {
            tables[k].Decode(images[k]);
            benchmark::DoNotOptimize(tables[k].Encode());
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The floor: the same images copied twice (in and out), each into a new buffer as Encode makes one.
void BM_MemcpyAllTables(benchmark::State& state) {
    std::vector<ostrel::Bytes> images;
    int64_t bytes = 0;
    for (int k = 0; k < ostrel::DatKindCount; ++k) {
        images.push_back(Image(Table(k)));
        bytes += static_cast<int64_t>(images.back().size());
    }
    for (auto _ : state) {
        for (const ostrel::Bytes& image : images) {
            ostrel::Bytes in(image.size());
            std::memcpy(in.data(), image.data(), image.size());
            benchmark::DoNotOptimize(in.data());
            ostrel::Bytes out(in.size());
            std::memcpy(out.data(), in.data(), in.size());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

BENCHMARK(BM_Decode)->DenseRange(0, 10);
BENCHMARK(BM_Encode)->DenseRange(0, 10);
BENCHMARK(BM_DecodeEncodeAllTables);
BENCHMARK(BM_MemcpyAllTables);

}  // namespace
