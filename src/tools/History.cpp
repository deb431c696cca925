/*
 * Keeps the recent-items list capped at MaxItems, with the most recent item first.
 */
#include "tools/History.h"

#include <algorithm>

namespace ostrel {

void History::Add(const std::string& path) {
    if (std::find(items_.begin(), items_.end(), path) != items_.end()) return;
    items_.insert(items_.begin(), path);
    // Trimming drops the items at the end, which are the oldest.
    if (items_.size() > MaxItems) items_.resize(MaxItems);
}

void History::Assign(std::vector<std::string> items) {
    if (items.size() > MaxItems) items.resize(MaxItems);
    items_ = std::move(items);
}

void History::RemoveAt(size_t index) {
    // An index past the end is ignored.
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

}  // namespace ostrel
