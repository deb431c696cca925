// The rollback journal of writes into an archive in place.
#include "archives/ArchiveJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>

#include "util/Paths.h"
#include "util/WriteLock.h"

namespace ostrel {

namespace {

// The journal: this mark, the archive's length, the count of saved stretches, each as its offset,
// its size and its bytes, the guard in the same form, then a checksum of everything before it
// (numbers as eight bytes, low byte first). A journal cut short fails the checksum.
constexpr char Mark[8] = {'O', 'S', 'T', 'R', 'E', 'L', 'J', '1'};
// At most this many bytes just before the first changed byte are kept as the guard.
constexpr uint64_t GuardSize = 64 * 1024;

// 64-bit FNV-1a: each byte is xored into the hash, which is then multiplied by the FNV prime.
uint64_t Checksum(const uint8_t* data, size_t size) {
    uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
    return hash;
}

// Low byte first: 0x0102 is written as 02 01 00 00 00 00 00 00.
void PutU64(Bytes& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutSpan(Bytes& out, const JournalSpan& span) {
    PutU64(out, span.At);
    PutU64(out, span.Data.size());
    out.insert(out.end(), span.Data.begin(), span.Data.end());
}

// The checksum covers every byte from the mark to the end of the guard and is appended last, so
// Decoded always finds it in the final eight bytes.
Bytes Encoded(const ArchiveJournal& journal) {
    Bytes out(Mark, Mark + sizeof(Mark));
    PutU64(out, journal.Length);
    PutU64(out, journal.Saved.size());
    for (const JournalSpan& span : journal.Saved) PutSpan(out, span);
    PutSpan(out, journal.Guard);
    PutU64(out, Checksum(out.data(), out.size()));
    return out;
}

// The journal in `bytes`; nullopt when it is cut short or damaged.
std::optional<ArchiveJournal> Decoded(const Bytes& bytes) {
    // Anything shorter than the mark plus the checksum cannot be a journal.
    if (bytes.size() < sizeof(Mark) + 8) return std::nullopt;
    size_t at = sizeof(Mark);
    // end is where the checksum begins; every field read stays below it, and at never passes end,
    // so end - at cannot wrap.
    const size_t end = bytes.size() - 8;
    auto u64 = [&](uint64_t& v) {
        if (end - at < 8) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t{bytes[at + static_cast<size_t>(i)]} << (8 * i);
        at += 8;
        return true;
    };
    auto span = [&](JournalSpan& s) {
        uint64_t size = 0;
        // The size is checked against the bytes left before anything is copied, so a damaged size
        // fails instead of reading past end.
        if (!u64(s.At) || !u64(size) || end - at < size) return false;
        s.Data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        return true;
    };
    uint64_t sum = 0;
    for (int i = 0; i < 8; ++i) sum |= uint64_t{bytes[end + static_cast<size_t>(i)]} << (8 * i);
    // The checksum is checked before any field is trusted; a journal cut short fails here.
    if (sum != Checksum(bytes.data(), end)) return std::nullopt;
    ArchiveJournal journal;
    uint64_t count = 0;
    if (!u64(journal.Length) || !u64(count)) return std::nullopt;
    for (uint64_t i = 0; i < count; ++i) {
        JournalSpan s;
        if (!span(s)) return std::nullopt;
        journal.Saved.push_back(std::move(s));
    }
    // Bytes left over between the guard and the checksum make the journal invalid too.
    if (!span(journal.Guard) || at != end) return std::nullopt;
    return journal;
}

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

// Reads or writes `size` bytes at `at` whole, through pread or pwrite.
template <typename Transfer, typename Byte>
bool Whole(Transfer transfer, int fd, uint64_t at, Byte* bytes, size_t size) {
    // Short transfers continue from where they stopped and EINTR retries; a result of 0, such as
    // reading past the end of the file, counts as failure.
    while (size > 0) {
        ssize_t done = transfer(fd, bytes, size, static_cast<off_t>(at));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        at += static_cast<uint64_t>(done);
        size -= static_cast<size_t>(done);
    }
    return true;
}

bool ReadAt(int fd, uint64_t at, uint8_t* into, size_t size) { return Whole(pread, fd, at, into, size); }
bool WriteAt(int fd, uint64_t at, const uint8_t* data, size_t size) { return Whole(pwrite, fd, at, data, size); }

// Flushing the folder makes a journal's creation or removal itself durable, not only its contents;
// when the folder cannot be opened nothing is flushed.
void SyncFolderOf(const std::string& path) {
    const auto folder = NativePath(path).parent_path();
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The bytes of the journal file of the archive; nullopt when there is none, or it cannot be read.
std::optional<Bytes> JournalBytes(const std::string& archivePath) {
    // O_NOFOLLOW makes a symbolic link at the journal's name fail to open, which is treated like
    // no journal.
    int fd = open(NativePath(JournalPathOf(archivePath)).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    Bytes bytes;
    uint8_t chunk[1 << 16];
    for (;;) {
        ssize_t got = read(fd, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    close(fd);
    return bytes;
}

}  // namespace

std::string JournalPathOf(const std::string& archivePath) { return archivePath + ".~ostrel-journal"; }

// On any failure ec is set and what was gathered so far is returned; a failed read sets io_error
// but the remaining stretches are still taken.
ArchiveJournal ReadJournalSpans(const std::string& archivePath, const std::vector<ByteRange>& changed,
                                uint64_t guardFrom, uint64_t firstChanged, std::error_code& ec) {
    ArchiveJournal journal;
    int fd = open(NativePath(archivePath).c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        ec = LastError();
        if (fd >= 0) close(fd);
        return journal;
    }
    // The length at this moment is what PlayBack cuts the archive back to.
    journal.Length = static_cast<uint64_t>(info.st_size);
    // Each stretch is clamped to the file: with Length 1000, {900, 300} becomes {900, 100}, and
    // one starting past the end becomes empty and is not saved.
    auto take = [&](uint64_t at, uint64_t size, JournalSpan& span) {
        at = std::min(at, journal.Length);
        size = std::min(size, journal.Length - at);
        span.At = at;
        span.Data.resize(size);
        if (!ReadAt(fd, at, span.Data.data(), size)) ec = std::make_error_code(std::errc::io_error);
    };
    for (const ByteRange& range : changed) {
        JournalSpan span;
        take(range.At, range.Size, span);
        if (!span.Data.empty()) journal.Saved.push_back(std::move(span));
    }
    // The guard starts up to 64 KiB before firstChanged, but never before guardFrom: with
    // firstChanged 100000 it starts at 34464; with firstChanged 40000 and guardFrom 32 it starts
    // at 32. When guardAt is not below firstChanged the guard stays empty.
    const uint64_t guardAt = std::max(guardFrom, firstChanged > GuardSize ? firstChanged - GuardSize : 0);
    if (guardAt < firstChanged) take(guardAt, firstChanged - guardAt, journal.Guard);
    close(fd);
    return journal;
}

std::error_code WriteJournal(const std::string& archivePath, const ArchiveJournal& journal,
                             const std::function<void()>& halfway) {
    const std::string path = JournalPathOf(archivePath);
    // O_EXCL refuses to replace a journal that is already there; 0600 limits the new file to its
    // owner.
    int fd = open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return LastError();
    const Bytes bytes = Encoded(journal);
    // Written in two halves so the halfway hook runs between them; a writer ended there leaves a
    // file whose checksum fails, which a rollback treats as a write that never began.
    const size_t half = bytes.size() / 2;
    bool ok = WriteAt(fd, 0, bytes.data(), half);
    if (ok && halfway) halfway();
    ok = ok && WriteAt(fd, half, bytes.data() + half, bytes.size() - half) && fsync(fd) == 0;
    std::error_code ec = ok ? std::error_code{} : LastError();
    close(fd);
    // A journal that failed to write is removed; the folder is flushed only after a journal is
    // complete.
    if (ec) {
        unlink(NativePath(path).c_str());
        return ec;
    }
    SyncFolderOf(path);
    return {};
}

bool GuardHolds(const std::string& archivePath, const ArchiveJournal& journal) {
    // An empty guard always holds; a read cut short because the archive is now shorter counts as a
    // mismatch.
    if (journal.Guard.Data.empty()) return true;
    int fd = open(NativePath(archivePath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    Bytes now(journal.Guard.Data.size());
    bool same = ReadAt(fd, journal.Guard.At, now.data(), now.size()) && now == journal.Guard.Data;
    close(fd);
    return same;
}

std::error_code PlayBack(const std::string& archivePath, const ArchiveJournal& journal) {
    int fd = open(NativePath(archivePath).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return LastError();
    bool ok = true;
    // The saved stretches go back first, then the file is cut to its old length, dropping anything
    // appended, and flushed; the journal is removed only after all of this succeeded, so a failed
    // playback can be retried.
    for (const JournalSpan& span : journal.Saved) ok = ok && WriteAt(fd, span.At, span.Data.data(), span.Data.size());
    ok = ok && ftruncate(fd, static_cast<off_t>(journal.Length)) == 0 && fsync(fd) == 0;
    std::error_code ec = ok ? std::error_code{} : LastError();
    close(fd);
    if (!ec) RemoveJournal(archivePath);
    return ec;
}

void RemoveJournal(const std::string& archivePath) {
    const std::string path = JournalPathOf(archivePath);
    // The folder is flushed only when the journal was actually removed.
    if (unlink(NativePath(path).c_str()) == 0) SyncFolderOf(path);
}

Rollback RollBackUnfinishedWrite(const std::string& archivePath, std::string* why) {
    std::optional<Bytes> bytes = JournalBytes(archivePath);
    // The order matters: a foreign file of the journal's name is left alone before anything
    // decodes or removes it.
    if (!bytes) return Rollback::Nothing;
    // Another program's file of that name is not ours to play back or remove.
    if (bytes->size() < sizeof(Mark) || std::memcmp(bytes->data(), Mark, sizeof(Mark)) != 0) return Rollback::Nothing;
    std::optional<ArchiveJournal> journal = Decoded(*bytes);
    // A journal cut short was being written when its writer ended: the archive was not touched yet.
    // One whose guard no longer matches belongs to a file that has since been replaced.
    if (!journal || !GuardHolds(archivePath, *journal)) {
        RemoveJournal(archivePath);
        return Rollback::Nothing;
    }
    // A failed playback keeps the journal, so the next opening tries again.
    if (std::error_code ec = PlayBack(archivePath, *journal)) {
        if (why) *why = ec.message();
        return Rollback::Failed;
    }
    return Rollback::Restored;
}

void RestoreIfUnfinished(const std::string& archivePath) {
    struct stat info {};
    // lstat first, so the write lock is taken only when something lies at the journal's name.
    if (lstat(NativePath(JournalPathOf(archivePath)).c_str(), &info) != 0) return;
    WriteLock lock;
    std::string why;
    // Any result but Locked, such as a writer still holding the lock, leaves archive and journal
    // as they are.
    if (lock.TryLock(archivePath, why) != WriteLock::Locked) return;
    // Only a restoration is told; a failed one is silent here.
    if (RollBackUnfinishedWrite(archivePath) == Rollback::Restored)
        ArchiveRestoredNotice::Tell(ArchiveRestoredMessage(archivePath));
}

std::string ArchiveRestoredMessage(const std::string& archivePath) {
    return "The archive \"" + archivePath + "\" was restored as it was before an export that did not finish.";
}

namespace {

// The mutex guards currentNotice and every previous_ link of the chain.
std::mutex noticeMutex;
// Top of a chain of live notices, linked through previous_; null when none lives.
ArchiveRestoredNotice* currentNotice = nullptr;

}  // namespace

// Each new notice becomes current, remembering the one it covers.
ArchiveRestoredNotice::ArchiveRestoredNotice(std::function<void(const std::string&)> tell) : tell_(std::move(tell)) {
    std::lock_guard<std::mutex> hold(noticeMutex);
    previous_ = currentNotice;
    currentNotice = this;
}

// The chain stays whole whatever order notices end in: the current one hands over to its previous,
// and one deeper in the chain is unlinked by pointing its successor past it.
ArchiveRestoredNotice::~ArchiveRestoredNotice() {
    std::lock_guard<std::mutex> hold(noticeMutex);
    if (currentNotice == this) {
        currentNotice = previous_;
        return;
    }
    for (ArchiveRestoredNotice* n = currentNotice; n; n = n->previous_)
        if (n->previous_ == this) {
            n->previous_ = previous_;
            break;
        }
}

// The function is copied under the lock and called outside it, so a receiver that makes or ends a
// notice does not wait on the mutex held here.
void ArchiveRestoredNotice::Tell(const std::string& message) {
    std::function<void(const std::string&)> tell;
    {
        std::lock_guard<std::mutex> hold(noticeMutex);
        if (currentNotice) tell = currentNotice->tell_;
    }
    if (tell)
        tell(message);
    else
        std::cerr << message << '\n';
}

}  // namespace ostrel
