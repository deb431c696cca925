#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/OrdinaryUser.h"
#include "support/TempDir.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/TempFiles.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

// Copies the whole file's bytes into a string so that results compare against plain literals; any
// Error from ReadWholeFile reaches the test.
std::string Text(const std::string& path) {
    Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(WriteFileSafely, ASymlinkIsWrittenThroughAndStaysALink) {
    test::TempDir dir;
    std::string target = dir.Write("mod/units.dat", "old");
    // The link target is relative, so it resolves against the link's own folder; the checks show
    // that only mod/units.dat changes and that no temporary is left beside it.
    fs::create_symlink("mod/units.dat", dir.File("units.dat"));
    WriteFileSafely(dir.File("units.dat"), std::string("new"));
    EXPECT_TRUE(fs::is_symlink(dir.File("units.dat")));
    EXPECT_EQ(Text(target), "new");
    EXPECT_EQ(dir.Names("mod"), std::vector<std::string>{"units.dat"});
}

TEST(WriteFileSafely, AChainOfLinksAndADanglingLinkReachTheirFinalTarget) {
    test::TempDir dir;
    dir.MakeDir("real");
    // "dangling" names a file that does not exist yet and "chain" names "dangling", so the write
    // must follow two links and create real/new.dat.
    fs::create_symlink("real/new.dat", dir.File("dangling"));
    fs::create_symlink("dangling", dir.File("chain"));
    WriteFileSafely(dir.File("chain"), std::string("made"));
    EXPECT_TRUE(fs::is_symlink(dir.File("chain")));
    EXPECT_EQ(Text(dir.File("real/new.dat")), "made");
}

TEST(WriteFileSafely, AReadOnlyFileIsRefusedWithTheSystemsReasonAndStaysAsItWas) {
    test::TempDir dir;
    std::string path = dir.Write("units.dat", "old");
    // Leaves read bits only, taking away the owner's write permission.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        WriteFileSafely(path, std::string("new"));
        FAIL() << "a read-only file was replaced";
    } catch (const Error& e) {
        // The message must carry the quoted path and the system's reason, and the folder listing
        // below shows that no temporary survived the refusal.
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path + "\". Permission denied");
    }
    EXPECT_EQ(Text(path), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"units.dat"});
}

TEST(WriteFileSafely, AReadOnlyFileIsRefusedForAnOrdinaryUserToo) {
    test::TempDir dir;
    std::string path = dir.Write("units.dat", "old");
    // 0444 is read-only for all; RunAsOrdinaryUser runs the lambda without root's override, and
    // the lambda returns 0 only when WriteFileSafely throws, so status 0 means refused.
    chmod(path.c_str(), 0444);
    int status = test::RunAsOrdinaryUser(dir.Path(), [&] {
        try {
            WriteFileSafely(path, std::string("new"));
        } catch (const Error&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Text(path), "old");
}

TEST(WriteFileSafely, ReplacingKeepsTheModeOfTheOldFile) {
    test::TempDir dir;
    std::string path = dir.Write("units.dat", "old");
    chmod(path.c_str(), 0640);
    WriteFileSafely(path, std::string("new"));
    // Masking with perms::all keeps only the permission bits, so 0640 reads back as owner read and
    // write plus group read.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Text(path), "new");
}

TEST(WriteFileSafely, AFolderIsNoFileToReplace) {
    test::TempDir dir;
    std::string folder = dir.MakeDir("units.dat");
    // A directory at the target path must raise Error and still exist afterwards.
    EXPECT_THROW(WriteFileSafely(dir.File("units.dat"), std::string("x")), Error);
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST(ReadWholeFile, AFolderIsRefusedWithTheSystemsReason) {
    test::TempDir dir;
    try {
        ReadWholeFile(dir.MakeDir("cmdicons.grp"));
        FAIL() << "a folder was read";
    } catch (const Error& e) {
        // Only the system's reason is required somewhere in the message; its exact wording around
        // it is not fixed here.
        EXPECT_NE(std::string(e.what()).find("Is a directory"), std::string::npos) << e.what();
    }
}

TEST(WriteFileSafely, TemporaryFilesOfWritersThatNoLongerRunAreRemovedAtTheNextSave) {
    test::TempDir dir;
    std::string path = dir.Write("units.dat", "old");
    // A writer that was killed: a process number that is certainly not running.
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    // Reaping the child frees its process number, so the name built from it belongs to a writer
    // that has exited.
    waitpid(dead, nullptr, 0);
    std::string stale = dir.Write("units.dat.~ostrel-" + std::to_string(dead) + "-12.tmp", "half");
    // getppid names the process that started the test, which is still running, so this temporary
    // counts as live and must survive.
    std::string live = dir.Write("units.dat.~ostrel-" + std::to_string(getppid()) + "-13.tmp", "busy");
    std::string otherFile = dir.Write("weapons.dat.~ostrel-" + std::to_string(dead) + "-14.tmp", "other");
    // Without the "ostrel-<pid>-" part the name does not match the temporary pattern, so it is
    // never removed.
    std::string notOurs = dir.Write("units.dat.~12.tmp", "someone else's");

    WriteFileSafely(path, std::string("new"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(otherFile));  // only the file being saved is cleaned up
    EXPECT_TRUE(fs::exists(notOurs));

    // Sweeps every stale temporary in the folder, not only those of one file, so the dead writer's
    // weapons.dat temporary goes now, while the live one stays.
    RemoveStaleTemporariesIn(dir.Path());
    EXPECT_FALSE(fs::exists(otherFile));
    EXPECT_TRUE(fs::exists(live));
}

}  // namespace
}  // namespace ostrel
