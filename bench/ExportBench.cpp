// Exporting the eleven tables back into a mod's archive of 1, 4 and 16 MiB whose file list does not
// name most of its files, side by side with the independent smpq tool adding the same files to the
// same archive. Each run starts from a fresh copy of the archive (copied outside the timing).
//
//   BM_ExportIntoArchive/N   the export as the editor runs it, in this process
//   BM_CliExport/N           "ostrel-cli export" as a whole command
//   BM_SmpqAdd/N             "smpq -a -f -C PKWARE" as a whole command
//   BM_CliOverSmpq/N         the two commands in turn; counters: the median ratio and times
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "archives/ArchiveNames.h"
#include "archives/Export.h"
#include "dat/Kinds.h"
#include "support/Archives.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using ostrel::Bytes;

// The game's table sizes: what a mod's export writes.
constexpr uint32_t TableSizes[ostrel::DatKindCount] = {19876, 5460, 3135, 3229, 37962, 1281,
                                                       836,   10296, 1320, 260,  4158};
constexpr size_t FillerSize = 256 * 1024;

Bytes Noise(size_t size, uint32_t seed) {
    Bytes bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    for (uint8_t& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state);
    }
    return bytes;
}

// One archive of about `mebibytes` MiB, the tables to export laid out as files, and a folder to
// work in; made once per size and kept for the whole run.
struct Fixture {
    explicit Fixture(int mebibytes) {
        std::vector<ostrel::test::ArchivedFile> files;
        for (int kind = 0; kind < ostrel::DatKindCount; ++kind) {
            tables.push_back(ostrel::test::PatternBytes(TableSizes[kind], static_cast<uint8_t>(kind)));
            std::string name = ostrel::DatFileName(kind) + ".dat";
            files.push_back({ostrel::DatInternalName(kind), ostrel::test::PatternBytes(TableSizes[kind], 99)});
            paths.push_back(dir.Write("arr/" + name, tables.back()));
            relative += " arr/" + name;
        }
        // Incompressible files that the archive's list does not name, as in archives from other tools.
        size_t fillers = static_cast<size_t>(mebibytes) * 1024 * 1024 / FillerSize;
        for (size_t i = 0; i < fillers; ++i)
            files.push_back({"data\\file" + std::to_string(i) + ".bin", Noise(FillerSize, static_cast<uint32_t>(i))});
        pristine = ostrel::test::WriteArchive(dir.File("pristine.mpq"), files);
        for (size_t i = 0; i < fillers; ++i) ostrel::test::DropListedName(pristine, "data\\file" + std::to_string(i) + ".bin");
        target = dir.File("mod.mpq");
    }
    void Reset() const { fs::copy_file(pristine, target, fs::copy_options::overwrite_existing); }

    ostrel::test::TempDir dir;
    std::vector<Bytes> tables;
    std::vector<std::string> paths;
    std::string relative;  // " arr/units.dat arr/weapons.dat ..."
    std::string pristine, target;
};

// Made once per size and kept for the whole run.
template <typename Made = Fixture>
const Made& FixtureOf(int mebibytes) {
    static std::map<int, std::unique_ptr<Made>> fixtures;
    std::unique_ptr<Made>& fixture = fixtures[mebibytes];
    if (!fixture) fixture = std::make_unique<Made>(mebibytes);
    return *fixture;
}

void RunCommand(benchmark::State& state, const std::string& command) {
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

void BM_ExportIntoArchive(benchmark::State& state) {
    const Fixture& f = FixtureOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        ostrel::ArchiveExport archive(f.target);
        for (int kind = 0; kind < ostrel::DatKindCount; ++kind)
            archive.Add(ostrel::DatFileName(kind) + ".dat", f.tables[static_cast<size_t>(kind)]);
        archive.Commit();
    }
}

void BM_CliExport(benchmark::State& state) {
    const Fixture& f = FixtureOf(static_cast<int>(state.range(0)));
    std::string command = "cd '" + f.dir.Path() + "' && '" OSTREL_BUILD_DIR "/ostrel-cli' export mod.mpq" + f.relative +
                          " > /dev/null";
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        RunCommand(state, command);
    }
}

void BM_SmpqAdd(benchmark::State& state) {
    const Fixture& f = FixtureOf(static_cast<int>(state.range(0)));
    std::string command = "cd '" + f.dir.Path() + "' && smpq -a -q -f -C PKWARE mod.mpq" + f.relative;
    for (auto _ : state) {
        state.PauseTiming();
        f.Reset();
        state.ResumeTiming();
        RunCommand(state, command);
    }
}

