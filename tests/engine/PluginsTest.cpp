/*
 * Tests PluginList against a FakeLoader. The loader hands out a FakePlugin for each path,
 * answering as that path's FakeBehaviour says, and ScriptedUi records every message and supplies
 * scripted button answers. The fake's configure counter lives in the loader, keyed by path, so
 * ReadyForPatch sees every Configure call made for that path across all loads. The tests cover
 * adding plugins, every way an add is refused, duplicate ids, the configure-and-retry loop, and
 * reconfiguring or removing a listed plugin.
 */
#include <gtest/gtest.h>

#include <map>

#include "archives/Plugins.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace ostrel {
namespace {

// What a fake plugin answers; each load of its path gives a fresh interface with these answers.
struct FakeBehaviour {
    bool identify = true;
    uint32_t id = 1;
    bool named = true;
    std::string name = "Fake";
    bool configures = true;
    // With 0 the plugin is ready before any configuration.
    int readyAfterConfigures = 0;  // ReadyForPatch is true once Configure ran this often
    bool modulesOk = true;
    std::vector<PluginModuleDescription> modules{};
    // When set, Load returns no plugin and this failure instead.
    PluginLoader::Failure failure = PluginLoader::Failure::None;
};

class FakePlugin : public MpqDraftPlugin {
public:
    // Holds references into the loader's maps. std::map keeps element references valid when other
    // keys are inserted.
    FakePlugin(FakeBehaviour& behaviour, int& configureCalls) : b_(behaviour), configureCalls_(configureCalls) {}
    bool Identify(uint32_t& id) override {
        id = b_.id;
        return b_.identify;
    }
    bool GetPluginName(std::string& name) override {
        name = b_.name;
        return b_.named;
    }
    bool Configure(void* parent) override {
        // The parent handle given to PluginList must reach the plugin unchanged.
        EXPECT_EQ(parent, reinterpret_cast<void*>(0x1234));
        ++configureCalls_;
        return b_.configures;
    }
    bool ReadyForPatch() override { return configureCalls_ >= b_.readyAfterConfigures; }
    bool GetModules(std::vector<PluginModuleDescription>& modules) override {
        modules = b_.modules;
        return b_.modulesOk;
    }

private:
    FakeBehaviour& b_;
    int& configureCalls_;
};

class FakeLoader : public PluginLoader {
public:
    Result Load(const std::string& path) override {
        // operator[] gives an unknown path a default behaviour, so any path loads as a working
        // plugin.
        FakeBehaviour& b = plugins[path];
        if (b.failure != Failure::None) return {nullptr, b.failure};
        return {std::make_unique<FakePlugin>(b, configureCalls[path]), Failure::None};
    }
    std::map<std::string, FakeBehaviour> plugins;
    std::map<std::string, int> configureCalls;
};

class Plugins : public testing::Test {
protected:
    std::string Plugin(const std::string& name, FakeBehaviour behaviour) {
        // The file contents let the tests compare a record's stored bytes with the file.
        std::string path = dir.Write(name, "library " + name);
        loader.plugins[path] = std::move(behaviour);
        return path;
    }
    test::TempDir dir;
    test::ScriptedUi ui;
    FakeLoader loader;
    // loader and ui are declared first, so they exist before list takes references to them.
    PluginList list{loader, ui, reinterpret_cast<void*>(0x1234)};
};

TEST_F(Plugins, AReadyPluginIsAddedWithoutConfiguration) {
    std::string module = dir.Write("module.dll", "module bytes");
    // Unnamed fields keep their defaults, so the plugin is ready at once.
    std::string path = Plugin("a.qdp", {.id = 42, .name = "Alpha", .modules = {{9, module}}});
    EXPECT_TRUE(list.AddPlugin(path));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(loader.configureCalls[path], 0);
    ASSERT_EQ(list.Records().size(), 1u);
    const PluginRecord& record = list.Records()[0];
    EXPECT_EQ(record.PluginId, 42u);
    EXPECT_EQ(record.Name, "Alpha");
    EXPECT_EQ(record.Path, path);
    EXPECT_TRUE(record.Ready);
    // The record stores the plugin file's own bytes.
    EXPECT_EQ(record.Contents, ReadWholeFile(path));
    ASSERT_EQ(record.Modules.size(), 1u);
    EXPECT_EQ(record.Modules[0].Id, 9u);
    EXPECT_EQ(record.Modules[0].Contents, ReadWholeFile(module));
}

TEST_F(Plugins, APluginWithoutModulesKeepsAnEmptyList) {
    EXPECT_TRUE(list.AddPlugin(Plugin("a.qdp", {})));
    EXPECT_TRUE(list.Records()[0].Modules.empty());
}

TEST_F(Plugins, RefusalsAddNothing) {
    struct Case {
        FakeBehaviour behaviour;
        std::string message;
        std::string caption;  // of the box, as the patch setup names each failure
    };
    const std::vector<Case> cases = {
        {{.failure = PluginLoader::Failure::NotAPlugin}, "This file is not a valid MPQDraft Plugin.", "Error: Invalid File"},
        {{.failure = PluginLoader::Failure::NoInterface}, "Could not get the MPQDraft Plugin Interface.",
         "Error: Invalid Plugin Interface"},
        {{.failure = PluginLoader::Failure::Unsupported}, PluginsNeedWindowsMessage, "Error: Invalid File"},
        {{.identify = false}, "Could not get the MPQDraft Plugin Identifier.", "Error: Invalid MPQDraft Plugin"},
        {{.named = false}, "Could not get the MPQDraft Plugin Name.", "Error: Invalid Plugin Name"},
        {{.name = ""}, "Could not get the MPQDraft Plugin Name.", "Error: Invalid Plugin Name"},
        {{.modulesOk = false}, "Could not get the MPQDraft plugin modules.", "Error: GetModules Failed"},
        {{.modules = {{1, "/no/such/module.dll"}}}, "Could not load one of the MPQDraft plugin modules.",
         "Error: Unable to read file"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        ui.messages.clear();
        // A fresh path for each case keeps the behaviours apart in the loader's map. Every case is
        // refused, so the shared id 1 never collides.
        EXPECT_FALSE(list.AddPlugin(Plugin("p" + std::to_string(i) + ".qdp", cases[i].behaviour)));
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{cases[i].message}) << i;
        EXPECT_EQ(ui.messages.at(0).caption, cases[i].caption) << i;
        EXPECT_TRUE(list.Records().empty()) << i;
    }
}

TEST_F(Plugins, ThePluginFileItselfMustBeReadable) {
    std::string path = dir.File("vanished.qdp");
    // The loader knows the path but no file exists there, so reading the plugin's bytes fails.
    loader.plugins[path] = {};
    EXPECT_FALSE(list.AddPlugin(path));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Could not load the MPQDraft plugin."});
}

TEST_F(Plugins, TheSameIdTwiceIsRefused) {
    EXPECT_TRUE(list.AddPlugin(Plugin("a.qdp", {.id = 7})));
    // A different file with an id already listed.
    EXPECT_FALSE(list.AddPlugin(Plugin("b.qdp", {.id = 7})));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"A plugin with that ID is loaded already."});
    EXPECT_EQ(ui.messages[0].caption, "Error: Duplicate MPQDraft Plugin ID");
    EXPECT_EQ(list.Records().size(), 1u);
}

