// The texts of Data/ that adapt the window: labels, hints and the FAQ.
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <map>

#include "editor/ControlMap.h"
#include "gui/EditorBinding.h"
#include "gui/MainWindow.h"
#include "gui/QtText.h"
#include "tools/Faq.h"
#include "tools/Labels.h"
#include "util/Error.h"
#include "util/FileIo.h"
#include "util/Text.h"

namespace ostrel {

namespace {

// The property that names a control whose focus shows a hint.
const char* const HintNameProperty = "hintName";

bool IsEditing(const ControlRow& row) {
    return row.Kind == ControlKind::Edit || row.Kind == ControlKind::Check || row.Kind == ControlKind::List;
}

// The controls of a page, built; with `editingOnly` those that edit a value and so carry a hint.
template <class Visit>
void ForEachControlOf(const PageMap& map, EditorBinding& pages, bool editingOnly, Visit visit) {
    for (const ControlGroup& group : map.Groups)
        for (const ControlRow& row : group.Rows) {
            if (editingOnly && !IsEditing(row)) continue;
            if (QWidget* control = pages.Control(row.Name)) visit(row.Name, control);
        }
}

// The same for every page built so far.
template <class Visit>
void ForEachControl(EditorBinding& pages, bool editingOnly, Visit visit) {
    for (const PageMap* map : AllPageMaps()) ForEachControlOf(*map, pages, editingOnly, visit);
}

class HintFilter : public QObject {
public:
    explicit HintFilter(MainWindow& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            window_.LoadHintExecute(watched->property(HintNameProperty).toString().toStdString());
            hinted_ = watched;
        } else if (event->type() == QEvent::Hide && watched == hinted_) {
            // Its page went out of sight: the hint of a control nobody sees would mislead.
            window_.LoadHintExecute("");
            hinted_ = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow& window_;
    QPointer<QObject> hinted_;  // the control whose hint is shown
};

// A caption that no longer fits its fixed width widens it, and with it every caption that shares
// its column, so the column stays aligned.
void FitCaption(QLabel* label) {
    const int wanted = label->sizeHint().width();
    const int width = label->maximumWidth();
    if (label->minimumWidth() != width || width >= wanted || !label->parentWidget()) return;
    for (QLabel* other : label->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (other->minimumWidth() == width && other->maximumWidth() == width) other->setFixedWidth(wanted);
}

}  // namespace

// ---- labels ----

void MainWindow::ReadLabels() {
    // The start-up asks once for every table; the file is read at the first.
    if (labelsRead_) return;
    labelsRead_ = true;
    const std::string path = workspace_->ProgramFile("Data/Labels.txt");
    if (!FileExists(path)) return;
    try {
        labels_ = LabelLines(LoadLines(path, ListFileLimit));
    } catch (const Error& error) {
        // The pages keep their own captions.
        workspace_->ui().Error(error.what());
        return;
    }
    // Pages built before (none, as the window starts) take them now; the others as they are built.
    for (const PageMap* map : AllPageMaps())
        if (pages_->PageBuilt(map->Kind, map->UnitPage)) ApplyLabels(*map, pages_->PageWidget(*map));
}

void MainWindow::ApplyLabels(const PageMap& map, QWidget* page) {
    if (labels_.empty()) return;
    // Component names are found without regard to letter case.
    std::map<std::string, std::pair<std::string, QWidget*>> controls;
    ForEachControlOf(map, *pages_, false, [&controls](const std::string& name, QWidget* control) {
        controls[ToLower(name)] = {name, control};
    });
    for (const LabelLine& line : labels_) {
        auto found = controls.find(ToLower(line.Control));
        if (found == controls.end()) continue;
        const auto& [name, control] = found->second;
        if (auto* label = page->findChild<QLabel*>(ToQt(CompanionLabelName(name)))) {
            label->setText(ToQt(CompanionLabelCaption(line.Caption)));
            FitCaption(label);
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            check->setText(ToQt(line.Caption));
        }
    }
}

// ---- hints ----

void MainWindow::ConnectHints() {
    hintFilter_ = new HintFilter(*this);
    pages_->PrepareEveryPage([this](const PageMap& map, QWidget*) {
        const bool show = workspace_->Options.ShowHints;
        ForEachControlOf(map, *pages_, true, [this, show](const std::string& name, QWidget* control) {
            control->setProperty(HintNameProperty, ToQt(name));
            control->installEventFilter(hintFilter_);
            control->setToolTip(ToQt(HintFor(workspace_->Hints, name, show)));
        });
    });
    // Labels are written into each page as it is built, after what Data/Labels.txt gave.
    pages_->PrepareEveryPage([this](const PageMap& map, QWidget* page) { ApplyLabels(map, page); });
}

void MainWindow::LoadHintExecute(const std::string& controlName) {
    InfoText->setPlainText(ToQt(HintFor(workspace_->Hints, controlName, workspace_->Options.ShowHints)));
}

void MainWindow::ApplyHintsOption() {
    const bool show = workspace_->Options.ShowHints;
    ForEachControl(*pages_, true, [this, show](const std::string& name, QWidget* control) {
        control->setToolTip(ToQt(HintFor(workspace_->Hints, name, show)));
    });
    if (!show) InfoText->clear();
}

// ---- FAQ ----

void MainWindow::LoadFAQ() {
    FAQMenu->clear();
    const Lines captions = FaqCaptions(workspace_->Faq);
    for (size_t i = 0; i < captions.size(); ++i) {
        QAction* item = FAQMenu->addAction(ToQt(captions[i]).replace('&', "&&"));
        const int position = static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, position] { FAQClickExecute(position); });
    }
    if (captions.empty()) workspace_->ui().Information(EmptyFaqMessage);
}

void MainWindow::FAQClickExecute(int item) {
    const Lines captions = FaqCaptions(workspace_->Faq);
    if (item < 0 || static_cast<size_t>(item) >= captions.size()) return;
    workspace_->ui().Information(FaqAnswerText(workspace_->Faq, item, captions[static_cast<size_t>(item)]));
}

}  // namespace ostrel
