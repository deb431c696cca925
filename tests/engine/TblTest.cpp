/*
 * Exercises the string table code. TblStrings splits an image into views, TblToList and
 * TblDisplayForm turn them into list lines with escapes and a length limit, TblLabel makes a clean
 * label, and MakeTbl builds an image. As TwoStrings shows, an image is a two-byte little-endian
 * count, then two-byte starts counted from the image's first byte, then the text. Damaged, random
 * and crafted images must stay within their bytes and within a memory bound. CustomFile loading
 * and the Workspace's per-page lists, drawn from game or archive copies, are tested last.
 */
#include <gtest/gtest.h>

#include <random>

#include "strings/Tbl.h"
#include "support/ByteList.h"
#include "support/DocumentSetup.h"
#include "support/CraftedInputs.h"
#include "support/MemoryLimit.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"
#include "util/Error.h"
#include "workspace/Workspace.h"

namespace ostrel {
namespace {

// B builds Bytes from a list of small numbers and characters, which is how the images below are
// written.
constexpr auto B = test::ByteList;

// Wraps bytes in a CustomFile as if they had been loaded under a name; that name appears in load
// errors such as the empty-file one.
CustomFile Loaded(Bytes data, std::string name = "test.tbl") {
    CustomFile file;
    file.Name = std::move(name);
    file.Data = std::move(data);
    return file;
}

// The strings of an image as texts of their own.
Lines Copies(const Bytes& image) {
    Lines texts;
    for (std::string_view view : TblStrings(image)) texts.emplace_back(view);
    return texts;
}

// n = 2, starts 6 and 9: "Ab" 0 and "C" 10 0.
const Bytes TwoStrings = B({2, 0, 6, 0, 9, 0, 'A', 'b', 0, 'C', 10, 0});

TEST(TblToList, ShowsControlBytesAsTheirSignedValues) {
    // Each string runs from its start to the next start, so "Ab" keeps its 0 and "C" keeps its 10
    // and 0, shown as <0> and <10>. Passing true puts "None" in front.
    EXPECT_EQ(TblToList(Loaded(TwoStrings), false), (Lines{"Ab<0>", "C<10><0>"}));
    EXPECT_EQ(TblToList(Loaded(TwoStrings), true), (Lines{"None", "Ab<0>", "C<10><0>"}));
}

TEST(TblLabel, TheFirstPartWithoutControlBytes) {
    struct Case {
        std::string bytes;
        const char* label;
    } cases[] = {
        {std::string("UED Soldier\0*\0Ground Units\0", 28), "UED Soldier"},
        {"\x03Gauss Rifle\x01 (Normal)", "Gauss Rifle (Normal)"},  // colour codes
        {"  Marine \n", "Marine"},
        {"Caf\xE9", "Caf\xC3\xA9"},                                   // Latin-1 as UTF-8
        {std::string("\0Hidden", 7), ""},
        {"", ""},
    };
    // A label stops at the first zero, drops control bytes such as 3 and 1, trims spaces and line
    // ends, and turns Latin-1 0xE9 into UTF-8 C3 A9. A leading zero leaves nothing.
    for (const Case& c : cases) EXPECT_EQ(TblLabel(c.bytes), c.label) << c.bytes;
}

TEST(TblDisplayForm, EveryByteOutside32To127IsEscaped) {
    struct Case {
        int byte;
        std::string form;
    } cases[] = {{0, "<0>"}, {10, "<10>"}, {31, "<31>"}, {32, " "}, {'z', "z"}, {127, "\x7f"},
                 {128, "<-128>"}, {233, "<-23>"}, {255, "<-1>"}};
    // Bytes from 128 up are shown as signed chars: 233 becomes 233 - 256 = -23, and 255 becomes
    // -1.
    for (const Case& c : cases)
        EXPECT_EQ(TblDisplayForm(std::string(1, static_cast<char>(c.byte))), c.form) << c.byte;
}

TEST(TblDisplayForm, IsCutAt255CharactersWithoutSplittingAnEscape) {
    // The limit is 255 characters. 252 A plus "<0>" makes exactly 255 and fits, but 253 A plus
    // "<0>" would make 256, so the escape is dropped whole rather than cut to "<0".
    EXPECT_EQ(TblDisplayForm(std::string(300, 'A')), std::string(255, 'A'));
    EXPECT_EQ(TblDisplayForm(std::string(252, 'A') + '\0'), std::string(252, 'A') + "<0>");
    EXPECT_EQ(TblDisplayForm(std::string(253, 'A') + '\0'), std::string(253, 'A'));
    EXPECT_EQ(TblDisplayForm(std::string(254, 'A') + '\xE9'), std::string(254, 'A'));
}

TEST(TblListHasNone, DependsOnThePageAndOnTheImagesTable) {
    // Kinds -1 (before the first page change) .. 10.
    const bool expected[12] = {false, false, true, false, false, true, true, true, true, true, false, true};
    for (int kind = -1; kind <= 10; ++kind) {
        // expected is indexed by kind + 1 because the kinds start at -1. For the images table,
        // every kind gets "None".
        EXPECT_EQ(TblListHasNone(kind, false), expected[kind + 1]) << kind;
        EXPECT_TRUE(TblListHasNone(kind, true)) << kind;
    }
}

TEST(TblStrings, DamagedImagesAreReadInsideTheirBytes) {
    struct Case {
        const char* what;
        Bytes image;
        Lines strings;
    } cases[] = {
        {"one byte: no count", B({5}), {}},
        {"count only", B({0, 0}), {}},
        {"positions cut off: the missing strings are empty", B({3, 0, 4, 0}), {"", "", ""}},
        {"a start beyond the end", B({2, 0, 200, 0, 6, 0, 'A', 0}), {"", std::string("A\0", 2)}},
        {"next start beyond the end: up to the first zero", B({2, 0, 6, 0, 99, 0, 'a', 0, 'b', 0}),
         {std::string("a\0", 2), ""}},
        {"shared text: next start before the start", B({3, 0, 8, 0, 8, 0, 8, 0, 'H', 'i', 0}),
         {std::string("Hi\0", 3), std::string("Hi\0", 3), std::string("Hi\0", 3)}},
        {"no zero anywhere: up to the end", B({2, 0, 6, 0, 6, 0, 'a', 'b'}), {"ab", "ab"}},
        {"the last string runs to the end", B({1, 0, 4, 0, 'a', 0, 'b'}), {std::string("a\0b", 3)}},
    };
    // In {3,0,4,0}, the one start (4) is the image's end and the other two starts are missing, so
    // all three strings are empty. With starts 8, 8, 8, no next start lies after a start, so each
    // string reads up to and including the first zero.
    for (const Case& c : cases) EXPECT_EQ(Copies(c.image), c.strings) << c.what;

    // A count far beyond the image: its positions overlap the text, the rest are missing.
    Lines strings = Copies(B({100, 0, 4, 0, 'x', 0}));
    ASSERT_EQ(strings.size(), 100u);
    EXPECT_EQ(strings[0], std::string("x\0", 2));
    for (size_t i = 1; i < strings.size(); ++i) EXPECT_EQ(strings[i], "") << i;
}

TEST(TblStrings, RandomAndTruncatedImagesNeverReadOutside) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        Bytes image(random() % 64);
        for (auto& b : image) b = static_cast<uint8_t>(random());
        // Clearing the high byte keeps the count at most 255; every hundredth round keeps a full
        // random count of up to 65535.
        if (round % 100 && image.size() >= 2) image[1] = 0;  // mostly small counts, so positions matter
        const std::vector<std::string_view> strings = TblStrings(image);
        // The count is read here on its own, little-endian, and an image shorter than two bytes
        // declares none.
        size_t declared = image.size() < 2 ? 0 : static_cast<size_t>(image[0] | (image[1] << 8));
        ASSERT_EQ(strings.size(), declared);
        for (const auto& s : strings) ASSERT_LE(s.size(), image.size());
        // An empty image is passed as one zero byte, since TblToList throws on empty data.
        for (const auto& form : TblToList(Loaded(image.empty() ? B({0}) : image), true))
            ASSERT_LE(form.size(), TblDisplayFormLimit);
    }
}

