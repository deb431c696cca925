#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archives/Plugins.h"
#include "util/FileIo.h"

namespace ostrel {

// Self-executing patches: a patcher program (the stub), a block of MPQDraft plugins and an archive
// in one file. Numbers are little-endian:
//
//   0       the stub, S bytes, whose bytes 24-27 hold S
//   S       "VORK", u32 plugin count P, u32 1
//   S + 12  P plugin blocks: u32 id, u32 L, u32 module count M, L bytes of the plugin, then M times
//           u32 module id, u32 N, N bytes
//   then    zero bytes up to the next multiple of 512, then the archive.

inline constexpr uint32_t PatchLengthOffset = 24;
inline constexpr char PatchMagic[] = "VORK";
inline constexpr uint32_t PatchAlignment = 512;

// The stub program built with Ostrel, as bytes.
std::span<const uint8_t> PatchStubImage();

// The executable E and the temporary archive T of an executable export of `fileName`.
struct PatchPaths {
    std::string Executable;
    std::string Archive;
};
PatchPaths PatchPathsFor(const std::string& fileName);

// The whole patch file: the stub with its length at offset 24, the plugin block, the archive.
Bytes MakePatchImage(std::span<const uint8_t> stub, const std::vector<PluginRecord>& plugins,
                     std::span<const uint8_t> archive);

// Writes a new patch at `executable` from the archive file `archive`. Throws Error; when the
// target cannot be written the text is "Unable to create the target file.", and an old file there
// stays whole.
void WritePatch(const std::string& executable, const std::string& archive, const std::vector<PluginRecord>& plugins);

// Puts the archive file `archive` in place of the archive inside the existing patch `executable`,
// keeping everything before it. Throws Error when the executable holds no archive or cannot be
// written (it then stays as it was).
void ReplacePatchArchive(const std::string& executable, const std::string& archive);

// Replaces the archive of an existing executable, else writes a new patch. Throws Error.
void WriteOrReplacePatch(const PatchPaths& paths, const std::vector<PluginRecord>& plugins);

// The patch setup's OK: WriteOrReplacePatch, reporting a failure through the Ui; returns whether
// the executable was written.
bool PatchSetupOK(const PatchPaths& paths, const std::vector<PluginRecord>& plugins, Ui& ui);

}  // namespace ostrel
