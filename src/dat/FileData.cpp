/*
 * Reads the layout of a DAT table from a format file, checks it, and keeps the editor's copy
 * buffers. FormatReader indexes the file's "key=value" lines once. ReadFormat pulls the entry
 * counts and each variable's range, size and interleaving from that index. It builds every array
 * into a local Shared and replaces the shared arrays only after every check has passed. The copy
 * and paste methods move values between an entry and the buffers held in the same Shared. The
 * page-wise and mixed buffers, and interleaving, exist only for the units table.
 */
#include "dat/FileData.h"

#include <unordered_map>

#include "dat/GameFacts.h"
#include "util/Error.h"
#include "util/Text.h"

namespace ostrel {

namespace {

// A table larger than this is no DAT table of the game (an extended table of 65536 entries of 64
// variables has 4 million); refusing it keeps a format file of a few lines from asking for more
// than 32 MB.
constexpr int64_t MaxValues = 8 * 1024 * 1024;
// The game's largest table has 59 variables and fewer than 2000 entries; extended tables of mods
// stay far below these.
constexpr int32_t MaxVariables = 4096;
constexpr int32_t MaxEntries = 1024 * 1024;

// The keys of a format file, looked up as the file has always been read (the first line whose text
// before its first "=" equals the key without regard to letter case), from an index built once, so
// that a long file costs no more than reading it.
class FormatReader {
public:
    // try_emplace keeps the first line for each key, so later duplicates are ignored, and lines
    // without "=" are skipped. Only the key is lowercased, not trimmed, so "Varcount =5" stores
    // the key "varcount " and does not match "Varcount". The value is everything after the first
    // "=".
    FormatReader(const Lines& lines, const std::string& sourceName) : source_(sourceName) {
        for (const std::string& line : lines) {
            size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            keys_.try_emplace(ToLower(std::string_view(line).substr(0, equals)), line.substr(equals + 1));
        }
    }

    // Lowercases the requested key so that lookups ignore letter case. It returns a copy of the
    // value text, or nullopt when no line had the key.
    std::optional<std::string> Raw(const std::string& key) const {
        auto found = keys_.find(ToLower(key));
        if (found == keys_.end()) return std::nullopt;
        return found->second;
    }

    // A key that must be there: absent or empty gives the integer error with an empty text.
    int32_t Required(const std::string& key) const { return ToInt(Raw(key).value_or("")); }

    // An absent key and an empty value both give the fallback. Any other text goes through ToInt
    // exactly as Required does.
    int32_t Optional(const std::string& key, int32_t fallback) const {
        auto raw = Raw(key);
        if (!raw || raw->empty()) return fallback;
        return ToInt(*raw);
    }

