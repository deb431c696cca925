/*
 * Checks the archive wrapper against outside readers and writers: archives made by
 * test::WriteArchive are listed and extracted with SMPQ and opened through the Storm library, and
 * archives made by SMPQ are read back. Other tests cover lookup by name, choosing among archives
 * by priority, the writer's replace, compaction and error rules, error wording, finding an archive
 * placed after a program, and refusing files that are not archives or are damaged. Each test works
 * in its own temporary directory from the fixture and builds the archives it needs from the shared
 * `files` list.
 */
#include <gtest/gtest.h>


#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "archives/Mpq.h"
#include "archives/StormLibrary.h"
#include "archives/MpqErrors.h"
#include "support/Archives.h"
#include "support/TempDir.h"
#include "util/Error.h"

namespace ostrel {
namespace {

using test::ArchivedFile;
using test::PatternBytes;

// Gives every test a fresh temporary directory and one set of files of different sizes to archive,
// so each test starts from the same contents.
class Mpq : public testing::Test {
protected:
    test::TempDir dir;
    // Sizes range from an empty file to one that spans several sectors, so zero-length entries and
    // multi-sector reads are both exercised; names use backslashes as the archive stores them.
    const std::vector<ArchivedFile> files = {
        {"arr\\units.dat", PatternBytes(19876, 1)},
        {"rez\\stat_txt.tbl", PatternBytes(9000, 2)},
        {"unit\\cmdbtns\\cmdicons.grp", Bytes(70000, 0)},  // more than one sector
        {"arr\\empty.tbl", Bytes()},
    };
};

// The expected names are sorted because the whole listing is compared at once, so it must match in
// that order.
TEST_F(Mpq, WhatWeWriteSmpqListsAndExtractsByteForByte) {
    std::string path = test::WriteArchive(dir.File("ours.mpq"), files);
    std::vector<std::string> expected;
    for (const ArchivedFile& file : files) expected.push_back(file.name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::SmpqList(path), expected);
    for (const ArchivedFile& file : files) {
        std::optional<Bytes> extracted = test::SmpqExtract(path, file.name);
        ASSERT_TRUE(extracted) << file.name;
        EXPECT_EQ(*extracted, file.data) << file.name;
    }
}

TEST_F(Mpq, WritesTheFormThatTheGameReads) {
    const StormFunctions& storm = RequireStorm();
    std::string path = test::WriteArchive(dir.File("ours.mpq"), files);
    Bytes image = ReadWholeFile(path);
    ASSERT_GE(image.size(), 32u);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), std::string("MPQ\x1A"));
    // Header fields are rebuilt little-endian by hand: two bytes at 12 for the version, three
    // bytes at 24 for the hash table count.
    EXPECT_EQ(image[12] | image[13] << 8, 0) << "format version 1";
    EXPECT_EQ(image[24] | image[25] << 8 | image[26] << 16, 1024) << "a table of 1024 names";

    // Each file compressed (not encrypted) with PKWARE implode: the first data byte after the
    // sector table names the compression of the first sector.
    HANDLE archive = nullptr;
    ASSERT_TRUE(storm.SFileOpenArchive(path.c_str(), 0, MPQ_OPEN_READ_ONLY, &archive));
    for (const char* name : {"arr\\units.dat", "unit\\cmdbtns\\cmdicons.grp"}) {
        HANDLE file = nullptr;
        ASSERT_TRUE(storm.SFileOpenFileEx(archive, name, 0, &file));
        DWORD flags = 0, size = storm.SFileGetFileSize(file, nullptr);
        ULONGLONG position = 0;
        storm.SFileGetFileInfo(file, SFileInfoFlags, &flags, sizeof(flags), nullptr);
        storm.SFileGetFileInfo(file, SFileInfoByteOffset, &position, sizeof(position), nullptr);
        storm.SFileCloseFile(file);
        EXPECT_TRUE(flags & MPQ_FILE_COMPRESS) << name;
        EXPECT_FALSE(flags & (MPQ_FILE_ENCRYPTED | MPQ_FILE_SINGLE_UNIT)) << name;
        // Assumes 4096-byte sectors: units.dat at 19876 bytes gives (19876+4095)/4096 = 5 sectors,
        // so the table holds 6 offsets of 4 bytes and the first sector starts 24 bytes after the
        // file's position; cmdicons.grp at 70000 gives 18 sectors and a 76-byte table.
        size_t sectors = (size + 4095) / 4096;
        size_t firstSector = static_cast<size_t>(position) + 4 * (sectors + 1);
        ASSERT_LT(firstSector, image.size());
        // A compressed sector begins with one byte naming its compression, so this byte shows
        // which method the writer chose.
        EXPECT_EQ(image[firstSector], MPQ_COMPRESSION_PKWARE) << name;
    }
    EXPECT_TRUE(storm.SFileHasFile(archive, "(listfile)"));
    storm.SFileCloseArchive(archive);
}

