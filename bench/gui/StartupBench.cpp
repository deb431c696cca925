// Start-up of the editor until its main window is shown: the whole FormCreate (eleven formats,
// lists and default tables), the first page switch and the first drawing.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "gui/MainWindow.h"

namespace {

// Says nothing: the build folder has no configuration file, and its message would be printed on
// every round.
class SilentUi : public ostrel::HeadlessUi {
public:
    ostrel::Button Message(ostrel::MessageType, const std::string&, ostrel::Buttons,
                           ostrel::Button safeDefault) override {
        return safeDefault;
    }
};

void BM_StartupUntilShown(benchmark::State& state) {
    for (auto _ : state) {
        SilentUi ui;
        ostrel::MainWindow window(ui, OSTREL_BUILD_DIR "/");
        if (!window.Start()) {
            state.SkipWithError("the start-up failed");
            break;
        }
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.CurrentTree());
    }
}

BENCHMARK(BM_StartupUntilShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
