#pragma once
#include <QObject>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "editor/PageBinding.h"
#include "gui/PageBuilder.h"
#include "gui/QtEditorControls.h"

namespace ostrel {

class MainWindow;

// The editor pages of the main window: builds their controls from the page maps and connects each
// control's events to the binding. Lives as long as the window.
//
// A page's controls are built when the page is first needed: when it becomes visible, when an entry
// is shown in it, when its Show handler runs, or when something asks for one of its controls. Until
// then the page is an empty widget of the window; the binding writes nothing into controls that do
// not exist yet, and whatever a page shows is written again whenever it is shown.
class EditorBinding : public QObject {
    Q_OBJECT

public:
    explicit EditorBinding(MainWindow& window);

    PageBinding& Binding() { return binding_; }
    // A control of the pages built so far, by name; nullptr when there is none (yet).
    QWidget* Control(const std::string& name) const;
    // A control of the pages by name, its page built first when it was not; nullptr when no page
    // has a control of that name.
    QWidget* EnsureControl(const std::string& name);

    // Builds the page of `kind` (for units, unit page `unitPage`) unless it was built already.
    void EnsurePage(int kind, int unitPage);
    // Builds every page (the probes and tests that walk all controls).
    void EnsureAllPages();
    bool PageBuilt(int kind, int unitPage) const;
    // The widget of a page of the window, built or not.
    QWidget* PageWidget(const PageMap& map) const;

    // Runs `prepare` for every page built so far and for every page built later, right after its
    // controls exist: what other parts of the window add to the controls (labels, hints, buttons'
    // commands) is added in one place, whenever the page comes.
    using PagePreparation = std::function<void(const PageMap& map, QWidget* page)>;
    void PrepareEveryPage(PagePreparation prepare);

    // Sizes the edit boxes of the built pages for the formats the start-up read.
    void FitToFormats();

    // The window is going: the controls' events reach the binding no more.
    void Release() { released_ = true; }

    // Shows entry `id` in the controls of page `page` (for units, the current unit page).
    void ShowEntry(int id, int page);
    // The Show handler of a page as the page switch runs it (string-table lists refill only then).
    void ShowPage(int kind, int unitPage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build(const PageMap& map);
    void Connect(const ControlRow& row);

    MainWindow& window_;
    ControlIndex index_;
    QtEditorControls controls_;
    PageBinding binding_;
    std::vector<const PageMap*> built_;
    std::vector<PagePreparation> preparations_;
    // The page whose handler ran when it became visible, until the events of that moment are done.
    std::optional<std::pair<int, int>> justShown_;
    bool released_ = false;
};

}  // namespace ostrel
