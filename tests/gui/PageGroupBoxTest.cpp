// A page's group box fills a repaint that lies in its plain inside with the inside's colour instead
// of letting the style draw frame and caption clipped to it; the window's pixels must come out as
// the style's full drawing gives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gui/PageGroupBox.h"
#include "support/WindowPicture.h"

namespace ostrel {
namespace {

using test::DrawnWhole;
using test::Shown;

struct Case {
    const char* name;
    const char* title;
    QRect edit;   // where the edit box lies in the group box (260 x 150)
    bool filled;  // whether its repaint lies wholly in the plain inside
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PageGroupBoxPixels : public testing::TestWithParam<Case> {};

// The same window twice, one with the page's group box, one with a plain one. Neither takes the
// focus, so that neither edit box draws a focus frame or a cursor the other lacks.
template <typename Box>
struct BoxWindow {
    QWidget window;
    Box* box;
    QLineEdit* edit;

    BoxWindow(const Case& c) {
        window.resize(300, 200);
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        box = new Box(c.title, &window);
        box->setGeometry(10, 10, 260, 150);
        edit = new QLineEdit("first", box);
        edit->setGeometry(c.edit);
        edit->setFocusPolicy(Qt::NoFocus);
        window.show();
    }
};

TEST_P(PageGroupBoxPixels, EveryRepaintLooksAsThePlainBox) {
    const Case& c = GetParam();
    BoxWindow<PageGroupBox> page(c);
    BoxWindow<QGroupBox> plain(c);
    QApplication::processEvents();
    if (Shown(page.window).isNull()) GTEST_SKIP() << "this platform's window picture is not an image";
    EXPECT_EQ(Shown(page.window), Shown(plain.window));
    ASSERT_EQ(page.box->InsideFills(), 0);

    for (const char* text : {"second", "a much longer third value", ""}) {
        page.edit->setText(text);
        plain.edit->setText(text);
        QApplication::processEvents();
        EXPECT_EQ(Shown(page.window), Shown(plain.window)) << text;
    }
    if (c.filled)
        EXPECT_GT(page.box->InsideFills(), 0);
    else
        EXPECT_EQ(page.box->InsideFills(), 0);
    EXPECT_EQ(DrawnWhole(page.window), DrawnWhole(plain.window));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PageGroupBoxPixels,
    testing::Values(Case{"Captioned", "Basic:", QRect(20, 50, 150, 24), true},
                    Case{"Uncaptioned", "", QRect(20, 50, 150, 24), true},
                    Case{"OverTheCaption", "Basic:", QRect(4, 0, 150, 24), false},
                    Case{"OverTheLeftEdge", "Basic:", QRect(0, 60, 150, 24), false},
                    Case{"OverTheBottomEdge", "Basic:", QRect(20, 135, 150, 24), false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PageGroupBox, ANewSizeCaptionOrStyleIsLearnedAgain) {
    const Case start{"Uncaptioned", "", QRect(20, 50, 120, 24), true};
    BoxWindow<PageGroupBox> page(start);
    BoxWindow<QGroupBox> plain(start);
    QApplication::processEvents();
    if (Shown(page.window).isNull()) GTEST_SKIP() << "this platform's window picture is not an image";

    // Each step on both windows. A stale inside would be filled over the frame: after the box
    // shrinks, where its new bottom edge runs; after a caption is set, where the frame's top edge
    // has moved down to make room for it; after a style whose inside is plain, anywhere. The
    // repaints across the frame lie where no child covers the box.
    const std::unique_ptr<QStyle> other(QStyleFactory::create("Windows"));
    ASSERT_NE(other, nullptr);
    using Step = std::function<void(QGroupBox*, QLineEdit*)>;
    const std::vector<std::pair<const char*, Step>> steps = {
        {"typed", [](QGroupBox*, QLineEdit* edit) { edit->setText("second"); }},
        {"shrunk", [](QGroupBox* box, QLineEdit*) { box->setGeometry(10, 10, 260, 100); }},
        {"repainted across the new bottom edge", [](QGroupBox* box, QLineEdit*) { box->update(30, 80, 100, 20); }},
        {"captioned", [](QGroupBox* box, QLineEdit*) { box->setTitle("A caption:"); }},
        {"repainted across the frame's new top", [](QGroupBox* box, QLineEdit*) { box->update(30, 12, 100, 20); }},
        {"typed after the caption", [](QGroupBox*, QLineEdit* edit) { edit->setText("third"); }},
        {"restyled", [&other](QGroupBox* box, QLineEdit*) { box->setStyle(other.get()); }},
        {"typed after the new style", [](QGroupBox*, QLineEdit* edit) { edit->setText("fourth"); }},
    };
    for (const auto& [name, step] : steps) {
        step(page.box, page.edit);
        step(plain.box, plain.edit);
        QApplication::processEvents();
        EXPECT_EQ(Shown(page.window), Shown(plain.window)) << name;
    }
}

}  // namespace
}  // namespace ostrel
