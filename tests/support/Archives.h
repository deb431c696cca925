#pragma once
#include <optional>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "util/FileIo.h"

namespace ostrel::test {

// Archives for tests, made with our writer or with the independent smpq tool.

struct ArchivedFile {
    std::string name;  // internal name, "\" separated
    Bytes data;
};

// Writes a new archive holding `files` and returns its path.
std::string WriteArchive(const std::string& path, const std::vector<ArchivedFile>& files,
                         uint32_t maxFileCount = 1024);

// Makes the file list of an archive written by WriteArchive forget `name`, as in archives from
// tools that keep no complete list: the file stays in the archive, but no name leads to it. The
// MPQ library then shows it as "File00000001.xxx" and the like.
void DropListedName(const std::string& archive, const std::string& name);

// Bytes that differ from position to position (and from seed to seed) and still compress.
Bytes PatternBytes(size_t size, uint8_t seed);

struct ToolResult {
    int status = -1;
    std::string output;  // standard output
};
// Breaks the sector table of one file of an archive written by WriteArchive, so that the file is
// listed but cannot be read.
void BreakArchivedFile(const std::string& archive, const std::string& name);

// Runs a command line through the shell.
ToolResult RunTool(const std::string& command);
std::string ShellQuote(const std::string& text);

// smpq -c with `options` ("-M 1 -C PKWARE"), the files laid out below `scratch` first.
void SmpqCreate(const TempDir& scratch, const std::string& archive, const std::vector<ArchivedFile>& files,
                const std::string& options = "");
// The internal names smpq lists, "\" separated, sorted.
std::vector<std::string> SmpqList(const std::string& archive);
// One file as smpq extracts it; nullopt when it cannot.
std::optional<Bytes> SmpqExtract(const std::string& archive, const std::string& name);

}  // namespace ostrel::test
