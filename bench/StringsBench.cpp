// Work behind refilling the list controls and drawing command icons: turning the string table
// into display forms, and decoding every icon frame.
#include <benchmark/benchmark.h>

#include "archives/Grp.h"
#include "strings/CustomFile.h"
#include "strings/Tbl.h"

namespace {

ostrel::CustomFile DefaultFile(const char* name) {
    ostrel::CustomFile file;
    file.LoadFile(std::string(OSTREL_BUILD_DIR "/Default/") + name, ostrel::StringTableLimit);
    return file;
}

void BM_TblToList(benchmark::State& state) {
    ostrel::CustomFile statTxt = DefaultFile("stat_txt.tbl");
    for (auto _ : state) benchmark::DoNotOptimize(ostrel::TblToList(statTxt, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * statTxt.Length());
}

void BM_DecodeAllIcons(benchmark::State& state) {
    ostrel::CustomFile icons = DefaultFile("cmdicons.grp");
    ostrel::GrpHeader header = ostrel::ReadGrpHeader(icons.Data);
    for (auto _ : state)
        for (int i = 0; i < header.FrameCount; ++i) benchmark::DoNotOptimize(ostrel::DecodeGrpFrame(icons.Data, header, i));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * header.FrameCount);
}

BENCHMARK(BM_TblToList);
BENCHMARK(BM_DecodeAllIcons);

}  // namespace
