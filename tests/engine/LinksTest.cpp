/*
 * Tests the helpers behind the links menu: the captions that number each link, and the choice
 * between running a target, opening it or reporting it missing.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"
#include "tools/Links.h"

namespace ostrel {
namespace {

TEST(LinkCaptions, NumberFromOneWithTwoBlanks) {
    // The menu caption shows the file name only, and the list line shows the whole path.
    EXPECT_EQ(LinkMenuCaption(1, "/games/StarCraft/StarCraft.exe"), "[1]  StarCraft.exe");
    EXPECT_EQ(LinkListLine(12, "/games/StarCraft/StarCraft.exe"), "[12]  /games/StarCraft/StarCraft.exe");
}

TEST(LinkStartFor, RunsProgramsAndOpensEverythingElse) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const std::string program = dir.Write("tools/editor", "#!/bin/sh\n");
    fs::permissions(program, fs::perms::owner_all);
    const std::string document = dir.Write("tools/readme; rm -rf ~.txt", "text");
    fs::permissions(document, fs::perms::owner_read | fs::perms::owner_write);

    // Only a file with execute permission runs. A document, even one whose name holds a semicolon
    // and blanks, is opened, as is a folder. A missing file or an empty path is Missing.
    EXPECT_EQ(LinkStartFor(program), LinkStart::Run);
    EXPECT_EQ(LinkStartFor(document), LinkStart::Open);
    EXPECT_EQ(LinkStartFor(dir.File("tools")), LinkStart::Open);
    EXPECT_EQ(LinkStartFor(dir.File("tools/gone.exe")), LinkStart::Missing);
    EXPECT_EQ(LinkStartFor(""), LinkStart::Missing);
}

}  // namespace
}  // namespace ostrel
