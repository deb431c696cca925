#pragma once
#include <QObject>
#include <memory>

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

    void ShowEntry(int id, int page) { binding_.ShowEntry(id, page); }
    // The Show handler of a page; string-table lists refill only while the page switch runs it.
    void ShowPage(int kind, int unitPage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect(const ControlRow& row);

    MainWindow& window_;
    ControlIndex index_;
    QtEditorControls controls_;
    PageBinding binding_;
};

}  // namespace ostrel
