#pragma once

namespace ostrel {

// The ten user options; each field's name is also its key in section "Options" of the configuration
// file. The initial values here are what the program uses until the configuration is read.
struct ProgramOptions {
    int StartEditor = 0;
    int ShowUnitSizePreview = 2;
    bool ShowHints = true;
    bool ConfirmOnExit = true;
    bool ShowSplash = true;
    bool UseBackwardReporting = true;
    bool UseCustomLabels = false;
    bool CirclePreview = true;
    bool UseOldOpenDirectory = false;
    bool LoadGRPFromMPQ = true;
};

}  // namespace ostrel
