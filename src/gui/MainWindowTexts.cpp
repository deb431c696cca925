// The texts of Data/ that adapt the window: labels, hints and the FAQ.
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <map>

#include "editor/ControlMap.h"
#include "gui/EditorBinding.h"
#include "gui/MainWindow.h"
#include "gui/QtText.h"
#include "tools/Faq.h"
#include "tools/Labels.h"
#include "util/FileIo.h"
#include "util/Text.h"

namespace ostrel {

namespace {

// The property that names a control whose focus shows a hint.
const char* const HintNameProperty = "hintName";

bool IsEditing(const ControlRow& row) {
    return row.Kind == ControlKind::Edit || row.Kind == ControlKind::Check || row.Kind == ControlKind::List;
}

// The controls of the editor pages; with `editingOnly` those that edit a value and so carry a hint.
template <class Visit>
void ForEachControl(EditorBinding& pages, bool editingOnly, Visit visit) {
    for (const PageMap* map : AllPageMaps())
        for (const ControlGroup& group : map->Groups)
            for (const ControlRow& row : group.Rows) {
                if (editingOnly && !IsEditing(row)) continue;
                if (QWidget* control = pages.Control(row.Name)) visit(row.Name, control);
            }
}

class HintFilter : public QObject {
public:
    explicit HintFilter(MainWindow& window) : QObject(&window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            window_.LoadHintExecute(watched->property(HintNameProperty).toString().toStdString());
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow& window_;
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
    const std::string path = workspace_->ProgramFile("Data/Labels.txt");
    if (!FileExists(path)) return;
    // Component names are found without regard to letter case.
    std::map<std::string, std::pair<std::string, QWidget*>> controls;
    ForEachControl(*pages_, false, [&controls](const std::string& name, QWidget* control) {
        controls[ToLower(name)] = {name, control};
    });
    for (const LabelLine& line : LabelLines(LoadLines(path))) {
        auto found = controls.find(ToLower(line.Control));
        if (found == controls.end()) continue;
        const auto& [name, control] = found->second;
        if (auto* label = findChild<QLabel*>(ToQt(CompanionLabelName(name)))) {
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
    ForEachControl(*pages_, true, [this](const std::string& name, QWidget* control) {
        control->setProperty(HintNameProperty, ToQt(name));
        control->installEventFilter(hintFilter_);
    });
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
