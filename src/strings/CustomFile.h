#pragma once
#include <string>

#include "util/FileIo.h"

namespace ostrel {

// One whole file image (a string table or the command-icon graphic) with its name.
struct CustomFile {
    std::string Name;
    Bytes Data;

    uint32_t Length() const { return static_cast<uint32_t>(Data.size()); }
    bool Empty() const { return Data.empty(); }
    void Clear() {
        Name.clear();
        Data.clear();
    }
};

}  // namespace ostrel
