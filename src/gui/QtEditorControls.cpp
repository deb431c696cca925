/*
 * Implements the editor's control port over Qt widgets, looked up by name in the page index. Each
 * getter gives a neutral value (empty text, -1, 0 or false) when the name is missing or belongs to
 * another kind of widget, and each setter then does nothing. Questions about the selection and the
 * unit page go to the main window, the decimal separator comes from the locale, and the drawing
 * hooks are passed on to PreviewPainter.
 */
#include "gui/QtEditorControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>

#include "gui/MainWindow.h"
#include "gui/QtText.h"
#include "gui/UpDownButtons.h"
#include "tools/Labels.h"

namespace ostrel {

QtEditorControls::QtEditorControls(MainWindow& window, const ControlIndex& index)
    : window_(window), index_(index), previews_(window.workspace(), index) {}

template <class Widget>
Widget* QtEditorControls::Find(const std::string& name) const {
    auto found = index_.find(name);
    // qobject_cast yields null when the widget under the name is not of the asked type, so a name
    // of the wrong kind reads just like a missing one.
    return found == index_.end() ? nullptr : qobject_cast<Widget*>(found->second);
}

std::string QtEditorControls::Text(const std::string& name) const {
    auto* edit = Find<QLineEdit>(name);
    return edit ? FromQt(edit->text()) : std::string();
}

void QtEditorControls::SetText(const std::string& name, const std::string& text) {
    auto* edit = Find<QLineEdit>(name);
    if (!edit) return;
    const QString shown = ToQt(text);
    // The same text again keeps the cursor where the person types.
    if (edit->text() == shown) return;
    const QSignalBlocker blocker(edit);
    edit->setText(shown);
    // A box that is not being typed in shows its text from the first character, so a text wider
    // than the box is never read by its end alone.
    if (!edit->hasFocus()) edit->setCursorPosition(0);
}

std::string QtEditorControls::Caption(const std::string& name) const {
    // A field's caption is its companion label's text; a check box carries its own.
    if (auto* label = window_.findChild<QLabel*>(ToQt(CompanionLabelName(name)))) return FromQt(label->text());
    if (auto* check = Find<QCheckBox>(name)) return FromQt(check->text());
    return "";
}

int QtEditorControls::ItemIndex(const std::string& name) const {
    auto* list = Find<QComboBox>(name);
    return list ? list->currentIndex() : -1;
}

void QtEditorControls::SetItemIndex(const std::string& name, int index) {
    if (auto* list = Find<QComboBox>(name)) {
        const QSignalBlocker blocker(list);
        // The blocker holds only for this call, so the programmatic choice raises no
        // currentIndexChanged.
        list->setCurrentIndex(index);
    }
}

int QtEditorControls::ItemCount(const std::string& name) const {
    auto* list = Find<QComboBox>(name);
    return list ? list->count() : 0;
}

Lines QtEditorControls::Items(const std::string& name) const {
    Lines items;
    if (auto* list = Find<QComboBox>(name)) {
        items.reserve(static_cast<size_t>(list->count()));
        for (int i = 0; i < list->count(); ++i) items.push_back(FromQt(list->itemText(i)));
    }
    return items;
}

void QtEditorControls::SetItems(const std::string& name, const Lines& items) {
    auto* list = Find<QComboBox>(name);
    if (!list) return;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) texts.push_back(ToQt(item));
    const QSignalBlocker blocker(list);
    // Clearing and refilling happen under one blocker, so neither the removal of the old items nor
    // the new first item raises an index change.
    list->clear();
    list->addItems(texts);
    // After filling, no item is chosen, and ItemIndex reads -1 until SetItemIndex picks one.
    list->setCurrentIndex(-1);
}

bool QtEditorControls::Checked(const std::string& name) const {
    auto* check = Find<QCheckBox>(name);
    // A missing box reads as unchecked.
    return check && check->isChecked();
}

void QtEditorControls::SetChecked(const std::string& name, bool checked) {
    if (auto* check = Find<QCheckBox>(name)) {
        const QSignalBlocker blocker(check);
        check->setChecked(checked);
    }
}

void QtEditorControls::SetEnabled(const std::string& name, bool enabled) {
    auto found = index_.find(name);
    // Enabling and showing work on any widget in the index, not only on one type.
    if (found != index_.end()) found->second->setEnabled(enabled);
}

void QtEditorControls::SetVisible(const std::string& name, bool visible) {
    auto found = index_.find(name);
    if (found != index_.end()) found->second->setVisible(visible);
}

void QtEditorControls::SetPosition(const std::string& name, int position) {
    // Only UpDownButtons take a position; any other name is ignored.
    if (auto* upDown = Find<UpDownButtons>(name)) upDown->SetPosition(position);
}

TreeSelection QtEditorControls::Selection() const {
    TreeSelection selection;
    // Selected is filled only when the current tree has a current item, otherwise it keeps
    // TreeSelection's default; All is always asked of the window.
    if (window_.CurrentTree() && window_.CurrentTree()->currentItem()) selection.Selected = window_.SelectedEntryId();
    selection.All = window_.SelectedEntryIds();
    return selection;
}

int QtEditorControls::ActiveUnitPage() const { return window_.UnitTabs->currentIndex(); }

char QtEditorControls::DecimalSeparator() const {
    // The engine writes numbers in single bytes; a separator beyond ASCII falls back to the point.
    const QString point = QLocale().decimalPoint();
    // A locale with "," gives ','; a separator of more than one character or one beyond ASCII,
    // such as U+066B, gives '.'.
    return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode()) : '.';
}

}  // namespace ostrel
