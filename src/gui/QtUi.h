#pragma once
#include <QPointer>
#include <QWidget>

#include "util/Ui.h"

namespace ostrel {

class ProgressForm;

// The Ui of the program: message boxes, file and folder choosers and the progress window with Qt.
// A headless run (a screenshot) asks nobody: messages go to standard error, questions take their
// safe default and choosers are cancelled.
class QtUi : public Ui {
public:
    explicit QtUi(bool headless = false) : headless_(headless) {}
    ~QtUi() override;

    // The window that boxes and choosers belong to.
    void SetParent(QWidget* parent) { parent_ = parent; }

    Button Message(MessageType type, const std::string& text, Buttons buttons, Button safeDefault) override;
    Button CaptionedMessage(const std::string& caption, MessageType type, const std::string& text, Buttons buttons,
                            Button safeDefault) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& initialDir) override;
    // The old-style folder dialog ("Load Directory").
    std::optional<std::string> ChooseFolderOldStyle(const std::string& caption, const std::string& initialDir) override;
    void ProgressStart(const std::string& caption, int maximum) override;
    void ProgressSet(int position) override;
    void ProgressHide() override;
    void ProgressStartCancellable(const std::string& caption, int maximum) override;
    // Serves the waiting events (the progress window alone takes input meanwhile), so that a press
    // of its Cancel button is seen.
    bool ProgressCancelled() override;
    // The main window acts on these itself.
    void ActivatePage(int) override {}
    void ShowPageCaption(int, const std::string&) override {}
    void RunPageSwitch() override {}
    // Ends the program once its event loop runs; the steps after the request still run.
    void RequestEnd() override;
    bool CanAsk() const override { return !headless_; }

private:
    bool headless_;
    HeadlessUi headlessUi_;
    QPointer<QWidget> parent_;
    QPointer<ProgressForm> progress_;
};

// "DAT files (*.dat)" with "*.dat;*.mpq" as Qt writes a filter: "DAT files (*.dat) (*.dat *.mpq)"
// unless the caption already lists the patterns.
QString QtFilter(const FileFilter& filter);

}  // namespace ostrel
