// The README's picture of the main window: a units table of made-up but plausible values, opened
// as a person opens a mod's file, shown at the designed size. The test checks what the picture
// must show; with OSTREL_README_SCREENSHOT set it also writes the picture there:
//   OSTREL_README_SCREENSHOT=$PWD/docs/screenshot.png build/gui_tests --gtest_filter='Readme*'
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <cstdlib>

#include "dat/FileData.h"
#include "gui/MainWindow.h"
#include "gui/Screenshot.h"
#include "support/ScriptedUi.h"
#include "support/StartupFolder.h"

namespace ostrel {
namespace {

struct Sample {
    int entry;
    int variable;
    int32_t value;
};

// A first unit as a mod might tune it; the numbers are ours, not the game's.
constexpr Sample SampleUnits[] = {
    {0, 8, 45 * 256},  // hit points
    {0, 27, 1},        // armor
    {0, 25, 0},        // armor upgrade
    {0, 17, 0},        // ground weapon
    {0, 18, 1},        // its hits
    {0, 19, 130},      // no air weapon
    {0, 45, 55},       // minerals
    {0, 47, 400},      // build time in frames
    {0, 51, 2},        // one supply
    {0, 52, 1},        // space
    {0, 54, 55},       // build score
    {0, 55, 110},      // destroy score
    {0, 26, 1},        // small
    {0, 24, 7},        // sight
    {0, 23, 4},        // target acquisition range
    {0, 49, 0x0A},     // Terran men
    {1, 8, 1103213},   // a hero with far more hit points than a byte holds
    {1, 45, 25},
};

TEST(Readme, TheMainWindowShowsAModdedUnitWhole) {
    test::StartupFolder folder;
    test::ScriptedUi ui;
    MainWindow window(ui, folder.Path());
    ASSERT_TRUE(window.Start());

    FileData& units = window.workspace().Doc.EditableTable(KindUnits);
    for (const Sample& s : SampleUnits) units.SetValue(s.entry, s.variable, s.value);
    const std::string file = folder.MakeDir("MyMod") + "units.dat";
    units.WriteDatFile(file);
    for (const Sample& s : SampleUnits) units.SetValue(s.entry, s.variable, 0);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.workspace().OpenDatFile(file), KindUnits);
    const char* out = std::getenv("OSTREL_README_SCREENSHOT");
    const QString picture = out ? QString(out) : QString::fromStdString(folder.File("screenshot.png"));
    ASSERT_EQ(WriteScreenshot(window, picture, KindUnits, 0), "");

    EXPECT_EQ(units.Value(0, 8), 45 * 256) << "read from the file";
    EXPECT_EQ(window.findChild<QLineEdit*>("UnitHP")->text(), "45");
    EXPECT_EQ(window.findChild<QLineEdit*>("UnitTimeSec")->text(),
              QString("16.6666666666667").replace('.', QLocale().decimalPoint()));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_FALSE(QImage(picture).isNull());
}

}  // namespace
}  // namespace ostrel
