// The game's installation and the archives that stay open.
#include "archives/GameInstall.h"
#include "util/FileIo.h"
#include "workspace/Workspace.h"

namespace ostrel {

namespace {

constexpr const char* NoGameMessage =
    "Ostrel could not find an installation of Starcraft on this computer.GRP previews will be disabled.";

}  // namespace

void Workspace::FindGame(const std::string& configuredDir, bool firstStart) {
    // A folder counts only when it holds the game: an empty or emptied folder is no installation.
    if (HoldsGame(configuredDir)) {
        GameDir = configuredDir;
        GameFound = true;
    }
    if (!GameFound) {
        if (std::optional<std::string> installPath = RegistryInstallPath()) {
            GameDir = *installPath;
            GameFound = HoldsGame(GameDir);
        }
    }
    // The person is asked at the first start only, and told at most once: a later start without
    // the game says nothing (its previews show that they are off).
    if (!GameFound && firstStart) {
        std::string notice = NoGameMessage;
        if (ui_.Message(MessageType::Information,
                        "Ostrel could not find information about an installation of Starcraft in the config file and "
                        "the registry. Would you like to find the StarCraft directory yourself?",
                        ButtonYes | ButtonNo, ButtonNo) == ButtonYes) {
            std::optional<std::string> chosen =
                ui_.ChooseFolder("Locate the Starcraft directory or press ESC to cancel", "");
            if (chosen && HoldsGame(*chosen)) {
                GameDir = *chosen;
                GameFound = true;
            } else if (chosen && !chosen->empty()) {
                notice = NoGameInFolderMessage(*chosen) + "\n" + NoGameMessage;
            }
        }
        if (!GameFound) ui_.Information(notice);
    }
    if (GameFound && !GameDir.empty()) BaseArchives = OpenBaseArchives(GameDir);
}

void Workspace::OpenGrpArchive() {
    GrpArchive.reset();
    if (!GrpArchiveName.empty()) GrpArchive = MpqArchive::Open(GrpArchiveName, PriorityGrpArchive);
}

ArchiveSet Workspace::OpenArchives() const {
    ArchiveSet set{Doc.ImportArchive(), GrpArchive.get()};
    for (const MpqArchivePtr& archive : BaseArchives) set.Add(archive.get());
    return set;
}

std::optional<Bytes> Workspace::ReadGameFile(const std::string& internalName) const {
    return OpenArchives().ReadFile(internalName);
}

}  // namespace ostrel
