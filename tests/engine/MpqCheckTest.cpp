// Where the header of an archive is looked for, and what looking costs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "archives/Mpq.h"
#include "archives/MpqCheck.h"
#include "archives/Patch.h"
#include "support/Archives.h"
#include "support/MemoryLimit.h"
#include "support/TempDir.h"
#include "util/FileIo.h"

namespace ostrel {
namespace {

// Reads out of bytes in memory, counting what was asked for.
struct CountingReader {
    const Bytes& bytes;
    uint64_t size;  // may claim more than `bytes` holds: the rest reads as zeros
    uint64_t asked = 0;
    size_t reads = 0;

    ReadAt Reader() {
        return [this](uint64_t offset, void* into, size_t count) {
            ++reads;
            asked += count;
            if (offset > size || count > size - offset) return false;
            std::memset(into, 0, count);
            if (offset < bytes.size())
                std::memcpy(into, bytes.data() + offset, std::min<uint64_t>(count, bytes.size() - offset));
            return true;
        };
    }
};

Bytes ArchiveBytes(const test::TempDir& dir) {
    return ReadWholeFile(test::WriteArchive(dir.File("a.mpq"), {{"x.txt", Bytes{1, 2, 3}}}));
}

TEST(ArchiveHeaderSearch, AFileThatIsNoArchiveIsRefusedAfterItsFirstBytes) {
    // Once, a gigabyte of other data was read 32 bytes at every 512 to be refused.
    const Bytes start = test::PatternBytes(4096, 9);
    CountingReader reader{start, 1ull << 30};
    EXPECT_EQ(CheckArchiveHeader(reader.size, reader.Reader()).Outcome, ArchiveCheck::NoArchive);
    EXPECT_LT(reader.asked, 4096u);
}

TEST(ArchiveHeaderSearch, AfterAProgramTheSearchReadsTheFileOnceInLargePieces) {
    Bytes program = test::PatternBytes(4096, 3);
    program[0] = 'M';
    program[1] = 'Z';
    CountingReader reader{program, 1ull << 30};
    EXPECT_EQ(CheckArchiveHeader(reader.size, reader.Reader()).Outcome, ArchiveCheck::NoArchive);
    EXPECT_LE(reader.asked, reader.size + 4096);
    EXPECT_LT(reader.reads, 1100u);
}

TEST(ArchiveHeaderSearch, AnArchiveIsFoundWhereItCanBe) {
    test::TempDir dir;
    const Bytes archive = ArchiveBytes(dir);
    struct Case {
        const char* what;
        Bytes before;
        bool found;
    };
    Bytes program(3 * 512, 0);
    program[0] = 'M';
    program[1] = 'Z';
    const Case cases[] = {
        {"at the start", {}, true},
        {"after a program", program, true},
        // Nothing but a program puts an archive after other data.
        {"after other data", Bytes(3 * 512, 7), false},
    };
    for (const Case& c : cases) {
        Bytes file = c.before;
        file.insert(file.end(), archive.begin(), archive.end());
        CountingReader reader{file, file.size()};
        ArchiveCheck check = CheckArchiveHeader(file.size(), reader.Reader());
        EXPECT_EQ(check.Outcome == ArchiveCheck::Sound, c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(check.Facts.HeaderOffset, c.before.size()) << c.what;
        }
    }
}

TEST(ArchiveHeaderSearch, TheSearchThroughAProgramReportsItsWayAndCanBeGivenUp) {
    test::TempDir dir;
    const Bytes archive = ArchiveBytes(dir);
    Bytes file(5u << 20, 0);  // a 5 MB program, then the archive
    file[0] = 'M';
    file[1] = 'Z';
    const uint64_t archiveAt = file.size();
    file.insert(file.end(), archive.begin(), archive.end());

    struct Case {
        const char* what;
        int giveUpAt;  // the report that answers false; 0: none
        ArchiveCheck::Result outcome;
        size_t reports;
    };
    const Case cases[] = {
        {"followed to the archive", 0, ArchiveCheck::Sound, 5},  // a report per megabyte
        {"given up at once", 1, ArchiveCheck::GivenUp, 1},
        {"given up halfway", 3, ArchiveCheck::GivenUp, 3},
        {"given up at the piece with the archive", 5, ArchiveCheck::GivenUp, 5},
    };
    for (const Case& c : cases) {
        std::vector<uint64_t> done;
        CountingReader reader{file, file.size()};
        const ArchiveCheck check = CheckArchiveHeader(file.size(), reader.Reader(), [&](uint64_t at, uint64_t total) {
            EXPECT_EQ(total, file.size());
            done.push_back(at);
            return static_cast<int>(done.size()) != c.giveUpAt;
        });
        EXPECT_EQ(check.Outcome, c.outcome) << c.what;
        EXPECT_EQ(done.size(), c.reports) << c.what;
        EXPECT_TRUE(std::is_sorted(done.begin(), done.end())) << c.what;
        if (c.outcome == ArchiveCheck::Sound) EXPECT_EQ(check.Facts.HeaderOffset, archiveAt);
        // Given up, nothing after the last report is read.
        if (c.outcome == ArchiveCheck::GivenUp) EXPECT_LE(reader.asked, done.back() + 4096) << c.what;
    }

    // An archive at the start or named by a patch is found without a search to report.
    CountingReader plain{archive, archive.size()};
    bool reported = false;
    EXPECT_EQ(CheckArchiveHeader(archive.size(), plain.Reader(), [&](uint64_t, uint64_t) { return reported = true; })
                  .Outcome,
              ArchiveCheck::Sound);
    EXPECT_FALSE(reported);
}

TEST(ArchiveHeaderSearch, ASelfExecutingPatchNamesWhereItsArchiveIs) {
    test::TempDir dir;
    const Bytes archive = ArchiveBytes(dir);
    Bytes stub = test::PatternBytes(700, 4);  // no "MZ": the patch's layout alone tells the place
    PluginRecord plugin{5, "p.qdp", "P", {{1, test::PatternBytes(900, 2)}}, true, test::PatternBytes(300, 6)};
    Bytes patch = MakePatchImage(stub, {plugin}, archive);
    CountingReader reader{patch, patch.size()};
    ArchiveCheck check = CheckArchiveHeader(patch.size(), reader.Reader());
    ASSERT_EQ(check.Outcome, ArchiveCheck::Sound);
    EXPECT_EQ(check.Facts.HeaderOffset, patch.size() - archive.size());
    EXPECT_LT(reader.asked, 1024u) << "the plugin blocks are stepped over, not searched";
}

TEST(ArchiveHeaderSearch, OpeningALargeFileThatIsNoArchiveStaysSmall) {
    if (!test::MemoryLimitsWork()) GTEST_SKIP() << "the address sanitizer reserves too much address space";
    test::TempDir dir;
    const std::string path = test::WriteSparseFile(dir.File("big.mpq"), 2ull << 30, "MZ");
    EXPECT_TRUE(test::RunsWithinMemory(32u << 20, [&path] {
        if (IsMpqArchive(path)) std::abort();
    }));
}

}  // namespace
}  // namespace ostrel
