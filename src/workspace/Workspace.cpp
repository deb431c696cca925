/*
 * Sets up the workspace's starting state, its path helpers and its page captions. The constructor
 * ends ProgramDir with a separator so relative parts can be appended directly. It sets every
 * kind's sort mode to 2 and marks every list for refilling. Captions live in PageCaptions, and
 * each change is passed on to the Ui.
 */
#include "workspace/Workspace.h"

#include "util/Paths.h"

namespace ostrel {

Workspace::Workspace(Ui& ui, std::string programDir) : ProgramDir(std::move(programDir)), ui_(ui) {
    if (!ProgramDir.empty() && ProgramDir.back() != '/' && ProgramDir.back() != '\\') ProgramDir += PathSeparator();
    SortMode.fill(2);
    RefillLists.fill(true);
    for (int k = 0; k < DatKindCount; ++k) PageCaptions[static_cast<size_t>(k)] = PageCaption(k);
}

std::string Workspace::ProgramPath(const std::string& relative) const {
    return ProgramDir + NormalizeSeparators(relative);
}

std::string Workspace::ProgramFile(const std::string& relative) const {
    return ResolveNoCase(ProgramDir, NormalizeSeparators(relative));
}

std::string Workspace::DefaultDatPath(int kind) const { return ::ostrel::DefaultDatPath(ProgramDir, kind); }

void Workspace::SetPageCaption(int kind, const std::string& caption) {
    PageCaptions[static_cast<size_t>(kind)] = caption;
    ui_.ShowPageCaption(kind, caption);
}

void Workspace::FramePageCaption(int kind) {
    const std::string& caption = PageCaptions[static_cast<size_t>(kind)];
    // A caption that already holds "=" counts as framed, so framing twice adds nothing.
    if (caption.find('=') == std::string::npos) SetPageCaption(kind, "=" + caption + "=");
}

void Workspace::UnframePageCaption(int kind) {
    const std::string& caption = PageCaptions[static_cast<size_t>(kind)];
    // Example: "=Units=" becomes "Units".
    if (caption.find('=') != std::string::npos && caption.size() >= 2)
        SetPageCaption(kind, caption.substr(1, caption.size() - 2));
}

}  // namespace ostrel
