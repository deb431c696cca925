/*
 * Test helpers that build, damage and inspect MPQ archives, and run shell commands. Archives are
 * written through MpqWriter and read back either through the storm functions or through the smpq
 * command-line tool. Files pass to and from smpq through a scratch folder, using forward-slash
 * paths, while names inside archives use backslashes. RunTool runs each command through popen and
 * returns its output and exit status; ShellQuote wraps every path and name put into those
 * commands.
 */
#include "support/Archives.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>


#include "archives/Mpq.h"
#include "archives/StormLibrary.h"
#include "util/Lines.h"
#include "util/Text.h"

namespace ostrel::test {

std::string WriteArchive(const std::string& path, const std::vector<ArchivedFile>& files, uint32_t maxFileCount) {
    MpqWriter writer(path, MpqWriteMode::Create, maxFileCount);
    // Every file is added compressed, in the order given, and the writer is closed before the path
    // is returned.
    for (const ArchivedFile& file : files) writer.AddFromMemory(file.name, file.data, AddCompressed);
    writer.Close();
    return path;
}

void DropListedName(const std::string& archive, const std::string& name) {
    // Our archives keep their file list unencrypted and uncompressed, one name a line; the line is
    // overwritten in place by a name of the same length that leads nowhere.
    Bytes bytes = ReadWholeFile(archive);
    std::string image(bytes.begin(), bytes.end());
    // Looks first for the name as a whole line between CRLFs, so that "a.txt" cannot match inside
    // "data.txt". Only if that fails does it try the name followed by CRLF, which covers the
    // list's first line.
    std::string line = "\r\n" + name + "\r\n";
    size_t at = image.find(line);
    if (at == std::string::npos) {
        line = name + "\r\n";
        at = image.find(line);
    }
    // A second match after the first would make the overwrite ambiguous, so anything other than
    // exactly one match throws.
    if (at == std::string::npos || image.find(line, at + 1) != std::string::npos)
        throw std::runtime_error("the file list names \"" + name + "\" not exactly once");
    // line.find(name) skips a leading CRLF: the offset is 2 for the first form and 0 for the
    // second.
    size_t first = at + line.find(name);
    for (size_t i = 0; i < name.size(); ++i) image[first + i] = '~';
    WriteFileSafely(archive, Bytes(image.begin(), image.end()));
}

Bytes PatternBytes(size_t size, uint8_t seed) {
    Bytes bytes(size);
    // With seed 3, i=0 gives 93, and i=32 gives 224+93+1=318, which masks to 62. The i>>5 term
    // keeps the pattern from repeating every 256 bytes.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + seed * 31 + (i >> 5)) & 0xFF);
    return bytes;
}

void BreakArchivedFile(const std::string& archive, const std::string& name) {
    const StormFunctions& storm = RequireStorm();
    HANDLE handle = nullptr;
    HANDLE file = nullptr;
    ULONGLONG position = 0;
    // If the archive or the file cannot be opened, position stays 0 and the archive's own first
    // four bytes are overwritten.
    if (storm.SFileOpenArchive(archive.c_str(), 0, MPQ_OPEN_READ_ONLY, &handle)) {
        if (storm.SFileOpenFileEx(handle, name.c_str(), 0, &file)) {
            storm.SFileGetFileInfo(file, SFileInfoByteOffset, &position, sizeof(position), nullptr);
            storm.SFileCloseFile(file);
        }
        storm.SFileCloseArchive(handle);
    }
    Bytes bytes = ReadWholeFile(archive);
    // The first sector's start, far beyond the file's data.
    for (size_t i = 0; i < 4 && position + i < bytes.size(); ++i) bytes[position + i] = i == 3 ? 0x7F : 0xF0;
    WriteFileSafely(archive, bytes);
}

std::string ShellQuote(const std::string& text) { return "'" + ReplaceAll(text, "'", "'\\''") + "'"; }

ToolResult RunTool(const std::string& command) {
    ToolResult result;
    // The command's standard error is discarded, so callers that want it redirect it with 2>&1
    // inside the command.
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), read);
    int status = pclose(pipe);
    // A command ended by a signal reports -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void SmpqCreate(const TempDir& scratch, const std::string& archive, const std::vector<ArchivedFile>& files,
                const std::string& options) {
    std::string list;
    for (const ArchivedFile& file : files) {
        std::string relative = ReplaceAll(file.name, "\\", "/");
        scratch.Write("smpq-in/" + relative, file.data);
        list += " " + ShellQuote(relative);
    }
    // Running from inside the scratch folder makes smpq store the relative names; the exit status
    // is not checked.
    RunTool("cd " + ShellQuote(scratch.File("smpq-in")) + " && smpq -c -q " + options + " " + ShellQuote(archive) + list);
}

std::vector<std::string> SmpqList(const std::string& archive) {
    ToolResult listed = RunTool("smpq -l -q " + ShellQuote(archive));
    std::vector<std::string> names;
    for (const std::string& line : SplitLines(listed.output)) {
        // "<size> <date> <time> <name>"
        size_t at = line.find_last_of(' ');
        if (at != std::string::npos) names.push_back(ReplaceAll(line.substr(at + 1), "/", "\\"));
    }
    // Slashes are turned back into backslashes, and the names are sorted so that lists compare
    // regardless of archive order.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<Bytes> SmpqExtract(const std::string& archive, const std::string& name) {
    TempDir into;
    std::string relative = ReplaceAll(name, "\\", "/");
    ToolResult extracted =
        RunTool("cd " + ShellQuote(into.Path()) + " && smpq -x -q " + ShellQuote(archive) + " " + ShellQuote(relative));
    // No bytes are returned when smpq fails or leaves no file under that name.
    if (extracted.status != 0 || !FileExists(into.File(relative))) return std::nullopt;
    return ReadWholeFile(into.File(relative));
}

}  // namespace ostrel::test
