// A page's group box fills a repaint that lies in its plain inside with the inside's colour instead
// of letting the style draw frame and caption clipped to it; the window's pixels must come out as
// the style's full drawing gives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QLineEdit>

#include "gui/PageGroupBox.h"

namespace ostrel {
namespace {

// What the window shows now: the picture its last repaints left, not a new drawing.
QImage Shown(QWidget& window) {
    auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    if (image == nullptr) return {};
    return image->copy(window.rect()).convertToFormat(QImage::Format_ARGB32);
}

QImage DrawnWhole(QWidget& window) { return window.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

struct Case {
    const char* name;
    const char* title;
    QRect edit;   // where the edit box lies in the group box (260 x 150)
    bool filled;  // whether its repaint lies wholly in the plain inside
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PageGroupBoxPixels : public testing::TestWithParam<Case> {};

TEST_P(PageGroupBoxPixels, ARepaintLooksAsTheStyleDrawsIt) {
    const Case& c = GetParam();
    QWidget window;
    window.resize(300, 200);
    auto* box = new PageGroupBox(c.title, &window);
    box->setGeometry(10, 10, 260, 150);
    auto* edit = new QLineEdit("first", box);
    edit->setGeometry(c.edit);
    window.show();
    QApplication::processEvents();
    if (Shown(window).isNull()) GTEST_SKIP() << "this platform's window picture is not an image";
    ASSERT_EQ(box->InsideFills(), 0);

    for (const char* text : {"second", "a much longer third value", ""}) {
        edit->setText(text);
        QApplication::processEvents();
        EXPECT_EQ(Shown(window), DrawnWhole(window)) << text;
    }
    if (c.filled)
        EXPECT_GT(box->InsideFills(), 0);
    else
        EXPECT_EQ(box->InsideFills(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PageGroupBoxPixels,
    testing::Values(Case{"Captioned", "Basic:", QRect(20, 50, 150, 24), true},
                    Case{"Uncaptioned", "", QRect(20, 50, 150, 24), true},
                    Case{"OverTheCaption", "Basic:", QRect(4, 0, 150, 24), false},
                    Case{"OverTheLeftEdge", "Basic:", QRect(0, 60, 150, 24), false},
                    Case{"OverTheBottomEdge", "Basic:", QRect(20, 135, 150, 24), false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PageGroupBox, ANewSizeOrTitleIsLearnedAgain) {
    QWidget window;
    window.resize(320, 200);
    auto* box = new PageGroupBox("Basic:", &window);
    box->setGeometry(10, 10, 200, 120);
    auto* edit = new QLineEdit("first", box);
    edit->setGeometry(20, 50, 120, 24);
    window.show();
    QApplication::processEvents();
    if (Shown(window).isNull()) GTEST_SKIP() << "this platform's window picture is not an image";

    edit->setText("second");
    QApplication::processEvents();
    EXPECT_EQ(Shown(window), DrawnWhole(window));

    // Grown: the old inside's bottom edge would now be in the middle of the box, and a stale
    // rectangle would leave the inside's old size; a caption set later must be drawn too.
    box->setGeometry(10, 10, 260, 170);
    box->setTitle("A much longer caption:");
    QApplication::processEvents();
    edit->setGeometry(20, 120, 200, 24);
    QApplication::processEvents();
    edit->setText("third");
    QApplication::processEvents();
    EXPECT_EQ(Shown(window), DrawnWhole(window));
}

}  // namespace
}  // namespace ostrel