using test::SharedStart;
using test::SharedStartsWithoutZero;

TEST(TblStrings, SharedStartsCostNothingBeyondTheImage) {
    const Bytes image = SharedStartsWithoutZero(60000);
    const std::vector<std::string_view> strings = TblStrings(image);
    ASSERT_GT(strings.size(), 28000u);
    // Every string must be a view of the same bytes at SharedStart, running to the image's end, so
    // over 28000 strings cost no copied text.
    const auto* text = reinterpret_cast<const char*>(image.data()) + SharedStart;
    for (std::string_view s : strings) {
        ASSERT_EQ(s.data(), text) << "a view of the one text, not a copy";
        ASSERT_EQ(s.size(), image.size() - SharedStart) << "up to the end of the image";
    }
    // The list holds each display form cut at its limit, not each string whole.
    const Lines list = TblToList(Loaded(image), true);
    ASSERT_EQ(list.size(), strings.size() + 1);
    size_t kept = 0;
    for (const std::string& form : list) kept += form.size();
    // Each line is bounded by TblDisplayFormLimit, so the total is bounded by the line count times
    // the limit, whatever the length of the strings.
    EXPECT_LE(kept, list.size() * TblDisplayFormLimit);
}

TEST(TblToList, ACraftedTableFitsIntoLittleMemory) {
    if (!test::MemoryLimitsWork()) GTEST_SKIP() << "the address sanitizer reserves too much address space";
    const CustomFile file = Loaded(SharedStartsWithoutZero(60000));
    // Once, the list took 1.2 GB; its display forms take some 7 MB.
    EXPECT_TRUE(test::RunsWithinMemory(64u << 20, [&file] {
        if (TblToList(file, true).size() < 28000) std::abort();
    }));
    // The limit is a real one: copying every string whole, as the list once did, does not fit.
    EXPECT_FALSE(test::RunsWithinMemory(64u << 20, [&file] {
        std::vector<std::string> copies;
        for (std::string_view s : TblStrings(file.Data)) copies.emplace_back(s);
    }));
}

