// TBL string tables: every string and its display form, and the list built from them.
#include "FuzzTarget.h"
#include "strings/Tbl.h"
#include "util/Error.h"

OSTREL_FUZZ_TARGET(tbl) {
    using namespace ostrel;
    CustomFile file;
    file.LoadBuffer(Bytes(data, data + size));
    const std::vector<std::string_view> strings = TblStrings(file.Data);
    const auto* begin = reinterpret_cast<const char*>(file.Data.data());
    for (std::string_view text : strings) {
        // Every string is a view into the image, never a copy of it.
        if (!text.empty() && (text.data() < begin || text.data() + text.size() > begin + file.Data.size()))
            __builtin_trap();
        if (TblDisplayForm(text).size() > TblDisplayFormLimit) __builtin_trap();
    }
    try {
        Lines list = TblToList(file, true);
        if (list.size() != strings.size() + 1) __builtin_trap();
    } catch (const Error&) {
    }
    return 0;
}
