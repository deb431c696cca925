// Writing into an archive in place under a rollback journal: an export killed at any step leaves
// the old archive or the new one, whole, and nothing beside it; the next opening puts the old one
// back and says so once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "archives/ArchiveJournal.h"
#include "archives/ArchiveNames.h"
#include "archives/ArchiveWrite.h"
#include "archives/Export.h"
#include "archives/ReaderProcess.h"
#include "support/Archives.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "util/Error.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using test::PatternBytes;

using Contents = std::map<std::string, Bytes>;

// Every file of the archive by name (unnamed ones by the library's name for them); an empty map
// when the archive cannot be opened, and a file that cannot be read is missing from it.
Contents ContentsOf(const std::string& path) {
    Contents contents;
    MpqArchivePtr archive = MpqArchive::Open(path, PriorityTestOpen);
    if (!archive) return contents;
    for (MpqArchive::Entry& entry : archive->ReadEveryFile())
        if (entry.Data && entry.Name != "(listfile)" && entry.Name != "(attributes)")
            contents[entry.OpenName] = std::move(*entry.Data);
    return contents;
}

uint64_t InodeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

class ArchiveJournalTest : public testing::Test {
protected:
    // A mod's archive: a large file first (which does not compress), the tables after it.
    std::string Mod(const std::string& name = "mod.mpq") {
        fs::remove(dir.File(name));
        Bytes noise(200000);
        uint32_t state = 7;
        for (uint8_t& byte : noise) byte = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 16);
        return test::WriteArchive(dir.File(name), {{"data\\big.bin", noise},
                                                   {"arr\\units.dat", PatternBytes(9000, 1)},
                                                   {"rez\\stat_txt.tbl", PatternBytes(700, 2)}});
    }
    // Runs the export in a process of its own, which the writer kills (with itself) at `step`.
    static void ExportKilledAt(const std::string& path, const std::string& step,
                               const std::vector<std::pair<std::string, Bytes>>& files) {
        pid_t child = fork();
        if (child == 0) {
            setenv(WriterFaultVariable, ("export-killed-at:" + step).c_str(), 1);
            Export(path, files);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    static std::optional<std::string> Export(const std::string& archive, const std::vector<std::pair<std::string, Bytes>>& files) {
        try {
            ArchiveExport target(archive);
            for (const auto& [name, data] : files) target.Add(name, data);
            target.Commit();
        } catch (const Error& e) {
            return e.what();
        }
        return std::nullopt;
    }
    test::TempDir dir;
};

// The changes an export may make: a file replaced, a file added.
const std::vector<std::pair<std::string, Bytes>> ReplacedUnits = {{"units.dat", PatternBytes(9000, 9)}};
const std::vector<std::pair<std::string, Bytes>> AddedOrders = {{"orders.dat", PatternBytes(4158, 5)}};

TEST_F(ArchiveJournalTest, AnExportIsWrittenIntoTheArchiveItselfAndReadsBackWhole) {
    for (const auto* change : {&ReplacedUnits, &AddedOrders}) {
        const std::string path = Mod();
        Contents expected = ContentsOf(path);
        expected[*ExportInternalName(change->front().first)] = change->front().second;
        const uint64_t inode = InodeOf(path);
        const Bytes before = ReadWholeFile(path);
        ASSERT_FALSE(Export(path, *change));
        EXPECT_EQ(ContentsOf(path), expected);
        EXPECT_EQ(InodeOf(path), inode) << "written in place, not replaced by a copy";
        const Bytes after = ReadWholeFile(path);
        // The large file's data, after the header, is where it was.
        EXPECT_TRUE(std::equal(before.begin() + 512, before.begin() + 150000, after.begin() + 512));
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
    }
}

// The program killed (kill -9, the writing process with it) at each step of an export, then the
// archive opened: it is the old one, byte for byte, or the new one, whole; the person is told once
// when it was put back, and nothing is left beside it.
TEST_F(ArchiveJournalTest, AnExportKilledAtAnyStepLeavesTheOldOrTheNewArchive) {
    for (const auto* change : {&ReplacedUnits, &AddedOrders}) {
        for (const char* step : WriteSteps) {
            SCOPED_TRACE(step);
            const std::string path = Mod();
            const Bytes old = ReadWholeFile(path);
            Contents expected = ContentsOf(path);
            expected[*ExportInternalName(change->front().first)] = change->front().second;
            ExportKilledAt(path, step, *change);
            const bool journalLeft = FileExists(JournalPathOf(path));
            EXPECT_EQ(journalLeft, std::string(step) != "journal-removed");

            std::vector<std::string> told;
            ArchiveRestoredNotice notice([&](const std::string& message) { told.push_back(message); });
            const Contents now = ContentsOf(path);
            ContentsOf(path);  // opened again: nothing more to tell
            if (std::string(step) == "journal-removed") {
                EXPECT_EQ(now, expected);
                EXPECT_TRUE(told.empty());
            } else {
                EXPECT_EQ(ReadWholeFile(path), old);
                // A journal cut short was written before the archive was touched: nothing to tell.
                const size_t tells = std::string(step) == "journal-half" ? 0 : 1;
                ASSERT_EQ(told.size(), tells);
                if (tells) EXPECT_EQ(told[0], ArchiveRestoredMessage(path));
            }
            EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
            fs::remove(path);
        }
    }
}

// The writing process alone killed: the export says the library failed, and the archive is put
// back at once, before the export returns. Only once the journal is gone is the write whole.
TEST_F(ArchiveJournalTest, AWriterKilledAtAnyStepIsRolledBackAtOnce) {
    for (const char* step : WriteSteps) {
        SCOPED_TRACE(step);
        const std::string path = Mod();
        const Bytes old = ReadWholeFile(path);
        test::ScopedEnv fault(WriterFaultVariable, std::string("writer-killed-at:") + step);
        std::optional<std::string> failed = Export(path, ReplacedUnits);
        ASSERT_TRUE(failed);
        EXPECT_EQ(*failed, LibraryFailedMessage(path));
        if (std::string(step) == "journal-removed")
            EXPECT_EQ(ContentsOf(path).at("arr\\units.dat"), ReplacedUnits.front().second);
        else
            EXPECT_EQ(ReadWholeFile(path), old);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
        fs::remove(path);
    }
}

// A self-executing patch: a program, then the archive at an offset. The program stays as it was.
TEST_F(ArchiveJournalTest, AnArchiveInsideAProgramIsWrittenInPlaceAndRolledBack) {
    const Bytes archive = ReadWholeFile(Mod("bare.mpq"));
    Bytes patch = PatternBytes(4096, 3);
    patch[0] = 'M', patch[1] = 'Z';  // a program
    patch.insert(patch.end(), archive.begin(), archive.end());
    const std::string path = dir.Write("patch.exe", patch);
    fs::remove(dir.File("bare.mpq"));

    ExportKilledAt(path, "written", ReplacedUnits);
    ArchiveRestoredNotice quiet([](const std::string&) {});
    EXPECT_EQ(ContentsOf(path).at("arr\\units.dat"), PatternBytes(9000, 1));
    EXPECT_EQ(ReadWholeFile(path), patch);

    ASSERT_FALSE(Export(path, ReplacedUnits));
    EXPECT_EQ(ContentsOf(path).at("arr\\units.dat"), ReplacedUnits.front().second);
    EXPECT_EQ(FindArchiveInFile(path), 4096u);
    const Bytes after = ReadWholeFile(path);
    EXPECT_TRUE(std::equal(patch.begin(), patch.begin() + 4096, after.begin()));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"patch.exe"});
}

