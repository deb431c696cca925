// File data is unpacked in the archive reader, a process of its own: a fault of the MPQ library on
// damaged data costs the file being read, never the program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "archives/Export.h"
#include "archives/Mpq.h"
#include "archives/ReaderProcess.h"
#include "support/Archives.h"
#include "support/DamagedArchives.h"
#include "support/TempDir.h"
#include "util/Error.h"

namespace ostrel {
namespace {

using test::PatternBytes;
constexpr const char* Units = "arr\\units.dat";

// A sector marked as Huffman-coded (the compression of the game's sounds) that the library's
// decoder follows into a segmentation fault.
Bytes CrashingSector() {
    const std::string hex =
        "4163875064bb905b272f1f80030e2a7018896c57824391ed4a7028b25d090e45b62bc1a1c876253814d9ae048722db95e05064"
        "bb121c8a6c57824391ed4a7028b25d090e66ae1dbd7d021240b8e0a1048b193a84248172c54b193673f40442f4c8522752ab64"
        "e50276cc59356ee3d4c5c3f7cf40030a1b46a88881e387912654b6884903e78e9f428c26690a85ea95ad";
    Bytes bytes;
    for (size_t i = 0; i < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

void PutU32(Bytes& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class ArchiveReader : public testing::Test {
protected:
    // mod.mpq, whose units.dat (5000 bytes) has a first sector stored whole and the crashing one second.
    std::string ModWithACrashingSector() {
        std::string path = test::WriteArchive(dir.File("mod.mpq"), {{Units, PatternBytes(9000, 1)},
                                                                    {"rez\\stat_txt.tbl", PatternBytes(700, 2)},
                                                                    {"arr\\weapons.dat", PatternBytes(5460, 3)}});
        const Bytes crashing = CrashingSector();
        Bytes stored;
        PutU32(stored, 12);
        PutU32(stored, 12 + 4096);
        PutU32(stored, 12 + 4096 + static_cast<uint32_t>(crashing.size()));
        Bytes first = PatternBytes(4096, 4);
        stored.insert(stored.end(), first.begin(), first.end());
        stored.insert(stored.end(), crashing.begin(), crashing.end());
        test::ReplaceStoredData(path, test::BlockIndexOf(path, Units), stored, 5000);
        return path;
    }
    test::TempDir dir;
};

TEST_F(ArchiveReader, AFileThatCrashesTheLibraryCannotBeReadAndTheOthersCan) {
    MpqArchivePtr archive = MpqArchive::Open(ModWithACrashingSector(), PriorityImport);
    ASSERT_TRUE(archive);
    std::string why;
    EXPECT_FALSE(archive->ReadFile(Units, MpqFile::DefaultMaxFileSize, &why));
    EXPECT_EQ(why, "its data cannot be unpacked.");
    EXPECT_EQ(archive->ReadFile("rez\\stat_txt.tbl"), PatternBytes(700, 2));

    // Read together, the files after the one that ended a reader come from a new one.
    std::vector<std::string> whyNot;
    std::vector<std::optional<Bytes>> data =
        archive->ReadFiles({"arr\\weapons.dat", Units, "rez\\stat_txt.tbl", "arr\\none.dat"}, 1 << 20, whyNot);
    EXPECT_EQ(data[0], PatternBytes(5460, 3));
    EXPECT_FALSE(data[1]);
    EXPECT_EQ(whyNot[1], "its data cannot be unpacked.");
    EXPECT_EQ(data[2], PatternBytes(700, 2));
    EXPECT_FALSE(data[3]);
    EXPECT_EQ(whyNot[3], "it is not in the archive.");
}

TEST_F(ArchiveReader, AnExportIntoSuchAnArchiveIsRefusedAndLeavesItWhole) {
    std::string path = ModWithACrashingSector();
    const Bytes before = ReadWholeFile(path);
    try {
        ArchiveExport target(path);
        target.Add("orders.dat", PatternBytes(300, 5));
        target.Commit();
        FAIL() << "the export went through";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Could not export orders.dat into \"" + path +
                                             "\". The archive is damaged: arr\\units.dat cannot be read (its data "
                                             "cannot be unpacked) and would be lost.\nNothing was written.");
    }
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"mod.mpq"});
}

TEST_F(ArchiveReader, AReaderThatHangsIsStoppedAndItsFileNamed) {
    std::string hanging = dir.Write("hanging-reader", std::string("#!/bin/sh\nexec sleep 30\n"));
    std::filesystem::permissions(hanging, std::filesystem::perms::owner_all);
    auto start = std::chrono::steady_clock::now();
    std::vector<ReadOutcome> outcomes =
        ReadInReaderProcess(hanging, dir.File("mod.mpq"), {"a.dat", "b.dat"}, 100, std::chrono::milliseconds(200));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(outcomes.size(), 2u);
    for (const ReadOutcome& outcome : outcomes) {
        EXPECT_FALSE(outcome.Data);
        EXPECT_EQ(outcome.WhyNot, "its data cannot be unpacked.");
    }
}

TEST_F(ArchiveReader, AReaderThatCannotStartIsNamed) {
    std::vector<ReadOutcome> outcomes =
        ReadInReaderProcess(dir.File("missing-reader"), dir.File("mod.mpq"), {"a.dat"}, 100, ReaderTimeLimit);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].Data);
    EXPECT_EQ(outcomes[0].WhyNot,
              "the archive reader " + dir.File("missing-reader") + " cannot be started (No such file or directory).");
}

// One reader answers request after request, on any archive; after a file that ended it, the next
// request has a new one, and an archive replaced on disk is read as it is now.
TEST_F(ArchiveReader, ASessionGoesOnAfterACrashAndFollowsAReplacedArchive) {
    const std::string crashing = ModWithACrashingSector();
    const std::string other = test::WriteArchive(dir.File("other.mpq"), {{"a.dat", PatternBytes(300, 1)}});
    ReaderSession reader;
    EXPECT_EQ(reader.Read(other, {"a.dat"}, 1 << 20)[0].Data, PatternBytes(300, 1));
    std::vector<ReadOutcome> outcomes = reader.Read(crashing, {Units, "rez\\stat_txt.tbl"}, 1 << 20);
    EXPECT_EQ(outcomes[0].WhyNot, "its data cannot be unpacked.");
    EXPECT_EQ(outcomes[1].Data, PatternBytes(700, 2));
    EXPECT_EQ(reader.Read(other, {"a.dat"}, 1 << 20)[0].Data, PatternBytes(300, 1));

    // Replaced by a new file, as an export replaces an archive, and rewritten in place.
    test::WriteArchive(dir.File("new.mpq"), {{"a.dat", PatternBytes(500, 7)}});
    std::filesystem::rename(dir.File("new.mpq"), other);
    EXPECT_EQ(reader.Read(other, {"a.dat"}, 1 << 20)[0].Data, PatternBytes(500, 7));
    test::WriteArchive(dir.File("next.mpq"), {{"a.dat", PatternBytes(600, 8)}, {"b.dat", PatternBytes(10, 9)}});
    std::filesystem::copy_file(dir.File("next.mpq"), other, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(reader.Read(other, {"a.dat", "b.dat"}, 1 << 20)[1].Data, PatternBytes(10, 9));
    std::vector<MpqArchive::Entry> every = reader.ReadEveryFile(other, true);
    EXPECT_EQ(every.size(), 3u);  // with the file list
}

}  // namespace
}  // namespace ostrel
