// Self-executing patches as their stub reads them: the layout after the program, whatever it holds.
#include "FuzzTarget.h"
#include "../../../resources/patchstub/PatchLayout.h"

OSTREL_FUZZ_TARGET(patch) {
    using namespace ostrel::patchstub;
    PatchFile file(ostrel::fuzz::ScratchFile(data, size, ".exe"));
    Layout layout;
    std::string error;
    if (ReadLayout(file, layout, error) &&
        (layout.archiveOffset % Alignment != 0 || layout.archiveOffset + layout.archiveSize != file.Size()))
        __builtin_trap();
    return 0;
}
