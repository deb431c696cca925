// The previews in the engine: a sprite with its selection circle and health bar, with the graphics
// kept from earlier drawings, and read from the archive and decoded every time; the command icons
// of the icon graphic in Default/, one after another as the icon pages show them.
#include <benchmark/benchmark.h>

#include "PreviewScene.h"
#include "support/DocumentSetup.h"
#include "archives/Grp.h"
#include "dat/FormatFiles.h"
#include "workspace/Previews.h"
#include "workspace/Workspace.h"

namespace {

using namespace ostrel;
using bench::Graphics;

// The build folder's formats, an archive of Graphics graphics, and sprites and images that lead to them.
struct SpriteScene {
    SpriteScene() {
        for (int k = 0; k < DatKindCount; ++k) LoadFormatFile(ws.Doc.EditableTable(k), k, ws.ProgramDir);
        test::SetGameFile(ws, TblImages, archive.Strings());
        ws.GrpArchiveName = archive.path;
        ws.OpenGrpArchive();
        FileData& images = ws.Doc.EditableTable(KindImages);
        for (int i = 0; i < images.OutputEntrycount(); ++i) images.SetValue(i, 0, i % Graphics + 1);
        FileData& sprites = ws.Doc.EditableTable(KindSprites);
        for (int s = 0; s < sprites.OutputEntrycount(); ++s) sprites.SetValue(s, 0, s % 300);
    }

    void Draw(int sprite) {
        benchmark::DoNotOptimize(previews.Sprite(sprite, sprite % 10, 3));
        benchmark::DoNotOptimize(previews.HealthBar(sprite % 255));
    }

    bench::GraphicsArchive archive;
    bench::QuietUi ui;
    Workspace ws{ui, OSTREL_BUILD_DIR "/"};
    Previews previews{ws};
};

void BM_SpritePreviewFromCache(benchmark::State& state) {
    SpriteScene scene;
    if (!scene.ws.GrpArchive) return state.SkipWithError("the archive did not open");
    for (int s = 130; s < 517; ++s) scene.Draw(s);
    int sprite = 130;
    for (auto _ : state) {
        scene.Draw(sprite);
        sprite = sprite == 516 ? 130 : sprite + 1;
    }
}

void BM_SpritePreviewReadEachTime(benchmark::State& state) {
    SpriteScene scene;
    if (!scene.ws.GrpArchive) return state.SkipWithError("the archive did not open");
    int sprite = 130;
    for (auto _ : state) {
        scene.previews.Cache().Clear();
        scene.Draw(sprite);
        sprite = sprite == 516 ? 130 : sprite + 1;
    }
}

void BM_CommandIcon(benchmark::State& state) {
    bench::QuietUi ui;
    Workspace ws{ui, OSTREL_BUILD_DIR "/"};
    ws.LoadCustomFile(CustomIconsFile, ws.DefaultCustomFilePath(CustomIconsFile));
    Previews previews{ws};
    const int icons = ReadGrpHeader(ws.Doc.GameIcons().Data).FrameCount;
    if (icons == 0) return state.SkipWithError("the icon graphic has no icons");
    int icon = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(previews.CommandIcon(icon));
        icon = icon + 1 == icons ? 0 : icon + 1;
    }
}

BENCHMARK(BM_SpritePreviewFromCache);
BENCHMARK(BM_SpritePreviewReadEachTime);
BENCHMARK(BM_CommandIcon);

}  // namespace
