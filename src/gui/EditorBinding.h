#pragma once
#include <QObject>
#include <optional>
#include <utility>

#include "editor/PageBinding.h"
#include "gui/PageBuilder.h"
#include "gui/QtEditorControls.h"

namespace ostrel {

class MainWindow;

// The editor pages of the main window: builds their controls from the page maps and connects each
// control's events to the binding. Lives as long as the window.
class EditorBinding : public QObject {
    Q_OBJECT

public:
    explicit EditorBinding(MainWindow& window);

    PageBinding& Binding() { return binding_; }
    // A control of the pages by name; nullptr when there is none.
    QWidget* Control(const std::string& name) const;

    // Sizes the edit boxes for the formats the start-up read.
    void FitToFormats();

    void ShowEntry(int id, int page) { binding_.ShowEntry(id, page); }
    // The Show handler of a page as the page switch runs it (string-table lists refill only then).
    void ShowPage(int kind, int unitPage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect(const ControlRow& row);

    MainWindow& window_;
    ControlIndex index_;
    QtEditorControls controls_;
    PageBinding binding_;
    // The page whose handler ran when it became visible, until the events of that moment are done.
    std::optional<std::pair<int, int>> justShown_;
};

}  // namespace ostrel
