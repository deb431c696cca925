#pragma once
#include <cstdint>

#include "dat/FileData.h"

namespace ostrel {

// One entry of a table, read and written by variable. A variable or entry that the table's format
// does not have reads as 0 and takes no writes, so an edited format file cannot make the editor
// reach outside the table.
class EntryValues {
public:
    EntryValues(FileData& table, int entry) : table_(table), entry_(entry) {}

    int Entry() const { return entry_; }
    FileData& Table() const { return table_; }
    bool Exists() const { return entry_ >= 0 && entry_ < table_.OutputEntrycount(); }
    bool Has(int variable) const { return Exists() && variable >= 0 && variable < table_.Varcount(); }

    int32_t Get(int variable) const { return Has(variable) ? table_.Value(entry_, variable) : 0; }
    void Set(int variable, int32_t value) {
        if (Has(variable)) table_.SetValue(entry_, variable, value);
    }
    int Size(int variable) const { return Has(variable) ? table_.Size(variable) : 0; }

private:
    FileData& table_;
    int entry_;
};

}  // namespace ostrel
