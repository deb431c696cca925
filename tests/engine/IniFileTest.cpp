/*
 * Checks IniFile, which parses INI text into sections and keys and writes it back. Lookups ignore
 * letter case, the first of a repeated key wins, and a repeated section continues the first one.
 * Values are trimmed and lose one pair of matching quotes, and byte order marks and any kind of
 * line break are accepted. Edits keep comments and order and are written out with CrLf, a failed
 * Save leaves the old file as it was, and Parse of Text must give back every value.
 */
#include <gtest/gtest.h>

#include "config/IniFile.h"
#include "support/TempDir.h"
#include "util/Error.h"
#include "util/FileIo.h"

namespace ostrel {
namespace {

// One read: the text to parse, the section and key asked for, and the expected value, or nullopt
// where the lookup must find nothing. name becomes the suffix of the test's name.
struct ReadCase {
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

class IniRead : public testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsWhatWindowsWouldFind) {
    const ReadCase& c = GetParam();
    // KeyBeforeAnySectionIsUnreachable and HeaderWithoutClosingBracket show that a key counts only
    // below a header, and that a header needs no closing bracket. CommentIsNoKey shows that a ';'
    // line is no key, even when it is looked up by its full text.
    EXPECT_EQ(IniFile::Parse(c.text).Value(c.section, c.key), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniRead,
    testing::Values(
        ReadCase{"Plain", "[Files]\nSC=C:\\Games\n", "Files", "SC", "C:\\Games"},
        ReadCase{"SectionWithoutCase", "[Recently Used]\nFile1=a\n", "RECENTLY used", "File1", "a"},
        ReadCase{"KeyWithoutCase", "[Options]\nShowHints=0\n", "options", "SHOWHINTS", "0"},
        ReadCase{"FirstDuplicateKeyWins", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        ReadCase{"RepeatedSectionContinuesTheFirst", "[A]\nx=1\n[B]\n[a]\nx=2\ny=3\n", "A", "y", "3"},
        ReadCase{"RepeatedSectionDoesNotOverride", "[A]\nx=1\n[B]\n[a]\nx=2\n", "A", "x", "1"},
        ReadCase{"CrLf", "[A]\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
        ReadCase{"BlanksAroundNamesAndValue", "  [ A ]  \n  k  =  v w  \n", "A", "k", "v w"},
        ReadCase{"QuotesStripped", "[A]\nk=\" padded \"\n", "A", "k", " padded "},
        ReadCase{"SingleQuotesStripped", "[A]\nk='x'\n", "A", "k", "x"},
        ReadCase{"UnmatchedQuoteKept", "[A]\nk=\"x\n", "A", "k", "\"x"},
        ReadCase{"EqualsInValue", "[A]\nProgram1=C:\\a=b.exe\n", "A", "Program1", "C:\\a=b.exe"},
        ReadCase{"EmptyValue", "[A]\nk=\n", "A", "k", ""},
        ReadCase{"CommentIsNoKey", "[A]\n;k=v\n", "A", ";k", std::nullopt},
        ReadCase{"KeyBeforeAnySectionIsUnreachable", "k=v\n[A]\n", "A", "k", std::nullopt},
        ReadCase{"LineWithoutEquals", "[A]\nk\n", "A", "k", std::nullopt},
        ReadCase{"KeyOfAnotherSection", "[A]\nk=1\n[B]\n", "B", "k", std::nullopt},
        ReadCase{"HeaderWithoutClosingBracket", "[A\nk=1\n", "A", "k", "1"},
        ReadCase{"LoneCarriageReturns", "[A]\rk=v\r", "A", "k", "v"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(IniFile, ReadsAUtf16FileWithItsByteOrderMark) {
    // The character outside the basic plane takes two char16_t units. The loop writes every unit
    // low byte first, after the two-byte mark, so the bytes are UTF-16 in little-endian order.
    std::u16string wide = u"[A]\r\nk=\u00e9t\u00e9 \u20ac\U0001F600\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : wide) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    EXPECT_EQ(IniFile::Parse(bytes).Value("A", "k"), "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(IniFile, TypedReadsFallBackOnMissingOrBadValues) {
    // 12abc is rejected as a whole rather than read as 12, and an empty value also falls back to
    // the default. ReadBool takes 7 as true and 0 as false. ReadString returns an empty value as
    // it stands, not the default.
    IniFile ini = IniFile::Parse("[O]\nn=12\nbad=12abc\nneg=-3\nyes=7\nno=0\nempty=\n");
    EXPECT_EQ(ini.ReadInteger("O", "n", 5), 12);
    EXPECT_EQ(ini.ReadInteger("O", "neg", 5), -3);
    EXPECT_EQ(ini.ReadInteger("O", "bad", 5), 5);
    EXPECT_EQ(ini.ReadInteger("O", "empty", 5), 5);
    EXPECT_EQ(ini.ReadInteger("O", "missing", 5), 5);
    EXPECT_TRUE(ini.ReadBool("O", "yes", false));
    EXPECT_FALSE(ini.ReadBool("O", "no", true));
    EXPECT_TRUE(ini.ReadBool("O", "bad", true));
    EXPECT_EQ(ini.ReadString("O", "missing", "X"), "X");
    EXPECT_EQ(ini.ReadString("O", "empty", "X"), "");
}

TEST(IniFile, WritesWithCrLfKeepingOrderCommentsAndOtherSections) {
    // Section b and key X match B and x without regard to case. The comment and the blank line
    // after x stay below the new key z, and the new section C is set off by a blank line. Every
    // line, old or new, ends with CrLf.
    IniFile ini = IniFile::Parse("; made by hand\n[B]\nx=1\n; note\n\n[A]\ny=2\n");
    ini.WriteString("b", "X", "changed");  // replaces, keeps the written name's place
    ini.WriteString("B", "z", "new");      // after the last key, before the comment
    ini.WriteInteger("C", "n", 3);         // a new section at the end
    EXPECT_EQ(ini.Text(),
              "; made by hand\r\n[B]\r\nx=changed\r\nz=new\r\n; note\r\n\r\n[A]\r\ny=2\r\n\r\n[C]\r\nn=3\r\n");
}

TEST(IniFile, EraseSectionRemovesItAndItsRepeats) {
    // [a] repeats [A], so erasing A also takes key m, which is found only in the repeat. Erasing a
    // missing section changes nothing.
    IniFile ini = IniFile::Parse("[A]\nk=1\n[B]\nk=2\n[a]\nm=3\n");
    ini.EraseSection("A");
    EXPECT_FALSE(ini.SectionExists("a"));
    EXPECT_FALSE(ini.ValueExists("A", "m"));
    EXPECT_EQ(ini.Sections(), std::vector<std::string>{"B"});
    ini.EraseSection("missing");
    EXPECT_EQ(ini.Text(), "[B]\r\nk=2\r\n");
}

TEST(IniFile, ValuesSurviveARoundTripUnchanged) {
    // Bare, these values would be trimmed, lose their quotes or split at '=' when read. The round
    // trip needs each to come back exactly, and [not a section] must not add a section.
    const std::vector<std::string> values = {"plain", " leading", "trailing ", "\"quoted\"", "'single'",
                                             "", "a=b", "C:\\Program Files\\Starcraft", "[not a section]"};
    IniFile ini;
    for (size_t i = 0; i < values.size(); ++i) ini.WriteString("S", "k" + std::to_string(i), values[i]);
    IniFile back = IniFile::Parse(ini.Text());
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(back.Value("S", "k" + std::to_string(i)), values[i]);
    EXPECT_EQ(back.Sections(), std::vector<std::string>{"S"});
}

TEST(IniFile, ALineBreakInAValueCannotStartANewKeyOrSection) {
    IniFile ini;
    // Each CR and each LF of the value comes back as one blank: CrLf gives two, a lone LF one. The
    // value therefore stays on one line and cannot open a section.
    ini.WriteString("S", "k", "one\r\n[Evil]\nx=1");
    IniFile back = IniFile::Parse(ini.Text());
    EXPECT_FALSE(back.SectionExists("Evil"));
    EXPECT_EQ(back.Value("S", "k"), "one  [Evil] x=1");
}

TEST(IniFile, KeysListsEachNameOnceInFileOrder) {
    // b and B are one name, listed once in its first place, and ;c is a comment. The section name
    // s matches S, and an unknown section has no keys.
    IniFile ini = IniFile::Parse("[S]\nb=1\na=2\nB=3\n;c=4\n");
    EXPECT_EQ(ini.Keys("s"), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(ini.Keys("none").empty());
}

TEST(IniFile, SaveAndLoadRoundTripThroughAFile) {
    test::TempDir dir;
    IniFile ini;
    ini.WriteString("Recently Used", "File1", "/mods/units.dat");
    ini.Save(dir.File("Ostrel.ini"));
    EXPECT_EQ(IniFile::Load(dir.File("Ostrel.ini")).Value("recently used", "file1"), "/mods/units.dat");
}

TEST(IniFile, AFailedSaveLeavesTheOldFileWhole) {
    test::TempDir dir;
    std::string path = dir.Write("Ostrel.ini", "[Old]\nk=1\n");
    IniFile ini;
    ini.WriteString("New", "k", "2");
    // missing-folder does not exist, so no file can be created in it.
    EXPECT_THROW(ini.Save(dir.File("missing-folder/Ostrel.ini")), Error);
    // A target that is a folder cannot be replaced by the temporary file.
    dir.MakeDir("folder.ini");
    EXPECT_THROW(ini.Save(dir.File("folder.ini")), Error);
    // Neither failed save touched the file that was written before them.
    EXPECT_EQ(IniFile::Load(path).Value("Old", "k"), "1");
}

TEST(IniFile, LoadOfAMissingFileThrows) {
    test::TempDir dir;
    // Load throws Error for a missing file rather than giving an empty IniFile.
    EXPECT_THROW(IniFile::Load(dir.File("none.ini")), Error);
}

TEST(IniFile, AnyBytesParseWithoutHarm) {
    std::string bytes;
    // A fixed seed and a linear congruential step give the same 200 byte strings on every run, so
    // a failure repeats.
    uint32_t seed = 12345;
    for (int round = 0; round < 200; ++round) {
        bytes.clear();
        for (int i = 0; i < 300; ++i) {
            seed = seed * 1103515245 + 12345;
            const char alphabet[] = "[]=;\"' \t\r\nab\xFF\xFE\xEF\xBB\xBF\xD8";
            // sizeof alphabet counts the closing NUL, and the -1 keeps that byte out of the draw.
            // The high bits of seed pick each byte.
            bytes += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        IniFile ini = IniFile::Parse(bytes);
        // Whatever Parse made of random bytes, writing it with Text and parsing that again must
        // find every section and key with the same value.
        IniFile again = IniFile::Parse(ini.Text());
        for (const std::string& section : ini.Sections())
            for (const std::string& key : ini.Keys(section))
                EXPECT_EQ(again.Value(section, key), ini.Value(section, key));
    }
}

TEST(IniFile, ATextBeginningLikeAByteOrderMarkReadsBackTheSame) {
    for (std::string mark : {"\xFE\xFF", "\xFF\xFE", "\xEF\xBB\xBF"}) {
        // The reader takes the first mark away; what is left begins like one again.
        IniFile ini = IniFile::Parse("\xEF\xBB\xBF" + mark + "junk\r\n[Options]\r\nStartEditor=3\r\n");
        IniFile again = IniFile::Parse(ini.Text());
        EXPECT_EQ(again.Value("Options", "StartEditor"), "3");
        // Text must also be stable: writing the reparsed file gives the same bytes as the first
        // write.
        EXPECT_EQ(again.Text(), ini.Text());
    }
}

}  // namespace
}  // namespace ostrel
