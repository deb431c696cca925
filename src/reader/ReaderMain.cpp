// ostrel-mpq-reader ARCHIVE MAXSIZE NAME...: unpacks files of an archive for the program, which
// starts it, so that a fault of the MPQ library on damaged data ends this process only.
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "archives/ReaderProcess.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Each file is unpacked into a buffer of its size, one after another: keep freed buffers for
    // the next file instead of mapping fresh zeroed pages for every large one.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
    return ostrel::RunArchiveReader(argc, argv, STDOUT_FILENO);
}