TEST_F(Mpq, ReadsWhatSmpqWrites) {
    // The path is named by the option string's length (0, 14 and 13), which keeps the three
    // archives apart.
    for (const char* options : {"", "-M 1 -C PKWARE", "-M 2 -C BZIP2"}) {
        std::string path = dir.File(std::string("smpq") + std::to_string(std::strlen(options)) + ".mpq");
        test::SmpqCreate(dir, path, {files[0], files[1]}, options);
        MpqArchivePtr archive = MpqArchive::Open(path, PriorityImport);
        ASSERT_TRUE(archive) << options;
        EXPECT_EQ(archive->ReadFile("arr\\units.dat"), files[0].data) << options;
        EXPECT_EQ(archive->ReadFile("rez\\stat_txt.tbl"), files[1].data) << options;
        // A name the archive lacks reads as an empty optional, not as an error.
        EXPECT_FALSE(archive->ReadFile("arr\\weapons.dat")) << options;
    }
}

TEST_F(Mpq, NamesAreFoundWithoutRegardToCaseOrSlashes) {
    MpqArchivePtr archive = MpqArchive::Open(test::WriteArchive(dir.File("a.mpq"), files), PriorityImport);
    ASSERT_TRUE(archive);
    for (const char* name : {"arr\\units.dat", "ARR\\UNITS.DAT", "Arr/Units.Dat"}) {
        EXPECT_TRUE(archive->HasFile(name)) << name;
        EXPECT_EQ(archive->ReadFile(name), files[0].data) << name;
    }
    // Lookup uses the full stored path, so a bare file name without its folder is not found.
    EXPECT_FALSE(archive->HasFile("units.dat"));
    std::optional<MpqFile> file = archive->OpenFile("REZ\\STAT_TXT.TBL");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 9000u);
    EXPECT_EQ(archive->Path(), dir.File("a.mpq"));
}

TEST_F(Mpq, TheArchiveOfHighestPriorityWins) {
    MpqArchivePtr low = MpqArchive::Open(
        test::WriteArchive(dir.File("low.mpq"), {{"same.txt", Bytes{1}}, {"only-low.txt", Bytes{3}}}), PriorityStarDat);
    MpqArchivePtr high = MpqArchive::Open(test::WriteArchive(dir.File("high.mpq"), {{"same.txt", Bytes{2}}}),
                                          PriorityImport);
    MpqArchivePtr middle = MpqArchive::Open(test::WriteArchive(dir.File("mid.mpq"), {{"same.txt", Bytes{5}}}),
                                            PriorityGrpArchive);
    ASSERT_TRUE(low && high && middle);
    // The order of adding does not matter; a missing archive is skipped.
    ArchiveSet set{low.get(), nullptr, high.get(), middle.get()};
    // The import archive outranks both others, though it was added second.
    EXPECT_EQ(set.ReadFile("SAME.TXT"), Bytes{2});
    EXPECT_EQ(set.Find("same.txt"), high.get());
    EXPECT_EQ(set.ReadFile("only-low.txt"), Bytes{3});
    EXPECT_FALSE(set.ReadFile("nowhere.txt"));
    high.reset();
    // Without the import archive, the GRP archive outranks the base data archive, so its copy (5)
    // is read.
    ArchiveSet withoutImport{low.get(), middle.get()};
    EXPECT_EQ(withoutImport.ReadFile("same.txt"), Bytes{5});
}

