// An export into an existing archive loses nothing: an archive it cannot read whole is refused
// before anything is written, and whatever goes wrong leaves the archive as it was and no working
// copy behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "archives/Export.h"
#include "support/Archives.h"
#include "support/DamagedArchives.h"
#include "support/TempDir.h"
#include "util/Error.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using test::ArchivedFile;
using test::PatternBytes;

class ExportSafety : public testing::Test {
protected:
    std::string Mod() {
        return test::WriteArchive(dir.File("mod.mpq"), {{"arr\\units.dat", PatternBytes(9000, 1)},
                                                        {"rez\\stat_txt.tbl", PatternBytes(700, 2)},
                                                        {"arr\\weapons.dat", PatternBytes(5460, 3)}});
    }
    // Exports units.dat into the archive; the message when it is refused.
    std::optional<std::string> ExportUnits(const std::string& archive) {
        try {
            ArchiveExport target(archive);
            target.Add("units.dat", PatternBytes(9000, 9));
            target.Commit();
        } catch (const Error& e) {
            return e.what();
        }
        return std::nullopt;
    }
    test::TempDir dir;
};

// Written in place, an export leaves a file it cannot read where it was, byte for byte; a
// compaction, which would have to carry it over, is refused before anything is written.
TEST_F(ExportSafety, AFileThatCannotBeReadStaysAsItWas) {
    std::string path = Mod();
    test::EditSectorTable(path, test::BlockIndexOf(path, "arr\\weapons.dat"), 0, 0x0F);
    auto stored = [&path] {
        MpqArchivePtr archive = MpqArchive::Open(path, PriorityTestOpen);
        ArchivedFileFacts facts = *archive->StoredFacts(*archive->EntryOf("arr\\weapons.dat"));
        const Bytes bytes = ReadWholeFile(path);
        const auto at = bytes.begin() + static_cast<std::ptrdiff_t>(facts.RawPosition);
        return std::pair(facts.RawPosition, Bytes(at, at + facts.StoredSize));
    };
    const auto before = stored();
    ASSERT_FALSE(ExportUnits(path));
    EXPECT_EQ(stored(), before);

    const Bytes exported = ReadWholeFile(path);
    try {
        ArchiveExport(path).Compact();
        FAIL() << "compacted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Could not write the archive \"" + path +
                                             "\". The archive is damaged: arr\\weapons.dat cannot be read (its sector "
                                             "table is damaged) and would be lost.\nNothing was written.");
    }
    EXPECT_EQ(ReadWholeFile(path), exported);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

TEST_F(ExportSafety, ADamagedArchiveIsNamedSo) {
    std::string path = Mod();
    test::PutU16(path, 14, 23);
    const Bytes before = ReadWholeFile(path);
    EXPECT_EQ(ClassifyExportTarget(path), ExportTarget::Archive);
    std::optional<std::string> refused = ExportUnits(path);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("The archive is damaged: its sector size"), std::string::npos) << *refused;
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

TEST_F(ExportSafety, EveryOtherFileAndTheNewOneReadBackAfterTheExport) {
    std::string path = Mod();
    ASSERT_FALSE(ExportUnits(path));
    MpqArchivePtr archive = MpqArchive::Open(path, PriorityTestOpen);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->ReadFile("arr\\units.dat"), PatternBytes(9000, 9));
    EXPECT_EQ(archive->ReadFile("rez\\stat_txt.tbl"), PatternBytes(700, 2));
    EXPECT_EQ(archive->ReadFile("arr\\weapons.dat"), PatternBytes(5460, 3));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

