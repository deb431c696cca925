// Extended tables through ostrel-cli: info, dump, set, load, diff, merge, extend and classic.
#include <gtest/gtest.h>

#include "dat/ExtDat.h"
#include "dat/ExtDatFields.h"
#include "dat/Kinds.h"
#include "support/Archives.h"
#include "support/ExtDatWriter.h"
#include "support/TempDir.h"
#include "util/FileIo.h"
#include "util/Paths.h"

namespace ostrel {
namespace {

// Runs the built ostrel-cli in a shell inside a temporary folder and reads back the files it
// writes there.
class ExtDatCli : public testing::Test {
protected:
    // The subshell changes into the folder first, so relative names and redirections such as ">
    // dump.csv" in the arguments land there; standard error goes to the file err.
    test::ToolResult Run(const std::string& arguments) {
        return test::RunTool("(cd " + test::ShellQuote(dir.Path()) + " && " +
                             test::ShellQuote(std::string(OSTREL_BUILD_DIR) + "/ostrel-cli") + " " + arguments + " 2>err)");
    }
    std::string Text(const std::string& name) const {
        Bytes bytes = ReadWholeFile(dir.File(name));
        return std::string(bytes.begin(), bytes.end());
    }
    // err is overwritten by every Run, so this is only the last command's error text.
    std::string Err() const { return Text("err"); }
    // Creates the file's folder first, so names such as "narrow/units.dat" work, and returns the
    // bytes so later tests can compare whole files.
    Bytes Put(const std::string& name, const test::ExtSpec& spec) {
        Bytes bytes = test::WriteExtTable(spec);
        MakeFolder(FolderOf(dir.File(name)));
        WriteFileSafely(dir.File(name), bytes);
        return bytes;
    }
    // 276 units with a four-byte flingy and two fields of ids no one knows.
    Bytes ModUnits(const std::string& name = "units.dat") {
        test::ExtSpec spec = test::ExtTableOfKind(KindUnits, 276);
        // Flags 2 go with the four-byte data written below for field 0x00.
        test::FindRaw(spec, 0x00)->Flags = 2;
        // Every entry's flingy is 7, so setting 7 again must leave the file byte for byte the
        // same.
        test::FindRaw(spec, 0x00)->Data = test::Integers(std::vector<uint64_t>(276, 7), 4);
        // Fields 0x4a and 0x60 are the two unknown ones that info counts and dump names by number.
        spec.Fields.push_back(test::Raw(0x4a, 1, test::Integers(std::vector<uint64_t>(276, 3), 2)));
        spec.Fields.push_back(test::Raw(0x60, 0, Bytes{9, 9, 9}));
        return Put(name, spec);
    }
    // The name is passed on so that error messages name the file.
    ExtTable Read(const std::string& name, int kind = KindUnits) {
        return ExtTable::Read(ReadWholeFile(dir.File(name)), kind, name);
    }