TEST_F(Plugins, ConfigurationRunsUntilReadyOrGivenUp) {
    const std::string configText =
        "This plugin requires configuration!\nThe configuration dialog of the selected plugin will now be called!";
    const std::string againText = "The plugin is still not configured correctly, do you want to try again?";

    // Trace: OK leads to Configure (1 call), which is not yet ready. Yes leads to Configure (2
    // calls), which is ready, so two notes appear.
    std::string patient = Plugin("patient.qdp", {.id = 1, .readyAfterConfigures = 2});
    ui.answers = {ButtonOk, ButtonYes};
    EXPECT_TRUE(list.AddPlugin(patient));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{configText, againText}));
    EXPECT_EQ(loader.configureCalls[patient], 2);

    ui.messages.clear();
    std::string given = Plugin("given.qdp", {.id = 2, .readyAfterConfigures = 5});
    // Five calls would be needed, and No after the first call abandons the add.
    ui.answers = {ButtonOk, ButtonNo};
    EXPECT_FALSE(list.AddPlugin(given));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{configText, againText}));

    ui.messages.clear();
    // A failing Configure ends the loop with an error note and no retry question.
    std::string failing = Plugin("failing.qdp", {.id = 3, .configures = false, .readyAfterConfigures = 1});
    EXPECT_FALSE(list.AddPlugin(failing));
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{configText, "Plugin configuration failed!"}));
    EXPECT_EQ(ui.messages[0].caption, "Information");
    EXPECT_EQ(ui.messages[1].caption, "Error: MPQDraft Plugin Configuration");
    // Both notes come without an icon.
    EXPECT_EQ(ui.messages[0].type, MessageType::Plain);
    EXPECT_EQ(ui.messages[1].type, MessageType::Plain);
    // Only the patient plugin was added.
    EXPECT_EQ(list.Records().size(), 1u);
}

TEST_F(Plugins, ReconfiguringFetchesTheModulesAgainOrRemovesThePlugin) {
    std::string module = dir.Write("m.dll", "m1");
    std::string path = Plugin("a.qdp", {.id = 1, .modules = {{4, module}}});
    std::string other = Plugin("b.qdp", {.id = 2});
    ASSERT_TRUE(list.AddPlugin(path));
    ASSERT_TRUE(list.AddPlugin(other));
    dir.Write("m.dll", "m2, changed");
    // Reconfiguring runs Configure and reads the module files again, so the record now holds "m2,
    // changed".
    list.ConfigurePlugin(0);
    EXPECT_TRUE(ui.messages.empty());
    // The first add needed no configuration, so this is the only call.
    EXPECT_EQ(loader.configureCalls[path], 1);
    EXPECT_EQ(list.Records()[0].Modules[0].Contents, ReadWholeFile(module));

    loader.plugins[path].configures = false;
    list.ConfigurePlugin(0);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{
                              "The selected plugin was unable to complete configuration.  It has been removed to "
                              "prevent errors."});
    EXPECT_EQ(ui.messages[0].caption, "Error: Configuration Fail");
    EXPECT_EQ(ui.messages[0].type, MessageType::Plain);
    ASSERT_EQ(list.Records().size(), 1u);
    // The other plugin, still with the default name, is the one left.
    EXPECT_EQ(list.Records()[0].Name, "Fake");
    EXPECT_EQ(list.Records()[0].PluginId, 2u);

    // An index past the end is expected to pass without effect.
    list.ConfigurePlugin(5);  // no such line
    list.RemovePlugin(0);
    EXPECT_TRUE(list.Records().empty());
}

TEST(SystemPlugins, AreRefusedOutsideWindowsWithAReason) {
#ifndef _WIN32
    test::ScriptedUi ui;
    std::unique_ptr<PluginLoader> loader = SystemPluginLoader();
    // Made without a parent handle.
    PluginList list(*loader, ui);
    test::TempDir dir;
    // Away from Windows the system loader refuses any file with the same fixed message.
    EXPECT_FALSE(list.AddPlugin(dir.Write("any.qdp", "MZ")));
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{PluginsNeedWindowsMessage});
#endif
}

}  // namespace
}  // namespace ostrel
