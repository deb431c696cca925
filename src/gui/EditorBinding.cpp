#include "gui/EditorBinding.h"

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
}  // namespace

EditorBinding::EditorBinding(MainWindow& window)
    : QObject(&window), window_(window), controls_(window, index_), binding_(window.workspace(), controls_) {
    for (const PageMap* map : AllPageMaps()) {
        QWidget* page = map->Kind == KindUnits ? window.UnitPages[static_cast<size_t>(map->UnitPage)]
                                               : window.EditorPages[static_cast<size_t>(map->Kind)];
        BuildPage(page, *map, index_, window.workspace().Tables[static_cast<size_t>(map->Kind)]);
        page->setProperty(KindProperty, map->Kind);
        page->setProperty(UnitPageProperty, map->UnitPage);
        page->installEventFilter(this);
        for (const ControlGroup& group : map->Groups)
            for (const ControlRow& row : group.Rows) Connect(row);
    }
    ConnectHealthBarPaint(controls_.Painter(), index_);
}

void EditorBinding::FitToFormats() {
    for (const PageMap* map : AllPageMaps())
        FitEditBoxes(*map, index_, window_.workspace().Tables[static_cast<size_t>(map->Kind)]);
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
    // A page picked by a person became visible a moment ago and ran its handler already; the page
    // switch then adds only the string tables, so that a missing list is reported once.
    if (window_.PageSwitching && justShown_ == std::pair(kind, unitPage))
        binding_.RefillStringTableLists(kind, unitPage);
    else
        binding_.ShowPage(kind, unitPage, window_.PageSwitching);
}

bool EditorBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const QVariant name = watched->property(ControlNameProperty);
        if (name.isValid()) binding_.ExitEdit(name.toString().toStdString());
    } else if (event->type() == QEvent::Show) {
        // A page that becomes visible fills its lists, as its Show handler does.
        const QVariant kind = watched->property(KindProperty);
        if (kind.isValid()) {
            justShown_ = std::pair(kind.toInt(), watched->property(UnitPageProperty).toInt());
            binding_.ShowPage(justShown_->first, justShown_->second, false);
            QTimer::singleShot(0, this, [this] { justShown_.reset(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ostrel
