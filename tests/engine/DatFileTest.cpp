/*
 * Tests how FileData loads and saves a weapons table as a file on disk. LoadChecked accepts only a
 * file of the layout's exact size and records where the file came from. WriteDatFile writes the
 * encoded image and must leave an old file whole when the write fails. ReloadEntryFromDefault
 * refreshes a single entry from the program folder's Default copy. The fixture tests each start
 * from a fresh program folder with the weapons layout already read, so FileSize and Position give
 * the expected byte length and offsets; IsInDefaultFolder is also checked against separators and
 * letter case.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "dat/FileData.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "support/TempDir.h"
#include "util/Error.h"

namespace ostrel {
namespace {

class DatFiles : public testing::Test {
protected:
    // The layout has to be read before any test body runs, because FileSize, Position, Value and
    // SetValue all depend on it.
    void SetUp() override { LoadFormatFile(weapons, KindWeapons, folder.Path()); }

    // The image has exactly FileSize bytes, each set to fill. With fill 7, a two-byte
    // little-endian value reads 0x0707.
    Bytes Image(uint8_t fill) const { return Bytes(weapons.FileSize(), fill); }

    // The folder's path is the base passed to LoadChecked, ReloadEntryFromDefault and
    // IsInDefaultFolder.
    test::ProgramFolderFixture folder;
    FileData weapons;
};

TEST_F(DatFiles, LoadCheckedTakesAFileOfExactlyTheTablesSize) {
    std::string path = folder.Write("mod/weapons.dat", Image(7));
    // The archive flag is set first so the test can see a disk load clear it.
    weapons.SetFromArchive(true);
    weapons.LoadChecked(path, folder.Path());
    EXPECT_EQ(weapons.FileName(), path);
    EXPECT_TRUE(weapons.Loaded());
    EXPECT_FALSE(weapons.FromDefault());
    EXPECT_FALSE(weapons.FromArchive());
    // Every byte is 7, so a two-byte variable 0 reads 0x0707 for any entry.
    EXPECT_EQ(weapons.Value(3, 0), 0x0707);
}

TEST_F(DatFiles, LoadCheckedRefusesAnyOtherLengthAndKeepsTheTable) {
    // The test checks one byte short and one byte long. Both must be refused, with the path, the
    // file name and both sizes in the message.
    for (int delta : {-1, 1}) {
        Bytes bytes(weapons.FileSize() + delta, 1);
        std::string path = folder.Write("odd.dat", bytes);
        // This marker is set before each attempt so the test can tell that the refused load left
        // the values untouched.
        weapons.SetValue(0, 0, 42);
        try {
            weapons.LoadChecked(path, folder.Path());
            // This line is reached only if LoadChecked returned without throwing.
            FAIL() << "accepted a file of " << bytes.size() << " bytes";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "\"" + path + "\" is not a valid DAT file that Ostrel can recognize.\nodd.dat is " +
                                                 std::to_string(bytes.size()) + " bytes; a weapons table is 5460 bytes.");
        }
        EXPECT_EQ(weapons.Value(0, 0), 42);
        EXPECT_FALSE(weapons.Loaded());
    }
}

TEST_F(DatFiles, LoadCheckedMarksFilesOfTheDefaultFolder) {
    // Only the location under the program folder's Default/ matters here. The content is all
    // zeros.
    std::string path = folder.Write("Default/weapons.dat", Image(0));
    weapons.LoadChecked(path, folder.Path());
    EXPECT_TRUE(weapons.FromDefault());
}

TEST_F(DatFiles, WriteDatFileWritesTheEncodedImage) {
    Bytes image = Image(0);
    // The cast wraps i * 7 modulo 256, so for example i = 40 gives 280, which becomes 24.
    // Neighbouring bytes differ, and a shifted or reordered write would show.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7);
    weapons.Decode(image);
    std::string path = folder.File("out.dat");
    weapons.WriteDatFile(path);
    EXPECT_EQ(ReadWholeFile(path), image);
    EXPECT_TRUE(weapons.FileName().empty());  // saving does not change the table's file
}

TEST_F(DatFiles, WriteIntoAMissingFolderFailsWithTheReason) {
    std::string path = folder.File("no/such/folder/out.dat");
    try {
        weapons.WriteDatFile(path);
        FAIL();
    } catch (const Error& e) {
        // Only the presence of the path in the message is checked, not its wording.
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

// A write that fails halfway (here: the disk refuses more bytes) keeps the old file whole and
// leaves no temporary file behind.
TEST_F(DatFiles, FailedWriteLeavesTheOldFileWhole) {
    Bytes old(300, 0x55);
    std::string path = folder.Write("keep/weapons.dat", old);
    // The current limits are saved so they can be put back whatever the write does.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // When SIGXFSZ is ignored, writing past the limit fails with an error instead of ending the
    // process. That failure is what WriteDatFile must turn into an Error.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The soft limit of 1000 bytes lets the 300-byte old file exist but stops a full weapons
    // image, which the message in the length test gives as 5460 bytes.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    bool threw = false;
    try {
        weapons.WriteDatFile(path);
    } catch (const Error&) {
        threw = true;
    }
    // The limit and the handler are restored before any check, so the rest of the test process
    // writes normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(threw);
    EXPECT_EQ(ReadWholeFile(path), old);
    int files = 0;
    // Only weapons.dat may remain in keep/, so a count of 1 shows that no temporary file was left.
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder.File("keep"))) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(DatFiles, ReloadEntryFromDefaultChangesOnlyThatEntry) {
    Bytes image = Image(0);
    image[static_cast<size_t>(weapons.Position(5, 14))] = 40;  // damage amount of entry 5
    folder.Write("Default/weapons.dat", image);
    // Variable 14 is set to 99 in every entry in memory, so any entry other than 5 that the reload
    // touched would lose the 99.
    for (int e = 0; e < weapons.OutputEntrycount(); ++e) weapons.SetValue(e, 14, 99);
    // A file name is set only so the test can see that reloading one entry keeps it.
    weapons.SetFileName("mine.dat");
    weapons.ReloadEntryFromDefault(5, folder.Path());
    EXPECT_EQ(weapons.Value(5, 14), 40);
    EXPECT_EQ(weapons.Value(4, 14), 99);
    EXPECT_EQ(weapons.Value(5, 0), 0);
    EXPECT_EQ(weapons.FileName(), "mine.dat");
}

TEST_F(DatFiles, ReloadEntryFromAShortDefaultReadsMissingBytesAsZero) {
    // A 10-byte Default file stops long before entry 100's variable 23. The 5 set next must be
    // replaced by 0, not kept.
    folder.Write("Default/weapons.dat", Bytes(10, 1));
    weapons.SetValue(100, 23, 5);
    weapons.ReloadEntryFromDefault(100, folder.Path());
    EXPECT_EQ(weapons.Value(100, 23), 0);
}

TEST(DefaultFolder, RecognisedCharacterForCharacter) {
    // The folder name ends with a separator. A file counts only if it sits directly in dir +
    // "Default".
    const std::string dir = "/opt/ostrel/";
    EXPECT_TRUE(IsInDefaultFolder("/opt/ostrel/Default/units.dat", dir));
#ifdef _WIN32
    EXPECT_TRUE(IsInDefaultFolder("\\opt\\ostrel\\Default\\units.dat", dir));
    EXPECT_TRUE(IsInDefaultFolder("/opt/ostrel\\Default/units.dat", dir));
#else
    // A backslash is part of a name here: "ostrel\\Default" is a folder of its own.
    EXPECT_FALSE(IsInDefaultFolder("/opt/ostrel\\Default/units.dat", dir));
    EXPECT_FALSE(IsInDefaultFolder("/opt/ostrel/Default\\units.dat", dir));
#endif
    // Here lowercase "default" is refused. The fixture test below, which writes its folders to
    // disk, expects "DEFAULT" to be accepted.
    EXPECT_FALSE(IsInDefaultFolder("/opt/ostrel/default/units.dat", dir));
    EXPECT_FALSE(IsInDefaultFolder("/opt/ostrel/Default/sub/units.dat", dir));
    EXPECT_FALSE(IsInDefaultFolder("/opt/ostrel/units.dat", dir));
}

// A program folder copied from a system that ignores case may name its folders and files otherwise.
TEST_F(DatFiles, TheDefaultFolderAndFileAreFoundWhateverTheirCase) {
    // Removing Default/ leaves the upper-case folder as the only place the reload can read from.
    std::filesystem::remove_all(folder.File("Default"));
    Bytes image = Image(0);
    image[static_cast<size_t>(weapons.Position(5, 14))] = 40;
    std::string path = folder.Write("DEFAULT/WEAPONS.DAT", image);
    // IsInDefaultFolder is given the path Write returned for the upper-case folder and file.
    EXPECT_TRUE(IsInDefaultFolder(path, folder.Path()));
    weapons.ReloadEntryFromDefault(5, folder.Path());
    EXPECT_EQ(weapons.Value(5, 14), 40);
}

}  // namespace
}  // namespace ostrel
