/*
 * Keeps decoded game graphics and palette colours in memory between preview draws. Graphic first
 * compares the serials of the open archives with those it last saw and drops every kept graphic
 * when they differ. It then looks the name up and reads and decodes only on a miss, keeping
 * failures too, so a broken name is not read again until the archives change. PaletteFile keys by
 * path and reads the file again when its write time or size changes, falling back to a grey ramp;
 * Clear drops all three stores.
 */
#include "archives/GraphicsCache.h"

#include <system_error>

#include "util/Error.h"
#include "util/Paths.h"
#include "util/Text.h"

namespace ostrel {

namespace {

std::vector<uint64_t> Serials(const ArchiveSet& archives) {
    std::vector<uint64_t> serials;
    // Serials are listed in the set's order, so the same archives in another order also count as a
    // change.
    for (const MpqArchive* archive : archives.Archives()) serials.push_back(archive->Serial());
    return serials;
}

GraphicsCache::Lookup ReadGraphic(const ArchiveSet& archives, const std::string& internalName) {
    GraphicsCache::Lookup found;
    const MpqArchive* archive = archives.Find(internalName);
    if (!archive) return found;
    std::string why;
    std::optional<Bytes> bytes = archive->ReadFile(internalName, MpqFile::DefaultMaxFileSize, &why);
    if (!bytes) {
        // A read failure without a reason still gets a non-empty WhyNot, which tells it apart from
        // a name no archive holds.
        found.WhyNot = why.empty() ? "it cannot be read." : why;
        return found;
    }
    try {
        // A decode error is recorded in WhyNot instead of being thrown to the caller.
        found.Graphic = std::make_shared<const GameGraphic>(ReadGameGraphic(*bytes));
    } catch (const Error& e) {
        found.WhyNot = e.what();
    }
    return found;
}

}  // namespace

Palette GreyRamp() {
    Palette palette;
    for (size_t i = 0; i < palette.size(); ++i) {
        auto grey = static_cast<uint8_t>(i);
        // Red, green and blue all take the index i.
        palette[i] = {grey, grey, grey};
    }
    return palette;
}

GraphicsCache::Lookup GraphicsCache::Graphic(const ArchiveSet& archives, const std::string& internalName) {
    std::vector<uint64_t> serials = Serials(archives);
    if (serials != archiveSerials_) {
        graphics_.clear();
        archiveSerials_ = std::move(serials);
    }
    // InternalName and lowercasing make spellings that differ only in this way share one entry.
    const std::string key = ToLower(InternalName(internalName));
    auto kept = graphics_.find(key);
    // Misses are stored as well, failed lookups included.
    if (kept == graphics_.end()) kept = graphics_.emplace(key, ReadGraphic(archives, internalName)).first;
    return kept->second;
}

const Palette& GraphicsCache::PaletteFile(const std::string& path) {
    // operator[] creates an empty entry with Read false on the first request for a path.
    KeptPalette& kept = palettes_[path];
    std::error_code ec;
    const auto native = NativePath(path);
    const auto written = std::filesystem::last_write_time(native, ec);
    // The size is not asked for when the write time already failed, and either failure leaves ec
    // set.
    const uintmax_t size = ec ? 0 : std::filesystem::file_size(native, ec);
    if (ec) {
        // A missing file gives the grey ramp with Read false, so the next call tries again.
        kept = {GreyRamp(), {}, 0, false};
        return kept.Colours;
    }
    if (!kept.Read || kept.Written != written || kept.Size != size) {
        try {
            kept = {LoadPaletteFile(path), written, size, true};
        } catch (const Error&) {
            // A file that is no palette is stored as grey with Read true and is not read again
            // until its time or size changes.
            kept = {GreyRamp(), written, size, true};
        }
    }
    return kept.Colours;
}

void GraphicsCache::Clear() {
    archiveSerials_.clear();
    graphics_.clear();
    palettes_.clear();
}

}  // namespace ostrel
