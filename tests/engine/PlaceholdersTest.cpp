#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archives/Grp.h"
#include "archives/Palette.h"
#include "archives/Placeholders.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "strings/Tbl.h"
#include "support/TempDir.h"
#include "util/Lines.h"
#include "util/Paths.h"
#include "util/Text.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

// Together with one .dat per kind, these make up the full set of files the generator writes.
const char* const NonDatFiles[] = {"stat_txt.tbl", "images.tbl", "sfxdata.tbl", "portdata.tbl", "mapdata.tbl",
                                   "cmdicons.grp", "IconPal.pal", "Units.pal",   "Terrain.pal",  "README.txt"};

// The expected size of a .dat file of this kind, taken from its format description in the
// resources folder.
uint32_t FormatSize(int kind) {
    FileData table;
    LoadFormatFile(table, kind, test::ResourcesDir());
    return table.FileSize();
}

size_t TblCount(const std::string& path) {
    const Bytes image = ReadWholeFile(path);
    return TblStrings(image).size();
}

// Checks that a program folder's Default/ holds a complete set of usable defaults (generated ones
// or the game's).
void ExpectUsableDefaults(const std::string& programDir) {
    // programDir must end with a separator, because "Default/" is appended directly.
    std::string folder = programDir + "Default/";
    for (int k = 0; k < DatKindCount; ++k) {
        std::string path = folder + DatFileName(k) + ".dat";
        ASSERT_TRUE(FileExists(path)) << path;
        EXPECT_EQ(fs::file_size(path), FormatSize(k)) << path;
    }
    for (const char* name : NonDatFiles) ASSERT_TRUE(FileExists(folder + name)) << name;
    for (const char* name : {"stat_txt.tbl", "images.tbl", "sfxdata.tbl", "portdata.tbl", "mapdata.tbl"})
        EXPECT_GE(TblCount(folder + name), 1u) << name;
    Bytes icons = ReadWholeFile(folder + "cmdicons.grp");
    GrpHeader header = ReadGrpHeader(icons);
    EXPECT_GE(header.FrameCount, 200);
    // Every frame must decode, not only the header.
    for (int i = 0; i < header.FrameCount; ++i) DecodeGrpFrame(icons, header, i);
    for (const char* name : {"IconPal.pal", "Units.pal", "Terrain.pal"}) LoadPaletteFile(folder + name);
}

void ExpectCompletePlaceholders(const std::string& programDir) {
    ExpectUsableDefaults(programDir);
    std::string folder = programDir + "Default/";
    // stat_txt.tbl may hold more strings; the other tables have fixed counts.
    EXPECT_GE(TblCount(folder + "stat_txt.tbl"), 1556u);
    EXPECT_EQ(TblCount(folder + "images.tbl"), 999u);
    EXPECT_EQ(TblCount(folder + "sfxdata.tbl"), 1144u);
    EXPECT_EQ(TblCount(folder + "portdata.tbl"), 220u);
    EXPECT_EQ(TblCount(folder + "mapdata.tbl"), 65u);
    for (const char* name : {"IconPal.pal", "Units.pal", "Terrain.pal"})
        EXPECT_EQ(fs::file_size(folder + name), 1024u) << name;
}

class Placeholders : public testing::Test {
protected:
    std::string DefaultFile(const std::string& name) const { return folder.File("Default/" + name); }
    test::ProgramFolderFixture folder;
};

TEST_F(Placeholders, FillAnEmptyDefaultFolder) {
    std::vector<std::string> written = WriteMissingPlaceholders(folder.Path());
    // In an empty folder every file is written, once each.
    EXPECT_EQ(written.size(), DatKindCount + std::size(NonDatFiles));
    ExpectCompletePlaceholders(folder.Path());
    for (int k = 0; k < DatKindCount; ++k)
        for (uint8_t b : ReadWholeFile(DefaultFile(DatFileName(k) + ".dat"))) ASSERT_EQ(b, 0) << k;
    // A second run finds everything present and writes nothing.
    EXPECT_TRUE(WriteMissingPlaceholders(folder.Path()).empty());
}

