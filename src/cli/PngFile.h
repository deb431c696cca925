#pragma once
#include <string>

#include "archives/Picture.h"

namespace ostrel::cli {

// Writes a picture as an 8-bit RGBA PNG (unpainted pixels fully transparent), safely: a failure
// leaves an existing file as it was. Throws Error saying why.
void WritePng(const std::string& path, const Picture& picture);

}  // namespace ostrel::cli
