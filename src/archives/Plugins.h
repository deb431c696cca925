#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/FileIo.h"
#include "util/Ui.h"

namespace ostrel {

// MPQDraft plugins (".qdp" files): libraries that a self-executing patch loads into the game. Ostrel
// asks a plugin for its identity and its module files, lets it configure itself, and copies the
// plugin and its modules into the patch. A record is plain data; only the loader knows libraries.

// A file a plugin needs beside it, carried in the patch.
struct PluginModule {
    uint32_t Id = 0;
    Bytes Contents;
};

// One plugin of a patch, as the patch file keeps it.
struct PluginRecord {
    uint32_t PluginId = 0;  // unique within a patch
    std::string Path;       // the .qdp file
    std::string Name;       // as the plugin reports it; shown in the list
    std::vector<PluginModule> Modules;
    bool Ready = false;     // the plugin reports that it is configured
    Bytes Contents;         // the whole .qdp file
};

// A module as a plugin describes it: its identifier and the file to read.
struct PluginModuleDescription {
    uint32_t Id = 0;
    std::string FileName;
};

// The interface a loaded plugin offers, in the order of its slots. Each call returns whether it
// succeeded.
class MpqDraftPlugin {
public:
    virtual ~MpqDraftPlugin() = default;
    virtual bool Identify(uint32_t& pluginId) = 0;
    virtual bool GetPluginName(std::string& name) = 0;
    // Shows the plugin's own configuration dialog over `parentWindow`.
    virtual bool Configure(void* parentWindow) = 0;
    virtual bool ReadyForPatch() = 0;
    virtual bool GetModules(std::vector<PluginModuleDescription>& modules) = 0;
};

// Loads plugin libraries; a library stays loaded while its MpqDraftPlugin lives.
class PluginLoader {
public:
    enum class Failure {
        None,
        NotAPlugin,   // not a library, or no "GetMPQDraftPlugin"
        NoInterface,  // "GetMPQDraftPlugin" gave no interface
        Unsupported,  // this system cannot load such libraries
    };
    struct Result {
        std::unique_ptr<MpqDraftPlugin> Plugin;
        Failure Why = Failure::None;
    };

    virtual ~PluginLoader() = default;
    virtual Result Load(const std::string& path) = 0;
};

inline constexpr const char* PluginsNeedWindowsMessage =
    "MPQDraft plugins are Windows libraries and can only be added on Windows. A patch without plugins "
    "works everywhere.";

// The loader of this system. Plugins are Windows libraries, so on other systems it refuses every
// file (Failure::Unsupported).
std::unique_ptr<PluginLoader> SystemPluginLoader();

// The plugin list of the patch setup. Every failure is reported through the Ui and leaves the list
// as it was.
class PluginList {
public:
    PluginList(PluginLoader& loader, Ui& ui, void* parentWindow = nullptr)
        : loader_(loader), ui_(ui), parentWindow_(parentWindow) {}

    // Loads the plugin, asks for its identity, lets it configure itself until it is ready, and reads
    // its modules and its own file. Returns whether it was added.
    bool AddPlugin(const std::string& path);
    // Configures the plugin of line `index` again and re-reads its modules. On failure the line is
    // removed and false returned.
    bool ReconfigurePlugin(size_t index);
    // ReconfigurePlugin with the message that says the plugin was removed.
    void ConfigurePlugin(size_t index);
    void RemovePlugin(size_t index);
    void ClearPlugins() { records_.clear(); }

    const std::vector<PluginRecord>& Records() const { return records_; }

private:
    // Configuration until the plugin reports ready; false when it failed or the person gave up.
    bool ConfigureUntilReady(MpqDraftPlugin& plugin, bool& failed);
    // The modules' files; false (after the message) when a module cannot be fetched or read.
    bool ReadModules(MpqDraftPlugin& plugin, std::vector<PluginModule>& modules);

    PluginLoader& loader_;
    Ui& ui_;
    void* parentWindow_;
    std::vector<PluginRecord> records_;
};

}  // namespace ostrel
