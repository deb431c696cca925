/*
 * Puts the main window on the asked page and entry, lets the pending events run, then grabs the
 * window into a PNG file. Each failing step returns its own error text: a page out of range, an
 * entry out of range or not listed, or a file that cannot be written.
 */
#include "gui/Screenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTabWidget>

#include "gui/MainWindow.h"

namespace ostrel {

QString WriteScreenshot(MainWindow& window, const QString& file, int page, int entry) {
    if (page >= 0) {
        if (page >= DatKindCount) return QString("There is no page %1; pages are 0 to %2.").arg(page).arg(DatKindCount - 1);
        {
            // The page control is switched with its signals blocked, and the switch is then
            // carried out once through ChangeTabExecute.
            const QSignalBlocker blocker(window.Editors);
            window.Editors->setCurrentIndex(page);
        }
        window.ChangeTabExecute();
    }
    if (entry >= 0) {
        const int kind = window.workspace().CurrentKind;
        const int count = window.workspace().Doc.Table(kind).OutputEntrycount();
        // The bound is the page's output entry count, so for a count of 10 entries 0 to 9 are
        // allowed.
        if (entry >= count)
            return QString("There is no entry %1 on this page; its entries are 0 to %2.").arg(entry).arg(count - 1);
        window.SelectNode(kind, window.FindEntryNode(entry, kind));
        // An entry in range may still have no node in the tree; reading back the selection catches
        // that.
        if (window.SelectedEntryId() != entry) return QString("Entry %1 is not listed on this page.").arg(entry);
    }
    // Lets pending layout and paint events run before the grab, so the picture shows the new page.
    QApplication::processEvents();
    if (!window.grab().save(file, "PNG")) return "Could not write \"" + file + "\".";
    return {};
}

}  // namespace ostrel
