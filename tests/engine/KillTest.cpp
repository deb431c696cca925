// Saves and exports killed at any moment: the file is the old one or the new one, whole, and what
// the killed writer left behind goes at the next save or export.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "archives/Export.h"
#include "support/Archives.h"
#include "support/TempDir.h"
#include "util/Error.h"
#include "util/FileIo.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using test::PatternBytes;

// Runs `write` over and over in a child process and kills it after `delayMicroseconds`.
void KillWhileWriting(const std::function<void(int round)>& write, unsigned delayMicroseconds) {
    // The child never returns: it writes until it is killed. Any exception ends it with _exit(3),
    // which skips the test framework's exit handlers, so the parent sees a normal exit instead of
    // SIGKILL and fails.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int round = 0;; ++round) {
            try {
                write(round);
            } catch (...) {
                _exit(3);
            }
        }
    }
    // SIGKILL cannot be caught, so the write stops wherever it was after the delay.
    usleep(delayMicroseconds);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed instead of being killed";
}

TEST(Kill, ASaveKilledAnywhereLeavesTheOldOrTheNewFile) {
    test::TempDir dir;
    const std::string path = dir.Write("units.dat", PatternBytes(19876, 0));
    const Bytes even = PatternBytes(19876, 1), odd = PatternBytes(19876, 2);
    std::mt19937 random(7);
    for (int run = 0; run < 40; ++run) {
        // Even rounds write even and odd rounds write odd. The delay varies from 200 to 3199
        // microseconds, drawn from a seeded generator so that runs repeat.
        KillWhileWriting([&](int round) { WriteFileSafely(path, round % 2 ? odd : even); }, 200 + random() % 3000);
        Bytes now = ReadWholeFile(path);
        // Pattern 0, the file as it was first written, is also whole, since a kill before the
        // first write completes leaves it.
        ASSERT_TRUE(now == even || now == odd || now == PatternBytes(19876, 0)) << "run " << run;
    }
    WriteFileSafely(path, even);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"units.dat"});
}

TEST(Kill, AnExportKilledAnywhereLeavesAnArchiveThatReadsWhole) {
    test::TempDir dir;
    const std::string path = test::WriteArchive(dir.File("mod.mpq"), {{"rez\\stat_txt.tbl", PatternBytes(30000, 5)},
                                                                      {"arr\\units.dat", PatternBytes(19876, 0)}});
    const std::vector<Bytes> versions = {PatternBytes(19876, 0), PatternBytes(19876, 1), PatternBytes(19876, 2)};
    std::mt19937 random(11);
    for (int run = 0; run < 12; ++run) {
        KillWhileWriting(
            [&](int round) {
                ArchiveExport target(path);
                // Round 0 adds versions[1] and round 1 versions[2], alternating from there on.
                // versions[0] is what the archive held at first.
                target.Add("units.dat", versions[1 + round % 2]);
                target.Commit();
            },
            2000 + random() % 40000);
        MpqArchivePtr archive = MpqArchive::Open(path, PriorityTestOpen);
        ASSERT_TRUE(archive) << "run " << run;
        std::optional<Bytes> units = archive->ReadFile("arr\\units.dat");
        // units.dat must read as exactly one of the three versions. stat_txt.tbl, which no export
        // adds, must read unchanged.
        ASSERT_TRUE(units && std::find(versions.begin(), versions.end(), *units) != versions.end()) << "run " << run;
        ASSERT_EQ(archive->ReadFile("rez\\stat_txt.tbl"), PatternBytes(30000, 5)) << "run " << run;
    }
    ArchiveExport last(path);
    last.Add("units.dat", versions[0]);
    last.Commit();
    // An export that is not killed leaves mod.mpq alone in the folder.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

}  // namespace
}  // namespace ostrel
