#pragma once
#include <chrono>
#include <optional>
#include <string>

#include "archives/MpqCheck.h"
#include "util/Ui.h"

namespace ostrel {

// The progress of a search through a long file, such as the archive inside a large program: the
// progress window with its Cancel button comes once the search has taken longer than a moment,
// and goes with this object.
class FileSearchProgress {
public:
    FileSearchProgress(Ui& ui, const std::string& path, std::chrono::milliseconds moment);
    ~FileSearchProgress();
    FileSearchProgress(const FileSearchProgress&) = delete;
    FileSearchProgress& operator=(const FileSearchProgress&) = delete;

    // What the search reports to; false once the person cancelled.
    SearchProgress Watch();
    // Whether the person cancelled the search.
    bool Cancelled() const { return cancelled_; }

    // How long a search runs before it shows its progress, as the program has it.
    static constexpr std::chrono::milliseconds Moment{300};

private:
    bool Advance(uint64_t done, uint64_t total);

    Ui& ui_;
    std::string caption_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::milliseconds moment_;
    bool shown_ = false;
    bool cancelled_ = false;
};

// IsMpqArchive with the progress of its search; nullopt when the person cancelled it.
std::optional<bool> IsMpqArchiveWatched(Ui& ui, const std::string& path, std::string& damaged,
                                        std::chrono::milliseconds moment);

}  // namespace ostrel
