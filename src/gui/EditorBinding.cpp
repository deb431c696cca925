#include "gui/EditorBinding.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "gui/MainWindow.h"
#include "gui/UpDownButtons.h"

namespace ostrel {

namespace {
// Which page a page widget is: its kind and unit page.
const char* const KindProperty = "editorKind";
const char* const UnitPageProperty = "editorUnitPage";
// A bound edit box tells its focus-out apart by this property.
const char* const ControlNameProperty = "controlName";

// Runs `before` when any shortcut of the program is about to run its command.
class ShortcutWatch : public QObject {
public:
    ShortcutWatch(QObject* parent, std::function<void()> before) : QObject(parent), before_(std::move(before)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) before_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> before_;
};
}  // namespace

EditorBinding::EditorBinding(MainWindow& window)
    : QObject(&window), window_(window), controls_(window, index_), binding_(window.workspace(), controls_) {
    for (const PageMap* map : AllPageMaps()) {
        QWidget* page = PageWidget(*map);
        page->setProperty(KindProperty, map->Kind);
        page->setProperty(UnitPageProperty, map->UnitPage);
        page->installEventFilter(this);
    }
    // A command's shortcut ends the typing under way before the command acts (a save, a copy, a
    // page switch), as leaving the box would.
    qApp->installEventFilter(new ShortcutWatch(this, [this] {
        if (!released_) binding_.FinishTyping();
    }));
}

QWidget* EditorBinding::PageWidget(const PageMap& map) const {
    return map.Kind == KindUnits ? window_.UnitPages[static_cast<size_t>(map.UnitPage)]
                                 : window_.EditorPages[static_cast<size_t>(map.Kind)];
}

bool EditorBinding::PageBuilt(int kind, int unitPage) const {
    const PageMap* map = EditorPageMap(kind, unitPage);
    return map && std::find(built_.begin(), built_.end(), map) != built_.end();
}

void EditorBinding::EnsurePage(int kind, int unitPage) {
    const PageMap* map = EditorPageMap(kind, unitPage);
    if (map && !PageBuilt(kind, unitPage)) Build(*map);
}

void EditorBinding::EnsureAllPages() {
    for (const PageMap* map : AllPageMaps()) EnsurePage(map->Kind, map->UnitPage);
}

void EditorBinding::Build(const PageMap& map) {
    QWidget* page = PageWidget(map);
    BuildPage(page, map, index_, window_.workspace().Doc.Table(map.Kind));
    for (const ControlGroup& group : map.Groups)
        for (const ControlRow& row : group.Rows) Connect(row);
    built_.push_back(&map);
    // Children added to a page on screen stay hidden until shown; the page shows them at once, in
    // the same paint as the page itself.
    if (page->isVisible())
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
    for (const PagePreparation& prepare : preparations_) prepare(map, page);
}

void EditorBinding::PrepareEveryPage(PagePreparation prepare) {
    for (const PageMap* map : built_) prepare(*map, PageWidget(*map));
    preparations_.push_back(std::move(prepare));
}

QWidget* EditorBinding::EnsureControl(const std::string& name) {
    if (QWidget* control = Control(name)) return control;
    for (const PageMap* map : AllPageMaps()) {
        const bool isPanel = std::any_of(map->Groups.begin(), map->Groups.end(),
                                         [&name](const ControlGroup& group) { return group.PanelName == name; });
        if (isPanel || FindRow(*map, name)) {
            EnsurePage(map->Kind, map->UnitPage);
            return Control(name);
        }
    }
    return nullptr;
}

void EditorBinding::FitToFormats() {
    for (const PageMap* map : built_)
        FitEditBoxes(*map, index_, window_.workspace().Doc.Table(map->Kind));
}

void EditorBinding::ShowEntry(int id, int page) {
    EnsurePage(page, page == KindUnits ? controls_.ActiveUnitPage() : -1);
    binding_.ShowEntry(id, page);
}

QWidget* EditorBinding::Control(const std::string& name) const {
    auto found = index_.find(name);
    return found == index_.end() ? nullptr : found->second;
}

void EditorBinding::Connect(const ControlRow& row) {
    QWidget* widget = Control(row.Name);
    const std::string name = row.Name;
    auto change = [this, name] { binding_.ChangeDataBox(name); };
    switch (row.Kind) {
        case ControlKind::Edit:
            if (row.Disabled) break;  // display-only
            connect(static_cast<QLineEdit*>(widget), &QLineEdit::textChanged, this, change);
            // Enter ends the typing as leaving the box does.
            connect(static_cast<QLineEdit*>(widget), &QLineEdit::returnPressed, this,
                    [this, name] { binding_.ExitEdit(name); });
            widget->setProperty(ControlNameProperty, QString::fromStdString(name));
            widget->installEventFilter(this);
            break;
        case ControlKind::Check: connect(static_cast<QCheckBox*>(widget), &QCheckBox::toggled, this, change); break;
        case ControlKind::List: connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this, change); break;
        case ControlKind::UpDown:
            connect(static_cast<UpDownButtons*>(widget), &UpDownButtons::Stepped, this, [this, name](int direction) {
                if (name == "SpriteHPBarboxUpDown")
                    binding_.SpriteHPBarboxUpDownClick(direction);
                else
                    binding_.UnitTimeSecUpDownChangingEx(name, direction);
            });
            break;
        case ControlKind::Button:
            // Jump and "Check ->" buttons are the cross references' to connect.
            if (name == "OrdHighlightClear")
                connect(static_cast<QPushButton*>(widget), &QPushButton::clicked, this,
                        [this] { binding_.OrdHighlightClearClick(); });
            break;
        case ControlKind::Preview: break;
    }
}

void EditorBinding::ShowPage(int kind, int unitPage) {
    EnsurePage(kind, unitPage);
    // A page picked by a person became visible a moment ago and ran its handler already; the page
    // switch then adds only the string tables, so that a missing list is reported once.
    if (window_.PageSwitching && justShown_ == std::pair(kind, unitPage))
        binding_.RefillStringTableLists(kind, unitPage);
    else
        binding_.ShowPage(kind, unitPage, window_.PageSwitching);
}

bool EditorBinding::eventFilter(QObject* watched, QEvent* event) {
    if (released_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        const QVariant name = watched->property(ControlNameProperty);
        if (name.isValid()) binding_.ExitEdit(name.toString().toStdString());
    } else if (event->type() == QEvent::Show) {
        // A page that becomes visible fills its lists, as its Show handler does.
        const QVariant kind = watched->property(KindProperty);
        if (kind.isValid()) {
            justShown_ = std::pair(kind.toInt(), watched->property(UnitPageProperty).toInt());
            EnsurePage(justShown_->first, justShown_->second);
            binding_.ShowPage(justShown_->first, justShown_->second, false);
            QTimer::singleShot(0, this, [this] { justShown_.reset(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ostrel
