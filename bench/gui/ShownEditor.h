#pragma once
// The started and shown main window of the GUI benchmarks, over tables of varied values.
#include <QApplication>
#include <QTabWidget>
#include <cstdint>

#include "gui/MainWindow.h"
#include "support/VariedTable.h"

namespace ostrel::bench {

// Messages of the build folder (no configuration file) would be printed on every run.
class QuietUi : public HeadlessUi {
public:
    Button Message(MessageType, const std::string&, Buttons, Button safeDefault) override { return safeDefault; }
};

// A started and shown main window on page `kind` (for units, unit page `unitPage`), its table filled
// with varied values (every table with `allTables`).
struct ShownEditor {
    ShownEditor(int kind, int unitPage, bool allTables = false) : window(ui, OSTREL_BUILD_DIR "/") {
        started = window.Start();
        window.show();
        for (int k = 0; k < DatKindCount; ++k)
            if (allTables || k == kind) test::FillVaried(window.workspace().Doc.EditableTable(k), 12345u + k);
        window.Editors->setCurrentIndex(kind);
        if (kind == KindUnits) window.UnitTabs->setCurrentIndex(unitPage);
        QApplication::processEvents();
    }
    QuietUi ui;
    MainWindow window;
    bool started = false;
};

}  // namespace ostrel::bench
