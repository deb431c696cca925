// Writing into an archive: the MPQ library writes in a process of its own, one writer at a time,
// through links and never into a protected file; whatever fails, the archive stays as it was and
// nothing is left beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fcntl.h>
#include <random>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "archives/ArchiveWrite.h"
#include "archives/Export.h"
#include "archives/ReaderProcess.h"
#include "support/Archives.h"
#include "support/DamagedArchives.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "util/Error.h"
#include "util/WriteLock.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using test::PatternBytes;

// Each test gets a fresh temporary directory, so the dir.Names() checks prove that a write left
// nothing beside the archive.
class ArchiveWrite : public testing::Test {
protected:
    // Builds a three-file archive in the test's directory. The default name is the one the later
    // dir.Names() checks expect, and a name such as "real/mod.mpq" places it in a subfolder.
    std::string Mod(const std::string& name = "mod.mpq") {
        return test::WriteArchive(dir.File(name), {{"arr\\units.dat", PatternBytes(9000, 1)},
                                                   {"rez\\stat_txt.tbl", PatternBytes(700, 2)},
                                                   {"arr\\weapons.dat", PatternBytes(5460, 3)}});
    }
    // Exports units.dat; the message when it fails.
    static std::optional<std::string> ExportUnits(const std::string& archive,
                                                  std::shared_ptr<ReaderSession> reader = std::make_shared<ReaderSession>()) {
        try {
            ArchiveExport target(archive, {}, std::move(reader));
            target.Add("units.dat", PatternBytes(9000, 9));
            target.Commit();
        } catch (const Error& e) {
            return e.what();
        }
        return std::nullopt;
    }
    static std::optional<Bytes> Read(const std::string& archive, const std::string& name) {
        // Returns nullopt when the archive does not open, so a comparison with the expected bytes
        // fails instead of dereferencing a null archive.
        MpqArchivePtr opened = MpqArchive::Open(archive, PriorityTestOpen);
        return opened ? opened->ReadFile(name) : std::nullopt;
    }
    test::TempDir dir;
};

TEST_F(ArchiveWrite, ALibraryThatCrashesAbortsOrHangsLeavesTheArchiveAsItWas) {
    for (const char* fault : {"crash", "abort", "hang"}) {
        SCOPED_TRACE(fault);
        test::TempDir scratch;
        // Each fault is tried on an existing archive and on a path with no file yet. The existing
        // case runs first, so mod.mpq is present in both passes. The Names() check is therefore
        // also the proof that new.mpq was never left behind.
        for (bool existing : {true, false}) {
            const std::string path = existing ? test::WriteArchive(scratch.File("mod.mpq"), {{"a.dat", PatternBytes(300, 1)}})
                                              : scratch.File("new.mpq");
            const std::optional<Bytes> before = existing ? std::optional(ReadWholeFile(path)) : std::nullopt;
            // The fault variable is set for this iteration only and is restored when `faulty`
            // leaves scope.
            test::ScopedEnv faulty(WriterFaultVariable, fault);
            // The session gets an explicit 1500 ms limit, so the "hang" case is stopped within the
            // test.
            std::optional<std::string> failed =
                ExportUnits(path, std::make_shared<ReaderSession>(ReaderProgramPath(), std::chrono::milliseconds(1500)));
            ASSERT_TRUE(failed);
            EXPECT_EQ(*failed, "The archive \"" + path + "\" could not be written: the MPQ library failed on it.");
            if (existing) {
                EXPECT_EQ(ReadWholeFile(path), *before);
            }
            EXPECT_EQ(scratch.Names(), std::vector<std::string>{"mod.mpq"});
        }
    }
}

TEST_F(ArchiveWrite, TheSameSessionWritesAgainAfterAFailure) {
    const std::string path = Mod();
    auto reader = std::make_shared<ReaderSession>();
    {
        test::ScopedEnv faulty(WriterFaultVariable, "crash");
        ASSERT_TRUE(ExportUnits(path, reader));
    }
    ASSERT_FALSE(ExportUnits(path, reader));
    EXPECT_EQ(Read(path, "arr\\units.dat"), PatternBytes(9000, 9));
}

