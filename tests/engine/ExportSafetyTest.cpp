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

TEST_F(ExportSafety, AnArchiveWithAFileThatCannotBeReadIsNotWrittenInto) {
    std::string path = Mod();
    test::EditSectorTable(path, test::BlockIndexOf(path, "arr\\weapons.dat"), 0, 0x0F);
    const Bytes before = ReadWholeFile(path);
    std::optional<std::string> refused = ExportUnits(path);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "Could not export units.dat into \"" + path +
                            "\". The archive is damaged: arr\\weapons.dat cannot be read (its sector table is "
                            "damaged) and would be lost.\nNothing was written.");
    EXPECT_EQ(ReadWholeFile(path), before);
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

}  // namespace
}  // namespace ostrel
