// The compare window's result list: two images tables that differ in every cell (about 16,000 rows)
// compared with "Compare!", from the click until the list has drawn itself.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <filesystem>

#include "gui/CompareFilesWindow.h"
#include "gui/MainWindow.h"

namespace {

using namespace ostrel;

// Answers every message with its safe default, so no message stops or slows the timed rounds.
class QuietUi : public HeadlessUi {
public:
    Button Message(MessageType, const std::string&, Buttons, Button safeDefault) override { return safeDefault; }
};

void BM_CompareImagesIntoTheList(benchmark::State& state) {
    QuietUi ui;
    MainWindow window(ui, OSTREL_BUILD_DIR "/");
    // Without a started window there is no images table to size the files by, so the benchmark is
    // skipped.
    if (!window.Start()) {
        state.SkipWithError("the start-up failed");
        return;
    }
    const FileData& images = window.workspace().Doc.Table(KindImages);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ostrel-compare-bench";
    std::filesystem::create_directories(folder);
    const std::string file1 = (folder / "images-a.dat").string(), file2 = (folder / "images-b.dat").string();
    // Both files take the loaded images table's size, one all zero bytes and the other all ones.
    WriteFileSafely(file1, Bytes(images.FileSize(), 0));
    WriteFileSafely(file2, Bytes(images.FileSize(), 1));

    // The window is shown and its events processed once before timing, so its first layout and
    // painting stay out of the rounds.
    CompareFilesWindow* box = window.CompareDialog();
    box->show();
    QApplication::processEvents();
    box->FileName1->setText(QString::fromStdString(file1));
    box->FileName1->setProperty("tag", KindImages);
    box->FileName2->setText(QString::fromStdString(file2));
    box->FileName2->setProperty("tag", KindImages);
    // repaint() paints the list's viewport at once, so each round's time runs from the click until
    // the list has drawn itself.
    for (auto _ : state) {
        box->ActionButton->click();
        box->CompareResult->viewport()->repaint();
    }
    // The row count comes from the last round's result.
    state.counters["rows"] = box->CompareResult->model()->rowCount();
    box->hide();
    // The temporary folder and both files are removed after the rounds.
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_CompareImagesIntoTheList)->Unit(benchmark::kMillisecond);
