// What the window shows after one entry follows another is what a fresh drawing of the window
// gives: the pages repaint only what changed, and some parts of them (the group boxes) paint such
// a repaint their own way, so every page is stepped through and compared with a full drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "gui/MainWindow.h"
#include "support/EditorWindow.h"
#include "support/VariedTable.h"
#include "support/WindowPicture.h"

namespace ostrel {
namespace {

using PagePaint = test::EditorWindow;

using test::DrawnWhole;
using test::FillVaried;
using test::Shown;

TEST_F(PagePaint, AfterEachNextEntryEveryPageLooksAsDrawnAfresh) {
    Start();
    if (Shown(*window).isNull()) GTEST_SKIP() << "this platform's window picture is not an image";
    for (int kind = 0; kind < DatKindCount; ++kind) FillVaried(Table(kind), 977u + static_cast<uint32_t>(kind));
    for (int kind = 0; kind < DatKindCount; ++kind) {
        const int unitPages = kind == KindUnits ? window->UnitTabs->count() : 1;
        for (int unitPage = 0; unitPage < unitPages; ++unitPage) {
            Show(kind, 1, unitPage);
            QApplication::processEvents();
            for (int id = 2; id <= 4; ++id) {
                Show(kind, id, unitPage);
                // Lists lay their rows out on a timer of their own, after the first round.
                for (int round = 0; round < 5; ++round) QApplication::processEvents();
                EXPECT_EQ(Shown(*window), DrawnWhole(*window)) << "page " << kind << "/" << unitPage << ", entry " << id;
            }
        }
    }
}

// A window too small for the page scrolls it; what a scroll uncovers is painted as a fresh drawing
// paints it, background included.
TEST_F(PagePaint, AScrolledPageLooksAsDrawnAfresh) {
    Start();
    if (Shown(*window).isNull()) GTEST_SKIP() << "this platform's window picture is not an image";
    FillVaried(Table(KindUnits), 977u);
    window->resize(640, 420);
    Show(KindUnits, 2, UnitPageBasic);
    for (int round = 0; round < 5; ++round) QApplication::processEvents();
    auto* scroll = window->findChild<QScrollArea*>("UnitBasicScroll");
    ASSERT_NE(scroll, nullptr);
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the page must be taller than its room";
    for (int step : {37, 120, 5000, 0}) {
        scroll->verticalScrollBar()->setValue(step);
        for (int round = 0; round < 5; ++round) QApplication::processEvents();
        EXPECT_EQ(Shown(*window), DrawnWhole(*window)) << "scrolled to " << step;
    }
}

}  // namespace
}  // namespace ostrel