// What may lie at the journal's name, found at an opening: only a whole journal of ours that fits
// the archive is played back.
TEST_F(ArchiveJournalTest, OnlyAWholeJournalOfThisArchiveIsPlayedBack) {
    const std::string path = Mod();
    const Bytes old = ReadWholeFile(path);
    // A whole journal of this archive, as an export killed after its write leaves it.
    ExportKilledAt(path, "checked", ReplacedUnits);
    const Bytes written = ReadWholeFile(path);
    const Bytes journal = ReadWholeFile(JournalPathOf(path));
    ASSERT_NE(written, old);

    Bytes cutShort(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(journal.size() / 2));
    Bytes damaged = journal;
    damaged[damaged.size() / 2] ^= 0xFF;  // fails its checksum
    struct Case {
        const char* what;
        Bytes atJournalName;
        Rollback result;
        bool journalStays;
        bool restored;
    } cases[] = {
        {"a whole journal", journal, Rollback::Restored, false, true},
        {"a journal cut short", cutShort, Rollback::Nothing, false, false},
        {"a damaged journal", damaged, Rollback::Nothing, false, false},
        {"a file of the person's own", Bytes{'n', 'o', 't', 'e', 's'}, Rollback::Nothing, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        { std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size())); }
        std::ofstream(JournalPathOf(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.atJournalName.data()), static_cast<std::streamsize>(c.atJournalName.size()));
        EXPECT_EQ(RollBackUnfinishedWrite(path), c.result);
        EXPECT_EQ(FileExists(JournalPathOf(path)), c.journalStays);
        EXPECT_EQ(ReadWholeFile(path), c.restored ? old : written);
        fs::remove(JournalPathOf(path));
    }

    // A journal whose archive was since replaced by another file of that name is not played into it.
    fs::remove(path);
    const std::string other = test::WriteArchive(path, {{"arr\\units.dat", PatternBytes(3000, 4)}});
    const Bytes otherBytes = ReadWholeFile(other);
    std::ofstream(JournalPathOf(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(journal.data()), static_cast<std::streamsize>(journal.size()));
    EXPECT_EQ(RollBackUnfinishedWrite(path), Rollback::Nothing);
    EXPECT_EQ(ReadWholeFile(path), otherBytes);
}

