#pragma once
#include <string>
#include <vector>

namespace ostrel {

// The files, folders and archives opened last, the most recent first. The History menu shows
// these items, or the placeholder when there are none.
class History {
public:
    static constexpr size_t MaxItems = 10;
    static constexpr const char* Placeholder = "No files in History";

    const std::vector<std::string>& Items() const { return items_; }
    bool Empty() const { return items_.empty(); }
    size_t Size() const { return items_.size(); }

    // A path already in the list keeps its place (letter case counts); a new one goes on top and
    // pushes the oldest out beyond MaxItems.
    void Add(const std::string& path);
    // Items as stored, the most recent first; empty captions are kept (they count as items), and
    // anything beyond MaxItems is dropped.
    void Assign(std::vector<std::string> items);
    void RemoveAt(size_t index);
    void Clear() { items_.clear(); }

private:
    std::vector<std::string> items_;
};

}  // namespace ostrel
