#pragma once
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// Plain: a note with no icon, under a caption of its own.
enum class MessageType { Error, Information, Confirmation, Warning, Plain };

// Buttons of a message box, combinable; the answer is the one button pressed.
enum Button : unsigned {
    ButtonOk = 1,
    ButtonCancel = 2,
    ButtonYes = 4,
    ButtonNo = 8,
    ButtonAbort = 16,
    ButtonRetry = 32,
    ButtonIgnore = 64,
    ButtonAll = 128,
    ButtonSave = 256,
    ButtonDiscard = 512,
};

// "Save", "Discard", ...: the caption of a button, as headless runs report an answer.
const char* ButtonCaption(Button button);
using Buttons = unsigned;

struct FileFilter {
    std::string Caption;   // "DAT files (*.dat)"
    std::string Patterns;  // "*.dat" or "*.mpq;*.exe"
};

struct FileDialogOptions {
    std::string Caption;
    std::string InitialDir;
    std::string FileName;
    std::vector<FileFilter> Filters;
    int FilterIndex = 0;       // 0-based
    std::string DefaultExtension;  // without dot
};

// Everything the engine says to the person or asks of the window goes through this port. The GUI
// implements it with Qt, the command-line tool with a terminal, tests with a script.
class Ui {
public:
    virtual ~Ui() = default;

    // A message box with the given buttons (one OK button when none are given). `safeDefault` is
    // the answer taken where nobody can be asked (headless runs).
    virtual Button Message(MessageType type, const std::string& text, Buttons buttons = ButtonOk,
                           Button safeDefault = ButtonOk) = 0;
    // The same under a caption of its own ("Error: FileCreate Failed") instead of the type's; where
    // there is no title bar, as Message.
    virtual Button CaptionedMessage(const std::string& caption, MessageType type, const std::string& text,
                                    Buttons buttons = ButtonOk, Button safeDefault = ButtonOk) {
        (void)caption;
        return Message(type, text, buttons, safeDefault);
    }
    void Error(const std::string& text) { Message(MessageType::Error, text); }
    void Information(const std::string& text) { Message(MessageType::Information, text); }

    // Choosers; nullopt when the person cancels.
    virtual std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) = 0;
    virtual std::optional<std::string> ChooseFolder(const std::string& caption, const std::string& initialDir) = 0;
    // The old-style folder dialog that an option prefers; by default the usual chooser.
    virtual std::optional<std::string> ChooseFolderOldStyle(const std::string& caption, const std::string& initialDir) {
        return ChooseFolder(caption, initialDir);
    }

    // A short note in the status bar, such as why a typed number was not taken. Nothing to answer;
    // where there is no status bar it is dropped.
    virtual void StatusMessage(const std::string& text) { (void)text; }

    // The progress window of long jobs.
    virtual void ProgressStart(const std::string& caption, int maximum) = 0;
    virtual void ProgressSet(int position) = 0;
    virtual void ProgressHide() = 0;
    // A job the person may give up: its progress window offers Cancel, and the job asks
    // ProgressCancelled between its steps. Where nobody can press it, nothing is ever cancelled.
    virtual void ProgressStartCancellable(const std::string& caption, int maximum) { ProgressStart(caption, maximum); }
    virtual bool ProgressCancelled() { return false; }

    // Hooks into the main window.
    virtual void ActivatePage(int kind) = 0;                               // make page `kind` active
    virtual void ShowPageCaption(int kind, const std::string& caption) = 0;  // the tab's caption changed
    virtual void RunPageSwitch() = 0;                                      // the page switch
    virtual void RequestEnd() = 0;                                         // end the program when idle

    // The edit history or a table's modified mark changed (undo names, tab captions, the title).
    virtual void EditsChanged() {}
    // An undone or redone step: shows its page, unit page and entry (-1: the page alone), then
    // runs the page switch.
    virtual void ShowEditPlace(int kind, int /*entry*/, int /*unitPage*/) {
        ActivatePage(kind);
        RunPageSwitch();
    }
    // Whether a person can answer; offers that are made once are not spent on a headless run.
    virtual bool CanAsk() const { return true; }
};

// Answers like a person who is not there: every message to standard error, every question with its
// safe default, every chooser cancelled. Used by headless runs.
class HeadlessUi : public Ui {
public:
    Button Message(MessageType type, const std::string& text, Buttons buttons, Button safeDefault) override;
    std::optional<std::string> ChooseOpenFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> ChooseSaveFile(const FileDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    void ProgressStart(const std::string&, int) override {}
    void ProgressSet(int) override {}
    void ProgressHide() override {}
    void ActivatePage(int) override {}
    void ShowPageCaption(int, const std::string&) override {}
    void RunPageSwitch() override {}
    void RequestEnd() override { endRequested = true; }
    bool CanAsk() const override { return false; }

    bool endRequested = false;
};

}  // namespace ostrel
