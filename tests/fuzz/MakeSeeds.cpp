// Writes the seed corpus of the fuzz targets: small files of every kind the readers take, made by
// the program's own writers. Run by scripts/fuzz --seeds; the files are kept in tests/fuzz/corpus/.
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <iostream>

#include "archives/Grp.h"
#include "archives/Mpq.h"
#include "archives/Palette.h"
#include "archives/Patch.h"
#include "config/IniFile.h"
#include "dat/ExtDat.h"
#include "dat/ExtDatClassic.h"
#include "dat/ExtDatFields.h"
#include "dat/FormatFiles.h"
#include "dat/Kinds.h"
#include "editor/Clipboard.h"
#include "strings/Tbl.h"
#include "support/Archives.h"
#include "support/DamagedArchives.h"
#include "util/FileIo.h"
#include "util/Lines.h"

namespace fs = std::filesystem;
using namespace ostrel;

namespace {

// Corpus folder with a trailing slash, set once by main before any Put; every seed path is built
// by appending to it.
std::string corpus;

// Creates the target's subfolder on each call, so seeds for a new target need no setup before the
// file is written under it.
void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(corpus + target);
    WriteFileSafely(corpus + target + "/" + name, bytes);
}
void Put(const std::string& target, const std::string& name, const std::string& text) {
    Put(target, name, Bytes(text.begin(), text.end()));
}

Bytes Pattern(size_t size, uint8_t seed) { return test::PatternBytes(size, seed); }

}  // namespace