// The MPQ library closes descriptor 0 when it creates an archive; an archive that stays open must
// not be the one sitting there, whether or not the standard input is open.
TEST_F(Mpq, ArchivesKeptOpenSurviveTheCreationOfOthers) {
    for (bool stdinClosed : {false, true}) {
        // Stdin is saved so it can be restored after each round; with descriptor 0 closed, the
        // next descriptor the process opens can be 0, which is the case under test.
        int savedStdin = dup(0);
        if (stdinClosed) close(0);
        std::string prefix = stdinClosed ? "closed-" : "open-";
        MpqArchivePtr kept =
            MpqArchive::Open(test::WriteArchive(dir.File(prefix + "kept.mpq"), {{"a.txt", Bytes{1, 1}}}), PriorityImport);
        ASSERT_TRUE(kept);
        test::WriteArchive(dir.File(prefix + "new1.mpq"), {{"a.txt", Bytes{2, 2}}});
        MpqArchivePtr second =
            MpqArchive::Open(test::WriteArchive(dir.File(prefix + "new2.mpq"), {{"a.txt", Bytes{3, 3}}}), PriorityStarDat);
        test::WriteArchive(dir.File(prefix + "new3.mpq"), {{"a.txt", Bytes{4, 4}}});
        // Reading after further archives were created shows that the kept archives' descriptors
        // were not the one the library closed.
        EXPECT_EQ(kept->ReadFile("a.txt"), (Bytes{1, 1})) << prefix;
        EXPECT_EQ(second->ReadFile("a.txt"), (Bytes{3, 3})) << prefix;
        dup2(savedStdin, 0);
        close(savedStdin);
    }
}