TEST(CustomFile, AFileTooLargeForAStringTableIsRefusedUnread) {
    test::TempDir dir;
    // A sparse file of 4 << 30 = 4294967296 bytes takes almost no disk space. LoadFile must refuse
    // it by size against StringTableLimit, and the earlier data stays.
    const std::string path = test::WriteSparseFile(dir.File("stat_txt.tbl"), 4ull << 30);
    CustomFile file = Loaded(TwoStrings, "old.tbl");
    try {
        file.LoadFile(path, StringTableLimit);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  path + " is too large for a string table: it has 4294967296 bytes, the limit is 1 MB.");
    }
    EXPECT_EQ(file.Data, TwoStrings);
}

TEST(MakeTbl, WritesWhatTblStringsReadsBack) {
    Lines texts = {"Terran Marine", "", "Line\nbreak", std::string(300, 'x')};
    Lines expected;
    for (const auto& t : texts) expected.push_back(t + '\0');
    // MakeTbl ends each text with a zero, so each string read back carries it. The 300-character
    // text comes back whole, unlike its display form.
    EXPECT_EQ(Copies(MakeTbl(texts)), expected);
    EXPECT_EQ(Copies(MakeTbl({})), Lines{});
    // A 70000-byte first text would put the second string's start past 65535, beyond what two
    // position bytes hold, so MakeTbl throws.
    EXPECT_THROW(MakeTbl(Lines{std::string(70000, 'x'), "y"}), Error);
}

TEST(TblToList, AnEmptyFileIsNotLoaded) {
    try {
        TblToList(Loaded({}, "/x/stat_txt.tbl"), true);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Failed to load /x/stat_txt.tbl.");
    }
}

// ---- CustomFile ----

TEST(CustomFile, LoadFileReadsTheWholeFile) {
    test::TempDir dir;
    std::string path = dir.Write("a.tbl", TwoStrings);
    CustomFile file;
    file.LoadFile(path, StringTableLimit);
    EXPECT_EQ(file.Name, path);
    EXPECT_EQ(file.Data, TwoStrings);
    EXPECT_EQ(file.Length(), TwoStrings.size());
}

TEST(CustomFile, AMissingFileKeepsTheEarlierContentButTakesTheName) {
    test::TempDir dir;
    // A missing path and a folder are both reported as not found. The name changes to the path,
    // but the earlier bytes stay.
    for (std::string path : {dir.File("missing.tbl"), dir.MakeDir("folder.tbl")}) {
        CustomFile file = Loaded(TwoStrings, "old.tbl");
        try {
            file.LoadFile(path, StringTableLimit);
            FAIL() << "no error for " << path;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), path + " was not found. Ostrel may not work properly.");
        }
        EXPECT_EQ(file.Name, path);
        EXPECT_EQ(file.Data, TwoStrings);
    }
}

TEST(CustomFile, LoadBufferTakesTheBufferAsAnArchiveImage) {
    CustomFile file = Loaded(B({1}), "disk.tbl");
    file.LoadBuffer(TwoStrings);
    EXPECT_EQ(file.Name, "Mpq import");
    EXPECT_EQ(file.Data, TwoStrings);
}