// Takes the source tree and the corpus folder; with any other argument count it prints usage and
// returns 2 without writing anything.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: MakeSeeds SOURCE_DIR CORPUS_DIR\n";
        return 2;
    }
    const std::string resources = std::string(argv[1]) + "/resources/";
    corpus = std::string(argv[2]) + "/";

    // One table per kind, each read from its format file; the DAT, clipboard and extended seeds
    // below are built from these.
    std::array<FileData, DatKindCount> tables;
    for (int k = 0; k < DatKindCount; ++k) {
        LoadFormatFile(tables[static_cast<size_t>(k)], k, resources);
        // The format target's first byte is the kind.
        Bytes def = ReadWholeFile(FormatFilePath(resources, k));
        def.insert(def.begin(), static_cast<uint8_t>(k));
        // Format seeds are kept for just three kinds, each prefixed by its kind byte.
        if (k == KindUnits || k == KindWeapons || k == KindMapdata) Put("format", DatFileName(k) + ".def", def);
    }
    Put("format", "small.def", std::string("\x05InputEntrycount=3\nOutputEntrycount=3\nVarcount=2\n0Size=1\n1Size=2\n1VarStart=1\n"));
    // The length is given because the string opens with a NUL kind byte, which would otherwise end
    // it at once; that byte selects kind 0.
    Put("format", "groups.def", std::string("\x00InputEntrycount=4\nOutputEntrycount=4\nVarcount=3\n0Size=1\n1VarArray=2\n"
                                            "1VarArrayIndex=0\n1Size=2\n2VarArray=2\n2VarArrayIndex=1\n2Size=2\n", 117));

    for (int k : {KindMapdata, KindTechdata, KindPortdata}) {
        FileData& table = tables[static_cast<size_t>(k)];
        // A pattern of exactly the table's file size, seeded by the kind, makes the three DAT
        // seeds differ; the clip record is taken from entry 3.
        table.Decode(Pattern(table.FileSize(), static_cast<uint8_t>(k)));
        Put("dat", DatFileName(k) + ".dat", table.Encode());
        Put("clipboard", DatFileName(k) + ".clip", MakeClipRecord(table, k, 3));
    }
    tables[KindUnits].Decode(Pattern(tables[KindUnits].FileSize(), 1));
    Put("clipboard", "units.clip", MakeClipRecord(tables[KindUnits], KindUnits, 0));
    Put("dat", "short.dat", Pattern(100, 9));

    // Extended tables, the kind in front.
    auto putExtended = [](const ExtTable& table) {
        Bytes bytes = table.Write();
        bytes.insert(bytes.begin(), static_cast<uint8_t>(table.Kind()));
        Put("extdat", ExtKindName(table.Kind()) + ".dat", bytes);
    };
    for (int k : {KindMapdata, KindTechdata, KindPortdata}) putExtended(ExtendClassic(tables[static_cast<size_t>(k)]));
    // An empty three-entry table with two lists set directly, so one seed holds list values not
    // extended from a classic table.
    ExtTable buttons = ExtTable::Empty(KindButtons, 3);
    buttons.SetList(0x03, 1, {5, 6});
    buttons.SetList(0x08, 2, {7});
    putExtended(buttons);

    Put("tbl", "strings.tbl", MakeTbl({"Terran Marine", "<3>Hotkey\x01", "", "Zerg Zergling"}));
    Put("tbl", "shared.tbl", Bytes{3, 0, 8, 0, 8, 0, 10, 0, 'a', 0, 'b', 0});

    Bytes unitNames = ReadWholeFile(resources + "Data/units.txt");
    // Only the first 600 bytes are kept, which can cut the last line short; a shorter list is kept
    // whole.
    unitNames.resize(std::min<size_t>(unitNames.size(), 600));
    Put("lists", "units.txt", unitNames);
    Put("lists", "comma.txt", std::string("0Name=Flags:Building,\"2 Units in 1 Egg\",\"q\"\"uote\"\r\nKey=\n"));

    // A 15-pixel frame whose fifth pixel is cleared in both the opacity and the pixel bytes.
    GrpFrame wide{1, 2, 5, 3, Bytes(15, 7), Bytes(15, 1)};
    wide.Opaque[4] = 0;
    wide.Pixels[4] = 0;
    // Sixteen pixels that mix a repeated value, distinct values and, at 8 to 11, four cleared
    // ones.
    GrpFrame runs{0, 0, 8, 2, Bytes{1, 1, 1, 1, 2, 3, 4, 5, 0, 0, 0, 0, 9, 9, 9, 9}, Bytes(16, 1)};
    for (int i = 8; i < 12; ++i) runs.Opaque[static_cast<size_t>(i)] = 0;
    Put("grp", "icons.grp", EncodeGrp(10, 8, {wide, runs, wide}));
    // Two uncompressed frames: 2 x 2 and 3 x 1 palette indices, 0 for an empty pixel.
    Put("grp", "uncompressed.grp", Bytes{2, 0, 4, 0, 3, 0, 0, 1, 2, 2, 22, 0, 0, 0, 1, 0, 3, 1, 26, 0, 0, 0,
                                         5, 0, 7, 8, 0, 9, 3});

    Palette palette{};
    for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    Bytes wpe = EncodePalette(palette);
    Put("palette", "units.wpe", wpe);
    Bytes rgb;
    // Keeps the first three of every four bytes of the encoded palette, giving a file of three
    // bytes per entry.
    for (size_t i = 0; i < wpe.size(); i += 4) rgb.insert(rgb.end(), wpe.begin() + long(i), wpe.begin() + long(i) + 3);
    Put("palette", "units.pal", rgb);
    Put("palette", "jasc.pal", std::string("JASC-PAL\r\n0100\r\n3\r\n0 0 0\r\n255 128 7\r\n1 2 3\r\n"));

    // Covers a byte order mark, CRLF endings, a comment line, a bookmark section and a quoted
    // value with spaces inside.
    Put("ini", "Ostrel.ini", std::string("\xEF\xBB\xBF[Recently Used]\r\nHistory Items=2\r\nFile1=C:\\mods\\units.dat\r\n"
                                         "File2=/home/u/mod.mpq\r\n[UserSize]\r\nUserWidth=800\r\nUserHeight=580\r\n"
                                         "[Options]\r\nStartEditor=3\r\nShowHints=0\r\n; a comment\r\n"
                                         "[units Bookmarks]\r\nItem1=[0] Terran Marine\r\n[Files]\r\nSC=\" C:\\SC \"\r\n"));

    // Room for few files keeps the tables, and so the inputs, small.
    {
        MpqWriter writer(corpus + "seed.mpq", MpqWriteMode::Create, 8);
        writer.AddFromMemory("arr\\mapdata.dat", Pattern(260, 1), AddCompressed);
        writer.AddFromMemory("rez\\stat_txt.tbl", Pattern(5000, 2), AddCompressed);
        writer.Close();
    }
    // The written archive is read back and its file deleted, so only the in-memory copy is used
    // from here on.
    Bytes archive = ReadWholeFile(corpus + "seed.mpq");
    fs::remove(corpus + "seed.mpq");
    for (const char* target : {"archive", "import", "export"}) Put(target, "mod.mpq", archive);
    PluginRecord plugin;
    plugin.PluginId = 7;
    plugin.Contents = Pattern(40, 3);
    plugin.Modules = {{1, Pattern(12, 4)}};
    Bytes stub(64, 0);
    // The same archive behind a 64-byte zero stub, with one plugin for the patch target and with
    // none for the archive target.
    Put("patch", "patch.exe", MakePatchImage(stub, {plugin}, archive));
    Put("archive", "patch.exe", MakePatchImage(stub, {}, archive));
    // The archives that once crashed, hung or exhausted the program, kept beside the cases fuzzing finds.
    auto damaged = [&](const std::string& name, const std::function<void(const std::string&)>& damage) {
        for (const char* target : {"archive", "import", "export"}) {
            const std::string regressions = corpus + "../regressions/" + target + "/";
            fs::create_directories(regressions);
            WriteFileSafely(regressions + name, archive);
            damage(regressions + name);
        }
    };
    const std::string tbl = "rez\\stat_txt.tbl";
    damaged("sector-shift-23.mpq", [](const std::string& p) { test::PutU16(p, 14, 23); });
    damaged("hash-count-high-half.mpq", [](const std::string& p) { test::PutU16(p, 26, 0x7FFF); });
    damaged("block-count-high-half.mpq", [](const std::string& p) { test::PutU16(p, 30, 0xFFFF); });
    // These two edit the string table file's own entries, found by its block index, rather than
    // the header.
    damaged("first-sector-position.mpq",
            [&](const std::string& p) { test::EditSectorTable(p, test::BlockIndexOf(p, tbl), 0, 0x0F); });
    damaged("claimed-size-huge.mpq", [&](const std::string& p) {
        test::EditBlockEntry(p, test::BlockIndexOf(p, tbl), [](std::array<uint32_t, 4>& e) { e[2] = 1900000000; });
    });
    std::cout << "Seeds written to " << corpus << '\n';
    return 0;
}
