#pragma once
#include <string>

#include "support/TempDir.h"

namespace ostrel::test {

// A program folder the whole start-up runs in: the real Formats/ and Data/ of the source tree, and
// in Default/ zero-filled DAT files of the right sizes, empty string tables, an icon file, and an
// Ostrel.ini, so that a start-up says nothing.
class StartupFolder : public ProgramFolderFixture {
public:
    StartupFolder();

    // Section "Files" naming the folder's game folder, for tests that write an Ostrel.ini of their own.
    std::string GameLine() const;

    // The size of a kind's DAT file by its format.
    static uint32_t DatSize(int kind);
};

}  // namespace ostrel::test
