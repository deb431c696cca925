// Showing an entry with its previews in the real window, every graphic already read: the sprites
// page (sprite, selection circle, health bar), the units graphics page (size box and the unit's
// graphic through the tables) and the weapons page (command icon).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>

#include "../PreviewScene.h"
#include "support/DocumentSetup.h"
#include "gui/MainWindow.h"

namespace {

using namespace ostrel;
using bench::Graphics;

// The editor of the build folder with both previews on, a graphics archive of Graphics graphics, and
// tables whose chains lead to them; every entry of the page is shown once, so its graphics are kept.
struct PreviewEditor {
    PreviewEditor(int kind, int unitPage) : window(ui, OSTREL_BUILD_DIR "/") {
        started = window.Start();
        Workspace& ws = window.workspace();
        test::SetGameFile(ws, TblImages, archive.Strings());
        ws.GrpArchiveName = archive.path;
        ws.OpenGrpArchive();
        ws.Options.CirclePreview = true;
        ws.Options.ShowUnitSizePreview = 2;
        auto fill = [&](int k, int variable, auto value) {
            FileData& table = ws.Doc.EditableTable(k);
            for (int e = 0; e < table.OutputEntrycount(); ++e) table.SetValue(e, variable, value(e));
        };
        fill(KindImages, 0, [](int i) { return i % Graphics + 1; });
        fill(KindSprites, 0, [](int s) { return s % 300; });
        fill(KindSprites, 1, [](int s) { return 10 + s % 240; });
        fill(KindSprites, 4, [](int s) { return s % 10; });
        fill(KindSprites, 5, [](int s) { return s % 8; });
        fill(KindFlingy, 0, [](int f) { return f * 2; });
        fill(KindUnits, 0, [](int u) { return u % 209; });
        for (int v = 40; v <= 43; ++v) fill(KindUnits, v, [v](int u) { return 4 + (u + v) % 28; });
        fill(KindWeapons, 23, [](int w) { return w % 100; });
        window.show();
        window.Editors->setCurrentIndex(kind);
        if (kind == KindUnits) window.UnitTabs->setCurrentIndex(unitPage);
        QApplication::processEvents();
        count = ws.Doc.Table(kind).OutputEntrycount();
        for (int id = 0; id < count; ++id) window.ShowEntry(id, kind);
    }
    bench::GraphicsArchive archive;
    bench::QuietUi ui;
    MainWindow window;
    bool started = false;
    int count = 0;
};

void ShowEntries(benchmark::State& state, int kind, int unitPage, int first) {
    PreviewEditor editor(kind, unitPage);
    if (!editor.started || !editor.window.workspace().GrpArchive) return state.SkipWithError("the set-up failed");
    int id = first;
    for (auto _ : state) {
        editor.window.ShowEntry(id, kind);
        id = id + 1 == editor.count ? first : id + 1;
    }
}

// Sprites from 130 on have a circle and a health bar.
void BM_ShowEntrySpritesWithPreview(benchmark::State& state) { ShowEntries(state, KindSprites, -1, 130); }
void BM_ShowEntryUnitsGraphicsWithPreview(benchmark::State& state) { ShowEntries(state, KindUnits, 3, 0); }
void BM_ShowEntryWeaponsWithIcon(benchmark::State& state) { ShowEntries(state, KindWeapons, -1, 0); }

BENCHMARK(BM_ShowEntrySpritesWithPreview)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowEntryUnitsGraphicsWithPreview)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowEntryWeaponsWithIcon)->Unit(benchmark::kMicrosecond);

}  // namespace