    test::TempDir dir;
};

TEST_F(ExtDatCli, InfoTellsAnExtendedTableByItsContentAndCountsItsFields) {
    ModUnits();
    auto result = Run("info units.dat");
    EXPECT_EQ(result.status, 0) << Err();
    // 66 fields in all, two of them the unknown ones ModUnits adds.
    EXPECT_EQ(result.output, "units.dat: extended units table, 276 entries, 66 fields (2 unknown)\n");

    // Named as no kind, or damaged: refused, saying that it is an extended table.
    ModUnits("table.dat");
    EXPECT_EQ(Run("info table.dat").status, 1);
    EXPECT_NE(Err().find("\"table.dat\" is an extended (Dat+) table"), std::string::npos) << Err();
    test::ExtSpec spec = test::ExtTableOfKind(KindWeapons, 130);
    // Dropping the last byte makes field 0x0e's length wrong, so even dump refuses and names the
    // field.
    test::FindRaw(spec, 0x0e)->Data.pop_back();
    Put("weapons.dat", spec);
    EXPECT_EQ(Run("dump weapons.dat").status, 1);
    EXPECT_NE(Err().find("\"weapons.dat\" is an extended (Dat+) table that Ostrel cannot read: the length of field "
                         "0x0e (Damage amount)"),
              std::string::npos) << Err();
    // Commands that read classic tables alone say so.
    EXPECT_EQ(Run("extend units.dat -o out.dat").status, 1);
    EXPECT_NE(Err().find("extended (Dat+) table already"), std::string::npos) << Err();
}

TEST_F(ExtDatCli, DumpListsEveryFieldByNameAndLoadTakesTheDumpBackUnchanged) {
    const Bytes bytes = ModUnits();
    auto text = Run("dump units.dat --entry 230");
    ASSERT_EQ(text.status, 0) << Err();
    const ExtTable table = Read("units.dat");
    EXPECT_NE(text.output.find("  0\tFlingy = 7\n"), std::string::npos);
    EXPECT_NE(text.output.find("\tDimension down = "), std::string::npos);
    EXPECT_NE(text.output.find("\tField 0x4a = 3\n"), std::string::npos);
    std::string requirements;
    // The expected requirement list is built from the table itself, with opcodes joined by ";", so
    // the check does not depend on what the generated table holds.
    for (uint64_t opcode : table.Requirements(0x40, 230)) requirements += (requirements.empty() ? "" : ";") + std::to_string(opcode);
    EXPECT_NE(text.output.find("\tRequirements = " + requirements + "\n"), std::string::npos) << text.output;

    auto csv = Run("dump units.dat --csv > dump.csv");
    ASSERT_EQ(csv.status, 0) << Err();
    // The 33 characters cover "entry," and the first three field names, so columns follow the
    // field order.
    EXPECT_EQ(Text("dump.csv").substr(0, 33), "entry,Flingy,Subunit 1,Subunit 2,");
    ASSERT_EQ(Run("load units.dat dump.csv -o same.dat").status, 0) << Err();
    // Loading the unchanged dump rebuilds the original bytes exactly.
    EXPECT_EQ(ReadWholeFile(dir.File("same.dat")), bytes);

    // One cell changed in the text: one value in the table.
    WriteFileSafely(dir.File("one.csv"), std::string("entry,Flingy,Requirements\n250,300,65281;65535\n"));
    ASSERT_EQ(Run("load units.dat one.csv -o one.dat").status, 0) << Err();
    ExtTable one = Read("one.dat");
    EXPECT_EQ(one.Value(0x00, 250), 300u);
    EXPECT_EQ(one.Requirements(0x40, 250), (std::vector<uint64_t>{0xFF01, 0xFFFF}));
    WriteFileSafely(dir.File("bad.csv"), std::string("entry,Flingy,Direction\n3,1,256\n"));
    // Direction 256 is refused with its line and column, and since no -o was given and loading
    // failed, units.dat keeps its bytes.
    EXPECT_EQ(Run("load units.dat bad.csv").status, 1);
    EXPECT_NE(Err().find("line 2, column 3"), std::string::npos) << Err();
    EXPECT_EQ(ReadWholeFile(dir.File("units.dat")), bytes);
}

TEST_F(ExtDatCli, SetTakesTheVariableByNumberOrNameAndChecksThisFilesWidth) {
    const Bytes bytes = ModUnits();
    MakeFolder(dir.File("a"));
    // The field name is matched regardless of case here ("flingy"), and -o writes to a new file,
    // leaving units.dat as it was.
    ASSERT_EQ(Run("set units.dat 5 flingy 300 -o a/units.dat").status, 0) << Err();
    // Without -o the file is changed in place; 70000 fits only because this table's flingy is four
    // bytes wide.
    ASSERT_EQ(Run("set a/units.dat 6 0 70000").status, 0) << Err();
    ExtTable a = Read("a/units.dat");
    EXPECT_EQ(a.Value(0x00, 5), 300u);
    EXPECT_EQ(a.Value(0x00, 6), 70000u);
    // Setting the value an entry already has changes no byte.
    ASSERT_EQ(Run("set units.dat 6 Flingy 7 -o same.dat").status, 0) << Err();
    EXPECT_EQ(ReadWholeFile(dir.File("same.dat")), bytes);

    Put("narrow/units.dat", test::ExtTableOfKind(KindUnits, 276));
    EXPECT_EQ(Run("set narrow/units.dat 5 Flingy 300").status, 1);
    // The default table's flingy is one byte wide, so the range in the refusal is this file's, not
    // the kind's.
    EXPECT_NE(Err().find("does not fit Flingy (1 byte in this table: 0 to 255)"), std::string::npos) << Err();
    EXPECT_EQ(Run("set units.dat 5 Nonsense 1").status, 1);
    EXPECT_EQ(Run("set units.dat 276 0 1").status, 1);
    // 276 entries run 0 to 275, so entry 276 is refused with the valid range.
    EXPECT_NE(Err().find("Entry 276 does not exist: units has entries 0 to 275."), std::string::npos) << Err();
}

TEST_F(ExtDatCli, ButtonSetsAreDumpedSetAndWrittenBackIdentical) {
    const Bytes bytes = Put("buttons.dat", test::ExtTableOfKind(KindButtons, 5));
    auto dump = Run("dump buttons.dat --entry 3");
    ASSERT_EQ(dump.status, 0) << Err();
    const ExtTable table = Read("buttons.dat", KindButtons);
    // Set 3's positions list has three items; the dump prints a list as its items joined by ";".
    const auto positions = table.List(0x02, 3);
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_NE(dump.output.find("\tPosition = " + std::to_string(positions[0]) + ";" + std::to_string(positions[1]) + ";" +
                               std::to_string(positions[2]) + "\n"),
              std::string::npos) << dump.output;
    // The quotes keep "4;5;6" one argument; unquoted, ";" would end the shell command.
    ASSERT_EQ(Run("set buttons.dat 1 Icon '4;5;6' -o b.dat").status, 0) << Err();
    EXPECT_EQ(Read("b.dat", KindButtons).List(0x03, 1), (std::vector<uint64_t>{4, 5, 6}));
    ASSERT_EQ(Run("dump buttons.dat --csv > b.csv").status, 0);
    ASSERT_EQ(Run("load buttons.dat b.csv -o same.dat").status, 0) << Err();
    EXPECT_EQ(ReadWholeFile(dir.File("same.dat")), bytes);
    // classic refuses a buttons table.
    EXPECT_EQ(Run("classic buttons.dat -o c.dat").status, 1);
}

TEST_F(ExtDatCli, ExtendAndClassicTurnATableAroundAndRefuseWhatDoesNotFit) {
    Bytes classic(19876);
    // Each byte is i * 7 cut to eight bits, so the values vary across the whole table.
    for (size_t i = 0; i < classic.size(); ++i) classic[i] = static_cast<uint8_t>(i * 7);
    WriteFileSafely(dir.File("classic.dat"), classic);
    ASSERT_EQ(Run("extend classic.dat -o units.dat").status, 0) << Err();
    // A classic units table extends to 228 entries and 54 fields, and classic turns it back into
    // the very same bytes.
    EXPECT_EQ(Run("info units.dat").output, "units.dat: extended units table, 228 entries, 54 fields\n");
    ASSERT_EQ(Run("classic units.dat -o back.dat").status, 0) << Err();
    EXPECT_EQ(ReadWholeFile(dir.File("back.dat")), classic);
    // The same values: no difference between the classic table and its extended form.
    EXPECT_EQ(Run("diff classic.dat units.dat").status, 0) << Err();

    // A classic table's dump loads into its extended form, each value where its variable lies.
    WriteFileSafely(dir.File("zero.dat"), Bytes(19876, 0));
    MakeFolder(dir.File("z"));
    ASSERT_EQ(Run("extend zero.dat -o z/units.dat").status, 0) << Err();
    ASSERT_EQ(Run("dump classic.dat --csv > classic.csv").status, 0) << Err();
    ASSERT_EQ(Run("load z/units.dat classic.csv").status, 0) << Err();
    // The zeroed extended table, loaded with the classic dump, equals the table extended straight
    // from the classic file, so each CSV value reached its field.
    EXPECT_EQ(ReadWholeFile(dir.File("z/units.dat")), ReadWholeFile(dir.File("units.dat")));

    ModUnits("mod/units.dat");
    // ModUnits has 276 entries, more than a classic table holds, so classic refuses at the first
    // extra entry and writes no file.
    EXPECT_EQ(Run("classic mod/units.dat -o mod/classic.dat").status, 1);
    EXPECT_NE(Err().find("units entry 228 does not fit"), std::string::npos) << Err();
    EXPECT_NE(Err().find("Nothing was written."), std::string::npos) << Err();
    EXPECT_FALSE(FileExists(dir.File("mod/classic.dat")));
    MakeFolder(dir.File("wide"));
    ASSERT_EQ(Run("set units.dat 9 Flingy 255 -o wide/units.dat").status, 0) << Err();
    // Flingy 255 still fits a classic byte, but Wireframe mode is set to 1 and cannot go into a
    // classic table, so classic refuses at that value.
    ASSERT_EQ(Run("set wide/units.dat 9 \"Wireframe mode\" 1").status, 0) << Err();
    EXPECT_EQ(Run("classic wide/units.dat -o c.dat").status, 1);
    EXPECT_NE(Err().find("units entry 9, Wireframe mode = 1 does not fit"), std::string::npos) << Err();
}

TEST_F(ExtDatCli, DiffAndMergeWorkBetweenClassicAndExtendedTables) {
    WriteFileSafely(dir.File("zero.dat"), Bytes(5460, 0));
    ASSERT_EQ(Run("extend zero.dat -o weapons.dat").status, 0) << Err();
    ASSERT_EQ(Run("set weapons.dat 3 'Damage amount' 25").status, 0) << Err();
    auto diff = Run("diff zero.dat weapons.dat --csv");
    // diff exits with 1 when the tables differ; the CSV row holds the field name and both values.
    EXPECT_EQ(diff.status, 1) << Err();
    EXPECT_NE(diff.output.find(",Damage amount,0,25\n"), std::string::npos) << diff.output;

    ModUnits("mod/units.dat");
    WriteFileSafely(dir.File("units0.dat"), Bytes(19876, 0));
    auto longer = Run("diff units0.dat mod/units.dat");
    EXPECT_EQ(longer.status, 1) << Err();
    // The extended table's extra entries show as missing in the classic one and present in the
    // other.
    EXPECT_NE(longer.output.find("Entry #275\n  Entry\tmissing\tpresent\n"), std::string::npos) << longer.output;
    // A weapons table against a units table ends with status 2, not the 1 of a plain difference.
    EXPECT_EQ(Run("diff zero.dat mod/units.dat").status, 2);

    // --source file2 takes the second file's values, so entry 3 keeps the damage set above.
    ASSERT_EQ(Run("merge zero.dat weapons.dat --source file2 -o merged.dat").status, 0) << Err();
    EXPECT_EQ(Read("merged.dat", KindWeapons).Value(0x0e, 3), 25u);
}

}  // namespace
}  // namespace ostrel
