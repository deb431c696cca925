/*
 * Checks the layout of a patch executable and the code that reads it back. The layout is the stub
 * program, a 12-byte header ("VORK", the plugin count, then 1), a block per plugin with its
 * modules, zero padding up to the next multiple of 512, and then the MPQ archive. MakePatchImage
 * builds this layout in memory and WritePatch builds it on disk. patchstub::ReadLayout is the
 * stub's own reader, and the tests compare it with FindArchiveInFile and MpqArchive::Open.
 * ReadPe32 parses just enough of the PE32 format to check the embedded stub. The Patch fixture
 * covers rewriting the archive, refusing a bad target and naming export paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "archives/Mpq.h"
#include "archives/Patch.h"
#include "../../resources/patchstub/PatchLayout.h"
#include "support/Archives.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "util/Error.h"

namespace ostrel {
namespace {

using test::PatternBytes;

// Little-endian: the bytes 0x34, 0x12 give 0x1234.
uint16_t U16At(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
// The low half comes first, so the bytes 4, 3, 2, 1 give 0x01020304.
uint32_t U32At(std::span<const uint8_t> bytes, size_t at) { return U16At(bytes, at) | uint32_t{U16At(bytes, at + 2)} << 16; }

TEST(PatchLayout, StubCountsPaddingAndArchiveWithoutPlugins) {
    Bytes archive = PatternBytes(777, 5);
    // S + 12 below, exactly at and just past a multiple of 512.
    for (size_t stubSize : {size_t{100}, size_t{500}, size_t{501}, size_t{1536}}) {
        Bytes stub = PatternBytes(stubSize, 1);
        Bytes image = MakePatchImage(stub, {}, archive);
        // stub + 12 rounded up to a multiple of 512: 100→512, 500→512, 501→1024, 1536→2048.
        size_t archiveAt = (stubSize + 12 + 511) / 512 * 512;
        ASSERT_EQ(image.size(), archiveAt + archive.size()) << stubSize;
        // The stub is copied unchanged except bytes 24–27, which now hold the stub's own length.
        EXPECT_TRUE(std::equal(stub.begin(), stub.begin() + 24, image.begin())) << stubSize;
        EXPECT_EQ(U32At(image, 24), stubSize);
        EXPECT_TRUE(std::equal(stub.begin() + 28, stub.end(), image.begin() + 28)) << stubSize;
        EXPECT_EQ(std::string(image.begin() + static_cast<long>(stubSize), image.begin() + static_cast<long>(stubSize) + 4), "VORK");
        EXPECT_EQ(U32At(image, stubSize + 4), 0u);
        EXPECT_EQ(U32At(image, stubSize + 8), 1u);
        // The gap between the header and the archive must be all zeros.
        EXPECT_TRUE(std::all_of(image.begin() + static_cast<long>(stubSize) + 12, image.begin() + static_cast<long>(archiveAt),
                                [](uint8_t b) { return b == 0; }));
        EXPECT_TRUE(std::equal(archive.begin(), archive.end(), image.begin() + static_cast<long>(archiveAt)));
    }
}

TEST(PatchLayout, PluginBlocksInListOrder) {
    PluginRecord first{0x1234, "a.qdp", "A", {{7, Bytes{1, 2, 3}}, {8, Bytes{}}}, true, Bytes{9, 9}};
    PluginRecord second{0x99, "b.qdp", "B", {}, true, Bytes{4}};
    Bytes stub(40, 0xCC);
    Bytes image = MakePatchImage(stub, {first, second}, Bytes{0xAA});
    // Each plugin block is its id, its content length L, its module count M and then its bytes.
    // Each module that follows is its id, its length and its bytes, with all numbers as
    // little-endian 32-bit values.
    Bytes expected = {'V', 'O', 'R', 'K', 2, 0, 0, 0, 1, 0, 0, 0,
                      0x34, 0x12, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 9, 9,   // id, L, M, plugin
                      7, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3,                  // module 7
                      8, 0, 0, 0, 0, 0, 0, 0,                           // module 8, empty
                      0x99, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4};        // a plugin without modules
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.begin() + 40));
    // 40 stub bytes + 12 header bytes + 33 + 13 plugin bytes = 98. That rounds up to 512, and the
    // one archive byte makes 513.
    ASSERT_EQ(image.size(), 513u);
    EXPECT_EQ(image[512], 0xAA);
}

// A 32-bit Windows program, as far as the tests below read it.
struct Pe32 {
    uint16_t machine = 0;
    uint16_t optionalMagic = 0;
    uint16_t subsystem = 0;
    std::vector<std::string> imports;  // the libraries it loads at start, upper case
};

Pe32 ReadPe32(std::span<const uint8_t> image) {
    Pe32 pe;
    // e_lfanew at 0x3C gives the offset of the PE signature.
    const size_t header = U32At(image, 0x3C);
    EXPECT_EQ(std::string(image.begin() + static_cast<long>(header), image.begin() + static_cast<long>(header) + 4),
              std::string("PE\0\0", 4));
    pe.machine = U16At(image, header + 4);
    const uint16_t sections = U16At(image, header + 6);
    // The optional header follows the 4-byte signature and the 20-byte file header.
    const size_t optional = header + 24;
    pe.optionalMagic = U16At(image, optional);
    pe.subsystem = U16At(image, optional + 68);
    // The file header stores the optional header's size at +20, and the section table comes right
    // after it.
    const size_t sectionTable = optional + U16At(image, header + 20);
    // Maps an RVA to a file offset: it finds the section whose VirtualAddress (+12) and
    // SizeOfRawData (+16) cover the RVA, then adds that section's PointerToRawData (+20).
    auto fileOffset = [&](uint32_t rva) -> size_t {
        for (uint16_t i = 0; i < sections; ++i) {
            const size_t section = sectionTable + 40u * i;
            const uint32_t address = U32At(image, section + 12), size = U32At(image, section + 16);
            if (rva >= address && rva < address + size) return rva - address + U32At(image, section + 20);
        }
        ADD_FAILURE() << "address outside the sections: " << rva;
        return 0;
    };
    // The import directory (entry 1 of the data directories): 20-byte entries up to a zero one.
    const uint32_t imports = U32At(image, optional + 96 + 8);
    // Each import descriptor keeps the RVA of its library name at +12. A zero there marks the
    // terminating entry.
    for (size_t entry = fileOffset(imports); imports && U32At(image, entry + 12) != 0; entry += 20) {
        // The library name is a NUL-terminated string inside the image.
        std::string name(reinterpret_cast<const char*>(image.data() + fileOffset(U32At(image, entry + 12))));
        // Upper case so that names compare regardless of how the linker spelled them.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        pe.imports.push_back(name);
    }
    return pe;
}

// The program in front of every patch is a Windows program of the game's kind (32-bit, i386), with
// a window of its own rather than a console, that loads nothing but libraries of Windows itself.
TEST(PatchStub, IsA32BitWindowsProgramThatNeedsOnlyWindowsLibraries) {
    std::span<const uint8_t> stub = PatchStubImage();
    ASSERT_GT(stub.size(), 0x400u);
    EXPECT_EQ(stub[0], 'M');
    EXPECT_EQ(stub[1], 'Z');
    Pe32 pe = ReadPe32(stub);
    EXPECT_EQ(pe.machine, 0x14C) << "machine: i386";
    EXPECT_EQ(pe.optionalMagic, 0x10B) << "optional header: PE32";
    EXPECT_EQ(pe.subsystem, 2) << "subsystem: Windows GUI";
    const std::vector<std::string> windows = {"ADVAPI32.DLL", "KERNEL32.DLL", "MSVCRT.DLL", "OLE32.DLL",
                                              "SHELL32.DLL", "USER32.DLL"};
    // Without any import the loop below would check nothing.
    EXPECT_FALSE(pe.imports.empty());
    for (const std::string& library : pe.imports)
        EXPECT_NE(std::find(windows.begin(), windows.end(), library), windows.end()) << library;
}

// A damaged patch is refused with the reason, however its numbers lie.
TEST(PatchLayoutReading, ADamagedPatchIsRefusedWithItsReason) {
    // A 600-byte stub with no plugins puts "VORK" at 600, the plugin count at 604, the header end
    // at 612 and the archive at 1024.
    Bytes whole = MakePatchImage(Bytes(600, 0xCC), {}, PatternBytes(2000, 2));
    Bytes badMagic = whole;
    badMagic[600] = 'W';
    Bytes hugePlugin = whole;
    // The plugin block would start at 612, so its length L occupies 616–619. With byte 619 set, L
    // becomes 0x7F000000.
    hugePlugin[604] = 1;     // one plugin ...
    hugePlugin[619] = 0x7F;  // ... of nearly 2 GB
    // Ends exactly where the header ends, so nothing follows it.
    Bytes noArchive(whole.begin(), whole.begin() + 612);
    // Too short even to hold the stub-length field at 24.
    Bytes tooShort(whole.begin(), whole.begin() + 20);
    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;
    };
    const Case cases[] = {
        {"magic", badMagic, "No patch data follows the program (\"VORK\" is missing at offset 600)."},
        {"plugin", hugePlugin, "Plugin 1 ends early."},
        {"noarchive", noArchive, "The patch holds no archive."},
        {"short", tooShort, "The file is too short to be a patch."},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        // Each case is written to its own file, and the reader works from the file on disk.
        patchstub::PatchFile file(dir.Write(std::string(c.name) + ".exe", c.bytes));
        patchstub::Layout layout;
        std::string error;
        EXPECT_FALSE(patchstub::ReadLayout(file, layout, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

class Patch : public testing::Test {
protected:
    // Writes an MPQ holding two files; the patch tests embed and compare it.
    std::string Archive(const std::string& name) {
        return test::WriteArchive(dir.File(name), {{"arr\\units.dat", PatternBytes(19876, 3)}, {"x.txt", Bytes{1}}});
    }
    test::TempDir dir;
    test::ScriptedUi ui;
};

// What the patch program reads of a patch written with it: its own length, the plugins, and the
// archive where the archive library finds it.
TEST_F(Patch, TheProgramReadsBackTheLayoutOfAWrittenPatch) {
    std::string archive = Archive("mod.mpq");
    PluginRecord plugin{77, "p.qdp", "P", {{1, PatternBytes(3000, 4)}}, true, PatternBytes(1000, 6)};
    // Covers one patch without plugins and one with a plugin that has a module.
    for (const std::vector<PluginRecord>& plugins : {std::vector<PluginRecord>{}, std::vector<PluginRecord>{plugin}}) {
        std::string exe = dir.File("mod.exe");
        // Removes the previous round's output so each write starts from no file.
        std::filesystem::remove(exe);
        WritePatch(exe, archive, plugins);
        patchstub::PatchFile file(exe);
        patchstub::Layout layout;
        std::string error;
        ASSERT_TRUE(patchstub::ReadLayout(file, layout, error)) << error;
        EXPECT_EQ(layout.stubLength, PatchStubImage().size());
        EXPECT_EQ(layout.pluginCount, plugins.size());
        // The stub's reader and the library's search must agree on the archive offset.
        EXPECT_EQ(layout.archiveOffset, FindArchiveInFile(exe));
        EXPECT_EQ(layout.archiveSize, ReadWholeFile(archive).size());
        EXPECT_TRUE(patchstub::StartsLikeArchive(file, layout.archiveOffset));
    }
}

TEST_F(Patch, TheArchiveIsFoundInTheWrittenPatch) {
    std::string archive = Archive("mod.mpq");
    std::string exe = dir.File("mod.exe");
    WritePatch(exe, archive, {});
    size_t stub = PatchStubImage().size();
    // With no plugins the archive sits right after the header, rounded up to 512.
    EXPECT_EQ(FindArchiveInFile(exe), (stub + 12 + 511) / 512 * 512);
    // The archive library opens the executable directly and finds the embedded archive.
    MpqArchivePtr opened = MpqArchive::Open(exe, PriorityTestOpen);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->ReadFile("x.txt"), Bytes{1});
    EXPECT_EQ(test::SmpqList(exe), (std::vector<std::string>{"arr\\units.dat", "x.txt"}));
}

// A patch given as the archive of another hands over only its archive.
TEST_F(Patch, APatchGivenAsTheArchiveGivesItsArchive) {
    std::string archive = Archive("given.mpq");
    std::string first = dir.File("first.exe");
    PluginRecord plugin{5, "p.qdp", "P", {}, true, Bytes(600, 1)};
    WritePatch(first, archive, {plugin});
    std::string second = dir.File("second.exe");
    // first is itself a patch. second must hold only first's archive, without first's stub or
    // plugin block.
    WritePatch(second, first, {});
    Bytes secondBytes = ReadWholeFile(second);
    const uint64_t secondOffset = *FindArchiveInFile(second);
    EXPECT_EQ(Bytes(secondBytes.begin() + static_cast<long>(secondOffset), secondBytes.end()), ReadWholeFile(archive));

    std::string replaced = dir.File("replaced.exe");
    WritePatch(replaced, test::WriteArchive(dir.File("other.mpq"), {{"y.txt", Bytes{2}}}), {});
    // Replacing with a patch likewise copies only that patch's archive, so the file ends exactly
    // archive-size bytes after the offset.
    ReplacePatchArchive(replaced, first);
    const uint64_t offset = *FindArchiveInFile(replaced);
    EXPECT_EQ(ReadWholeFile(replaced).size(), offset + ReadWholeFile(archive).size());
}

TEST_F(Patch, ReplacingKeepsWhatComesBeforeTheArchive) {
    std::string exe = dir.File("mod.exe");
    PluginRecord plugin{5, "p.qdp", "P", {}, true, Bytes(600, 1)};
    WritePatch(exe, Archive("old.mpq"), {plugin});
    Bytes before = ReadWholeFile(exe);
    // The plugin block is kept, so the offset stays where it was and must not move.
    uint64_t offset = *FindArchiveInFile(exe);
    std::string replacement = test::WriteArchive(dir.File("new.mpq"), {{"y.txt", Bytes{2}}});

    ReplacePatchArchive(exe, replacement);
    Bytes after = ReadWholeFile(exe);
    Bytes archive = ReadWholeFile(replacement);
    ASSERT_EQ(after.size(), offset + archive.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + static_cast<long>(offset), after.begin()));
    EXPECT_TRUE(std::equal(archive.begin(), archive.end(), after.begin() + static_cast<long>(offset)));
    EXPECT_EQ(FindArchiveInFile(exe), offset);
}

TEST_F(Patch, AnExecutableWithoutArchiveIsLeftAlone) {
    // Pattern bytes contain no archive. Setup must refuse this file as a target, name it in the
    // one message and leave its bytes untouched.
    std::string exe = dir.Write("program.exe", PatternBytes(3000, 8));
    Bytes before = ReadWholeFile(exe);
    EXPECT_FALSE(PatchSetupOK({exe, Archive("mod.mpq")}, {}, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(exe), std::string::npos);
    EXPECT_EQ(ReadWholeFile(exe), before);
}

TEST_F(Patch, ATargetThatCannotBeCreatedIsReported) {
    // The parent folders do not exist, so creating the target fails.
    EXPECT_FALSE(PatchSetupOK({dir.File("no/such/folder/mod.exe"), Archive("mod.mpq")}, {}, ui));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Unable to create the target file."});
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_EQ(ui.messages[0].caption, "Error: FileCreate Failed");
}

TEST_F(Patch, PathsOfAnExecutableExport) {
    // Only the last extension is replaced: "my.mod.exe" keeps "my.mod" and gains ".tempmpq". A
    // name without ".exe" gets ".exe" added.
    PatchPaths paths = PatchPathsFor("/mods/my.mod.exe");
    EXPECT_EQ(paths.Executable, "/mods/my.mod.exe");
    EXPECT_EQ(paths.Archive, "/mods/my.mod.tempmpq");
    EXPECT_EQ(PatchPathsFor("/mods/plain").Executable, "/mods/plain.exe");
}

}  // namespace
}  // namespace ostrel
