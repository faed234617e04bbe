#include "app/GameLaunch.h"

#include "core/ProcessCtrl.h"
#include "platform/AnalyticsLog.h"
#include "platform/DeviceStandIn.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Files.h"

int RunGame(int argc, char** argv) {
    using namespace eng;
    Settings::ParseArgs(argc, argv);
    // --settings=FILE: a settings file of key=value lines; flags given on the command line win.
    if (Settings::Has("settings")) {
        std::string file = Settings::GetString("settings");
        if (!Settings::LoadFile(file)) Log::Error("Settings failed, cannot read " + file);
        Settings::ParseArgs(argc, argv);
    }
    if (Settings::Has("data")) Resources::SetRoot(Settings::GetString("data"));
    App& app = App::Get();
    app.setHeadless(Settings::GetBool("headless", false));
    InstallCoreSystems();
    // The desktop game plays against the device stand-in and keeps an analytics file, unless
    // the settings say otherwise.
    if (!Settings::Has(DeviceStandIn::kEnableSetting)) Settings::Set(DeviceStandIn::kEnableSetting, "1");
    if (!Settings::Has(AnalyticsLog::kPathSetting)) Settings::Set(AnalyticsLog::kPathSetting, "analytics.jsonl");
    DeviceStandIn::InstallIfEnabled();
    // The boot object lives for the whole run; a later "Start" load finds it and adds none.
    auto makeBoot = [] {
        if (!ProcessCtrl::Instance) Node::Create("ProcessCtrl")->AddComponent<ProcessCtrl>();
    };
    SceneManager::RegisterBuilder("Start", [makeBoot](Scene&) { makeBoot(); });
    SceneManager::ResetAll("Start");
    makeBoot();
    Log::Info("bubblegame started");
    int frames = Settings::GetInt("frames", 0);
    if (app.headless() || frames > 0) {
        app.StepFrames(frames > 0 ? frames : 1);
        app.NotifyQuit();
    } else {
        app.RunRealtime();
    }
    return 0;
}