// The two whole commands in turn (ours, smpq, ours, smpq, ...), each after `reset`: "ratio" is the
// median of the pairs' ratios (ours / smpq, wall time), which keeps the load of other programs on
// the machine out of the comparison as far as it can be; "cpu_ratio" the same of their CPU time
// (each command with the processes it started).
void TimePairs(benchmark::State& state, const std::function<void()>& reset, const std::string& ours,
               const std::string& smpq) {
    // The CPU time of a command: of the shell, the program and every process it waited for.
    auto childrenCpuMs = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    };
    double cpuMs = 0;
    auto timed = [&](const std::string& command) {
        reset();
        const double cpuBefore = childrenCpuMs();
        auto start = std::chrono::steady_clock::now();
        RunCommand(state, command);
        double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        cpuMs = childrenCpuMs() - cpuBefore;
        return wall;
    };
    timed(ours);  // warm-up
    timed(smpq);
    std::vector<double> ratios, oursMs, smpqMs, cpuRatios;
    for (auto _ : state) {
        oursMs.push_back(timed(ours));
        const double oursCpu = cpuMs;
        smpqMs.push_back(timed(smpq));
        ratios.push_back(oursMs.back() / smpqMs.back());
        if (cpuMs > 0) cpuRatios.push_back(oursCpu / cpuMs);
        state.SetIterationTime(oursMs.back() / 1000);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["ratio"] = median(ratios);
    state.counters["cpu_ratio"] = median(cpuRatios);
    state.counters["ours_ms"] = median(oursMs);
    state.counters["smpq_ms"] = median(smpqMs);
}

void BM_CliOverSmpq(benchmark::State& state) {
    const Fixture& f = FixtureOf(static_cast<int>(state.range(0)));
    const std::string ours = "cd '" + f.dir.Path() + "' && '" OSTREL_BUILD_DIR "/ostrel-cli' export mod.mpq" +
                             f.relative + " > /dev/null";
    const std::string smpq = "cd '" + f.dir.Path() + "' && smpq -a -q -f -C PKWARE mod.mpq" + f.relative;
    TimePairs(state, [&] { f.Reset(); }, ours, smpq);
}

// ---- the cost of one table added to or replaced in a realistic archive ----
//
// A mod's archive of 1, 16, 64 or 256 MiB: thousands of files of mixed sizes (scripts and tables of
// a few KiB, graphics of tens to hundreds, sounds and videos of a few MiB), half of them
// compressible, every one named by the file list. One table goes in: a new one (orders.dat, which
// the archive lacks) or one that replaces its own (units.dat). "ostrel-cli export" and
// "smpq -a" in turn, each on a fresh copy: the counters as BM_CliOverSmpq's. The 256 MiB archive
// is made only when OSTREL_BENCH_LARGE is set (it takes a while to make and copy).
struct RealisticFixture {
    explicit RealisticFixture(int mebibytes) {
        const uint64_t total = static_cast<uint64_t>(mebibytes) << 20;
        constexpr size_t Sizes[] = {1500, 4000, 9000, 22000, 60000, 150000, 400000, 1500000};
        constexpr int Weights[] = {30, 25, 15, 12, 8, 5, 3, 2};  // of every hundred files
        std::vector<ostrel::test::ArchivedFile> files;
        files.push_back({"arr\\units.dat", ostrel::test::PatternBytes(19876, 1)});
        uint64_t made = 0;
        for (uint32_t i = 0; made < total; ++i) {
            int pick = static_cast<int>((i * 37u) % 100u), kind = 0;
            while (pick >= Weights[kind]) pick -= Weights[kind++];
            const size_t size = std::min<uint64_t>(Sizes[kind], total - made + 1);
            const std::string name = "mod\\files" + std::to_string(i % 40) + "\\file" + std::to_string(i) + ".bin";
            files.push_back({name, i % 2 ? Noise(size, i) : ostrel::test::PatternBytes(size, static_cast<uint8_t>(i))});
            made += size;
        }
        count = files.size();
        uint32_t room = 1024;
        while (room < count * 2) room *= 2;
        pristine = ostrel::test::WriteArchive(dir.File("pristine.mpq"), files, room);
        dir.Write("arr/units.dat", ostrel::test::PatternBytes(19876, 2));
        dir.Write("arr/orders.dat", ostrel::test::PatternBytes(4158, 3));
        target = dir.File("mod.mpq");
    }
    void Reset() const { fs::copy_file(pristine, target, fs::copy_options::overwrite_existing); }

    ostrel::test::TempDir dir;
    size_t count = 0;
    std::string pristine, target;
};

// range(0): the archive's size in MiB; range(1): 0 adds a new table, 1 replaces one.
void BM_OneTableOverSmpq(benchmark::State& state) {
    const int mebibytes = static_cast<int>(state.range(0));
    if (mebibytes > 64 && !std::getenv("OSTREL_BENCH_LARGE")) {
        state.SkipWithError("set OSTREL_BENCH_LARGE to make the 256 MiB archive");
        for (auto _ : state) {
        }
        return;
    }
    const RealisticFixture& f = FixtureOf<RealisticFixture>(mebibytes);
    const std::string table = state.range(1) ? " arr/units.dat" : " arr/orders.dat";
    const std::string ours = "cd '" + f.dir.Path() + "' && '" OSTREL_BUILD_DIR "/ostrel-cli' export mod.mpq" + table +
                             " > /dev/null";
    const std::string smpq = "cd '" + f.dir.Path() + "' && smpq -a -q -f -C PKWARE mod.mpq" + table;
    TimePairs(state, [&] { f.Reset(); }, ours, smpq);
    state.counters["files"] = static_cast<double>(f.count);
}

BENCHMARK(BM_OneTableOverSmpq)
    ->ArgsProduct({{1, 16, 64, 256}, {0, 1}})
    ->ArgNames({"MiB", "replace"})
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK(BM_ExportIntoArchive)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliExport)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmpqAdd)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliOverSmpq)->Arg(1)->Arg(4)->Arg(16)->Iterations(11)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