TEST_F(Mpq, ReplacingNeedsTheReplaceFlag) {
    std::string path = test::WriteArchive(dir.File("a.mpq"), {{"a.txt", Bytes{1, 2}}});
    {
        // The writer lives in its own scope so the archive is closed before SMPQ inspects it.
        MpqWriter writer(path, MpqWriteMode::OpenExisting);
        // Names compare without regard to case, so "A.TXT" counts as the existing "a.txt" and is
        // refused without AddReplace.
        EXPECT_THROW(writer.AddFromMemory("A.TXT", Bytes{9}, AddCompressed), Error);
        writer.AddFromMemory("a.txt", Bytes{7, 7, 7}, AddCompressed | AddReplace);
        writer.AddFromMemory("b.txt", Bytes{8}, AddCompressed);
        writer.Compact();
        writer.Close();
    }
    EXPECT_EQ(test::SmpqList(path), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(test::SmpqExtract(path, "a.txt"), (Bytes{7, 7, 7}));
}

TEST_F(Mpq, WritingFailuresThrowAndTheWriterCleansUp) {
    const std::string text = "not an archive";
    std::string plain = dir.Write("plain.txt", text);
    // Opening a file that is not an archive for writing throws and leaves its bytes untouched, as
    // the next line checks.
    EXPECT_THROW(MpqWriter(plain, MpqWriteMode::OpenExisting), Error);
    EXPECT_EQ(ReadWholeFile(plain), Bytes(text.begin(), text.end()));
    EXPECT_THROW(MpqWriter(dir.File("no/such/folder/a.mpq"), MpqWriteMode::Create), Error);
    std::string source = dir.File("missing.dat");
    MpqWriter writer(dir.File("b.mpq"), MpqWriteMode::Create);
    try {
        writer.AddFromDisk(source, "arr\\missing.dat", AddCompressed);
        FAIL() << "a missing source was added";
    } catch (const Error& e) {
        // The error names the missing source path, so the person can tell which file was absent.
        EXPECT_NE(std::string(e.what()).find(source), std::string::npos) << e.what();
    }
}

// Archives from other tools often hold files that their file list does not name. They take new
// files; the library only refuses to compact them, which leaves them as they were.
TEST_F(Mpq, AnArchiveWithUnnamedFilesTakesFilesAndRefusesOnlyCompaction) {
    std::string path = test::WriteArchive(dir.File("mod.mpq"), files, 16);
    test::DropListedName(path, "rez\\stat_txt.tbl");
    std::vector<std::string> listed = test::SmpqList(path);
    ASSERT_EQ(std::count(listed.begin(), listed.end(), "rez\\stat_txt.tbl"), 0);
    {
        MpqWriter writer(path, MpqWriteMode::OpenExisting);
        writer.AddFromMemory("arr\\units.dat", Bytes{4, 5, 6}, AddCompressed | AddReplace);
        writer.AddFromMemory("arr\\orders.dat", Bytes{7}, AddCompressed | AddReplace);
        // Compaction of an archive with unnamed files is reported by a false return, not by an
        // exception, and the writer can still be closed.
        EXPECT_FALSE(writer.Compact());
        writer.Close();
    }
    EXPECT_EQ(test::SmpqExtract(path, "arr\\units.dat"), (Bytes{4, 5, 6}));
    EXPECT_EQ(test::SmpqExtract(path, "arr\\orders.dat"), Bytes{7});
    EXPECT_EQ(test::SmpqExtract(path, "unit\\cmdbtns\\cmdicons.grp"), files[2].data);
    // The unnamed file is still there, under the name the library makes up for it.
    std::optional<Bytes> unnamed = test::SmpqExtract(path, "File00000001.xxx");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(*unnamed, files[1].data);
}

TEST_F(Mpq, AnArchiveThatCannotGrowSaysItHasNoRoom) {
    std::string path = test::WriteArchive(dir.File("small.mpq"), files, 8);
    test::DropListedName(path, "arr\\empty.tbl");
    MpqWriter writer(path, MpqWriteMode::OpenExisting);
    try {
        // An archive written with a small table runs out of entries well before 64 additions.
        for (int i = 0; i < 64; ++i) writer.AddFromMemory("arr\\new" + std::to_string(i) + ".dat", Bytes{1}, AddCompressed);
        FAIL() << "an archive of a few entries took 64 files";
    } catch (const Error& e) {
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with this text and allows more to follow.
        EXPECT_EQ(std::string(e.what()).rfind("The file cannot be added. The archive has no room for more files (error 28).", 0), 0u)
            << e.what();
    }
}

// What the library reports reaches the person in words, with its number for reports.
TEST_F(Mpq, LibraryErrorsAreExplainedWithTheirNumber) {
    struct Case {
        uint32_t code;
        const char* text;
    };
    // Known codes map to fixed sentences; any other code falls back to a generic sentence that
    // still carries the number.
    for (const Case& c : {Case{ERROR_BAD_FORMAT, "The file is not an MPQ archive (error 1000)."},
                          Case{ERROR_FILE_CORRUPT, "The archive is damaged (error 1004)."},
                          Case{ERROR_UNKNOWN_FILE_NAMES,
                               "The archive holds files that its file list does not name (error 10007)."},
                          Case{ERROR_DISK_FULL, "There is not enough space on the disk (error 28)."},
                          Case{ERROR_FILE_NOT_FOUND, "The file was not found (error 2)."},
                          Case{EACCES, "Access was denied (error 13)."},
                          Case{60000, "The MPQ library reported an unknown error (error 60000)."}})
        EXPECT_EQ(MpqErrorText(c.code), c.text);

    // A failing writer puts what it was doing in front of the library's sentence.
    std::string plain = dir.Write("plain.txt", "not an archive");
    try {
        MpqWriter writer(plain, MpqWriteMode::OpenExisting);
        FAIL() << "a text file opened as an archive";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "The archive cannot be opened for writing. The file is not an MPQ archive (error 1000).");
    }
}

