// The game's installation and the archives that stay open.
#include "util/FileIo.h"
#include "workspace/Workspace.h"

namespace ostrel {

void Workspace::FindGame(const std::string& configuredDir) {
    if (!configuredDir.empty() && DirectoryExists(configuredDir)) {
        GameDir = configuredDir;
        GameFound = true;
    }
    if (!GameFound) {
        if (std::optional<std::string> installPath = RegistryInstallPath()) {
            GameDir = *installPath;
            GameFound = !GameDir.empty() && DirectoryExists(GameDir);
        }
    }
    if (!GameFound &&
        ui_.Message(MessageType::Information,
                    "Ostrel could not find information about an installation of Starcraft in the config file and the "
                    "registry. Would you like to find the StarCraft directory yourself?",
                    ButtonYes | ButtonNo, ButtonNo) == ButtonYes) {
        std::optional<std::string> chosen = ui_.ChooseFolder("Locate the Starcraft directory or press ESC to cancel", "");
        if (chosen && !chosen->empty() && DirectoryExists(*chosen)) {
            GameDir = *chosen;
            GameFound = true;
        }
    }
    if (!GameFound)
        ui_.Information("Ostrel could not find an installation of Starcraft on this computer.GRP previews will be disabled.");
    if (GameFound && !GameDir.empty()) BaseArchives = OpenBaseArchives(GameDir);
}

void Workspace::OpenGrpArchive() {
    GrpArchive.reset();
    if (!GrpArchiveName.empty()) GrpArchive = MpqArchive::Open(GrpArchiveName, PriorityGrpArchive);
}

ArchiveSet Workspace::OpenArchives() const {
    ArchiveSet set{ImportArchive.get(), GrpArchive.get()};
    for (const MpqArchivePtr& archive : BaseArchives) set.Add(archive.get());
    return set;
}

std::optional<Bytes> Workspace::ReadGameFile(const std::string& internalName) const {
    return OpenArchives().ReadFile(internalName);
}

}  // namespace ostrel
