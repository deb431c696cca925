/*
 * Fills the export box's two lists and moves chosen items between them. Show rebuilds the file
 * list from the export file names unless the lists are kept and still hold something.
 * MoveSelectedItems cleans up the selection, moves those items and picks the position to select
 * next.
 */
#include "workspace/ExportBoxLists.h"

#include <algorithm>

#include "archives/Export.h"

namespace ostrel {

void ExportBoxLists::Show(bool keepExportList) {
    if (!keepExportList) {
        FileList.clear();
        ExportList.clear();
    }
    if (FileList.empty() && ExportList.empty()) FileList = ExportFileNames();
}

int MoveSelectedItems(Lines& source, Lines& target, std::vector<int> selected, int current) {
    const int size = static_cast<int>(source.size());
    // Sorting, dropping duplicates and dropping positions outside source lets binary_search work
    // below and moves each item once.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    std::erase_if(selected, [size](int i) { return i < 0 || i >= size; });
    if (selected.empty()) return current;

    Lines kept;
    int next = -1;  // the first item kept after the current one
    for (int i = 0; i < size; ++i) {
        if (std::binary_search(selected.begin(), selected.end(), i)) {
            target.push_back(source[static_cast<size_t>(i)]);
            continue;
        }
        // Example: source a,b,c,d, current 1, selected {1,2}: b and c move, d is the first kept
        // item after position 1 and becomes index 1 of the new source, which is returned.
        if (next < 0 && i > current) next = static_cast<int>(kept.size());
        kept.push_back(source[static_cast<size_t>(i)]);
    }
    source = std::move(kept);
    if (source.empty()) return -1;
    return next >= 0 ? next : static_cast<int>(source.size()) - 1;
}

}  // namespace ostrel
