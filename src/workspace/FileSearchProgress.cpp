/*
 * Shows a cancellable progress window for a long archive search, but only after the set delay. The
 * search calls the callback from Watch, which calls Advance. Before the delay Advance only returns
 * true; after it, Advance opens the window once, sets the bar and polls for Cancel. The destructor
 * hides a shown window, and IsMpqArchiveWatched turns a cancel into nullopt.
 */
#include "workspace/FileSearchProgress.h"

#include "archives/Mpq.h"
#include "util/Paths.h"

namespace ostrel {

namespace {

constexpr int ProgressMaximum = 100;

}  // namespace

FileSearchProgress::FileSearchProgress(Ui& ui, const std::string& path, std::chrono::milliseconds moment)
    : ui_(ui), caption_("Reading " + FileNameOf(path) + "..."), start_(std::chrono::steady_clock::now()),
      moment_(moment) {}

FileSearchProgress::~FileSearchProgress() {
    if (shown_) ui_.ProgressHide();
}

SearchProgress FileSearchProgress::Watch() {
    // The callback holds this, so the search must not call it after this object is gone.
    return [this](uint64_t done, uint64_t total) { return Advance(done, total); };
}

bool FileSearchProgress::Advance(uint64_t done, uint64_t total) {
    // Once cancelled, every later report stops the search without touching the window.
    if (cancelled_) return false;
    if (!shown_) {
        if (std::chrono::steady_clock::now() - start_ < moment_) return true;
        ui_.ProgressStartCancellable(caption_, ProgressMaximum);
        shown_ = true;
    }
    // Scaled to 0..100, e.g. 30 of 120 gives 25; a total of zero leaves the bar as it was.
    if (total > 0) ui_.ProgressSet(static_cast<int>(done * ProgressMaximum / total));
    cancelled_ = ui_.ProgressCancelled();
    return !cancelled_;
}

std::optional<bool> IsMpqArchiveWatched(Ui& ui, const std::string& path, std::string& damaged,
                                        std::chrono::milliseconds moment) {
    FileSearchProgress search(ui, path, moment);
    const bool archive = IsMpqArchive(path, &damaged, search.Watch());
    if (search.Cancelled()) return std::nullopt;
    return archive;
}

}  // namespace ostrel
