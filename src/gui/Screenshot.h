#pragma once
#include <QString>

namespace ostrel {

class MainWindow;

// Shows page `page` (when not -1) with entry `entry` selected (when not -1), lets the window settle
// and writes it as a PNG. Returns an error text, empty on success.
QString WriteScreenshot(MainWindow& window, const QString& file, int page, int entry);

}  // namespace ostrel