TEST_F(Placeholders, StatTxtStartsWithTheUnitNames) {
    // Each line of Data/Units.txt names a unit in order. Units without a line get "Unit #n".
    folder.Write("Data/Units.txt", "Terran Marine\r\nTerran Ghost\r\n");
    WriteMissingPlaceholders(folder.Path());
    Lines strings = TblToList(CustomFile{"", ReadWholeFile(DefaultFile("stat_txt.tbl"))}, false);
    EXPECT_EQ(strings[0], "Terran Marine<0>");
    EXPECT_EQ(strings[1], "Terran Ghost<0>");
    EXPECT_EQ(strings[2], "Unit #2<0>");
    EXPECT_EQ(strings[227], "Unit #227<0>");
    Lines images = TblToList(CustomFile{"", ReadWholeFile(DefaultFile("images.tbl"))}, false);
    // Image names are padded to three digits: 5 → image005.
    EXPECT_EQ(images[5], "placeholder\\image005.grp<0>");
}

TEST_F(Placeholders, AFileAlreadyThereIsNeverTouched) {
    Bytes mine(FormatSize(KindUnits), 7);
    folder.Write("Default/units.dat", mine);
    // Upper case must still count as present, so no second stat_txt.tbl is made.
    folder.Write("Default/STAT_TXT.TBL", std::string("mine"));
    folder.Write("Default/README.txt", std::string("my notes"));
    std::vector<std::string> written = WriteMissingPlaceholders(folder.Path());
    for (const char* name : {"units.dat", "stat_txt.tbl", "README.txt"})
        EXPECT_EQ(std::count(written.begin(), written.end(), name), 0) << name;
    EXPECT_EQ(ReadWholeFile(DefaultFile("units.dat")), mine);
    int statTxtFiles = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path() + "Default"))
        statTxtFiles += EqualsNoCase(entry.path().filename().string(), "stat_txt.tbl");
    EXPECT_EQ(statTxtFiles, 1);
    EXPECT_EQ(ReadWholeFile(DefaultFile("README.txt")), Bytes({'m', 'y', ' ', 'n', 'o', 't', 'e', 's'}));
    // A file the user wrote is not a placeholder, but one generated in the same run is.
    EXPECT_FALSE(IsPlaceholderDefault(folder.Path(), "units.dat"));
    EXPECT_TRUE(IsPlaceholderDefault(folder.Path(), "weapons.dat"));
}

TEST_F(Placeholders, APlaceholderReplacedByTheGamesFileIsNoLongerOne) {
    WriteMissingPlaceholders(folder.Path());
    EXPECT_TRUE(IsPlaceholderDefault(folder.Path(), "cmdicons.grp"));
    // Overwriting the generated file makes it stop counting as a placeholder.
    folder.Write("Default/cmdicons.grp", std::string("the game's icons"));
    EXPECT_FALSE(IsPlaceholderDefault(folder.Path(), "cmdicons.grp"));
    EXPECT_FALSE(IsPlaceholderDefault(folder.Path(), "nothing.dat"));

    // Deleted and generated again: a placeholder once more.
    fs::remove(DefaultFile("cmdicons.grp"));
    // Only the removed file is written again.
    EXPECT_EQ(WriteMissingPlaceholders(folder.Path()), std::vector<std::string>{"cmdicons.grp"});
    EXPECT_TRUE(IsPlaceholderDefault(folder.Path(), "cmdicons.grp"));
}

TEST_F(Placeholders, TheFolderIsMadeWhenMissing) {
    fs::remove_all(folder.Path() + "Default");
    WriteMissingPlaceholders(folder.Path());
    ExpectCompletePlaceholders(folder.Path());
}

// The build folder path comes without a trailing separator, so one is added.
TEST(BuildFolder, HoldsUsableDefaults) { ExpectUsableDefaults(std::string(OSTREL_BUILD_DIR) + "/"); }

}  // namespace
}  // namespace ostrel
