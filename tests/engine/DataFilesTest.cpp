// The text files shipped in Data/: what the program reads from them must be there.
#include <gtest/gtest.h>

#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "strings/ListFill.h"
#include "support/TempDir.h"
#include "util/FileIo.h"
#include "util/Lines.h"

namespace ostrel {
namespace {

std::string DataDir() { return test::ResourcesDir(); }

int EntryCount(int kind) {
    FileData table;
    LoadFormatFile(table, kind, test::ResourcesDir());
    return table.OutputEntrycount();
}

// One line per entry, then "None" for the value the game uses as none: a line beyond the entries,
// so it names no entry and hides none in the trees.
TEST(DataFiles, EachEntryListHasOneLinePerEntryThenNone) {
    const int expected[DatKindCount] = {228, 130, 209, 517, 999, 61, 44, 1144, 220, 65, 189};
    for (int k = 0; k < DatKindCount; ++k) {
        ASSERT_EQ(EntryCount(k), expected[k]) << DatFileName(k);
        Lines names = FillFromListFile(DataDir(), DatFileName(k));
        ASSERT_EQ(names.size(), static_cast<size_t>(expected[k]) + 1) << DatFileName(k);
        EXPECT_EQ(names.back(), "None") << DatFileName(k);
        for (int e = 0; e < expected[k]; ++e)
            EXPECT_EQ(names[static_cast<size_t>(e)].find("None"), std::string::npos) << DatFileName(k) << " " << e;
    }
    EXPECT_EQ(FillFromListFile(DataDir(), "Animations").size(), 29u) << "28 animations, then None";
}

TEST(DataFiles, EveryListAControlNamesExists) {
    for (const char* name : {"Units", "Weapons", "Flingy", "Sprites", "Images", "Upgrades", "Techdata", "Orders",
                             "Portdata", "sfxdata", "UnitSize", "ElevationLevels", "RightClick", "Icons", "Behaviours",
                             "DamTypes", "Explosions", "FlingyControl", "SelCircleSize", "DrawList", "Remapping",
                             "ShieldSize", "IscriptIDList", "Races", "Animations"})
        EXPECT_FALSE(FillFromListFile(DataDir(), name).empty()) << name;
}

TEST(DataFiles, TheStartUpTextsExist) {
    for (const char* name : {"Hints.txt", "Origins.txt", "FAQ.txt", "Labels.txt"})
        EXPECT_TRUE(FileExists(DataDir() + "Data/" + name)) << name;
}

// Every entry's group is the digit at position 2 x ID of its key's value.
TEST(DataFiles, OriginsCoverEveryEntry) {
    Lines origins = LoadLines(DataDir() + "Data/Origins.txt");
    struct Key {
        const char* name;
        int kind;
        char highest;
    } keys[] = {{"units", KindUnits, '3'}, {"weapons", KindWeapons, '3'}, {"upgrades", KindUpgrades, '3'},
                {"techdata", KindTechdata, '3'}, {"unitsSub", KindUnits, '9'}};
    for (const Key& key : keys) {
        std::optional<std::string> value = ValueOf(origins, key.name);
        ASSERT_TRUE(value) << key.name;
        int count = EntryCount(key.kind);
        ASSERT_GT(value->size(), static_cast<size_t>(2 * (count - 1))) << key.name;
        for (int id = 0; id < count; ++id) {
            char digit = (*value)[static_cast<size_t>(2 * id)];
            EXPECT_TRUE(digit >= '0' && digit <= key.highest) << key.name << " entry " << id << ": '" << digit << "'";
        }
    }
}

}  // namespace
}  // namespace ostrel
