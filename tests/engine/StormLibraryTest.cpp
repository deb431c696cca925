// The MPQ library loaded at its first use: every function found, or a sentence that says why the
// archives cannot be used, never a half-loaded library.
#include <gtest/gtest.h>

#include "archives/Mpq.h"
#include "archives/StormLibrary.h"

namespace ostrel {
namespace {

TEST(StormLibrary, TheInstalledLibraryGivesEveryFunction) {
    StormLoad load = LoadStormLibrary(StormLibraryFile);
    ASSERT_TRUE(load.Loaded) << load.Problem;
    EXPECT_TRUE(load.Problem.empty());
#define OSTREL_EXPECT_FOUND(name) EXPECT_NE(load.Functions.name, nullptr) << #name;
    OSTREL_STORM_FUNCTIONS(OSTREL_EXPECT_FOUND)
#undef OSTREL_EXPECT_FOUND
    // The process's own library is the same one.
    const StormFunctions* storm = Storm();
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->SFileOpenArchive, load.Functions.SFileOpenArchive);
    EXPECT_EQ(&RequireStorm(), storm);
}

TEST(StormLibrary, AMissingLibraryIsNamedWithTheSystemsReason) {
    StormLoad load = LoadStormLibrary("libostrel-missing-storm.so.9");
    EXPECT_FALSE(load.Loaded);
    EXPECT_EQ(load.Functions.SFileOpenArchive, nullptr);
    EXPECT_EQ(load.Problem.rfind("The MPQ library libostrel-missing-storm.so.9 cannot be loaded (", 0), 0u)
        << load.Problem;
    EXPECT_NE(load.Problem.find("libostrel-missing-storm.so.9: cannot open shared object file"), std::string::npos)
        << load.Problem;
    EXPECT_TRUE(load.Problem.ends_with("), so archives cannot be read or written.")) << load.Problem;
}

TEST(StormLibrary, ALibraryWithoutTheFunctionsIsRefusedWhole) {
    // The C library loads but holds none of them: nothing of it is used.
    StormLoad load = LoadStormLibrary("libc.so.6");
    EXPECT_FALSE(load.Loaded);
    EXPECT_EQ(load.Functions.SFileCloseArchive, nullptr);
    EXPECT_EQ(load.Problem,
              "The MPQ library libc.so.6 lacks SFileOpenArchive, SFileCloseArchive, SFileCreateArchive, "
              "SFileCreateArchive2, SFileGetMaxFileCount, SFileSetMaxFileCount, SFileCompactArchive, SFileHasFile, "
              "SFileOpenFileEx, SFileCloseFile, SFileGetFileSize, SFileSetFilePointer, SFileReadFile, "
              "SFileGetFileInfo, SFileCreateFile, SFileWriteFile, SFileFinishFile, GetLastError, "
              "GetFileEntryExact, so archives cannot be read or written.");
}

TEST(StormLibrary, TheLibrarysProblemIsNotCalledDamage) {
    const std::string problem = LoadStormLibrary("libostrel-missing-storm.so.9").Problem;
    EXPECT_EQ(DamagedArchiveMessage("mod.mpq", problem), "mod.mpq cannot be opened. " + problem);
    EXPECT_EQ(DamagedArchiveMessage("mod.mpq", "its hash table lies outside the file."),
              "mod.mpq is damaged: its hash table lies outside the file.");
}

}  // namespace
}  // namespace ostrel
