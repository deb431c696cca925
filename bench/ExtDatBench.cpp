// Extended tables at the sizes mods reach: a units table of 10,000 entries and an images table of
// 65,535, opened (the header and every field checked), decoded into entry-major values as a model of
// the table keeps them, encoded back and written, beside the classic tables' decoding and encoding
// (DatBench.cpp). Bytes count as the file's length. The "allocated" counter is what opening a table
// holds beyond the file's bytes (which it takes over), against the file's size.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <vector>

#include "dat/ExtDat.h"
#include "dat/ExtDatColumns.h"
#include "dat/ExtDatFields.h"
#include "dat/Kinds.h"
#include "support/ExtDatWriter.h"

namespace {

using namespace ostrel;

struct Sized {
    int kind;
    uint32_t entries;
};
constexpr Sized Tables[] = {{KindUnits, 10000}, {KindImages, 65535}};

Bytes File(int which) {
    const Sized& sized = Tables[which];
    return test::WriteExtTable(test::ExtTableOfKind(sized.kind, sized.entries));
}

// The integer columns of a table, in the order of its values in memory.
std::vector<ExtColumn> IntegerColumns(const ExtTable& table) {
    std::vector<ExtColumn> columns;
    for (const ExtColumn& column : ExtColumns(table))
        if (column.Shape == ColumnShape::Integer) columns.push_back(column);
    return columns;
}

void Label(benchmark::State& state, const Bytes& file) {
    state.SetLabel(ExtKindName(Tables[state.range(0)].kind) + " " + std::to_string(Tables[state.range(0)].entries));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void BM_ExtOpen(benchmark::State& state) {
    const Bytes file = File(static_cast<int>(state.range(0)));
    const Sized& sized = Tables[state.range(0)];
    size_t extra = 0;
    for (auto _ : state) {
        Bytes bytes = file;  // as read from the disk
        const size_t before = mallinfo2().uordblks;
        ExtTable table = ExtTable::Read(std::move(bytes), sized.kind, "t.dat");
        extra = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(table);
    }
    Label(state, file);
    state.counters["allocated"] = static_cast<double>(extra) / static_cast<double>(file.size());
}

void BM_ExtDecode(benchmark::State& state) {
    const Bytes file = File(static_cast<int>(state.range(0)));
    const ExtTable table = ExtTable::Read(file, Tables[state.range(0)].kind, "t.dat");
    const std::vector<ExtColumn> columns = IntegerColumns(table);
    std::vector<int32_t> values(size_t{table.Entries()} * columns.size());
    for (auto _ : state) {
        for (size_t c = 0; c < columns.size(); ++c)
            table.ReadColumn(columns[c].Id, columns[c].Part, values.data() + c, columns.size());
        benchmark::DoNotOptimize(values.data());
    }
    Label(state, file);
}

void BM_ExtEncode(benchmark::State& state) {
    const Bytes file = File(static_cast<int>(state.range(0)));
    ExtTable table = ExtTable::Read(file, Tables[state.range(0)].kind, "t.dat");
    const std::vector<ExtColumn> columns = IntegerColumns(table);
    std::vector<int32_t> values(size_t{table.Entries()} * columns.size());
    for (size_t c = 0; c < columns.size(); ++c)
        table.ReadColumn(columns[c].Id, columns[c].Part, values.data() + c, columns.size());
    for (auto _ : state) {
        for (size_t c = 0; c < columns.size(); ++c)
            table.WriteColumn(columns[c].Id, columns[c].Part, values.data() + c, columns.size());
        benchmark::DoNotOptimize(table.Write());
    }
    Label(state, file);
}

// A table whose list grew: written anew, field by field.
void BM_ExtWriteLaidOutAnew(benchmark::State& state) {
    const Bytes file = File(static_cast<int>(state.range(0)));
    ExtTable table = ExtTable::Read(file, Tables[state.range(0)].kind, "t.dat");
    table.SetValue(0x01, 0, 0, 1);
    if (table.Kind() == KindUnits) table.SetRequirements(0x40, 1, {0xFF01, 0xFF02, 0xFF03, 0xFF04, 0xFF05});
    else table.AddField(0x50, 1, table.Entries());
    for (auto _ : state) benchmark::DoNotOptimize(table.Write());
    Label(state, file);
}

}  // namespace

BENCHMARK(BM_ExtOpen)->Arg(0)->Arg(1);
BENCHMARK(BM_ExtDecode)->Arg(0)->Arg(1);
BENCHMARK(BM_ExtEncode)->Arg(0)->Arg(1);
BENCHMARK(BM_ExtWriteLaidOutAnew)->Arg(0)->Arg(1);
