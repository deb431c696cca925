// The window's side of the Ui: its message boxes (captions, icons, answers), its progress window
// with Cancel, and the application object that turns a failed allocation in an event into a message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <new>

#include "gui/Application.h"
#include "gui/ProgressForm.h"
#include "gui/QtUi.h"

namespace ostrel {
namespace {

// What the timer read off the box; shown stays false when no message box was the active modal
// widget, so the tests' ASSERT on it tells a missing box apart from one with empty text.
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
    // The zero-delay timer fires inside the modal box's own event loop, which show(ui) starts. It
    // notes the box, then clicks its first button, which ends that loop and lets show return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // If the modal widget is not a QMessageBox, nothing is noted and shown stays false.
        if (!box) return;
        seen = {box->windowTitle(), box->text(), box->icon(), true};
        box->buttons().front()->click();
    });
    show(ui);
    return seen;
}

// captionOfType is the caption expected when the message gives none of its own. Plain expects
// "Information", as Information does, but with no icon.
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

    // A caption given by the caller replaces the type's caption, while the icon still follows the
    // type.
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
    // Constructed with true, the Ui is headless: Message must return the default answer passed,
    // ButtonNo here, without opening any box.
    QtUi ui(true);
    bool boxShown = false;
    // This runs at processEvents below, or inside a modal loop had Message opened one; in that
    // case it would see the box and set boxShown.
    QTimer::singleShot(0, [&] { boxShown = QApplication::activeModalWidget() != nullptr; });
    EXPECT_EQ(ui.Message(MessageType::Confirmation, "Save?", ButtonYes | ButtonNo, ButtonNo), ButtonNo);
    QApplication::processEvents();
    EXPECT_FALSE(boxShown);
}

// ---- progress ----

TEST(Progress, AJobThatMayBeGivenUpOffersCancelAndHearsOfItsPress) {
    QWidget parent;
    QtUi ui;
    ui.SetParent(&parent);
    ui.ProgressStart("Importing Progress...", 50);
    // ProgressStart makes the progress window a child of the parent set above, found by its object
    // name.
    auto* form = parent.findChild<ProgressForm*>("ProgForm");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->CancelButton()->isVisible()) << "an import cannot be given up";
    EXPECT_FALSE(ui.ProgressCancelled());
    ui.ProgressHide();

    for (const char* how : {"click", "escape"}) {
        ui.ProgressStartCancellable("Reading big.exe...", 100);
        EXPECT_TRUE(form->CancelButton()->isVisible());
        EXPECT_TRUE(form->isModal()) << "nothing else starts meanwhile";
        EXPECT_FALSE(ui.ProgressCancelled());
        ui.ProgressSet(40);
        // The press waits among the window's events until the job asks.
        QTimer::singleShot(0, form, [form, how] {
            // Both a click on Cancel and an Escape key must set the same cancelled state.
            if (std::string(how) == "click")
                form->CancelButton()->click();
            else
                QTest::keyClick(form, Qt::Key_Escape);
        });
        // The queued press is delivered while ProgressCancelled handles pending events, so this
        // call already reports it.
        EXPECT_TRUE(ui.ProgressCancelled()) << how;
        EXPECT_TRUE(form->isVisible()) << how << ": the job hides its window itself";
        ui.ProgressHide();
        // ProgressHide clears the cancelled state, so a later query reports false.
        EXPECT_FALSE(ui.ProgressCancelled()) << how << ": nothing left to cancel";
    }

    // A new job starts uncancelled.
    ui.ProgressStartCancellable("Reading other.exe...", 100);
    EXPECT_FALSE(ui.ProgressCancelled());
    ui.ProgressHide();
}

TEST(Progress, AHeadlessRunShowsNoProgressAndNeverCancels) {
    QtUi ui(true);
    ui.ProgressStartCancellable("Reading big.exe...", 100);
    // Checks every top-level widget, because a headless Ui has no parent under which to look for
    // ProgForm.
    for (const QWidget* shown : QApplication::topLevelWidgets())
        EXPECT_FALSE(shown->objectName() == "ProgForm" && shown->isVisible());
    EXPECT_FALSE(ui.ProgressCancelled());
}

// An object whose events ask for more memory than there is, until it is told to be modest.
class Greedy : public QObject {
public:
    bool greedy = true;
    int served = 0;

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        // The exception leaves event(). The test below expects Application to catch it, report it
        // and make sendEvent return false.
        if (greedy) throw std::bad_alloc();
        ++served;
        return true;
    }
};

TEST(ApplicationEvents, AFailedAllocationBecomesAMessageAndTheProgramGoesOn) {
    // The cast needs the test program's application object to be an Application; otherwise the
    // test stops here.
    auto* app = dynamic_cast<Application*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    std::vector<std::string> reported;
    // The lambda holds a reference to the local vector, so the report is reset to an empty
    // function at the end, before the vector goes away.
    app->SetReport([&](const std::string& message) { reported.push_back(message); });

    Greedy greedy;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&greedy, &event));
    EXPECT_EQ(reported, std::vector<std::string>{
                            "Ostrel could not get the memory for the last action; it goes on without it."});

    // Events after it are served as ever, posted ones too.
    greedy.greedy = false;
    // A posted event must live on the heap, because Qt's queue takes it over and deletes it after
    // delivery.
    QCoreApplication::postEvent(&greedy, new QEvent(QEvent::User));
    // The event is delivered now, with no event loop, so served can be checked at once.
    QCoreApplication::sendPostedEvents(&greedy, QEvent::User);
    EXPECT_EQ(greedy.served, 1);
    EXPECT_EQ(reported.size(), 1u);
    app->SetReport({});
}

}  // namespace
}  // namespace ostrel