TEST_F(Mpq, FindsTheArchiveInsideAnotherFile) {
    std::string archive = test::WriteArchive(dir.File("a.mpq"), files);
    EXPECT_EQ(FindArchiveInFile(archive), 0u);

    // After a program, as in a self-executing patch of another maker.
    Bytes prefixed(1000, 'S');
    prefixed[0] = 'M';
    prefixed[1] = 'Z';
    // The program part is padded with zeros to 1536 bytes, three 512-byte blocks, and the archive
    // starts right after it.
    prefixed.resize(1536, 0);
    Bytes archiveBytes = ReadWholeFile(archive);
    prefixed.insert(prefixed.end(), archiveBytes.begin(), archiveBytes.end());
    std::string patch = dir.Write("patch.exe", prefixed);
    EXPECT_EQ(FindArchiveInFile(patch), 1536u);
    // Opening the patch reads files from the archive at its found offset, not only detecting it.
    MpqArchivePtr opened = MpqArchive::Open(patch, PriorityTestOpen);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->ReadFile("arr\\units.dat"), files[0].data);

    // A file without any archive, a path that does not exist and a directory all give no offset.
    EXPECT_FALSE(FindArchiveInFile(dir.Write("none.bin", PatternBytes(5000, 3))));
    EXPECT_FALSE(FindArchiveInFile(dir.File("missing.bin")));
    EXPECT_FALSE(FindArchiveInFile(dir.Path()));
}

TEST_F(Mpq, NonArchivesDoNotOpen) {
    // Empty input, text that merely starts with "MPQ", a missing path and a directory are all
    // refused; only the real archive passes.
    EXPECT_FALSE(IsMpqArchive(dir.Write("empty.mpq", "")));
    EXPECT_FALSE(IsMpqArchive(dir.Write("text.mpq", "MPQ but not really")));
    EXPECT_FALSE(IsMpqArchive(dir.File("missing.mpq")));
    EXPECT_FALSE(IsMpqArchive(dir.MakeDir("folder.mpq")));
    EXPECT_TRUE(IsMpqArchive(test::WriteArchive(dir.File("a.mpq"), files)));
}

// Damaged archives: whatever the bytes, opening and reading end with an answer, not a crash.
TEST_F(Mpq, DamagedArchivesGiveAnAnswerNotACrash) {
    Bytes good = ReadWholeFile(test::WriteArchive(dir.File("good.mpq"), files));
    std::vector<Bytes> damaged;
    // Cuts fall before, at and just past the 32-byte header and inside the tables and data, so
    // reads can stop at any stage.
    for (size_t cut : {size_t{4}, size_t{31}, size_t{32}, size_t{100}, good.size() / 2, good.size() - 17, good.size() - 1})
        damaged.push_back(Bytes(good.begin(), good.begin() + static_cast<long>(cut)));
    for (size_t at : {size_t{8}, size_t{16}, size_t{20}, size_t{40}, good.size() / 3, good.size() - 40}) {
        Bytes flipped = good;
        // Eight bytes from each offset are XORed with 0xA5, clamped so the last offset does not
        // run past the end.
        for (size_t i = at; i < std::min(at + 8, flipped.size()); ++i) flipped[i] ^= 0xA5;
        damaged.push_back(flipped);
    }
    // A sound header followed by noise makes the table positions it records point at garbage.
    Bytes header = good;
    header.resize(32);
    Bytes noise = PatternBytes(4096, 9);
    header.insert(header.end(), noise.begin(), noise.end());
    damaged.push_back(header);

    for (size_t i = 0; i < damaged.size(); ++i) {
        std::string path = dir.Write("damaged" + std::to_string(i) + ".mpq", damaged[i]);
        MpqArchivePtr archive = MpqArchive::Open(path, PriorityImport);
        // Refusing to open is an accepted answer; only archives that open have their files read.
        if (!archive) continue;
        for (const ArchivedFile& file : files) {
            std::optional<Bytes> read = archive->ReadFile(file.name);
            if (read) {
                // Any file that does read must stay within 16 MiB (1 << 24), far above the largest
                // file written.
                EXPECT_LE(read->size(), 1u << 24);
            }
        }
        // The names are not checked; the call only has to return without crashing.
        archive->ListedNames();
    }
}

}  // namespace
}  // namespace ostrel
