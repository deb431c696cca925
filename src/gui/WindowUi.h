#pragma once
#include "util/Ui.h"

namespace ostrel {

class MainWindow;

// The Ui the workspace of a main window speaks to: messages, choosers and progress go on to the
// Ui given to the window; the hooks act on the window itself (and are passed on, so that a
// scripted Ui in tests sees them too).
class WindowUi : public Ui {
public:
    WindowUi(MainWindow& window, Ui& outer) : window_(window), outer_(outer) {}

    Button Message(MessageType type, const std::string& text, Buttons buttons, Button safeDefault) override;
    Button CaptionedMessage(const std::string& caption, MessageType type, const std::string& text, Buttons buttons,
                            Button safeDefault) override {
        return outer_.CaptionedMessage(caption, type, text, buttons, safeDefault);
    }
    std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& initialDir) override;
    std::optional<std::string> ChooseFolderOldStyle(const std::string& caption, const std::string& initialDir) override;
    void StatusMessage(const std::string& text) override;
    void ProgressStart(const std::string& caption, int maximum) override;
    void ProgressSet(int position) override;
    void ProgressHide() override;
    void ProgressStartCancellable(const std::string& caption, int maximum) override {
        outer_.ProgressStartCancellable(caption, maximum);
    }
    bool ProgressCancelled() override { return outer_.ProgressCancelled(); }
    void ActivatePage(int kind) override;
    void ShowPageCaption(int kind, const std::string& caption) override;
    void RunPageSwitch() override;
    void RequestEnd() override;
    void EditsChanged() override;
    void ShowEditPlace(int kind, int entry, int unitPage) override;
    bool CanAsk() const override { return outer_.CanAsk(); }

    bool EndRequested() const { return endRequested_; }
    Ui& outer() { return outer_; }

private:
    MainWindow& window_;
    Ui& outer_;
    bool endRequested_ = false;
};

}  // namespace ostrel
