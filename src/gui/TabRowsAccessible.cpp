/*
 * Presents a TabRows widget to accessibility tools as a page tab list with one page tab child per
 * tab, through a factory that Qt consults when it needs an interface for an object. The list
 * interface makes each tab's interface the first time that index is asked for, registers it with
 * QAccessible and keeps its id by index, so later queries return the same object. The destructor
 * unregisters them all. A tab interface keeps no state beyond its index and a guarded pointer to
 * the rows, and asks the rows for caption, place, current page and focus on every call, so it
 * always answers for the rows as they are now.
 */
#include "gui/TabRowsAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <map>

#include "gui/TabRows.h"

namespace ostrel {

namespace {

// One tab of the rows. It holds no object of its own: everything is asked of the rows.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TabAccessible(TabRows* rows, int index) : rows_(rows), index_(index) {}

    // The guarded pointer becomes null once the rows are destroyed, and a shrinking count leaves
    // higher indexes invalid, so a stale interface answers nothing instead of naming another tab.
    bool isValid() const override { return rows_ && index_ < rows_->Count(); }
    QObject* object() const override { return nullptr; }
    // Asked through QAccessible, so it is the same list interface the factory built for the rows.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(rows_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return rows_->Caption(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        // TabRect is in the rows' own coordinates, while tools expect the screen: only the corner
        // is mapped, and the size is kept.
        const QRect tab = rows_->TabRect(index_);
        return QRect(rows_->mapToGlobal(tab.topLeft()), tab.size());
    }

    // Only the current tab is selected, and it counts as focused only while the rows hold the
    // keyboard focus, which matches what focusChild reports.
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        const bool current = rows_->Current() == index_;
        s.selected = current;
        s.focused = current && rows_->hasFocus();
        s.invisible = !rows_->isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // The press goes through the rows' Choose, so a tool picks a page the same way the rows'
        // own code does.
        if (isValid() && name == pressAction()) rows_->Choose(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TabRows> rows_;
    int index_;
};

// The rows as a page tab list.
class TabRowsAccessible : public QAccessibleWidget {
public:
    explicit TabRowsAccessible(TabRows* rows) : QAccessibleWidget(rows, QAccessible::PageTabList) {}
    ~TabRowsAccessible() override {
        // Every id registered by child() is unregistered here, so that no tab interface outlives
        // its list.
        for (const auto& [index, id] : children_) QAccessible::deleteAccessibleInterface(id);
    }

    // Read live from the rows, so added or removed tabs show at once.
    int childCount() const override { return Rows()->Count(); }

    QAccessibleInterface* child(int index) const override {
        // Cached ids are never dropped when tabs go away, so this range check is what keeps a
        // removed index from being served.
        if (index < 0 || index >= childCount()) return nullptr;
        auto found = children_.find(index);
        if (found != children_.end()) return QAccessible::accessibleInterface(found->second);
        // Created lazily: child(2) asked twice returns the same registered interface both times.
        auto* tab = new TabAccessible(Rows(), index);
        children_[index] = QAccessible::registerAccessibleInterface(tab);
        return tab;
    }

    // Searches only tabs already created; an interface not made by this list gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : children_)
            if (QAccessible::accessibleInterface(id) == child) return index;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        // TabAt gives -1 where no tab stands, and that becomes nullptr.
        const int index = Rows()->TabAt(Rows()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        // A Current outside the tab range falls through child's range check to nullptr.
        return Rows()->hasFocus() ? child(Rows()->Current()) : nullptr;
    }

private:
    // The factory builds this interface only for TabRows objects, so the cast holds.
    TabRows* Rows() const { return static_cast<TabRows*>(widget()); }

    // Mutable because child(), a const method, fills it on demand.
    mutable std::map<int, QAccessible::Id> children_;
};

// Answers only for the TabRows class name; for any other name it returns nullptr, so Qt goes on to
// its other factories.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String(TabRows::staticMetaObject.className()) && object && object->isWidgetType())
        return new TabRowsAccessible(static_cast<TabRows*>(object));
    return nullptr;
}

}  // namespace

void InstallTabRowsAccessibility() {
    // A function-local static runs the lambda once, even with concurrent first calls, so the
    // factory is never installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace ostrel
