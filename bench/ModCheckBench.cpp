// The check of a whole mod: the eleven tables of the program folder, string tables of the game's
// sizes and the command icons. Clean (every value 0, nothing found) and varied (every value a varied
// number, most of them out of range, so that every reference turns into a finding).
#include <benchmark/benchmark.h>

#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "strings/ListFill.h"
#include "strings/Tbl.h"
#include "tools/ModCheck.h"

namespace {

using namespace ostrel;

struct Mod {
    std::array<FileData, DatKindCount> tables;
    std::array<Lines, DatKindCount> formats, names;
    std::array<CustomFile, TblKindCount> strings;
    ModCheckInput input;

    explicit Mod(bool varied) {
        const std::string dir = OSTREL_BUILD_DIR "/";
        uint32_t seed = 12345;
        for (int k = 0; k < DatKindCount; ++k) {
            auto i = static_cast<size_t>(k);
            formats[i] = LoadFormatFile(tables[i], k, dir);
            names[i] = LoadLines(dir + "Data/" + DatFileName(k) + ".txt");
            Bytes image(tables[i].FileSize());
            if (varied)
                for (uint8_t& b : image) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 27);
            tables[i].Decode(image);
            tables[i].SetLoaded(true);
            input.Tables[i] = &tables[i];
            input.FormatLines[i] = &formats[i];
            input.EntryNames[i] = &names[i];
        }
        const size_t counts[TblKindCount] = {1600, 930, 220, 1140, 65};
        for (int t = 0; t < TblKindCount; ++t) {
            strings[static_cast<size_t>(t)].LoadBuffer(MakeTbl(Lines(counts[t], "unit\\some\\name.grp")));
            input.StringTables[static_cast<size_t>(t)] = &strings[static_cast<size_t>(t)];
        }
        input.IconCount = 390;
        input.ListSize = [dir](const std::string& name) -> std::optional<size_t> {
            return FillFromListFile(dir, name).size();
        };
        input.HasFile = [](const std::string& name) { return name.size() % 2 == 0; };
    }
};

void BM_CheckWholeMod(benchmark::State& state) {
    Mod mod(state.range(0) != 0);
    size_t findings = 0;
    for (auto _ : state) {
        std::vector<ModFinding> result = CheckMod(mod.input);
        findings = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
}

}  // namespace

BENCHMARK(BM_CheckWholeMod)->ArgName("varied")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
