/*
 * Checks how .dat files are tied to the editor: the Windows registry open command, and on XDG
 * desktops a desktop entry, a MIME package, the default application in mimeapps.list and a refresh
 * of the desktop databases. The fixture redirects XDG_DATA_HOME, XDG_CONFIG_HOME and PATH into a
 * temporary folder, so AssociateDatFiles writes only there and runs only the stub tools placed in
 * bin. Helper tests pin the folder fallback, the quoting of the Exec value and the merge into
 * mimeapps.list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tools/DatAssociation.h"
#include "util/Error.h"
#include "util/Lines.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

// Reads a file written by the code under test back as text.
std::string ReadText(const std::string& path) {
    Bytes bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(RegistryAssociation, TheOpenCommandQuotesTheProgramAndTheFile) {
#ifdef _WIN32
    // Forward slashes become backslashes, and the program and %1 are quoted so that paths with
    // spaces stay one argument each.
    EXPECT_EQ(RegistryOpenCommand("C:/Program Files/Ostrel/ostrel.exe"),
              "\"C:\\Program Files\\Ostrel\\ostrel.exe\" \"%1\"");
#else
    EXPECT_EQ(RegistryOpenCommand("/opt/my games/ostrel"), "\"/opt/my games/ostrel\" \"%1\"");
#endif
}

// The user's folders in a temporary directory, and a PATH whose desktop tools only note their
// arguments (or no tools at all).
class XdgAssociation : public testing::Test {
protected:
    // Writes a shell script that appends its own path and arguments to the file ran. It is then
    // made executable by its owner so that a PATH lookup can run it.
    void WriteTool(const std::string& name) {
        const std::string tool = dir.Write("bin/" + name, "#!/bin/sh\necho \"$0 $*\" >> \"" + dir.File("ran") + "\"\n");
        fs::permissions(tool, fs::perms::owner_all);
    }

    // The ScopedEnv members are built after dir, so they can use its paths, and are restored
    // before dir is destroyed.
    test::TempDir dir;
    test::ScopedEnv data{"XDG_DATA_HOME", dir.File("data")};
    test::ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config")};
    test::ScopedEnv path{"PATH", dir.File("bin")};
};

// The existing mimeapps.list has both sections. The new default goes at the end of Default
// Applications, before the blank line, and Added Associations is left as it was. Each tool runs
// once, in this order, with the folder it refreshes.
TEST_F(XdgAssociation, WritesTheEntryTheTypeAndTheDefaultAndRefreshesTheDatabases) {
    WriteTool("update-mime-database");
    WriteTool("update-desktop-database");
    dir.Write("config/mimeapps.list", "[Default Applications]\ntext/plain=editor.desktop;\n\n[Added Associations]\n"
                                      "image/png=viewer.desktop;\n");

    AssociateDatFiles("/opt/ostrel/ostrel");

    const std::string entry = ReadText(dir.File("data/applications/ostrel.desktop"));
    EXPECT_NE(entry.find("\nExec=\"/opt/ostrel/ostrel\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-starcraft-dat;\n"), std::string::npos) << entry;
    const std::string package = ReadText(dir.File("data/mime/packages/ostrel-starcraft-dat.xml"));
    EXPECT_NE(package.find("<mime-type type=\"application/x-starcraft-dat\">"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.dat\"/>"), std::string::npos);
    EXPECT_EQ(ReadText(dir.File("config/mimeapps.list")),
              "[Default Applications]\ntext/plain=editor.desktop;\napplication/x-starcraft-dat=ostrel.desktop;\n\n"
              "[Added Associations]\nimage/png=viewer.desktop;\n");
    EXPECT_EQ(SplitLines(ReadText(dir.File("ran"))),
              (Lines{dir.File("bin/update-mime-database") + " " + dir.File("data/mime"),
                     dir.File("bin/update-desktop-database") + " " + dir.File("data/applications")}));
}

// PATH names a bin folder that holds no tools, so nothing runs. The entry is still written, along
// with a new mimeapps.list holding only the default section.
TEST_F(XdgAssociation, WithoutTheDesktopToolsTheFilesAreStillWritten) {
    AssociateDatFiles("/opt/ostrel/ostrel");
    EXPECT_TRUE(FileExists(dir.File("data/applications/ostrel.desktop")));
    EXPECT_EQ(ReadText(dir.File("config/mimeapps.list")),
              "[Default Applications]\napplication/x-starcraft-dat=ostrel.desktop;\n");
    EXPECT_FALSE(FileExists(dir.File("ran")));
}

// A regular file stands where the data folder belongs. The error message names that path, and
// mimeapps.list is not written.
TEST_F(XdgAssociation, AFolderThatCannotBeWrittenIsReportedWithTheSystemsReason) {
    dir.Write("data", "a file where the folder belongs");
    try {
        AssociateDatFiles("/opt/ostrel/ostrel");
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find(dir.File("data")), std::string::npos) << error.what();
    }
    EXPECT_FALSE(FileExists(dir.File("config/mimeapps.list")));
}

// A relative XDG_DATA_HOME is ignored in favour of HOME/.local/share, while an absolute
// XDG_CONFIG_HOME is used. Both results gain a trailing slash.
TEST(XdgFolders, FallBackToTheHomeFolderForUnsetOrRelativeValues) {
    test::ScopedEnv home("HOME", "/home/modder");
    test::ScopedEnv data("XDG_DATA_HOME", "relative/share");
    test::ScopedEnv config("XDG_CONFIG_HOME", "/etc/xdg-user");
    XdgFolders folders = UserXdgFolders();
    EXPECT_EQ(folders.DataHome, "/home/modder/.local/share/");
    EXPECT_EQ(folders.ConfigHome, "/etc/xdg-user/");
}

struct ExecCase {
    const char* executable;
    const char* exec;
};

class DesktopExec : public testing::TestWithParam<ExecCase> {};

// Inside the quotes, a double quote, dollar, backquote or backslash gets a backslash, and that
// backslash is doubled again by the desktop file's string escaping. So a quote becomes \\" and a
// backslash becomes four. A percent becomes %% so it is not read as a field code.
TEST_P(DesktopExec, QuotesEveryCharacterThatCouldBeAnArgumentOrACode) {
    EXPECT_EQ(DesktopExecValue(GetParam().executable), GetParam().exec);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopExec,
    testing::Values(ExecCase{"/opt/my tools/ostrel", R"("/opt/my tools/ostrel" %f)"},
                    ExecCase{"/opt/a\"b/ostrel", R"("/opt/a\\"b/ostrel" %f)"},
                    ExecCase{"/opt/$HOME`id`/ostrel", R"("/opt/\\$HOME\\`id\\`/ostrel" %f)"},
                    ExecCase{"/opt/back\\slash/ostrel", R"("/opt/back\\\\slash/ostrel" %f)"},
                    ExecCase{"/opt/100%/ostrel", R"("/opt/100%%/ostrel" %f)"}));

// A newline inside the path would end the Exec line of the desktop entry, so the value is refused
// with an Error.
TEST(DesktopExec, RefusesALineBreakThatWouldStartAnotherKey) {
    EXPECT_THROW(DesktopExecValue("/opt/x\nExec=evil"), Error);
}

// The first case rewrites an existing key in place, spaces around = included, and keeps the
// comment and other keys. The second appends a Default Applications section after a blank line
// when the file has none, leaving the Added Associations entry for the same type alone.
TEST(DefaultApplication, ReplacesAnEarlierChoiceAndKeepsEverythingElse) {
    EXPECT_EQ(WithDefaultApplication("# mine\n[Default Applications]\napplication/x-starcraft-dat = other.desktop;\n"
                                     "text/plain=editor.desktop;\n",
                                     "application/x-starcraft-dat", "ostrel.desktop"),
              "# mine\n[Default Applications]\napplication/x-starcraft-dat=ostrel.desktop;\ntext/plain=editor.desktop;\n");
    EXPECT_EQ(WithDefaultApplication("[Added Associations]\napplication/x-starcraft-dat=other.desktop;\n",
                                     "application/x-starcraft-dat", "ostrel.desktop"),
              "[Added Associations]\napplication/x-starcraft-dat=other.desktop;\n\n[Default Applications]\n"
              "application/x-starcraft-dat=ostrel.desktop;\n");
}

}  // namespace
}  // namespace ostrel
