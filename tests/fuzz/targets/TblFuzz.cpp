// TBL string tables: every string and its display form, and the list built from them.
#include "FuzzTarget.h"
#include "strings/Tbl.h"
#include "util/Error.h"

OSTREL_FUZZ_TARGET(tbl) {
    using namespace ostrel;
    CustomFile file;
    file.LoadBuffer(Bytes(data, data + size));
    Lines strings = TblStrings(file.Data);
    for (const std::string& text : strings)
        if (TblDisplayForm(text).size() > TblDisplayFormLimit) __builtin_trap();
    try {
        Lines list = TblToList(file, true);
        if (list.size() != strings.size() + 1) __builtin_trap();
    } catch (const Error&) {
    }
    return 0;
}
