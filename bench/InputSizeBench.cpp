// What reading costs against the size of the input, for inputs made to cost much: string tables
// whose strings share one start and have no terminating zero, configuration files of many sections
// and keys, list files of many lines, and large files that are no archive. Time should grow in
// proportion to the input, and what is kept (the "kept" counter, in bytes) at most a few times it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "archives/MpqCheck.h"
#include "config/IniFile.h"
#include "strings/Tbl.h"
#include "support/CraftedInputs.h"
#include "util/Lines.h"

namespace {

using namespace ostrel;


void BM_TblSharedStarts(benchmark::State& state) {
    CustomFile file;
    file.LoadBuffer(test::SharedStartsWithoutZero(static_cast<size_t>(state.range(0)), static_cast<size_t>(state.range(0)) / 32));
    size_t kept = 0;
    for (auto _ : state) {
        Lines list = TblToList(file, true);
        kept = 0;
        for (const std::string& form : list) kept += form.size() + sizeof(std::string);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    state.counters["kept"] = static_cast<double>(kept);
}

std::string ManyEntriesIni(int64_t count) {
    std::string text = "[External Links]\r\n";
    for (int64_t i = 1; i <= count; ++i) text += "Program" + std::to_string(i) + "=C:\\Tools\\p.exe\r\n";
    for (int64_t i = 0; i < count; ++i) text += "[Section " + std::to_string(i) + "]\r\nKey=1\r\n";
    return text;
}

// Reading the file, then every link as the start-up does, one lookup each.
void BM_IniManyEntries(benchmark::State& state) {
    const std::string text = ManyEntriesIni(state.range(0));
    for (auto _ : state) {
        IniFile ini = IniFile::Parse(text);
        for (int64_t i = 1; i <= state.range(0); ++i)
            benchmark::DoNotOptimize(ini.ReadString("External Links", "Program" + std::to_string(i), ""));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ListLines(benchmark::State& state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += "Entry name " + std::to_string(i) + "\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(SplitLines(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The search for an archive header in a file that is none: plain data, and a program ("MZ"),
// after which an archive may stand at any multiple of 512. The file is zeros past its first bytes.
void BM_HeaderSearch(benchmark::State& state) {
    const uint64_t size = static_cast<uint64_t>(state.range(0)) << 20;
    const bool program = state.range(1) != 0;
    ReadAt read = [program](uint64_t offset, void* into, size_t count) {
        std::memset(into, 0, count);
        if (program && offset == 0 && count >= 2) std::memcpy(into, "MZ", 2);
        return true;
    };
    for (auto _ : state) benchmark::DoNotOptimize(CheckArchiveHeader(size, read));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

BENCHMARK(BM_TblSharedStarts)->Arg(8 << 10)->Arg(16 << 10)->Arg(32 << 10)->Arg(60 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IniManyEntries)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListLines)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderSearch)->Args({1024, 0})->Args({64, 1})->Args({1024, 1})->Unit(benchmark::kMillisecond);

}  // namespace
