/*
 * Checks how the editor picks and resolves its configuration paths: which folder holds the ini
 * file, which file is read, where the user's folder lies, whether a folder can be written, and how
 * paths stored in the ini become local paths and back. ChooseConfigFile and ConfigFileToRead
 * decide the file, UserConfigFolder and FolderWritable supply their inputs, and LocalConfigPath
 * and RelativeConfigPath convert single values. Cases that depend on the environment or the disk
 * use ScopedEnv and TempDir, so each test sees only its own variables and files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "config/ConfigPaths.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace ostrel {
namespace {

using test::ScopedEnv;

// The second argument says whether the program folder can be written, and the user folder wins
// only when it is false. A program folder without a trailing slash still gets one. An empty user
// folder leaves the program folder as the choice even when it cannot be written.
TEST(ChooseConfigFile, ProgramFolderUnlessItCannotBeWritten) {
    EXPECT_EQ(ChooseConfigFile("/opt/ostrel/", true, "/home/u/.config/Ostrel/"), "/opt/ostrel/Ostrel.ini");
    EXPECT_EQ(ChooseConfigFile("/opt/ostrel/", false, "/home/u/.config/Ostrel/"), "/home/u/.config/Ostrel/Ostrel.ini");
    EXPECT_EQ(ChooseConfigFile("/opt/ostrel", false, ""), "/opt/ostrel/Ostrel.ini");
}

// Order matters: the shipped file is written before the user's, so the middle expectation sees
// only the shipped file. Once the user file exists it is preferred. When the user path is the
// shipped file itself, that path comes back.
TEST(ConfigFileToRead, TheShippedFileOnlyWhileTheUserHasNone) {
    test::TempDir dir;
    std::string program = dir.MakeDir("install");
    std::string user = dir.File("user/Ostrel.ini");
    EXPECT_EQ(ConfigFileToRead(user, program), user);  // neither: the missing file is the user's
    dir.Write("install/Ostrel.ini", "[A]");
    EXPECT_EQ(ConfigFileToRead(user, program), program + "Ostrel.ini");
    dir.Write("user/Ostrel.ini", "[A]");
    EXPECT_EQ(ConfigFileToRead(user, program), user);
    EXPECT_EQ(ConfigFileToRead(program + "Ostrel.ini", program), program + "Ostrel.ini");
}

// The inner block restores XDG_CONFIG_HOME before the outer case sets it empty, so the HOME
// fallback is tested with an empty variable rather than an unset one. Both results end in a slash.
TEST(UserConfigFolder, FollowsXdgElseHome) {
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", "/x/conf");
        EXPECT_EQ(UserConfigFolder(), "/x/conf/Ostrel/");
    }
    ScopedEnv xdg("XDG_CONFIG_HOME", "");
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(UserConfigFolder(), "/home/someone/.config/Ostrel/");
}

// The emptiness check shows that any probe FolderWritable leaves while testing is removed again. A
// folder that does not exist and a path naming a regular file both count as not writable.
TEST(FolderWritable, TrueForATempFolderFalseForMissingOrAFile) {
    test::TempDir dir;
    EXPECT_TRUE(FolderWritable(dir.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));  // the probe is gone again
    EXPECT_FALSE(FolderWritable(dir.File("missing/")));
    EXPECT_FALSE(FolderWritable(dir.Write("file", "x")));
}

// A fake Wine prefix: drive_c holds the game folder and dosdevices/c: is a relative symlink to it.
// WINEPREFIX points at the prefix, so drive-letter values resolve through that link.
TEST(LocalConfigPath, ReadsPathsWrittenOnWindows) {
    test::TempDir wine;
    std::filesystem::create_directories(wine.File("drive_c/Games/StarCraft"));
    std::filesystem::create_directories(wine.File("dosdevices"));
    std::filesystem::create_directory_symlink("../drive_c", wine.File("dosdevices/c:"));
    ScopedEnv prefix("WINEPREFIX", wine.Path());
    std::string driveC = wine.Path() + "dosdevices/c:";
    // Each case pairs a stored value and a base folder with the expected local path. Relative
    // values join the base with backslashes turned into slashes, and a leading .. is kept.
    // Absolute Unix paths pass through and an empty value stays empty. C: maps under the prefix's
    // dosdevices link, drops a trailing separator except at the drive root, and matches each
    // name's case to the disk, so GAMES becomes Games.
    struct Case {
        const char* value;
        const char* base;
        std::string expected;
    } cases[] = {
        {"", "/opt/ostrel/", ""},
        {"Default\\stat_txt.tbl", "/opt/ostrel/", "/opt/ostrel/Default/stat_txt.tbl"},
        {"..\\mods\\cmdicons.grp", "/opt/ostrel/", "/opt/ostrel/../mods/cmdicons.grp"},
        {"Default\\stat_txt.tbl", "", "Default/stat_txt.tbl"},
        {"/home/u/mod/units.dat", "/opt/ostrel/", "/home/u/mod/units.dat"},
        {"C:\\Games\\StarCraft", "", driveC + "/Games/StarCraft"},
        {"c:/Games/StarCraft/", "/opt/ostrel/", driveC + "/Games/StarCraft"},
        {"C:\\", "", driveC + "/"},
        {"C:\\GAMES\\starcraft", "", driveC + "/Games/StarCraft"},
        // A drive the prefix does not have stays as written: it names nothing here.
        {"Q:\\mods\\units.dat", "/opt/ostrel/", "Q:\\mods\\units.dat"},
    };
    // The value is streamed after a failed expectation so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(LocalConfigPath(c.value, c.base), c.expected) << c.value;
}

// Two files exist: one literally named with a backslash, one inside a mods subfolder. The literal
// name wins while it exists, both as an absolute path and relative to the base. A name that
// matches nothing on disk falls back to treating the backslash as a separator.
TEST(LocalConfigPath, ABackslashIsASeparatorOnlyWhereThePathAsWrittenNamesNothing) {
    test::TempDir dir;
    std::string literal = dir.Write("mods\\units.dat", "a file whose name holds a backslash");
    dir.Write("mods/units.dat", "another table");
    EXPECT_EQ(LocalConfigPath(literal), literal);
    EXPECT_EQ(LocalConfigPath("mods\\units.dat", dir.Path()), literal);
    EXPECT_EQ(LocalConfigPath("mods\\weapons.dat", dir.Path()), dir.File("mods/weapons.dat"));
}

// On disk the folder and the file are upper case, and the lookup returns their real spelling. When
// no file matches, the whole path keeps the spelling of the value, even the folder that exists as
// DEFAULT.
TEST(LocalConfigPath, FindsAProgramFileWhateverTheCaseOfItsName) {
    test::TempDir program;
    std::string file = program.Write("DEFAULT/STAT_TXT.TBL", "x");
    EXPECT_EQ(LocalConfigPath("Default\\stat_txt.tbl", program.Path()), file);
    EXPECT_EQ(LocalConfigPath("Default\\other.tbl", program.Path()), program.Path() + "Default/other.tbl");
}

// Paths under the base lose the base prefix whether or not the base ends in a slash, and paths
// outside it climb with "..". The "." and ".." segments inside a path are resolved first. Already
// relative paths and the empty string come back unchanged.
TEST(RelativeConfigPath, RelativeToTheProgramFolderClimbingWhereNeeded) {
    struct Case {
        const char* path;
        const char* base;
        const char* expected;
    } cases[] = {
        {"/opt/ostrel/Default/cmdicons.grp", "/opt/ostrel/", "Default/cmdicons.grp"},
        {"/opt/ostrel/Default/cmdicons.grp", "/opt/ostrel", "Default/cmdicons.grp"},
        {"/opt/mods/cmdicons.grp", "/opt/ostrel/", "../mods/cmdicons.grp"},
        {"/opt/ostrel/./Default/../Default/x.tbl", "/opt/ostrel/", "Default/x.tbl"},
        {"Default/x.tbl", "/opt/ostrel/", "Default/x.tbl"},
        {"", "/opt/ostrel/", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RelativeConfigPath(c.path, c.base), c.expected) << c.path;
}

}  // namespace
}  // namespace ostrel
