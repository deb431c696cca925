/*
 * Checks the rules for a custom file the user picks and the names those files are expected to
 * have. CustomFileChoiceError returns no message when the path is acceptable for the given file
 * and a message otherwise, and CustomFileName gives each file's expected name. The cases show that
 * only the last path component is judged, that letter case is ignored, and that a string table is
 * first checked for its ".tbl" extension and only then for its name.
 */
#include <gtest/gtest.h>

#include "tools/OptionsRules.h"

namespace ostrel {
namespace {

struct ChoiceCase {
    int file;
    const char* path;
    const char* error;  // nullptr: accepted
};

class CustomFileChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(CustomFileChoice, IsCheckedByExtensionThenName) {
    const ChoiceCase& c = GetParam();
    // The result is compared as an optional, so an accepted path must yield std::nullopt; an empty
    // message would fail the check.
    std::optional<std::string> error = CustomFileChoiceError(c.file, c.path);
    if (c.error)
        EXPECT_EQ(error, std::string(c.error)) << c.path;
    else
        EXPECT_EQ(error, std::nullopt) << c.path;
}

// For the icons file, a wrong name and a wrong extension give the same NotIconsMessage, while a
// string table with the right extension but the wrong name gets a message naming the expected
// file.
INSTANTIATE_TEST_SUITE_P(
    Names, CustomFileChoice,
    testing::Values(ChoiceCase{TblStatTxt, "/mod/stat_txt.tbl", nullptr},
                    ChoiceCase{TblStatTxt, "/mod/STAT_TXT.TBL", nullptr},
                    ChoiceCase{TblStatTxt, "/mod/images.tbl", "File is not \"stat_txt.tbl\"."},
                    ChoiceCase{TblStatTxt, "/mod/stat_txt.txt", NotTblMessage},
                    ChoiceCase{TblStatTxt, "/mod/stat_txt", NotTblMessage},
                    // The folder's name is no part of the check.
                    ChoiceCase{TblSfxdata, "/stat_txt.tbl/sfxdata.tbl", nullptr},
                    ChoiceCase{TblMapdata, "/mod/mapdata.tbl.bak", NotTblMessage},
                    ChoiceCase{CustomIconsFile, "/mod/CmdIcons.GRP", nullptr},
                    ChoiceCase{CustomIconsFile, "/mod/icons.grp", NotIconsMessage},
                    ChoiceCase{CustomIconsFile, "/mod/cmdicons.tbl", NotIconsMessage}));

TEST(CustomFileNames, FollowTheStringTablesThenTheIcons) {
    EXPECT_EQ(CustomFileName(TblStatTxt), "stat_txt.tbl");
    EXPECT_EQ(CustomFileName(TblPortdata), "portdata.tbl");
    EXPECT_EQ(CustomFileName(CustomIconsFile), "cmdicons.grp");
}

}  // namespace
}  // namespace ostrel