// ---- the workspace's string tables ----

class WorkspaceTbls : public testing::Test {
protected:
    test::TempDir folder;
    test::ScriptedUi ui;
    // ws is declared after folder and ui, so both already exist when ws is built from them.
    Workspace ws{ui, folder.Path()};
};

TEST_F(WorkspaceTbls, OnTheUnitsPageOnlyTheImagesTableGetsNone) {
    test::SetGameFile(ws, TblStatTxt, Loaded(TwoStrings));
    test::SetGameFile(ws, TblImages, Loaded(TwoStrings));
    test::SetArchiveFile(ws, TblImages, (Loaded(TwoStrings)).Data);
    // On the units page, stat_txt lists its strings without "None", while the images table gets
    // "None" in both its game and archive copies.
    EXPECT_EQ(ws.TblToList(ws.Doc.GameTbl(TblStatTxt), KindUnits)->front(), "Ab<0>");
    EXPECT_EQ(ws.TblToList(ws.Doc.GameTbl(TblImages), KindUnits)->front(), "None");
    EXPECT_EQ(ws.TblToList(ws.Doc.ArchiveTbl(TblImages), KindUnits)->front(), "None");
    // A copy of the images table is no longer the images table.
    CustomFile copy = ws.Doc.GameTbl(TblImages);
    // A copy with the same bytes and name gets no "None", so the workspace recognises its images
    // table by the object itself, not by its content.
    EXPECT_EQ(ws.TblToList(copy, KindUnits)->front(), "Ab<0>");
    EXPECT_EQ(ws.TblToList(ws.Doc.GameTbl(TblStatTxt), KindWeapons)->front(), "None");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WorkspaceTbls, FillFromTblUsesTheArchiveCopyWhenItIsInUse) {
    test::SetGameFile(ws, TblImages, Loaded(MakeTbl({"disk"})));
    test::SetArchiveFile(ws, TblImages, (Loaded(MakeTbl({"archive"}))).Data);
    EXPECT_EQ(ws.FillFromTbl("images", KindSprites), (Lines{"None", "disk<0>"}));
    // Until the archive copy is marked as in use, the disk copy is listed even though the archive
    // holds its own.
    test::UseArchiveFile(ws, TblImages, true);
    EXPECT_EQ(ws.FillFromTbl("images", KindSprites), (Lines{"None", "archive<0>"}));
}

TEST_F(WorkspaceTbls, FillFromTblMatchesTheNameExactly) {
    test::SetGameFile(ws, TblStatTxt, Loaded(MakeTbl({"Marine"})));
    EXPECT_EQ(ws.FillFromTbl("stat_txt", KindUnits), (Lines{"Marine<0>"}));
    // Matching is case-sensitive, and a name that is not a table gives an empty list without a
    // message.
    EXPECT_TRUE(ws.FillFromTbl("Stat_Txt", KindUnits).empty());
    EXPECT_TRUE(ws.FillFromTbl("units", KindUnits).empty());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(WorkspaceTbls, AnUnloadedTableIsReportedAndGivesNoItems) {
    // Only the name is set, so the table has no data. Each of the two calls below reports the
    // failure once, as an error, and yields nothing.
    test::RenameGameFile(ws, TblSfxdata, "/game/sfxdata.tbl");
    EXPECT_TRUE(ws.FillFromTbl("sfxdata", KindSfxdata).empty());
    EXPECT_EQ(ws.TblToList(ws.Doc.GameTbl(TblSfxdata), KindSfxdata), std::nullopt);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>(2, "Failed to load /game/sfxdata.tbl.")));
    EXPECT_EQ(ui.messages[0].type, MessageType::Error);
}

TEST_F(WorkspaceTbls, LoadCustomFileReportsAMissingFile) {
    std::string path = folder.File("none.grp");
    // A missing file returns false with the not-found message; a written file then loads and
    // becomes the icons file.
    EXPECT_FALSE(ws.LoadCustomFile(CustomIconsFile, path));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{path + " was not found. Ostrel may not work properly."});
    EXPECT_TRUE(ws.LoadCustomFile(CustomIconsFile, folder.Write("icons.grp", TwoStrings)));
    EXPECT_EQ(ws.Doc.GameIcons().Data, TwoStrings);
}

}  // namespace
}  // namespace ostrel
