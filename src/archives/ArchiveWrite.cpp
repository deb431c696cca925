// Writing into an archive, on the reader's side of the channel.
#include "archives/ArchiveWrite.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "archives/ArchiveJournal.h"
#include "archives/MpqCheck.h"
#include "util/Error.h"
#include "util/Paths.h"

namespace ostrel {

namespace {

// The space of replaced files is given back once it reaches this share of the archive's data.
constexpr uint64_t CompactionShare = 8;

// The answer when a compaction asked for with no files to add is refused by the library.
const std::string CompactionRefused =
    "The MPQ library cannot compact it: its file list does not name every file it holds.";

// The word that stands for the compaction in the request's fields; WriteRequestOf reads any other
// word as WhenWorthIt.
const char* CompactionField(Compaction compact) {
    switch (compact) {
        case Compaction::Never: return "never";
        case Compaction::Always: return "always";
        case Compaction::WhenWorthIt: break;
    }
    return "worth";
}

// What the tests ask of the writing process in place of the library's own faults.
void ActOutFault() {
    // Without the variable nothing happens; "crash" raises SIGSEGV, "abort" aborts, "hang" waits
    // in pause forever, and any other value returns.
    const char* fault = std::getenv(WriterFaultVariable);
    if (!fault) return;
    if (std::strcmp(fault, "crash") == 0) std::raise(SIGSEGV);
    if (std::strcmp(fault, "abort") == 0) std::abort();
    if (std::strcmp(fault, "hang") == 0)
        for (;;) pause();
}

// Ends the writing process (and, when asked, the program that started it) by SIGKILL at `step`,
// when the tests ask for it.
void StopAt(const char* step) {
    // "export-killed-at:<step>" kills the parent process and then this one;
    // "writer-killed-at:<step>" kills only this one, e.g. "writer-killed-at:written" after the
    // library closed the archive.
    const char* fault = std::getenv(WriterFaultVariable);
    if (!fault) return;
    const std::string asked = fault;
    if (asked == std::string("export-killed-at:") + step) kill(getppid(), SIGKILL);
    if (asked == std::string("export-killed-at:") + step || asked == std::string("writer-killed-at:") + step)
        raise(SIGKILL);
}

using Answer = std::function<bool(const std::string*)>;

// The identity of a file of the neutral language by its name, as the tables hold it.
MpqArchive::Identity IdentityOf(const std::string& name) {
    // The two name hashes of kinds 1 and 2, with 0 as the third member.
    return {MpqHashString(name, 1), MpqHashString(name, 2), 0};
}

// The checks of an archive written in place; the reason it fails them, or "".
std::string CheckWrittenInPlace(const ArchiveWriteRequest& request, const ArchiveJournal& journal,
                                const std::map<MpqArchive::Identity, ArchivedFileFacts>& before) {
    // Every file written must read back byte for byte as it was handed over; an archive that
    // cannot be reopened fails at once.
    std::string damaged;
    MpqArchivePtr after = MpqArchive::Open(request.Path, PriorityTestOpen, &damaged);
    if (!after) return "The archive written cannot be read back" + (damaged.empty() ? "." : ": " + damaged);
    std::set<MpqArchive::Identity> changed;
    // The archive's own listing, attributes and signature files may be rewritten by any write, so
    // they are left out of the comparison below.
    for (const char* own : {"(listfile)", "(attributes)", "(signature)"}) changed.insert(IdentityOf(own));
    for (const ArchiveWriteRequest::File& file : request.Files) {
        changed.insert(IdentityOf(file.Internal));
        std::string why;
        if (after->ReadFile(file.Internal, MpqFile::DefaultMaxFileSize, &why) != file.Data)
            return file.Internal + " does not read back as it was written" + (why.empty() ? "." : ": " + why);
    }
    // Every other file keeps its place and size: its bytes lie before the first stretch written.
    const auto& now = after->StoredFiles();
    // Each file the write did not touch must still exist with the same position, stored size, size
    // and flags.
    for (const auto& [identity, facts] : before) {
        if (changed.count(identity)) continue;
        auto found = now.find(identity);
        if (found == now.end() || found->second.RawPosition != facts.RawPosition ||
            found->second.StoredSize != facts.StoredSize || found->second.FileSize != facts.FileSize ||
            found->second.Flags != facts.Flags)
            return "A file the export did not change would be lost or moved.";
    }
    // The guard is compared last, after the files check out.
    if (!GuardHolds(request.Path, journal)) return "The data before the files written changed.";
    return "";
}

bool WriteInPlace(const ArchiveWriteRequest& request, const Answer& answer) {
    auto refuse = [&](const std::string& why) { return answer(&why); };
    std::string damaged;
    // The original is read only for the stretches the write may change and the facts of every
    // stored file, and is closed before the journal is taken.
    MpqArchivePtr original = MpqArchive::Open(request.Path, PriorityTestOpen, &damaged);
    if (!original) return refuse(damaged.empty() ? "The file is not an MPQ archive." : "The archive is damaged: " + damaged);
    std::vector<std::string> names;
    for (const ArchiveWriteRequest::File& file : request.Files) names.push_back(file.Internal);
    const MpqArchive::WriteSpans spans = original->SpansChangedByWriting(names);
    const std::map<MpqArchive::Identity, ArchivedFileFacts> before = original->StoredFiles();
    const uint64_t headerAt = original->Facts().HeaderOffset;
    original.reset();

    std::error_code ec;
    const ArchiveJournal journal = ReadJournalSpans(request.Path, spans.Changed, spans.HeaderEnd, spans.FirstChanged, ec);
    // The journal must be on the disk before the archive is touched; the hook lets a test stop the
    // writer halfway through writing it.
    if (!ec) ec = WriteJournal(request.Path, journal, [] { StopAt("journal-half"); });
    if (ec) return refuse("The archive's journal cannot be written. " + SystemReasonOf(ec));
    StopAt("journal-written");
    // From here on, whatever fails puts the archive back as it was.
    std::optional<MpqWriter> writer;
    // The library's handle is closed before the saved bytes go back; if PlayBack fails, the
    // journal stays for the next opening.
    auto rollBack = [&](const std::string& why) {
        writer.reset();
        PlayBack(request.Path, journal);  // when it cannot, the journal stays for the next opening
        return refuse(why);
    };
    // The header is made a first-version one before the library opens the archive; once the
    // journal exists, a failure here rolls back too.
    ec = HeaderAsFirstVersion(request.Path, headerAt);
    if (ec) return rollBack("The archive cannot be written. " + SystemReasonOf(ec));
    // The library is opened at the first file; each added file is reported through
    // answer(nullptr), and a false answer ends the write at once.
    for (size_t i = 0; i < request.Files.size(); ++i) {
        try {
            if (!writer) writer.emplace(request.Path, MpqWriteMode::OpenExisting);
            writer->AddFromMemory(request.Files[i].Internal, request.Files[i].Data, request.AddFlags);
        } catch (const Error& e) {
            return rollBack(e.what());
        }
        if (i == 0) StopAt("library-writing");
        if (!answer(nullptr)) return false;
    }
    try {
        if (writer) writer->Close();
    } catch (const Error& e) {
        return rollBack(e.what());
    }
    writer.reset();
    StopAt("written");
    // The result is checked only after the library closed the archive; a failed check puts the old
    // bytes back.
    std::string wrong = CheckWrittenInPlace(request, journal, before);
    if (!wrong.empty()) return rollBack(wrong);
    StopAt("checked");
    // The journal goes only after the checks pass, so a kill at any earlier step leaves it for a
    // rollback.
    RemoveJournal(request.Path);
    StopAt("journal-removed");
    return answer(nullptr);
}

}  // namespace

// The fields are the option, the path, "inplace", "create" or "existing" (inplace wins over Mode),
// the flags, the compaction word, then one name and one data field per file: two files give 9
// fields.
std::vector<std::string> WriteRequestFields(const ArchiveWriteRequest& request) {
    std::vector<std::string> fields = {WriteOption, request.Path,
                                       request.InPlace                         ? "inplace"
                                       : request.Mode == MpqWriteMode::Create ? "create"
                                                                               : "existing",
                                       std::to_string(request.AddFlags), CompactionField(request.Compact)};
    for (const ArchiveWriteRequest::File& file : request.Files) {
        fields.push_back(file.Internal);
        fields.emplace_back(file.Data.begin(), file.Data.end());
    }
    return fields;
}

std::optional<ArchiveWriteRequest> WriteRequestOf(std::vector<std::string>&& fields) {
    // Five leading fields plus name/data pairs always make an odd count; fewer than five or an
    // even count is refused.
    if (fields.size() < 5 || fields[0] != WriteOption || fields.size() % 2 != 1) return std::nullopt;
    ArchiveWriteRequest request;
    request.Path = fields[1];
    // "inplace" is read as InPlace with OpenExisting as its mode.
    request.Mode = fields[2] == "create" ? MpqWriteMode::Create : MpqWriteMode::OpenExisting;
    request.InPlace = fields[2] == "inplace";
    // Flags that are not a number become 0.
    request.AddFlags = static_cast<unsigned>(std::strtoul(fields[3].c_str(), nullptr, 10));
    request.Compact = fields[4] == "never"    ? Compaction::Never
                      : fields[4] == "always" ? Compaction::Always
                                              : Compaction::WhenWorthIt;
    for (size_t i = 5; i + 1 < fields.size(); i += 2) {
        ArchiveWriteRequest::File file;
        file.Internal = std::move(fields[i]);
        file.Data.assign(fields[i + 1].begin(), fields[i + 1].end());
        // Each data field is freed right after it is copied, so the fields and the request do not
        // both hold all files' data at once.
        std::string().swap(fields[i + 1]);
        request.Files.push_back(std::move(file));
    }
    return request;
}

// Not in place, files are added one by one, each followed by answer(nullptr); a library error
// becomes the answer.
bool PerformArchiveWrite(const ArchiveWriteRequest& request, const std::function<bool(const std::string*)>& answer) {
    ActOutFault();
    if (request.InPlace) return WriteInPlace(request, answer);
    std::optional<MpqWriter> writer;
    for (size_t i = 0; i < request.Files.size(); ++i) {
        try {
            if (!writer) writer.emplace(request.Path, request.Mode);
            writer->AddFromMemory(request.Files[i].Internal, request.Files[i].Data, request.AddFlags);
        } catch (const Error& e) {
            const std::string why = e.what();
            return answer(&why);
        }
        if (!answer(nullptr)) return false;
    }
    // A compaction asked for alone still opens the archive.
    if (!writer && request.Compact != Compaction::Always) return answer(nullptr);
    try {
        if (!writer) writer.emplace(request.Path, request.Mode);
        // Worth it once unused space is an eighth of the data or more: with 1,000,000 data bytes,
        // 125,000 unused bytes are enough.
        const bool worth = writer->UnusedBytes() * CompactionShare >= writer->DataBytes();
        if (request.Compact == Compaction::Always || (request.Compact == Compaction::WhenWorthIt && worth)) {
            // A compaction that the library refuses (it must know every file's name) leaves a
            // valid archive that is merely larger, and a file of its own beside it.
            if (!writer->Compact()) {
                std::error_code ignored;
                std::filesystem::remove(request.Path + ".tmp", ignored);
                // Asked for alone, the refusal is the answer.
                if (request.Files.empty())
                    return answer(&CompactionRefused);
            }
        }
        writer->Close();
    } catch (const Error& e) {
        const std::string why = e.what();
        return answer(&why);
    }
    return answer(nullptr);
}

// A full disk gets its own sentence; any other error gives the system's message with a closing
// period.
std::string SystemReasonOf(const std::error_code& ec) {
    if (ec == std::errc::no_space_on_device) return "There is not enough space on the disk.";
    return ec.message() + ".";
}

// Reads the two version bytes 12 bytes into the header; when both are 0 nothing is written,
// otherwise the size field 4 bytes in becomes 32 and the version becomes 0. A file that cannot be
// opened fails the read and gives io_error.
std::error_code HeaderAsFirstVersion(const std::string& path, uint64_t headerAt) {
    constexpr uint64_t SizeField = 4, VersionField = 12;
    constexpr uint8_t FirstVersion[] = {32, 0, 0, 0};  // the header's size; the version is 0
    std::fstream file(NativePath(path), std::ios::binary | std::ios::in | std::ios::out);
    uint8_t version[2] = {};
    file.seekg(static_cast<std::streamoff>(headerAt + VersionField));
    if (!file.read(reinterpret_cast<char*>(version), 2)) return std::make_error_code(std::errc::io_error);
    if (version[0] == 0 && version[1] == 0) return {};
    file.seekp(static_cast<std::streamoff>(headerAt + SizeField));
    file.write(reinterpret_cast<const char*>(FirstVersion), 4);
    file.seekp(static_cast<std::streamoff>(headerAt + VersionField));
    file.write(reinterpret_cast<const char*>(FirstVersion + 2), 2);
    return file.flush() ? std::error_code{} : std::make_error_code(std::errc::io_error);
}

}  // namespace ostrel