// A file of the person's at the journal's name is never touched: the export goes through a copy.
TEST_F(ArchiveJournalTest, AFileAtTheJournalsNameIsLeftAlone) {
    const std::string path = Mod();
    const std::string own = dir.Write("mod.mpq.~ostrel-journal", std::string("my notes"));
    ASSERT_FALSE(Export(path, ReplacedUnits));
    EXPECT_EQ(ContentsOf(path).at("arr\\units.dat"), ReplacedUnits.front().second);
    EXPECT_EQ(ReadWholeFile(own), Bytes({'m', 'y', ' ', 'n', 'o', 't', 'e', 's'}));
}

// Space given back: by the compaction asked for, or by an export once replaced files hold more
// than half of the archive; never by an ordinary export.
TEST_F(ArchiveJournalTest, TheSpaceOfReplacedFilesIsGivenBackOnlyWhenAskedOrPastHalf) {
    const std::string path = test::WriteArchive(dir.File("mod.mpq"), {{"arr\\units.dat", PatternBytes(9000, 1)},
                                                                      {"arr\\images.dat", PatternBytes(120000, 2)}});
    ASSERT_FALSE(Export(path, {{"images.dat", PatternBytes(120000, 3)}}));
    const uint64_t grown = fs::file_size(path);
    const Contents afterOne = ContentsOf(path);

    ArchiveExport(path).Compact();
    EXPECT_LT(fs::file_size(path), grown);
    EXPECT_EQ(ContentsOf(path), afterOne);

    // Replaced twice more, its old copies outgrow the rest: the next export leaves them out.
    ASSERT_FALSE(Export(path, {{"images.dat", PatternBytes(120000, 4)}}));
    ASSERT_FALSE(Export(path, {{"images.dat", PatternBytes(120000, 5)}}));
    const uint64_t beforeLast = fs::file_size(path);
    ASSERT_FALSE(Export(path, {{"units.dat", PatternBytes(9000, 6)}}));
    EXPECT_LT(fs::file_size(path), beforeLast / 2);
    EXPECT_EQ(ContentsOf(path).at("arr\\images.dat"), PatternBytes(120000, 5));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

TEST_F(ArchiveJournalTest, ACompactionTheLibraryRefusesSaysWhyAndChangesNothing) {
    const std::string path = Mod();
    test::DropListedName(path, "data\\big.bin");
    const Bytes before = ReadWholeFile(path);
    try {
        ArchiveExport(path).Compact();
        FAIL() << "compacted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("its file list does not name every file"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

}  // namespace
}  // namespace ostrel
