// The plugin list of the patch setup.
#include "archives/Plugins.h"

#include <algorithm>
#include <optional>

#include "util/Error.h"

namespace ostrel {

namespace {

// Plugins are Windows libraries; elsewhere every file is refused with a reason.
class RefusingPluginLoader : public PluginLoader {
public:
    // Every path gets a null plugin and Failure::Unsupported, which AddPlugin turns into
    // PluginsNeedWindowsMessage.
    Result Load(const std::string&) override { return {nullptr, Failure::Unsupported}; }
};

// Turns a failed read into nullopt instead of an Error, so each caller can show its own captioned
// message.
std::optional<Bytes> ReadFileQuietly(const std::string& path) {
    try {
        return ReadWholeFile(path);
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<PluginLoader> SystemPluginLoader() { return std::make_unique<RefusingPluginLoader>(); }

// Reads into a local vector and moves it into `modules` only after every file was read, so a
// failure partway leaves `modules` as it was.
bool PluginList::ReadModules(MpqDraftPlugin& plugin, std::vector<PluginModule>& modules) {
    std::vector<PluginModuleDescription> descriptions;
    if (!plugin.GetModules(descriptions)) {
        ui_.CaptionedMessage("Error: GetModules Failed", MessageType::Error, "Could not get the MPQDraft plugin modules.");
        return false;
    }
    std::vector<PluginModule> read;
    for (const PluginModuleDescription& description : descriptions) {
        std::optional<Bytes> contents = ReadFileQuietly(description.FileName);
        if (!contents) {
            ui_.CaptionedMessage("Error: Unable to read file", MessageType::Error,
                                 "Could not load one of the MPQDraft plugin modules.");
            return false;
        }
        read.push_back({description.Id, std::move(*contents)});
    }
    modules = std::move(read);
    return true;
}

// Each round shows the plugin's dialog. A failed Configure sets `failed` and ends the loop. If the
// person answers anything but Yes (No is the default), it returns false with `failed` still false,
// so callers can tell a broken plugin from one the person gave up on.
bool PluginList::ConfigureUntilReady(MpqDraftPlugin& plugin, bool& failed) {
    failed = false;
    for (;;) {
        if (!plugin.Configure(parentWindow_)) {
            failed = true;
            return false;
        }
        if (plugin.ReadyForPatch()) return true;
        if (ui_.CaptionedMessage("Error: Configuration Failed", MessageType::Error,
                                 "The plugin is still not configured correctly, do you want to try again?",
                                 ButtonYes | ButtonNo, ButtonNo) != ButtonYes)
            return false;
    }
}

// The record is pushed only as the last step, so every earlier return leaves records_ unchanged.
// The loaded plugin is released when `loaded` leaves scope, whichever return is taken.
bool PluginList::AddPlugin(const std::string& path) {
    PluginRecord record;
    record.Path = path;

    PluginLoader::Result loaded = loader_.Load(path);
    // The cases cover every Failure value; only None goes on, and the code after it relies on
    // Plugin being set then.
    switch (loaded.Why) {
        case PluginLoader::Failure::None: break;
        case PluginLoader::Failure::NotAPlugin:
            ui_.CaptionedMessage("Error: Invalid File", MessageType::Error, "This file is not a valid MPQDraft Plugin.");
            return false;
        case PluginLoader::Failure::NoInterface:
            ui_.CaptionedMessage("Error: Invalid Plugin Interface", MessageType::Error,
                                 "Could not get the MPQDraft Plugin Interface.");
            return false;
        case PluginLoader::Failure::Unsupported:
            ui_.CaptionedMessage("Error: Invalid File", MessageType::Error, PluginsNeedWindowsMessage);
            return false;
    }
    MpqDraftPlugin& plugin = *loaded.Plugin;

    if (!plugin.Identify(record.PluginId)) {
        ui_.CaptionedMessage("Error: Invalid MPQDraft Plugin", MessageType::Error,
                             "Could not get the MPQDraft Plugin Identifier.");
        return false;
    }
    // Only the identifier is compared, so the same file added twice is refused here as a duplicate
    // ID.
    if (std::any_of(records_.begin(), records_.end(),
                    [&record](const PluginRecord& r) { return r.PluginId == record.PluginId; })) {
        ui_.CaptionedMessage("Error: Duplicate MPQDraft Plugin ID", MessageType::Error,
                             "A plugin with that ID is loaded already.");
        return false;
    }
    // A name that was reported but is empty is refused like a failed call, since the name is what
    // the list shows.
    if (!plugin.GetPluginName(record.Name) || record.Name.empty()) {
        ui_.CaptionedMessage("Error: Invalid Plugin Name", MessageType::Error, "Could not get the MPQDraft Plugin Name.");
        return false;
    }
    record.Ready = plugin.ReadyForPatch();
    if (!record.Ready) {
        ui_.CaptionedMessage("Information", MessageType::Plain,
                             "This plugin requires configuration!\nThe configuration dialog of the selected plugin will "
                             "now be called!");
        bool failed = false;
        record.Ready = ConfigureUntilReady(plugin, failed);
        // This message appears only when the dialog itself failed; declining to retry ends
        // silently.
        if (failed)
            ui_.CaptionedMessage("Error: MPQDraft Plugin Configuration", MessageType::Plain,
                                 "Plugin configuration failed!");
        if (!record.Ready) return false;
    }
    if (!ReadModules(plugin, record.Modules)) return false;
    // The plugin's own file is read last, after its modules, and is kept whole in Contents for the
    // patch.
    std::optional<Bytes> contents = ReadFileQuietly(path);
    if (!contents) {
        ui_.CaptionedMessage("Error: Unable to load file", MessageType::Error, "Could not load the MPQDraft plugin.");
        return false;
    }
    record.Contents = std::move(*contents);
    records_.push_back(std::move(record));
    return true;
}

// The plugin is loaded again from the stored Path, because none stays loaded between calls.
// Modules are cleared before configuring. Any failure, including a failed load (which shows no
// message here), removes the line.
bool PluginList::ReconfigurePlugin(size_t index) {
    if (index >= records_.size()) return false;
    PluginRecord& record = records_[index];
    PluginLoader::Result loaded = loader_.Load(record.Path);
    bool ok = loaded.Plugin != nullptr;
    if (ok) {
        record.Modules.clear();
        bool failed = false;
        record.Ready = ConfigureUntilReady(*loaded.Plugin, failed);
        ok = record.Ready && ReadModules(*loaded.Plugin, record.Modules);
    }
    if (!ok) RemovePlugin(index);
    return ok;
}

// An index past the end returns without a message, unlike a failed reconfiguration.
void PluginList::ConfigurePlugin(size_t index) {
    if (index >= records_.size()) return;
    if (!ReconfigurePlugin(index))
        ui_.CaptionedMessage("Error: Configuration Fail", MessageType::Plain,
                             "The selected plugin was unable to complete configuration.  It has been removed to "
                             "prevent errors.");
}

void PluginList::RemovePlugin(size_t index) {
    // An index past the end does nothing; the cast only feeds the iterator arithmetic.
    if (index < records_.size()) records_.erase(records_.begin() + static_cast<long>(index));
}

}  // namespace ostrel
