#pragma once
#include <QString>
#include <string>

namespace ostrel {

// Texts of the engine are bytes; ours are UTF-8, but list files written on Windows are often in the
// Windows code page. Invalid UTF-8 is therefore read as Latin-1 rather than turned into "?".
QString ToQt(const std::string& text);
// The text as the engine keeps it (UTF-8).
std::string FromQt(const QString& text);

}  // namespace ostrel
