#pragma once
#include <vector>

#include "util/Lines.h"

namespace ostrel {

// The two lists of the export box: the files not chosen ("File list:") and the files chosen
// ("Export list:"). The box shows them; the rules of filling and moving live here.
struct ExportBoxLists {
    Lines FileList;
    Lines ExportList;

    // The box is shown: both lists are emptied unless they are kept; lists that are then both empty
    // start again with every file in FileList.
    void Show(bool keepExportList);
};

// Moves the items at `selected` (positions in `source`, any order) to the end of `target`, in their
// order in `source`. Returns the position in `source` to select afterwards: the item that followed
// the current item `current`, or the last item when none followed; -1 when `source` is empty.
// Without a selection nothing moves and `current` stays.
int MoveSelectedItems(Lines& source, Lines& target, std::vector<int> selected, int current);

}  // namespace ostrel