    // With no source name, the message begins "The DAT format cannot be used:", followed by the
    // reason and the key.
    [[noreturn]] void Refuse(const std::string& key, const std::string& why) const {
        std::string where = source_.empty() ? "The DAT format" : "The DAT format file \"" + source_ + "\"";
        throw Error(where + " cannot be used: " + why + " (key \"" + key + "\").");
    }

private:
    std::unordered_map<std::string, std::string> keys_;
    std::string source_;
};

}  // namespace

// Each new table owns a fresh Shared. Only copying a FileData makes two tables share one.
FileData::FileData() : shared_(std::make_shared<Shared>()) {}

// The array is empty outside units, so the answer is 1 there, and Position's stride becomes just
// Size.
int32_t FileData::VarArray(int v) const {
    return shared_->VarArray.empty() ? 1 : shared_->VarArray[static_cast<size_t>(v)];
}

int32_t FileData::VarArrayIndex(int v) const {
    return shared_->VarArrayIndex.empty() ? 0 : shared_->VarArrayIndex[static_cast<size_t>(v)];
}

// The sum is done in 64 bits so that large offsets cannot overflow. For example, Offset 100,
// VarStart 0, Size 2 and VarArray 2 put entry 3 at 100 + 3·2·2 = 112.
int64_t FileData::Position(int e, int v) const {
    return static_cast<int64_t>(Offset(v)) +
           static_cast<int64_t>(e - VarStart(v)) * Size(v) * VarArray(v);
}

void FileData::ReadFormat(const Lines& lines, const std::string& sourceName) {
    FormatReader format(lines, sourceName);
    int32_t input = format.Required("InputEntrycount");
    int32_t output = format.Required("OutputEntrycount");
    int32_t count = format.Required("Varcount");
    if (input < 0) format.Refuse("InputEntrycount", "the entry count is negative");
    if (output < 0) format.Refuse("OutputEntrycount", "the entry count is negative");
    if (count < 0) format.Refuse("Varcount", "the variable count is negative");
    const std::string entryLimit = "a table holds at most " + std::to_string(MaxEntries) + " entries";
    if (output > MaxEntries) format.Refuse("OutputEntrycount", entryLimit);
    if (input > MaxEntries) format.Refuse("InputEntrycount", entryLimit);
    if (count > MaxVariables)
        format.Refuse("Varcount", "an entry has at most " + std::to_string(MaxVariables) + " variables");
    // The product is taken in 64 bits. With 2048 entries of 4096 variables it is exactly MaxValues
    // and is accepted; one more entry is refused.
    if (static_cast<int64_t>(output) * count > MaxValues)
        format.Refuse("OutputEntrycount", "the table would hold more than " + std::to_string(MaxValues) + " values");

    // kind_ must be set before this call, because kind 0 alone gets interleaving and the page and
    // mixed buffers.
    const bool units = kind_ == 0;
    Shared arrays;
    const auto n = static_cast<size_t>(count);
    arrays.Size.assign(n, 0);
    arrays.VarStart.assign(n, 0);
    arrays.VarEnd.assign(n, 0);
    arrays.Offset.assign(n, 0);
    // Values start at zero, so reading a format discards every earlier value.
    arrays.Values.assign(static_cast<size_t>(output) * n, 0);
    arrays.EntryCopy.assign(n, 0);
    // Whether these vectors are empty is the test that VarArray(), HasVarArrays, CopyPage,
    // PastePage and PasteMixed use to tell the units table apart.
    if (units) {
        arrays.PageCopy.assign(n, 0);
        arrays.MixedCopy.assign(n, 0);
        arrays.VarArray.assign(n, 1);
        arrays.VarArrayIndex.assign(n, 0);
    }

    int64_t total = 0;
    for (int32_t v = 0; v < count; ++v) {
        const std::string prefix = std::to_string(v);
        const auto i = static_cast<size_t>(v);
        arrays.VarStart[i] = format.Optional(prefix + "VarStart", 0);
        // The last entry defaults to output − 1. With OutputEntrycount 0, a variable that gives
        // neither key gets 0 and −1, and is refused on the next check.
        arrays.VarEnd[i] = format.Optional(prefix + "VarEnd", output - 1);
        if (arrays.VarStart[i] < 0) format.Refuse(prefix + "VarStart", "the first entry is negative");
        if (arrays.VarEnd[i] < arrays.VarStart[i])
            format.Refuse(prefix + "VarEnd", "the last entry lies before the first");

        auto arrayKey = format.Raw(prefix + "VarArray");
        if (units) {
            // Interleaving applies only when VarArray has non-empty text. Once it does,
            // VarArrayIndex becomes required.
            if (arrayKey && !arrayKey->empty()) {
                arrays.VarArray[i] = format.Required(prefix + "VarArray");
                arrays.VarArrayIndex[i] = format.Required(prefix + "VarArrayIndex");
                if (arrays.VarArray[i] < 1) format.Refuse(prefix + "VarArray", "a group has fewer than one member");
                if (arrays.VarArrayIndex[i] < 0 || arrays.VarArrayIndex[i] >= arrays.VarArray[i])
                    format.Refuse(prefix + "VarArrayIndex", "the position lies outside its group");
            }
        } else if (arrayKey || format.Raw(prefix + "VarArrayIndex")) {
            // For other kinds, even an empty VarArray or VarArrayIndex line is refused. The key
            // reported is VarArray when that line exists.
            format.Refuse(arrayKey ? prefix + "VarArray" : prefix + "VarArrayIndex",
                          "only the units table stores variables interleaved");
        }

        arrays.Size[i] = format.Required(prefix + "Size");
        if (arrays.Size[i] < 1 || arrays.Size[i] > 4) format.Refuse(prefix + "Size", "a value must take 1 to 4 bytes");

        // A grouped variable whose index exceeds that of the grouped variable before it is placed
        // Size[i] bytes after that variable's offset. For example, variable 10 at offset 500
        // (group 2, index 0, size 2) puts variable 11 (index 1, size 2) at 502. `total` still
        // grows by each variable's full span, so the group reserves both spans.
        bool continuesGroup = units && v > 0 && arrays.VarArray[i] != 1 && arrays.VarArray[i - 1] != 1 &&
                              arrays.VarArrayIndex[i] > arrays.VarArrayIndex[i - 1];
        int64_t offset = continuesGroup ? int64_t{arrays.Offset[i - 1]} + arrays.Size[i] : total;
        total += (int64_t{arrays.VarEnd[i]} - arrays.VarStart[i] + 1) * arrays.Size[i];
        // The check runs after every step, so the value cast below never exceeds INT32_MAX.
        if (total > INT32_MAX) format.Refuse(prefix + "Size", "the file would be larger than 2 GB");
        arrays.Offset[i] = static_cast<int32_t>(offset);
    }

    // Every value must lie inside the file, or decoding and encoding would leave it.
    for (int32_t v = 0; v < count; ++v) {
        const auto i = static_cast<size_t>(v);
        if (arrays.VarEnd[i] < arrays.VarStart[i]) continue;
        int64_t stride = int64_t{arrays.Size[i]} * (units ? arrays.VarArray[i] : 1);
        // `last` is the end of the variable's final value. Take the group above over 100 entries,
        // with 500 bytes before it: 502 + 99·4 + 2 = 900, which equals the total of 500 + 200 +
        // 200 and fits.
        int64_t last = arrays.Offset[i] + (int64_t{arrays.VarEnd[i]} - arrays.VarStart[i]) * stride + arrays.Size[i];
        if (last > total) {
            format.Refuse(std::to_string(v) + (units && arrays.VarArray[i] != 1 ? "VarArrayIndex" : "Size"),
                          "the values of variable " + std::to_string(v) + " would lie outside the file");
        }
    }

    // Only now, with everything checked, does the table change.
    inputEntrycount_ = input;
    // A throw anywhere above leaves the table as it was. Assigning through shared_ replaces the
    // arrays seen by every copy of this table, and that includes resetting its copy buffers.
    outputEntrycount_ = output;
    varcount_ = count;
    *shared_ = std::move(arrays);
    fileSize_ = static_cast<uint32_t>(total);
    formatLoaded_ = true;
}

// ---- copy buffers ----

const std::vector<int>& UnitPageVariables(int page) {
    // Six pages. Variable 49 is listed on both page 0 and page 4, which split its bits.
    static const std::vector<int> pages[6] = {
        {6, 7, 8, 17, 18, 19, 20, 23, 24, 25, 26, 27, 45, 46, 47, 49, 50, 51, 52, 53, 54, 55, 57},
        {1, 2, 3, 10, 22, 48},
        {29, 30, 31, 32, 33, 34, 35},
        {0, 4, 5, 9, 38, 39, 40, 41, 42, 43, 44},
        {11, 36, 37, 49, 56, 58},
        {12, 13, 14, 15, 16, 21, 28},
    };
    static const std::vector<int> none;
    // Any other page gives an empty list, so CopyPage and PastePage do nothing for it.
    return page >= 0 && page < 6 ? pages[page] : none;
}

namespace {
int32_t LowByte(int32_t x) { return x & 0xFF; }
}  // namespace

// For units, MixedCopy also receives the whole entry. A later PasteMixed therefore writes this
// entry, except for the pages copied after it.
void FileData::CopyEntry(int e) {
    for (int v = 0; v < varcount_; ++v) {
        shared_->EntryCopy[static_cast<size_t>(v)] = Value(e, v);
        if (!shared_->MixedCopy.empty()) shared_->MixedCopy[static_cast<size_t>(v)] = Value(e, v);
    }
}

void FileData::PasteEntry(int e) {
    for (int v = 0; v < varcount_; ++v) SetValue(e, v, shared_->EntryCopy[static_cast<size_t>(v)]);
}

// Variables past varcount_ are skipped, so a format with fewer variables still works. For the
// group-flags variable, page 0 keeps bits 0..2 and page 4 keeps bits 3..7, and each leaves the
// other bits of the buffer alone. For example, with the entry at 29 and the buffer at 240, page 0
// gives (240 & 248) + (29 & 7) = 245.
void FileData::CopyPage(int e, int page) {
    if (shared_->PageCopy.empty()) return;
    auto& pageCopy = shared_->PageCopy;
    auto& mixed = shared_->MixedCopy;
    for (int v : UnitPageVariables(page)) {
        if (v >= varcount_) continue;
        const auto i = static_cast<size_t>(v);
        if (v == UnitGroupFlagsVar) {
            int32_t x = LowByte(Value(e, v));
            if (page == 0) {
                pageCopy[i] = (LowByte(pageCopy[i]) & 248) + (x & 7);
                mixed[i] = (x & 7) + (LowByte(mixed[i]) & 248);
            } else if (page == 4) {
                pageCopy[i] = (LowByte(pageCopy[i]) & 7) + (x & 248);
                mixed[i] = (x & 248) + (LowByte(mixed[i]) & 7);
            }
        } else {
            pageCopy[i] = Value(e, v);
            mixed[i] = Value(e, v);
        }
    }
}

// Only the page's bits of the group flags come from the buffer, and the entry keeps its other
// bits. LowByte limits the result to 0..255. For example, with the buffer at 245 and the entry at
// 29, page 0 gives 5 + 24 = 29.
void FileData::PastePage(int e, int page) {
    if (shared_->PageCopy.empty()) return;
    const auto& pageCopy = shared_->PageCopy;
    for (int v : UnitPageVariables(page)) {
        if (v >= varcount_) continue;
        const auto i = static_cast<size_t>(v);
        if (v == UnitGroupFlagsVar) {
            int32_t own = LowByte(Value(e, v));
            if (page == 0) SetValue(e, v, (LowByte(pageCopy[i]) & 7) + (own & 248));
            else if (page == 4) SetValue(e, v, (LowByte(pageCopy[i]) & 248) + (own & 7));
        } else {
            SetValue(e, v, pageCopy[i]);
        }
    }
}

// Writes every variable from the mixed buffer: the last whole-entry copy, overlaid with the pages
// copied since.
void FileData::PasteMixed(int e) {
    if (shared_->MixedCopy.empty()) return;
    for (int v = 0; v < varcount_; ++v) SetValue(e, v, shared_->MixedCopy[static_cast<size_t>(v)]);
}

// The caller's record must hold at least 2 + Varcount words. Words 0 and 1 are left untouched, and
// values are stored as their unsigned bits so that RecordToEntry restores them exactly.
void FileData::EntryToRecord(int e, uint32_t* record) const {
    for (int v = 0; v < varcount_; ++v) record[2 + v] = static_cast<uint32_t>(Value(e, v));
}

void FileData::RecordToEntry(int e, const uint32_t* record) {
    for (int v = 0; v < varcount_; ++v) SetValue(e, v, static_cast<int32_t>(record[2 + v]));
}

}  // namespace ostrel
