#pragma once
// The started and shown main window of the GUI benchmarks, over tables of varied values.
#include <QApplication>
#include <QTabWidget>
#include <cstdint>

#include "gui/MainWindow.h"

namespace ostrel::bench {

// Messages of the build folder (no configuration file) would be printed on every run.
class QuietUi : public HeadlessUi {
public:
    Button Message(MessageType, const std::string&, Buttons, Button safeDefault) override { return safeDefault; }
};

// Fills a table with varied byte values (the placeholder tables hold zeros), so that showing one
// entry after another changes every control and references spread over many entries.
inline void FillVaried(FileData& table, uint32_t seed) {
    for (int e = 0; e < table.OutputEntrycount(); ++e)
        for (int v = 0; v < table.Varcount(); ++v) {
            seed = seed * 1103515245u + 12345u;
            table.SetValue(e, v, static_cast<int32_t>(seed >> 16 & 0xFFu));
        }
}

// A started and shown main window on page `kind` (for units, unit page `unitPage`), its table filled
// with varied values (every table with `allTables`).
struct ShownEditor {
    ShownEditor(int kind, int unitPage, bool allTables = false) : window(ui, OSTREL_BUILD_DIR "/") {
        started = window.Start();
        window.show();
        for (int k = 0; k < DatKindCount; ++k)
            if (allTables || k == kind) FillVaried(window.workspace().Tables[static_cast<size_t>(k)], 12345u + k);
        window.Editors->setCurrentIndex(kind);
        if (kind == KindUnits) window.UnitTabs->setCurrentIndex(unitPage);
        QApplication::processEvents();
    }
    QuietUi ui;
    MainWindow window;
    bool started = false;
};

}  // namespace ostrel::bench
