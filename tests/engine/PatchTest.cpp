#include <gtest/gtest.h>

#include <filesystem>

#include "archives/Mpq.h"
#include "archives/Patch.h"
#include "support/Archives.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "util/Error.h"

namespace ostrel {
namespace {

using test::PatternBytes;

uint32_t U32At(const Bytes& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(PatchLayout, StubCountsPaddingAndArchiveWithoutPlugins) {
    Bytes archive = PatternBytes(777, 5);
    // S + 12 below, exactly at and just past a multiple of 512.
    for (size_t stubSize : {size_t{100}, size_t{500}, size_t{501}, size_t{1536}}) {
        Bytes stub = PatternBytes(stubSize, 1);
        Bytes image = MakePatchImage(stub, {}, archive);
        size_t archiveAt = (stubSize + 12 + 511) / 512 * 512;
        ASSERT_EQ(image.size(), archiveAt + archive.size()) << stubSize;
        EXPECT_TRUE(std::equal(stub.begin(), stub.begin() + 24, image.begin())) << stubSize;
        EXPECT_EQ(U32At(image, 24), stubSize);
        EXPECT_TRUE(std::equal(stub.begin() + 28, stub.end(), image.begin() + 28)) << stubSize;
        EXPECT_EQ(std::string(image.begin() + static_cast<long>(stubSize), image.begin() + static_cast<long>(stubSize) + 4), "VORK");
        EXPECT_EQ(U32At(image, stubSize + 4), 0u);
        EXPECT_EQ(U32At(image, stubSize + 8), 1u);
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
    Bytes expected = {'V', 'O', 'R', 'K', 2, 0, 0, 0, 1, 0, 0, 0,
                      0x34, 0x12, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 9, 9,   // id, L, M, plugin
                      7, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3,                  // module 7
                      8, 0, 0, 0, 0, 0, 0, 0,                           // module 8, empty
                      0x99, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 4};        // a plugin without modules
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.begin() + 40));
    ASSERT_EQ(image.size(), 513u);
    EXPECT_EQ(image[512], 0xAA);
}

class Patch : public testing::Test {
protected:
    std::string Archive(const std::string& name) {
        return test::WriteArchive(dir.File(name), {{"arr\\units.dat", PatternBytes(19876, 3)}, {"x.txt", Bytes{1}}});
    }
    test::TempDir dir;
    test::ScriptedUi ui;
};

TEST_F(Patch, TheArchiveIsFoundInTheWrittenPatch) {
    std::string archive = Archive("mod.mpq");
    std::string exe = dir.File("mod.exe");
    WritePatch(exe, archive, {});
    size_t stub = PatchStubImage().size();
    EXPECT_EQ(FindArchiveInFile(exe), (stub + 12 + 511) / 512 * 512);
    MpqArchivePtr opened = MpqArchive::Open(exe, PriorityTestOpen);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->ReadFile("x.txt"), Bytes{1});
    EXPECT_EQ(test::SmpqList(exe), (std::vector<std::string>{"arr\\units.dat", "x.txt"}));
}

TEST_F(Patch, TheStubWritesTheSameArchiveBesideItself) {
    std::string archive = Archive("given.mpq");
    std::string exe = dir.File("My Mod.exe");
    WritePatch(exe, archive, {});
    test::ToolResult checked = test::RunTool(test::ShellQuote(exe) + " --check");
    EXPECT_EQ(checked.status, 0);
    size_t stub = PatchStubImage().size();
    EXPECT_NE(checked.output.find("Plugins: 0"), std::string::npos) << checked.output;
    EXPECT_NE(checked.output.find("at offset " + std::to_string((stub + 12 + 511) / 512 * 512)), std::string::npos)
        << checked.output;
    EXPECT_FALSE(FileExists(dir.File("My Mod.mpq"))) << "--check writes nothing";

    test::ToolResult run = test::RunTool(test::ShellQuote(exe));
    EXPECT_EQ(run.status, 0) << run.output;
    ASSERT_TRUE(FileExists(dir.File("My Mod.mpq")));
    EXPECT_EQ(ReadWholeFile(dir.File("My Mod.mpq")), ReadWholeFile(archive));
}

// A patch given as the archive of another hands over only its archive.
TEST_F(Patch, APatchGivenAsTheArchiveGivesItsArchive) {
    std::string archive = Archive("given.mpq");
    std::string first = dir.File("first.exe");
    PluginRecord plugin{5, "p.qdp", "P", {}, true, Bytes(600, 1)};
    WritePatch(first, archive, {plugin});
    std::string second = dir.File("second.exe");
    WritePatch(second, first, {});
    test::ToolResult run = test::RunTool(test::ShellQuote(second));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadWholeFile(dir.File("second.mpq")), ReadWholeFile(archive));

    std::string replaced = dir.File("replaced.exe");
    WritePatch(replaced, test::WriteArchive(dir.File("other.mpq"), {{"y.txt", Bytes{2}}}), {});
    ReplacePatchArchive(replaced, first);
    const uint64_t offset = *FindArchiveInFile(replaced);
    EXPECT_EQ(ReadWholeFile(replaced).size(), offset + ReadWholeFile(archive).size());
}

TEST_F(Patch, TheStubSkipsPluginBlocks) {
    std::string archive = Archive("given.mpq");
    PluginRecord plugin{77, "p.qdp", "P", {{1, PatternBytes(3000, 4)}}, true, PatternBytes(1000, 6)};
    std::string exe = dir.File("plugged.exe");
    WritePatch(exe, archive, {plugin, PluginRecord{78, "q.qdp", "Q", {}, true, Bytes{}}});
    test::ToolResult run = test::RunTool(test::ShellQuote(exe));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadWholeFile(dir.File("plugged.mpq")), ReadWholeFile(archive));
}

