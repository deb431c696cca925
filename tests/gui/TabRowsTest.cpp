// The tab rows of the editor pages: they show the page that is shown whatever chose it, keep
// their places when marks come and go, and serve the keyboard and accessibility tools as a stock
// tab bar does.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <cstdlib>

#include "gui/MainWindow.h"
#include "gui/TabRows.h"
#include "support/EditorWindow.h"
#include "support/WindowPicture.h"
#include "workspace/Workspace.h"

namespace ostrel {
namespace {

class TabRowsTest : public test::EditorWindow {
protected:
    TabRows* Tabs() { return window->EditorTabs; }
    void Settle() {
        for (int round = 0; round < 5; ++round) QApplication::processEvents();
    }
    // The rows as the window shows them now and as a fresh drawing gives them.
    QImage ShownRows() {
        return test::Shown(*window).copy(QRect(Tabs()->mapTo(window.get(), QPoint(0, 0)), Tabs()->size()));
    }
    QImage DrawnRows() {
        return test::DrawnWhole(*window).copy(QRect(Tabs()->mapTo(window.get(), QPoint(0, 0)), Tabs()->size()));
    }
    std::vector<QRect> Places() {
        std::vector<QRect> places;
        for (int i = 0; i < Tabs()->Count(); ++i) places.push_back(Tabs()->TabRect(i));
        return places;
    }
};

TEST_F(TabRowsTest, TheChosenTabFollowsPageChangesTheWindowMakes) {
    Start();
    if (test::Shown(*window).isNull()) GTEST_SKIP() << "this platform's window picture is not an image";
    Show(KindUnits, 0);
    Settle();

    // A jump to the weapon of a unit: the page control's signals are held while it changes page.
    window->JumpToDATExecute("UnitWeaponGroundJump", KindWeapons);
    Settle();
    ASSERT_EQ(window->Editors->currentIndex(), KindWeapons);
    EXPECT_EQ(ShownRows(), DrawnRows()) << "after a jump";

    // An undo that shows the page of its step.
    Show(KindWeapons, 2);
    Type(Edit("WeapDamageAmount"), "7");
    Show(KindOrders, 0);
    Settle();
    window->UndoExecute();
    Settle();
    ASSERT_EQ(window->Editors->currentIndex(), KindWeapons);
    EXPECT_EQ(ShownRows(), DrawnRows()) << "after an undo";
}

TEST_F(TabRowsTest, MarksComeAndGoWithoutMovingAnyTab) {
    for (int width : {800, 1600}) {
        Start();
        window->resize(width, window->height());
        Settle();
        const std::vector<QRect> before = Places();
        const int height = Tabs()->height();
        for (int k = 0; k < DatKindCount; ++k) window->workspace().FramePageCaption(k);
        Show(KindUpgrades, 1);
        Type(Edit("UpgMinerals"), "9");  // "*" behind the changed table's caption
        Settle();
        ASSERT_TRUE(window->Editors->tabText(KindUpgrades).endsWith("*"));
        if (const char* folder = std::getenv("OSTREL_TABS_SCREENSHOTS"))
            window->grab().save(QString("%1/tabs-%2.png").arg(folder).arg(width));
        EXPECT_EQ(Places(), before) << width << " px";
        EXPECT_EQ(Tabs()->height(), height) << width << " px";
        for (int i = 0; i < Tabs()->Count(); ++i)
            EXPECT_GE(Tabs()->TabRect(i).width(),
                      Tabs()->fontMetrics().horizontalAdvance(window->Editors->tabText(i)))
                << "caption " << i << " whole";
        window.reset();
    }
}

// The tree accessibility tools read: a page tab list of eleven page tabs named by their captions.
TEST_F(TabRowsTest, AccessibilityToolsSeeEveryTabByItsCaption) {
    Start();
    Show(KindSprites, 0);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(Tabs());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    QStringList tree;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* tab = list->child(i);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->parent(), list);
        EXPECT_EQ(list->indexOfChild(tab), i);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_TRUE(tab->state().selectable);
        EXPECT_TRUE(list->rect().contains(tab->rect())) << i;
        EXPECT_EQ(list->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
        tree << tab->text(QAccessible::Name) + (tab->state().selected ? " (selected)" : "");
    }
    const QStringList expected = {"Units", "Weapons", "Flingy", "Sprites (selected)", "Images", "Upgrades",
                                  "Tech", "Sounds", "Portraits", "Campaign", "Orders"};
    EXPECT_EQ(tree, expected);

    // Its press action chooses the page, as a click does.
    QAccessibleInterface* orders = list->child(KindOrders);
    ASSERT_NE(orders->actionInterface(), nullptr);
    orders->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window->Editors->currentIndex(), KindOrders);
    EXPECT_EQ(window->workspace().CurrentKind, KindOrders);
    EXPECT_TRUE(orders->state().selected);

    // A caption with marks is read as shown.
    window->workspace().FramePageCaption(KindImages);
    EXPECT_EQ(list->child(KindImages)->text(QAccessible::Name), window->Editors->tabText(KindImages));
}

TEST_F(TabRowsTest, TheKeyboardReachesAndChoosesTheTabs) {
    Start();
    Show(KindWeapons, 0);
    EXPECT_TRUE(Tabs()->focusPolicy() & Qt::TabFocus);
    bool inChain = false;
    for (QWidget* w = window->nextInFocusChain(); w != window.get() && !inChain; w = w->nextInFocusChain())
        inChain = w == Tabs();
    EXPECT_TRUE(inChain) << "Tab reaches the rows";

    Tabs()->setFocus();
    struct Case {
        Qt::Key key;
        int page;
    } cases[] = {{Qt::Key_Right, KindFlingy}, {Qt::Key_Down, KindSprites}, {Qt::Key_Left, KindFlingy},
                 {Qt::Key_End, KindOrders},   {Qt::Key_Right, KindOrders}, {Qt::Key_Home, KindUnits},
                 {Qt::Key_Up, KindUnits}};
    for (const Case& c : cases) {
        QTest::keyClick(Tabs(), c.key);
        EXPECT_EQ(window->Editors->currentIndex(), c.page) << c.key;
        EXPECT_EQ(window->workspace().CurrentKind, c.page) << c.key;
    }
    EXPECT_TRUE(Tabs()->hasFocus()) << "the focus stays on the rows";
}

}  // namespace
}  // namespace ostrel
