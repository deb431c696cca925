// Decoding and encoding the byte image of a DAT file.
//
// Both directions walk one variable at a time: a variable's values form one run in the file (every
// VarArray-th slot of a shared run for interleaved units variables), so the run's bounds are checked
// once and its values are moved by a loop specialised for the value's byte size. A run that does not
// lie wholly inside the image (a short file, a table whose size was set by hand) takes the careful
// path, value by value, with bytes outside the image counting as 0.
#include <algorithm>

#include "dat/FileData.h"

namespace ostrel {

namespace {

// Little-endian value of N bytes; the compiler turns these loops into single loads and stores.
template <int N>
uint32_t Load(const uint8_t* at) {
    uint32_t value = 0;
    for (int b = 0; b < N; ++b) value |= static_cast<uint32_t>(at[b]) << (8 * b);
    return value;
}

template <int N>
void Store(uint8_t* at, uint32_t value) {
    for (int b = 0; b < N; ++b) at[b] = static_cast<uint8_t>(value >> (8 * b));
}

// Entries first..last of one variable: the first value at byte `position`, each next one `stride`
// bytes further; in memory the values lie `varcount` apart (the values are entry-major).
struct Run {
    int first = 0;
    int last = -1;
    int64_t position = 0;
    int64_t stride = 0;
    int size = 0;
    size_t variable = 0;
    size_t varcount = 0;

    size_t FirstValue() const { return static_cast<size_t>(first) * varcount + variable; }

    bool Empty() const { return first > last; }
    bool Inside(size_t imageSize) const {
        int64_t end = position + int64_t{last - first} * stride + size;
        return position >= 0 && end <= static_cast<int64_t>(imageSize);
    }
};

template <int N>
void ReadRun(const uint8_t* image, int32_t* values, const Run& run) {
    const uint8_t* from = image + run.position;
    int32_t* to = values + run.FirstValue();
    for (int e = run.first; e <= run.last; ++e, from += run.stride, to += run.varcount)
        *to = static_cast<int32_t>(Load<N>(from));
}

template <int N>
void WriteRun(const int32_t* values, uint8_t* image, const Run& run) {
    const int32_t* from = values + run.FirstValue();
    uint8_t* to = image + run.position;
    for (int e = run.first; e <= run.last; ++e, from += run.varcount, to += run.stride)
        Store<N>(to, static_cast<uint32_t>(*from));
}

// The values of variable v that lie in the file, up to entry lastEntry.
Run VariableRun(const FileData& table, int v, int lastEntry) {
    Run run;
    run.first = std::max(table.VarStart(v), 0);
    run.last = std::min(table.VarEnd(v), lastEntry);
    run.size = table.Size(v);
    run.stride = int64_t{run.size} * table.VarArray(v);
    run.position = table.Position(run.first, v);
    run.variable = static_cast<size_t>(v);
    run.varcount = static_cast<size_t>(table.Varcount());
    return run;
}

void ReadRun(const uint8_t* image, int32_t* values, const Run& run) {
    switch (run.size) {
        case 1: ReadRun<1>(image, values, run); break;
        case 2: ReadRun<2>(image, values, run); break;
        case 3: ReadRun<3>(image, values, run); break;
        default: ReadRun<4>(image, values, run); break;
    }
}

void WriteRun(const int32_t* values, uint8_t* image, const Run& run) {
    switch (run.size) {
        case 1: WriteRun<1>(values, image, run); break;
        case 2: WriteRun<2>(values, image, run); break;
        case 3: WriteRun<3>(values, image, run); break;
        default: WriteRun<4>(values, image, run); break;
    }
}

}  // namespace

uint32_t FileData::ReadValueAt(std::span<const uint8_t> image, int e, int v) const {
    int64_t pos = Position(e, v);
    uint32_t value = 0;
    for (int b = 0; b < Size(v); ++b) {
        int64_t at = pos + b;
        if (at >= 0 && at < static_cast<int64_t>(image.size()))
            value |= static_cast<uint32_t>(image[static_cast<size_t>(at)]) << (8 * b);
    }
    return value;
}

void FileData::Decode(const Bytes& bytes) {
    // Only the first FileSize bytes belong to the table; anything past them is ignored.
    std::span<const uint8_t> image(bytes.data(), std::min<size_t>(bytes.size(), fileSize_));
    int32_t* values = Values();
    std::fill(values, values + static_cast<size_t>(outputEntrycount_) * static_cast<size_t>(varcount_), 0);
    // Entries from InputEntrycount on are not in the file.
    const int lastInFile = std::min(outputEntrycount_, inputEntrycount_) - 1;
    for (int v = 0; v < varcount_; ++v) {
        Run run = VariableRun(*this, v, lastInFile);
        if (run.Empty()) continue;
        if (run.Inside(image.size())) {
            ReadRun(image.data(), values, run);
        } else {
            for (int e = run.first; e <= run.last; ++e) SetValue(e, v, static_cast<int32_t>(ReadValueAt(image, e, v)));
        }
    }
}

uint32_t FileData::EncodedSize() const {
    int64_t total = 0;
    for (int v = 0; v < varcount_; ++v) {
        int64_t count = VarEnd(v) + 1 == inputEntrycount_ ? int64_t{outputEntrycount_} - VarStart(v)
                                                            : int64_t{VarEnd(v)} - VarStart(v) + 1;
        total += count * Size(v);
    }
    return static_cast<uint32_t>(std::max<int64_t>(total, 0));
}

Bytes FileData::Encode() const {
    const uint32_t encodedSize = EncodedSize();
    Bytes image(std::max(fileSize_, encodedSize), 0);
    const int32_t* values = Values();
    for (int v = 0; v < varcount_; ++v) {
        Run run = VariableRun(*this, v, outputEntrycount_ - 1);
        if (run.Empty()) continue;
        if (run.Inside(image.size())) {
            WriteRun(values, image.data(), run);
            continue;
        }
        for (int e = run.first; e <= run.last; ++e) {
            int64_t pos = Position(e, v);
            auto value = static_cast<uint32_t>(Value(e, v));
            for (int b = 0; b < Size(v); ++b) {
                int64_t at = pos + b;
                if (at >= 0 && at < static_cast<int64_t>(image.size()))
                    image[static_cast<size_t>(at)] = static_cast<uint8_t>(value >> (8 * b));
            }
        }
    }
    image.resize(encodedSize);
    return image;
}

}  // namespace ostrel
