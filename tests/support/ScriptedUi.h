#pragma once
#include <deque>
#include <string>
#include <vector>

#include "util/Ui.h"

namespace ostrel::test {

// A Ui for tests: records everything and answers from a script, so no test waits on a person.
// Without a scripted answer a question takes its safe default, and a chooser is cancelled.
class ScriptedUi : public Ui {
public:
    struct Shown {
        MessageType type;
        std::string text;
        Buttons buttons;
        std::string caption;  // "" for a message under its type's caption
    };

    Button Message(MessageType type, const std::string& text, Buttons buttons, Button safeDefault) override;
    Button CaptionedMessage(const std::string& caption, MessageType type, const std::string& text, Buttons buttons,
                            Button safeDefault) override {
        const Button answer = Message(type, text, buttons, safeDefault);
        messages.back().caption = caption;
        return answer;
    }
    std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) override;
    std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& initialDir) override;
    void StatusMessage(const std::string& text) override { statusMessages.push_back(text); }
    void ProgressStart(const std::string& caption, int maximum) override;
    void ProgressSet(int position) override;
    void ProgressHide() override;
    void ProgressStartCancellable(const std::string& caption, int maximum) override;
    // Cancel is pressed at the poll numbered `cancelAtPoll` (from 1; 0: never) and stays pressed.
    bool ProgressCancelled() override;
    void ActivatePage(int kind) override;
    void ShowPageCaption(int kind, const std::string& caption) override;
    void RunPageSwitch() override;
    void RequestEnd() override;

    // Texts of the messages shown, in order.
    std::vector<std::string> Texts() const;

    std::vector<Shown> messages;
    std::deque<Button> answers;                   // next message answers
    std::deque<std::optional<std::string>> paths;  // next chooser results
    std::vector<FileDialogOptions> dialogs;       // every file dialog asked for
    std::vector<std::string> folderCaptions;
    std::vector<std::string> events;              // "activate 3", "caption 0 =Units=", "switch", "end", "progress ..."
    std::vector<int> progressPositions;
    int cancelAtPoll = 0;
    int cancelPolls = 0;                          // times a job asked whether it was cancelled
    std::vector<std::string> statusMessages;      // notes for the status bar, in order
    int pageSwitches = 0;
    int activePage = -1;
    bool endRequested = false;
};

}  // namespace ostrel::test