TEST_F(Patch, TheStubNeverWritesThroughALinkPlantedForItsTemporaryFile) {
    std::string archive = Archive("given.mpq");
    std::string exe = dir.File("mod.exe");
    WritePatch(exe, archive, {});
    // A file of the person's, and a link where the stub writes first.
    std::string precious = dir.Write("precious.txt", std::string("keep me"));
    std::filesystem::create_symlink(precious, dir.File("mod.mpq.part"));
    test::ToolResult run = test::RunTool(test::ShellQuote(exe) + " < /dev/null");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadWholeFile(precious), Bytes({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_EQ(ReadWholeFile(dir.File("mod.mpq")), ReadWholeFile(archive));
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File("mod.mpq")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir.File("mod.mpq.part"))));
}

TEST_F(Patch, TheStubReplacesAnArchiveThatIsThereOnlyWhenTold) {
    std::string archive = Archive("given.mpq");
    std::string exe = dir.File("mod.exe");
    WritePatch(exe, archive, {});
    std::string precious = dir.Write("precious.txt", std::string("keep me"));
    struct Case {
        const char* what;
        bool link;  // the archive's name is a link to the person's file
    };
    for (const Case c : {Case{"a file", false}, Case{"a link", true}}) {
        std::filesystem::remove(dir.File("mod.mpq"));
        if (c.link)
            std::filesystem::create_symlink(precious, dir.File("mod.mpq"));
        else
            dir.Write("mod.mpq", std::string("older"));
        // Nobody to ask: refused, and said so.
        test::ToolResult headless = test::RunTool("(" + test::ShellQuote(exe) + " < /dev/null 2>&1)");
        EXPECT_EQ(headless.status, 1) << c.what;
        EXPECT_NE(headless.output.find("already exists and was not replaced"), std::string::npos) << headless.output;
        EXPECT_EQ(std::filesystem::is_symlink(dir.File("mod.mpq")), c.link) << c.what;
        // Told: the name gets the archive, and a link is replaced, not followed.
        test::ToolResult told = test::RunTool(test::ShellQuote(exe) + " --replace < /dev/null");
        EXPECT_EQ(told.status, 0) << told.output;
        EXPECT_FALSE(std::filesystem::is_symlink(dir.File("mod.mpq"))) << c.what;
        EXPECT_EQ(ReadWholeFile(dir.File("mod.mpq")), ReadWholeFile(archive)) << c.what;
        EXPECT_EQ(ReadWholeFile(precious), Bytes({'k', 'e', 'e', 'p', ' ', 'm', 'e'})) << c.what;
    }
}

TEST_F(Patch, ADamagedPatchMakesTheStubComplainNotCrash) {
    std::string archive = Archive("given.mpq");
    std::string exe = dir.File("whole.exe");
    WritePatch(exe, archive, {});
    Bytes whole = ReadWholeFile(exe);
    size_t stub = PatchStubImage().size();
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes badMagic = whole;
    badMagic[stub] = 'W';
    Bytes hugePlugins = whole;
    hugePlugins[stub + 4] = 1;   // one plugin ...
    hugePlugins[stub + 19] = 0x7F;  // ... of nearly 2 GB
    Bytes noArchive(whole.begin(), whole.begin() + static_cast<long>(stub + 12));
    for (const Case& c : {Case{"magic", badMagic}, Case{"plugins", hugePlugins}, Case{"noarchive", noArchive}}) {
        std::string path = dir.Write(std::string(c.name) + ".exe", c.bytes);
        std::filesystem::permissions(path, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
        test::ToolResult run = test::RunTool(test::ShellQuote(path));
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_FALSE(FileExists(dir.File(std::string(c.name) + ".mpq"))) << c.name;
    }
}

TEST_F(Patch, ReplacingKeepsWhatComesBeforeTheArchive) {
    std::string exe = dir.File("mod.exe");
    PluginRecord plugin{5, "p.qdp", "P", {}, true, Bytes(600, 1)};
    WritePatch(exe, Archive("old.mpq"), {plugin});
    Bytes before = ReadWholeFile(exe);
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
    std::string exe = dir.Write("program.exe", PatternBytes(3000, 8));
    Bytes before = ReadWholeFile(exe);
    EXPECT_FALSE(PatchSetupOK({exe, Archive("mod.mpq")}, {}, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(exe), std::string::npos);
    EXPECT_EQ(ReadWholeFile(exe), before);
}

TEST_F(Patch, ATargetThatCannotBeCreatedIsReported) {
    EXPECT_FALSE(PatchSetupOK({dir.File("no/such/folder/mod.exe"), Archive("mod.mpq")}, {}, ui));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Unable to create the target file."});
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
    EXPECT_EQ(ui.messages[0].caption, "Error: FileCreate Failed");
}

TEST_F(Patch, PathsOfAnExecutableExport) {
    PatchPaths paths = PatchPathsFor("/mods/my.mod.exe");
    EXPECT_EQ(paths.Executable, "/mods/my.mod.exe");
    EXPECT_EQ(paths.Archive, "/mods/my.mod.tempmpq");
    EXPECT_EQ(PatchPathsFor("/mods/plain").Executable, "/mods/plain.exe");
}

}  // namespace
}  // namespace ostrel
