#include "app/GameLaunch.h"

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
    if (Settings::Has("data")) Resources::SetRoot(Settings::GetString("data"));
    App& app = App::Get();
    app.setHeadless(Settings::GetBool("headless", false));
    InstallCoreSystems();
    SceneManager::RegisterBuilder("Start", [](Scene&) { Node::Create("ProcessCtrl"); });
    SceneManager::ResetAll("Start");
    SceneManager::Active();
    Node::Create("ProcessCtrl");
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
