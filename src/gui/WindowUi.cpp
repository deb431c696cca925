/*
 * The Ui that the main window's workspace talks to. Messages, choosers, progress and the ask check
 * pass straight on to the outer Ui. Each hook also acts on the MainWindow, and the order of those
 * two steps differs by hook: status text and edit marks reach the window before the outer Ui. A
 * page switch and the place of an edit go to the outer Ui first. The outer Ui is reached for every
 * call, so a scripted Ui in tests sees them all.
 */
#include "gui/WindowUi.h"

#include <QSignalBlocker>
#include <QTabWidget>

#include "gui/MainWindow.h"

namespace ostrel {

Button WindowUi::Message(MessageType type, const std::string& text, Buttons buttons, Button safeDefault) {
    return outer_.Message(type, text, buttons, safeDefault);
}

std::optional<std::string> WindowUi::ChooseOpenFile(const FileDialogOptions& options) {
    return outer_.ChooseOpenFile(options);
}

std::optional<std::string> WindowUi::ChooseSaveFile(const FileDialogOptions& options) {
    return outer_.ChooseSaveFile(options);
}

std::optional<std::string> WindowUi::ChooseFolder(const std::string& caption, const std::string& initialDir) {
    return outer_.ChooseFolder(caption, initialDir);
}

std::optional<std::string> WindowUi::ChooseFolderOldStyle(const std::string& caption, const std::string& initialDir) {
    return outer_.ChooseFolderOldStyle(caption, initialDir);
}

void WindowUi::StatusMessage(const std::string& text) {
    window_.ShowStatusMessage(QString::fromStdString(text));
    outer_.StatusMessage(text);
}

void WindowUi::ProgressStart(const std::string& caption, int maximum) { outer_.ProgressStart(caption, maximum); }
void WindowUi::ProgressSet(int position) { outer_.ProgressSet(position); }
void WindowUi::ProgressHide() { outer_.ProgressHide(); }

void WindowUi::ActivatePage(int kind) {
    // Setting the page from code is no page change of the person's: the caller runs the page
    // switch itself when it wants one.
    const QSignalBlocker blocker(window_.Editors);
    // The tab rows still follow the page control while its signals are blocked. The blocker lasts
    // until return, so the outer hook also runs with them blocked.
    window_.Editors->setCurrentIndex(kind);
    outer_.ActivatePage(kind);
}

void WindowUi::ShowPageCaption(int kind, const std::string& caption) {
    window_.RefreshEditMarks();
    outer_.ShowPageCaption(kind, caption);
}

void WindowUi::RunPageSwitch() {
    // This runs the switch that a blocked ActivatePage left out; the window's part comes after the
    // outer Ui's.
    outer_.RunPageSwitch();
    window_.ChangeTabExecute();
}

void WindowUi::EditsChanged() {
    window_.RefreshEditMarks();
    outer_.EditsChanged();
}

void WindowUi::ShowEditPlace(int kind, int entry, int unitPage) {
    outer_.ShowEditPlace(kind, entry, unitPage);
    window_.ShowEditPlace(kind, entry, unitPage);
}

void WindowUi::RequestEnd() {
    // Set before passing on, so EndRequested reports it whatever the outer Ui does.
    endRequested_ = true;
    outer_.RequestEnd();
}

}  // namespace ostrel
