#pragma once
#include <QApplication>
#include <functional>
#include <string>

namespace ostrel {

// The editor's application object. An allocation that fails in any event handler (a file whose
// contents would take more memory than there is) ends that handler with a message instead of
// ending the program with the person's unsaved edits.
class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}

    // Where the message goes (the window's message boxes, or standard error when headless).
    void SetReport(std::function<void(const std::string&)> report) { report_ = std::move(report); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void(const std::string&)> report_;
};

}  // namespace ostrel
