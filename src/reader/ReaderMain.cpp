// ostrel-mpq-reader ARCHIVE MAXSIZE NAME...: unpacks files of an archive for the program, which
// starts it, so that a fault of the MPQ library on damaged data ends this process only.
#include <unistd.h>

#include "archives/ReaderProcess.h"

int main(int argc, char** argv) { return ostrel::RunArchiveReader(argc, argv, STDOUT_FILENO); }
