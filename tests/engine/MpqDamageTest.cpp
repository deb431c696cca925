// Archives damaged in the ways that once crashed, hung or exhausted the program, rebuilt from a
// small archive of ours: each one is refused or read with a reason, never followed.
#include <gtest/gtest.h>


#include "archives/Mpq.h"
#include "archives/StormLibrary.h"
#include "archives/MpqCheck.h"
#include "support/Archives.h"
#include "support/DamagedArchives.h"
#include "support/TempDir.h"

namespace ostrel {
namespace {

using test::ArchivedFile;
using test::PatternBytes;

const std::vector<ArchivedFile> Files = {
    {"arr\\units.dat", PatternBytes(9000, 1)},   // three sectors
    {"rez\\stat_txt.tbl", PatternBytes(700, 2)},  // one sector
};
constexpr const char* Units = "arr\\units.dat";

struct DamageCase {
    const char* name;
    std::function<void(const std::string&)> damage;
    const char* archiveReason;  // the archive is refused with this reason, or
    const char* fileReason;     // units.dat cannot be read for this one (the others can)
};

class ArchiveDamage : public testing::TestWithParam<DamageCase> {
protected:
    test::TempDir dir;
};

TEST_P(ArchiveDamage, IsRefusedWithItsReason) {
    std::string path = test::WriteArchive(dir.File("mod.mpq"), Files);
    GetParam().damage(path);

    std::string damaged;
    MpqArchivePtr archive = MpqArchive::Open(path, PriorityImport, &damaged);
    if (GetParam().archiveReason) {
        EXPECT_FALSE(archive);
        EXPECT_NE(damaged.find(GetParam().archiveReason), std::string::npos) << damaged;
        EXPECT_FALSE(IsMpqArchive(path));
        EXPECT_FALSE(FindArchiveInFile(path));
        return;
    }
    ASSERT_TRUE(archive) << damaged;
    std::string why;
    EXPECT_FALSE(archive->ReadFile(Units, MpqFile::DefaultMaxFileSize, &why));
    EXPECT_NE(why.find(GetParam().fileReason), std::string::npos) << why;
    EXPECT_EQ(archive->ReadFile("rez\\stat_txt.tbl"), Files[1].data);
}

uint32_t UnitsBlock(const std::string& path) { return test::BlockIndexOf(path, Units); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveDamage,
    testing::Values(
        // The sector size is 512 << field 14; from 23 on it is 0 in 32 bits, and the library divides by it.
        DamageCase{"SectorShift23", [](const std::string& p) { test::PutU16(p, 14, 23); }, "sector size", nullptr},
        DamageCase{"SectorShift31", [](const std::string& p) { test::PutU16(p, 14, 31); }, "sector size", nullptr},
        DamageCase{"SectorShiftAllBits", [](const std::string& p) { test::PutU16(p, 14, 0xFFFF); }, "sector size",
                   nullptr},
        // Counts the library allocated and walked for a minute and gigabytes.
        DamageCase{"HashCountHighHalf", [](const std::string& p) { test::PutU16(p, 26, 0x7FFF); }, "hash table",
                   nullptr},
        DamageCase{"BlockCountHighHalf", [](const std::string& p) { test::PutU16(p, 30, 0xFFFF); }, "block table",
                   nullptr},
        DamageCase{"HashCountNoPowerOfTwo", [](const std::string& p) { test::PutU32(p, 24, 3); }, "power of two",
                   nullptr},
        DamageCase{"HashTableAfterTheEnd", [](const std::string& p) { test::PutU32(p, 16, 0x7FFFFFF0); }, "hash table",
                   nullptr},
        // The first sector position tells the library how many bytes of sector table to copy into a
        // table sized by the sector count: 15 instead of 16 wrote past it.
        DamageCase{"FirstSectorPosition",
                   [](const std::string& p) { test::EditSectorTable(p, UnitsBlock(p), 0, 0x0F); }, nullptr,
                   "sector table is damaged"},
        DamageCase{"FirstSectorPositionLarge",
                   [](const std::string& p) { test::EditSectorTable(p, UnitsBlock(p), 0, 0x8400); }, nullptr,
                   "sector table is damaged"},
        DamageCase{"SectorEndsAfterTheData",
                   [](const std::string& p) { test::EditSectorTable(p, UnitsBlock(p), 2, 0x00FFFFFF); }, nullptr,
                   "sector table is damaged"},
        DamageCase{"SectorsOutOfOrder",
                   [](const std::string& p) { test::EditSectorTable(p, UnitsBlock(p), 2, 0x11); }, nullptr,
                   "sector table is damaged"},
        // A 1.9 GB claim was allocated before anything was compared.
        DamageCase{"ClaimedSizeHuge",
                   [](const std::string& p) {
                       test::EditBlockEntry(p, UnitsBlock(p), [](auto& e) { e[2] = 1900000000; });
                   },
                   nullptr, "claims to be 1900000000 bytes"},
        DamageCase{"ClaimedSizeHugeSingleUnit",
                   [](const std::string& p) {
                       test::EditBlockEntry(p, UnitsBlock(p), [](auto& e) {
                           e[2] = 1900000000;
                           e[3] |= MpqFlagSingleUnit;
                       });
                   },
                   nullptr, "claims to be 1900000000 bytes"},
        // The library drops such an entry itself; the import names the file through the file list.
        DamageCase{"DataAfterTheEnd",
                   [](const std::string& p) {
                       test::EditBlockEntry(p, UnitsBlock(p), [](auto& e) { e[0] = 0x7FFFFF00; });
                   },
                   nullptr, "not in the archive"},
        DamageCase{"StoredSizeLargerThanTheArchive",
                   [](const std::string& p) {
                       test::EditBlockEntry(p, UnitsBlock(p), [](auto& e) { e[1] = 0x7FFFFF00; });
                   },
                   nullptr, "lies outside the archive"},
        DamageCase{"UncompressedClaimingMoreThanStored",
                   [](const std::string& p) {
                       test::EditBlockEntry(p, UnitsBlock(p), [](auto& e) { e[3] &= ~MpqFlagCompressMask; });
                   },
                   nullptr, "more bytes than the archive stores"},
        DamageCase{"SectorTableLargerThanTheData",
                   [](const std::string& p) {
                       test::EditBlockEntry(p, UnitsBlock(p), [](auto& e) { e[1] = 8; });
                   },
                   nullptr, "sector table is larger than its data"}),
    [](const auto& info) { return info.param.name; });

TEST(ArchiveDamage, AClaimAboveWhatTheReaderExpectsIsRefusedBeforeReading) {
    test::TempDir dir;
    std::string path = test::WriteArchive(dir.File("mod.mpq"), Files);
    MpqArchivePtr archive = MpqArchive::Open(path, PriorityImport);
    ASSERT_TRUE(archive);
    std::string why;
    EXPECT_FALSE(archive->ReadFile(Units, 8999, &why));
    EXPECT_EQ(why, "it claims to be 9000 bytes long, more than the 8999 it can have.");
    EXPECT_EQ(archive->ReadFile(Units, 9000), Files[0].data);
}

// The checks decrypt what the library decrypts: encrypted files of sound archives still read.
TEST(ArchiveDamage, EncryptedFilesOfASoundArchiveStillRead) {
    const StormFunctions& storm = RequireStorm();
    test::TempDir dir;
    std::string path = dir.File("encrypted.mpq");
    HANDLE handle = nullptr;
    ASSERT_TRUE(storm.SFileCreateArchive(path.c_str(), MPQ_CREATE_LISTFILE, 16, &handle));
    const std::vector<std::pair<ArchivedFile, DWORD>> files = {
        {{Units, PatternBytes(9000, 5)}, MPQ_FILE_COMPRESS | MPQ_FILE_ENCRYPTED},
        {{"arr\\orders.dat", PatternBytes(5000, 6)}, MPQ_FILE_COMPRESS | MPQ_FILE_ENCRYPTED | MPQ_FILE_FIX_KEY},
        {{"rez\\stat_txt.tbl", PatternBytes(9000, 7)}, MPQ_FILE_COMPRESS | MPQ_FILE_SECTOR_CRC},
        {{"arr\\images.tbl", PatternBytes(3000, 8)}, MPQ_FILE_COMPRESS | MPQ_FILE_SINGLE_UNIT},
        {{"arr\\sfxdata.tbl", PatternBytes(3000, 9)}, MPQ_FILE_ENCRYPTED},
    };
    for (const auto& [file, flags] : files) {
        HANDLE added = nullptr;
        ASSERT_TRUE(storm.SFileCreateFile(handle, file.name.c_str(), 0, static_cast<DWORD>(file.data.size()), 0,
                                    flags | MPQ_FILE_REPLACEEXISTING, &added));
        ASSERT_TRUE(storm.SFileWriteFile(added, file.data.data(), static_cast<DWORD>(file.data.size()),
                                         MPQ_COMPRESSION_ZLIB));
        ASSERT_TRUE(storm.SFileFinishFile(added));
    }
    ASSERT_TRUE(storm.SFileCloseArchive(handle));

    MpqArchivePtr archive = MpqArchive::Open(path, PriorityImport);
    ASSERT_TRUE(archive);
    for (const auto& [file, flags] : files) {
        std::string why;
        EXPECT_EQ(archive->ReadFile(file.name, MpqFile::DefaultMaxFileSize, &why), file.data) << file.name << ": " << why;
    }
    std::vector<std::string> listed = archive->ListedNames();
    EXPECT_EQ(listed.size(), files.size());
}

}  // namespace
}  // namespace ostrel
