// The program entry: the editor, or with --screenshot a headless run that writes the main window as
// a picture.
#include <QApplication>
#include <QCommandLineParser>
#include <iostream>

#include "gui/Application.h"
#include "gui/AuxiliaryWindows.h"
#include "gui/Launch.h"
#include "gui/MainWindow.h"
#include "gui/QtUi.h"
#include "gui/Screenshot.h"
#include "util/Paths.h"

namespace {

// Returns -1 when the option is not given, so callers can tell "absent" from 0; a value that is
// not a number or is below 0 prints the complaint and leaves ok false, e.g. "--page -3" returns -3
// with ok false.
int IntOption(const QCommandLineParser& parser, const QString& name, bool& ok) {
    if (!parser.isSet(name)) return -1;
    int value = parser.value(name).toInt(&ok);
    if (!ok || value < 0) {
        std::cerr << "ostrel: --" << name.toStdString() << " needs a number of 0 or more\n";
        ok = false;
    }
    return value;
}

}  // namespace

int main(int argc, char* argv[]) {
    ostrel::Application app(argc, argv);
    QApplication::setApplicationName("Ostrel");

    QCommandLineParser parser;
    parser.setApplicationDescription("Ostrel, an editor for the DAT tables of StarCraft and Brood War.");
    parser.addHelpOption();
    parser.addOption({"screenshot", "Start without asking anything, write the main window to FILE (PNG) and exit.",
                      "FILE"});
    parser.addOption({"page", "With --screenshot: show editor page K (0 units ... 10 orders).", "K"});
    parser.addOption({"entry", "With --screenshot: select entry N.", "N"});
    parser.addPositionalArgument("file", "A DAT file or an archive to open.", "[file]");
    parser.process(app);

    const bool screenshot = parser.isSet("screenshot");
    bool ok = true;
    const int page = IntOption(parser, "page", ok);
    const int entry = IntOption(parser, "entry", ok);
    // A bad --page or --entry ends with status 2 before any window is made; later failures end
    // with 1.
    if (!ok) return 2;

    ostrel::QtUi ui(screenshot);
    // Errors the application reports while running are shown through the same ui as the window's
    // own.
    app.SetReport([&ui](const std::string& message) { ui.Error(message); });
    ostrel::MainWindow window(ui, ostrel::ProgramFolder(argv[0]), parser.positionalArguments());
    // The window needs the ui to be built, so the ui can only be given the window as its parent
    // afterwards.
    ui.SetParent(&window);
    if (!window.Start()) return 1;

    if (screenshot) {
        window.show();
        // page and entry are -1 here when they were not given on the command line.
        const QString error = ostrel::WriteScreenshot(window, parser.value("screenshot"), page, entry);
        if (!error.isEmpty()) {
            std::cerr << "ostrel: " << error.toStdString() << '\n';
            return 1;
        }
        return 0;
    }

    // The value ShowMainWindow returns stays alive in splash until exec returns.
    auto splash = ostrel::ShowMainWindow(window);
    return QApplication::exec();
}