// A mod's archive whose file list leaves out the very table exported: the library finds the entry
// by its name's hashes but has no name for it, and stopped the process on adding.
TEST_F(ExportSafety, AFileTheListDoesNotNameIsReplaced) {
    std::string path = Mod();
    test::DropListedName(path, "arr\\units.dat");
    ASSERT_FALSE(ExportUnits(path));
    MpqArchivePtr archive = MpqArchive::Open(path, PriorityTestOpen);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->ReadFile("arr\\units.dat"), PatternBytes(9000, 9));
    EXPECT_EQ(archive->ReadFile("arr\\weapons.dat"), PatternBytes(5460, 3));
    EXPECT_EQ(test::SmpqExtract(path, "arr\\units.dat"), PatternBytes(9000, 9));
}

TEST_F(ExportSafety, WorkingCopiesOfAKilledExportGoAtTheNextExport) {
    std::string path = Mod();
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    dir.Write("mod.mpq.~ostrel-" + std::to_string(dead) + "-5.tmp", PatternBytes(3000, 4));
    ASSERT_FALSE(ExportUnits(path));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

// Archives as other tools write them: their file list and attributes are encrypted and named by no
// list, the attributes hold a checksum of each file, a file may carry a checksum per sector. An
// export replaces one table and keeps every other file as it was.
TEST_F(ExportSafety, ArchivesOfAnotherToolTakeTheExportAndKeepTheirFiles) {
    const std::vector<ArchivedFile> files = {{"arr\\units.dat", PatternBytes(9000, 1)},
                                             {"unit\\protoss\\zealot.grp", PatternBytes(70000, 2)},
                                             {"sound\\misc\\buzz.wav", PatternBytes(300, 3)}};
    for (const char* options : {"", "-M 1 -C PKWARE", "-M 1 -C ZLIB -S", "-A", "-M 1 -N"}) {
        SCOPED_TRACE(options);
        test::TempDir scratch;
        std::string path = scratch.File("mod.mpq");
        test::SmpqCreate(scratch, path, files, options);
        ASSERT_FALSE(ExportUnits(path)) << *ExportUnits(path);
        EXPECT_EQ(test::SmpqExtract(path, "arr\\units.dat"), PatternBytes(9000, 9));
        for (size_t i = 1; i < files.size(); ++i) EXPECT_EQ(test::SmpqExtract(path, files[i].name), files[i].data);
        EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"mod.mpq", "smpq-in"}));
    }
}

// Replacing leaves the old file's space behind; exporting again and again into a small archive
// gives it back before the archive grows by more than an eighth of its data.
TEST_F(ExportSafety, RepeatedExportsDoNotGrowTheArchiveWithoutEnd) {
    std::string path = Mod();
    ASSERT_FALSE(ExportUnits(path));
    const auto first = fs::file_size(path);
    for (int i = 0; i < 12; ++i) ASSERT_FALSE(ExportUnits(path));
    EXPECT_LE(fs::file_size(path), first + first / 8);
    MpqArchivePtr archive = MpqArchive::Open(path, PriorityTestOpen);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->ReadFile("rez\\stat_txt.tbl"), PatternBytes(700, 2));
    EXPECT_EQ(archive->ReadFile("arr\\units.dat"), PatternBytes(9000, 9));
}

// A large archive is not rewritten for a small replaced table: the data of its other files stays
// where it was.
TEST_F(ExportSafety, ASmallReplacementLeavesALargeArchiveUncompacted) {
    std::string path = test::WriteArchive(dir.File("mod.mpq"), {{"arr\\units.dat", PatternBytes(30000, 1)},
                                                               {"big.bin", PatternBytes(400000, 5)}});
    auto positionOfBig = [&path] {
        MpqArchivePtr archive = MpqArchive::Open(path, PriorityTestOpen);
        std::optional<MpqArchive::Entry> entry = archive ? archive->EntryOf("big.bin") : std::nullopt;
        std::optional<ArchivedFileFacts> facts = entry ? archive->StoredFacts(*entry) : std::nullopt;
        return facts ? facts->RawPosition : 0;
    };
    const uint64_t before = positionOfBig();
    ASSERT_FALSE(ExportUnits(path));
    EXPECT_EQ(positionOfBig(), before);
}

}  // namespace
}  // namespace ostrel
