// The window's side of the Ui: its message boxes (captions, icons, answers).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "gui/QtUi.h"

namespace ostrel {
namespace {

struct BoxSeen {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool shown = false;
};

// Shows a message through the window's Ui and notes the box as it stands, then presses its first button.
BoxSeen ShowAndRead(const std::function<void(Ui&)>& show) {
    QWidget parent;
    QtUi ui;
    ui.SetParent(&parent);
    BoxSeen seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen = {box->windowTitle(), box->text(), box->icon(), true};
        box->buttons().front()->click();
    });
    show(ui);
    return seen;
}

struct IconCase {
    const char* name;
    MessageType type;
    QMessageBox::Icon icon;
    const char* captionOfType;
};

class MessageIcons : public testing::TestWithParam<IconCase> {};

TEST_P(MessageIcons, EachTypeHasItsIconAndCaption) {
    const IconCase& c = GetParam();
    BoxSeen plain = ShowAndRead([&](Ui& ui) { ui.Message(c.type, "Some text."); });
    ASSERT_TRUE(plain.shown);
    EXPECT_EQ(plain.icon, c.icon);
    EXPECT_EQ(plain.caption, c.captionOfType);
    EXPECT_EQ(plain.text, "Some text.");

    BoxSeen captioned =
        ShowAndRead([&](Ui& ui) { ui.CaptionedMessage("Error: Configuration Fail", c.type, "Else."); });
    ASSERT_TRUE(captioned.shown);
    EXPECT_EQ(captioned.icon, c.icon);
    EXPECT_EQ(captioned.caption, "Error: Configuration Fail");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageIcons,
    testing::Values(IconCase{"Error", MessageType::Error, QMessageBox::Critical, "Error"},
                    IconCase{"Information", MessageType::Information, QMessageBox::Information, "Information"},
                    IconCase{"Confirmation", MessageType::Confirmation, QMessageBox::Question, "Confirm"},
                    IconCase{"Warning", MessageType::Warning, QMessageBox::Warning, "Warning"},
                    IconCase{"Plain", MessageType::Plain, QMessageBox::NoIcon, "Information"}),
    [](const testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST(MessageBoxes, AHeadlessWindowShowsNoBoxAndTakesTheSafeAnswer) {
    QtUi ui(true);
    bool boxShown = false;
    QTimer::singleShot(0, [&] { boxShown = QApplication::activeModalWidget() != nullptr; });
    EXPECT_EQ(ui.Message(MessageType::Confirmation, "Save?", ButtonYes | ButtonNo, ButtonNo), ButtonNo);
    QApplication::processEvents();
    EXPECT_FALSE(boxShown);
}

}  // namespace
}  // namespace ostrel
