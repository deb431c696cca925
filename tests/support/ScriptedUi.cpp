/*
 * Plays the user's part by recording every message, dialog, progress event and page event, and by
 * answering from queues the test fills beforehand. Messages take their answers from `answers`, and
 * the three file dialogs share `paths`. Each call takes the front item, so a test queues answers
 * in the order the code will ask for them.
 */
#include "support/ScriptedUi.h"

namespace ostrel::test {

Button ScriptedUi::Message(MessageType type, const std::string& text, Buttons buttons, Button safeDefault) {
    messages.push_back({type, text, buttons});
    // An empty queue answers with safeDefault.
    if (answers.empty()) return safeDefault;
    Button answer = answers.front();
    answers.pop_front();
    return answer;
}

namespace {
// Queued items may themselves be nullopt, as for a cancelled dialog; an empty queue also gives
// nullopt.
std::optional<std::string> Next(std::deque<std::optional<std::string>>& paths) {
    if (paths.empty()) return std::nullopt;
    auto path = paths.front();
    paths.pop_front();
    return path;
}
}  // namespace

std::optional<std::string> ScriptedUi::ChooseOpenFile(const FileDialogOptions& options) {
    dialogs.push_back(options);
    return Next(paths);
}

std::optional<std::string> ScriptedUi::ChooseSaveFile(const FileDialogOptions& options) {
    dialogs.push_back(options);
    return Next(paths);
}

std::optional<std::string> ScriptedUi::ChooseFolder(const std::string& caption, const std::string&) {
    folderCaptions.push_back(caption);
    return Next(paths);
}

void ScriptedUi::ProgressStart(const std::string& caption, int maximum) {
    events.push_back("progress " + caption + " 0/" + std::to_string(maximum));
    // Each start clears the positions, so they hold only those set since the latest start.
    progressPositions.clear();
}

void ScriptedUi::ProgressStartCancellable(const std::string& caption, int maximum) {
    events.push_back("progress cancellable " + caption + " 0/" + std::to_string(maximum));
    progressPositions.clear();
}

bool ScriptedUi::ProgressCancelled() {
    ++cancelPolls;
    // A cancelAtPoll of 0 or less never cancels; with 3, polls 1 and 2 return false and every poll
    // from 3 on returns true.
    return cancelAtPoll > 0 && cancelPolls >= cancelAtPoll;
}

// Positions are kept apart from events, so setting one adds no event.
void ScriptedUi::ProgressSet(int position) { progressPositions.push_back(position); }

void ScriptedUi::ProgressHide() { events.push_back("progress hide"); }

void ScriptedUi::ActivatePage(int kind) {
    activePage = kind;
    events.push_back("activate " + std::to_string(kind));
}

void ScriptedUi::ShowPageCaption(int kind, const std::string& caption) {
    events.push_back("caption " + std::to_string(kind) + " " + caption);
}

void ScriptedUi::RunPageSwitch() {
    ++pageSwitches;
    events.push_back("switch");
}

void ScriptedUi::RequestEnd() {
    endRequested = true;
    events.push_back("end");
}

std::vector<std::string> ScriptedUi::Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages) texts.push_back(m.text);
    return texts;
}

}  // namespace ostrel::test
