#pragma once

class QListView;

namespace ostrel {

// Keeps every item of a list within the list's inside: a text too long for it ends in "..." after
// its start (for the cross-reference lists, the entry's number and the start of its name) instead
// of running past the edge behind a scroll bar. A wider list shows more of it.
void FitItemsToWidth(QListView* list);

}  // namespace ostrel