// A weak signature (72 bytes under "(signature)") is renewed by the library at every write, which
// crashes it; such an archive is refused before anything is written.
TEST_F(ArchiveWrite, ASignedArchiveIsRefusedBeforeAnyWrite) {
    const std::string path = test::WriteArchive(dir.File("mod.mpq"), {{"arr\\units.dat", PatternBytes(9000, 1)},
                                                                      {"sign.bin", Bytes(72, 0)}});
    // The 72 bytes are stored under an ordinary name and then renamed in the hash table, which
    // gives the archive a "(signature)" entry. The ASSERT below confirms that the rename took
    // effect before the refusal is tested.
    test::RenameInHashTable(path, "sign.bin", "(signature)");
    ASSERT_TRUE(MpqArchive::Open(path, PriorityTestOpen)->HasFile("(signature)"));
    const Bytes before = ReadWholeFile(path);
    std::optional<std::string> refused = ExportUnits(path);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "Could not export units.dat into \"" + path +
                            "\". The archive is signed (it holds a (signature) file), and its signature cannot be "
                            "renewed.\nNothing was written.");
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

// The game reads a first-version archive whatever version its header claims; the library takes
// the claim and followed fields the header does not have. The archive written says version 1.
TEST_F(ArchiveWrite, AnArchiveClaimingALaterVersionIsWrittenAsTheGameReadsIt) {
    const std::string path = Mod();
    // Sets the 16-bit field at offset 12 to 1. After the export, that field must read 0 and byte 4
    // must read 32, which is the first-version header the comment above describes.
    test::PutU16(path, 12, 1);
    // The streamed `*ExportUnits(path)` is evaluated only when the assertion fails, and it runs
    // the export a second time just to print its message.
    ASSERT_FALSE(ExportUnits(path)) << *ExportUnits(path);
    const Bytes after = ReadWholeFile(path);
    EXPECT_EQ(after[12] | after[13] << 8, 0);
    EXPECT_EQ(after[4], 32);
    EXPECT_EQ(Read(path, "arr\\units.dat"), PatternBytes(9000, 9));
    EXPECT_EQ(Read(path, "arr\\weapons.dat"), PatternBytes(5460, 3));
    // The table is also read through test::SmpqExtract, not only MpqArchive, as a second check of
    // the written archive.
    EXPECT_EQ(test::SmpqExtract(path, "rez\\stat_txt.tbl"), PatternBytes(700, 2));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

TEST_F(ArchiveWrite, ALinkIsWrittenThroughAndStaysALink) {
    fs::create_directories(dir.File("real"));
    const std::string target = Mod("real/mod.mpq");
    const std::string link = dir.File("link.mpq");
    // The link target is relative, so it resolves against the link's own directory. After the
    // export, the link must keep that exact target text and the real file must hold the new data.
    fs::create_symlink("real/mod.mpq", link);
    ASSERT_FALSE(ExportUnits(link)) << *ExportUnits(link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/mod.mpq");
    EXPECT_EQ(Read(target, "arr\\units.dat"), PatternBytes(9000, 9));
    EXPECT_EQ(Read(target, "arr\\weapons.dat"), PatternBytes(5460, 3));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.mpq", "real"}));
    EXPECT_EQ(dir.Names("real"), std::vector<std::string>{"mod.mpq"});
}

TEST_F(ArchiveWrite, AWriteProtectedArchiveIsRefused) {
    const std::string path = Mod();
    // Read permission only, for owner, group and others; the export must fail with the system's
    // message and leave the bytes unchanged.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Bytes before = ReadWholeFile(path);
    std::optional<std::string> refused = ExportUnits(path);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "Could not write the archive \"" + path + "\". Permission denied.\nNothing was written.");
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

// A disk too small for the export: mounted only where this user may (as root).
TEST_F(ArchiveWrite, AFullDiskIsNamedAndTheArchiveStaysWhole) {
    const std::string small = dir.File("small");
    fs::create_directories(small);
    // Mounting needs privileges, so anywhere else the test is skipped. The destructor of Unmount
    // unmounts on every way out, including a failed ASSERT.
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "a small disk cannot be mounted here";
    struct Unmount {
        std::string at;
        ~Unmount() { umount(at.c_str()); }
    } unmount{small};
    // The fixed seed gives the same noise on every run. Random bytes resist compression, so
    // big.bin keeps about 600000 of the 1 MB in the archive.
    std::mt19937 random(5);
    Bytes noise(600000);
    for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
    const std::string path = test::WriteArchive(small + "/mod.mpq", {{"big.bin", noise},
                                                                     {"arr\\units.dat", PatternBytes(9000, 1)}});
    // The archive is written in place: the disk is filled up to its last byte.
    {
        const int filler = open((small + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(filler, 0);
        const std::vector<char> block(4096, 'x');
        // Writes 4096-byte blocks until write returns 0 or -1, which leaves the small disk with no
        // free space.
        while (write(filler, block.data(), block.size()) > 0) {
        }
        close(filler);
    }
    const Bytes before = ReadWholeFile(path);
    std::optional<std::string> failed = ExportUnits(path);
    ASSERT_TRUE(failed);
    // Only the phrase is required, because the rest of the message is not checked here.
    EXPECT_NE(failed->find("There is not enough space on the disk"), std::string::npos) << *failed;
    EXPECT_EQ(ReadWholeFile(path), before);
    // Only the filler and the archive may remain, so no partial copy of the archive was left on
    // the full disk.
    EXPECT_EQ(dir.Names("small"), (std::vector<std::string>{"filler", "mod.mpq"}));
}

TEST_F(ArchiveWrite, ASecondWriterWaitsForTheFirst) {
    const std::string path = Mod();
    WriteLock held;
    std::string why;
    ASSERT_EQ(held.TryLock(path, why), WriteLock::Locked);
    // The callback given to ArchiveExport counts its calls. Waiting for three of them lets the
    // second writer reach the held lock before anything is checked.
    std::atomic<int> looks = 0;
    // `failed` is reset only after a successful commit, so it stays set unless the export both ran
    // and finished.
    std::optional<std::string> failed = "not run";
    std::thread second([&] {
        try {
            ArchiveExport target(path, [&] { ++looks; });
            target.Add("units.dat", PatternBytes(9000, 9));
            target.Commit();
            failed.reset();
        } catch (const Error& e) {
            failed = e.what();
        }
    });
    while (looks < 3) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Read(path, "arr\\units.dat"), PatternBytes(9000, 1)) << "nothing written while the lock is held";
    // Unlocking lets the waiting export go on. The join comes before the final read so that the
    // write has ended.
    held.Unlock();
    second.join();
    EXPECT_FALSE(failed) << *failed;
    EXPECT_EQ(Read(path, "arr\\units.dat"), PatternBytes(9000, 9));
}

// Two programs exporting into one archive at once: both changes are in it every time.
TEST_F(ArchiveWrite, ConcurrentExportsLoseNoChange) {
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "mod" + std::to_string(round) + ".mpq";
        // When round % 3 is 0 (rounds 0, 3, 6 and 9), no archive exists yet. So four rounds make
        // both writers create it at once, and the other eight write into an existing archive.
        const std::string path = round % 3 == 0 ? dir.File(name) : Mod(name);
        // Fill values differ per round, so data left from another round cannot pass the
        // comparison.
        const Bytes units = PatternBytes(9000, static_cast<uint8_t>(round)), orders = PatternBytes(3000, static_cast<uint8_t>(round + 50));
        auto exporter = [&path](const std::string& name, const Bytes& data) {
            // The child ends with _exit, which skips atexit handlers and static destructors. This
            // keeps the forked copy from running the test framework's teardown, and its status of
            // 0 or 1 reports whether the export succeeded.
            pid_t child = fork();
            if (child == 0) {
                try {
                    ArchiveExport target(path);
                    target.Add(name, data);
                    target.Commit();
                } catch (...) {
                    _exit(1);
                }
                _exit(0);
            }
            return child;
        };
        // Both children are started before either is waited for, so the two exports overlap.
        pid_t a = exporter("units.dat", units), b = exporter("orders.dat", orders);
        int statusA = 0, statusB = 0;
        waitpid(a, &statusA, 0);
        waitpid(b, &statusB, 0);
        ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0);
        ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0);
        EXPECT_EQ(Read(path, "arr\\units.dat"), units);
        EXPECT_EQ(Read(path, "arr\\orders.dat"), orders);
    }
}

}  // namespace
}  // namespace ostrel
