// The floor of the editor's start-up: a bare Qt program that shows one window of the editor's first
// size and writes it as a PNG, as `ostrel --screenshot FILE` does. Start-up time and memory of the
// editor are measured against this program's.
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <iostream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: ostrel_bare_window FILE\n";
        return 2;
    }
    constexpr int Width = 800;
    constexpr int Height = 580;
    QMainWindow window;
    window.resize(Width, Height);
    window.show();
    QApplication::processEvents();
    if (!window.grab().save(argv[1], "PNG")) {
        std::cerr << "ostrel_bare_window: could not write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
