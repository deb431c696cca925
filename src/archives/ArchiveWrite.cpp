// Writing into an archive, on the reader's side of the channel.
#include "archives/ArchiveWrite.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "util/Error.h"

namespace ostrel {

namespace {

// The space of replaced files is given back once it reaches this share of the archive's data.
constexpr uint64_t CompactionShare = 8;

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
    const char* fault = std::getenv(WriterFaultVariable);
    if (!fault) return;
    if (std::strcmp(fault, "crash") == 0) std::raise(SIGSEGV);
    if (std::strcmp(fault, "abort") == 0) std::abort();
    if (std::strcmp(fault, "hang") == 0)
        for (;;) pause();
}

}  // namespace

std::vector<std::string> WriteRequestFields(const ArchiveWriteRequest& request) {
    std::vector<std::string> fields = {WriteOption, request.Path,
                                       request.Mode == MpqWriteMode::Create ? "create" : "existing",
                                       std::to_string(request.AddFlags), CompactionField(request.Compact)};
    for (const ArchiveWriteRequest::File& file : request.Files) {
        fields.push_back(file.Internal);
        fields.emplace_back(file.Data.begin(), file.Data.end());
    }
    return fields;
}

std::optional<ArchiveWriteRequest> WriteRequestOf(std::vector<std::string>&& fields) {
    if (fields.size() < 5 || fields[0] != WriteOption || fields.size() % 2 != 1) return std::nullopt;
    ArchiveWriteRequest request;
    request.Path = fields[1];
    request.Mode = fields[2] == "create" ? MpqWriteMode::Create : MpqWriteMode::OpenExisting;
    request.AddFlags = static_cast<unsigned>(std::strtoul(fields[3].c_str(), nullptr, 10));
    request.Compact = fields[4] == "never"    ? Compaction::Never
                      : fields[4] == "always" ? Compaction::Always
                                              : Compaction::WhenWorthIt;
    for (size_t i = 5; i + 1 < fields.size(); i += 2) {
        ArchiveWriteRequest::File file;
        file.Internal = std::move(fields[i]);
        file.Data.assign(fields[i + 1].begin(), fields[i + 1].end());
        std::string().swap(fields[i + 1]);
        request.Files.push_back(std::move(file));
    }
    return request;
}

bool PerformArchiveWrite(const ArchiveWriteRequest& request, const std::function<bool(const std::string*)>& answer) {
    ActOutFault();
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
    if (!writer) return answer(nullptr);
    try {
        const bool worth = writer->UnusedBytes() * CompactionShare >= writer->DataBytes();
        if (request.Compact == Compaction::Always || (request.Compact == Compaction::WhenWorthIt && worth)) {
            // A compaction that the library refuses (it must know every file's name) leaves a
            // valid archive that is merely larger, and a file of its own beside it.
            if (!writer->Compact()) {
                std::error_code ignored;
                std::filesystem::remove(request.Path + ".tmp", ignored);
            }
        }
        writer->Close();
    } catch (const Error& e) {
        const std::string why = e.what();
        return answer(&why);
    }
    return answer(nullptr);
}

}  // namespace ostrel
