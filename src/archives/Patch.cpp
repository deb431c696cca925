// Writing self-executing patches.
#include "archives/Patch.h"

#include <filesystem>

#include "archives/Mpq.h"
#include "util/Error.h"
#include "util/Paths.h"

namespace fs = std::filesystem;

namespace ostrel {

namespace {

// PatchSetupOK compares error texts with this string to choose its caption. Both the throw and the
// test therefore use this one constant, and its wording must not differ between them.
constexpr const char* CreateFailedMessage = "Unable to create the target file.";

void PutU32(Bytes& out, uint32_t value) {
    // Least significant byte first, as the little-endian patch layout requires: 0x9C40 becomes
    // 0x40 0x9C 0x00 0x00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutBytes(Bytes& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// A patch is a program: let it run where files carry an executable mark.
void MarkExecutable(const std::string& path) {
    // A failure to add the mark is ignored, so it never turns an already written patch into an
    // error.
    std::error_code ignored;
    fs::permissions(NativePath(path), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, ignored);
}

// The archive a patch is to carry. Given another patch, only the archive inside it: the program in
// front of it would otherwise come along, and the new patch's program could not find its archive.
Bytes ReadArchiveFile(const std::string& archive) {
    Bytes bytes;
    try {
        bytes = ReadWholeFile(archive);
    } catch (const Error& e) {
        throw Error(std::string("The archive for the patch cannot be read. ") + e.what());
    }
    // The front is cut only when an archive is found past the first byte and inside the bytes
    // read. A plain archive (offset 0), or a file where none is found, is kept whole.
    if (std::optional<uint64_t> at = FindArchiveInFile(archive); at && *at > 0 && *at < bytes.size())
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*at));
    return bytes;
}

}  // namespace

PatchPaths PatchPathsFor(const std::string& fileName) {
    return {ChangeExtension(fileName, ".exe"), ChangeExtension(fileName, ".tempmpq")};
}

Bytes MakePatchImage(std::span<const uint8_t> stub, const std::vector<PluginRecord>& plugins,
                     std::span<const uint8_t> archive) {
    Bytes out(stub.begin(), stub.end());
    // The stub finds what follows it by its own length, kept inside its first bytes.
    if (out.size() < PatchLengthOffset + 4) out.resize(PatchLengthOffset + 4, 0);
    auto stubLength = static_cast<uint32_t>(out.size());
    // For example, a 40000-byte stub stores 0x40 0x9C 0x00 0x00 at bytes 24 to 27.
    for (int i = 0; i < 4; ++i) out[PatchLengthOffset + i] = static_cast<uint8_t>(stubLength >> (8 * i));

    // Only the four letters are written, not the string's terminating zero.
    PutBytes(out, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(PatchMagic), 4));
    PutU32(out, static_cast<uint32_t>(plugins.size()));
    PutU32(out, 1);
    for (const PluginRecord& plugin : plugins) {
        PutU32(out, plugin.PluginId);
        PutU32(out, static_cast<uint32_t>(plugin.Contents.size()));
        PutU32(out, static_cast<uint32_t>(plugin.Modules.size()));
        PutBytes(out, plugin.Contents);
        for (const PluginModule& module : plugin.Modules) {
            PutU32(out, module.Id);
            PutU32(out, static_cast<uint32_t>(module.Contents.size()));
            PutBytes(out, module.Contents);
        }
    }
    // Rounds up to the next multiple of 512 where the archive starts. For example, 40012 bytes
    // become 40448, and a size that is already aligned gains nothing.
    out.resize((out.size() + PatchAlignment - 1) / PatchAlignment * PatchAlignment, 0);
    PutBytes(out, archive);
    return out;
}

void WritePatch(const std::string& executable, const std::string& archive, const std::vector<PluginRecord>& plugins) {
    // The archive is read and trimmed before anything is written, so a failure to read it leaves
    // the target untouched.
    Bytes image = MakePatchImage(PatchStubImage(), plugins, ReadArchiveFile(archive));
    try {
        WriteFileSafely(executable, image);
    } catch (const Error&) {
        // Any write failure is reported under the one fixed text, and the underlying message is
        // dropped so that PatchSetupOK can recognise it.
        throw Error(CreateFailedMessage);
    }
    MarkExecutable(executable);
}

void ReplacePatchArchive(const std::string& executable, const std::string& archive) {
    // Looked up before the file is read, so an executable without an archive is refused before
    // anything is written.
    std::optional<uint64_t> offset = FindArchiveInFile(executable);
    if (!offset) throw Error("\"" + executable + "\" holds no archive to replace. Nothing was written.");
    Bytes image = ReadWholeFile(executable);
    // Keeps the stub, the plugin block and the zero padding exactly as they were, so the new
    // archive starts at the same aligned offset.
    image.resize(static_cast<size_t>(*offset));
    Bytes replacement = ReadArchiveFile(archive);
    image.insert(image.end(), replacement.begin(), replacement.end());
    WriteFileSafely(executable, image);
}

void WriteOrReplacePatch(const PatchPaths& paths, const std::vector<PluginRecord>& plugins) {
    // An existing executable keeps its own stub and plugins. The plugins given here are used only
    // when a new patch is written.
    if (FileExists(paths.Executable))
        ReplacePatchArchive(paths.Executable, paths.Archive);
    else
        WritePatch(paths.Executable, paths.Archive, plugins);
}

bool PatchSetupOK(const PatchPaths& paths, const std::vector<PluginRecord>& plugins, Ui& ui) {
    try {
        WriteOrReplacePatch(paths, plugins);
        return true;
    } catch (const Error& e) {
        // The one failure the setup names under a caption of its own.
        const bool create = std::string(e.what()) == CreateFailedMessage;
        ui.CaptionedMessage(create ? "Error: FileCreate Failed" : "Error", MessageType::Error, e.what());
        return false;
    }
}

}  // namespace ostrel
