#include "app/GameLaunch.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/StateLine.h"
#include "board/BubbleGrid.h"
#include "core/GameScenes.h"
#include "core/SceneMgr.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/Art.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SampleScreen.h"
#include "match/MatchLogic.h"
#include "platform/AdStandIn.h"
#include "platform/AnalyticsLog.h"
#include "platform/DeviceStandIn.h"

namespace {

// --touch=X,Y holds the finger down at that design point (720x1280, origin bottom left) from
// the first frame the level is in play, for headless shots of the aim guide.
void HoldTouchOnceInPlay(const std::string& touch) {
    float x = 0, y = 0;
    if (touch.empty() || std::sscanf(touch.c_str(), "%f,%f", &x, &y) != 2) return;
    auto id = std::make_shared<int>(0);
    *id = eng::App::Get().AddSystem(eng::Phase::Late, [id, x, y] {
        if (SceneMgr::CurScene != SceneType::Game || MatchLogic::Instance().State() != MatchState::Play) return;
        eng::Input::InjectPress({x, y});
        eng::App::Get().RemoveSystem(*id);
    }, 0, "HoldTouch");
}

// --sample-ui: the UI toolkit's sample dialog alone, over the board's backdrop (headless runs
// hold its OK button down so a screenshot shows the pressed look).
void ShowSampleUi(bool holdOk) {
    using namespace eng::ui;
    eng::Node* canvas = CreateRootCanvas();
    eng::Node* bg = eng::Node::Create("bg_img", canvas);
    auto* rect = bg->AddComponent<RectTransform>();
    rect->setAnchors({0, 0}, {1, 1});
    rect->setSizeDelta({0, 0});
    bg->AddComponent<Image>()->setSprite(eng::Art::GetSprite("ktv_game_bg"));
    ShowSampleScreen(canvas, holdOk);
}

}  // namespace

void BootGame(int argc, char** argv) {
    using namespace eng;
    Settings::ParseArgs(argc, argv);
    // --seed fixes the engine's own random too (the advisor's mode, falls), so a run replays.
    if (Settings::Has("seed")) Random::Seed(static_cast<uint32_t>(Settings::GetInt("seed", 0)));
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
    // The desktop game plays against the device and ad stand-ins and keeps an analytics file,
    // unless the settings say otherwise.
    if (!Settings::Has(DeviceStandIn::kEnableSetting)) Settings::Set(DeviceStandIn::kEnableSetting, "1");
    if (!Settings::Has(AdStandIn::kEnableSetting)) Settings::Set(AdStandIn::kEnableSetting, "1");
    if (!Settings::Has(AnalyticsLog::kPathSetting)) Settings::Set(AnalyticsLog::kPathSetting, "analytics.jsonl");
    DeviceStandIn::InstallIfEnabled();
    AdStandIn::InstallIfEnabled();
    Input::Install();
    GraphicsOptions go;
    go.headless = app.headless();
    go.width = Settings::GetInt("width", 0);
    go.height = Settings::GetInt("height", 0);
    if (!Graphics::Open(go)) Log::Warn("bubblegame: running without a renderer");
    // Headless runs stay silent (null audio) unless a device is asked for.
    if (!app.headless() || Settings::Has("audio")) Audio::Init();
    // The preference store: the player's app-data folder, or --PrefsFile=FILE (a fresh file
    // plays as a first launch).
    if (Settings::Has("PrefsFile")) PrefStore::OpenAt(Settings::GetString("PrefsFile"));
    SceneManager::ResetAll("Start");
    if (Settings::GetBool("sample-ui", false)) {
        ShowSampleUi(app.headless());
    } else {
        // The start-up ends in the first scene switch: "Main", level 1 on the very first
        // launch, or --level N.
        GameScenes::Register();
        GameScenes::BuildStart();
        HoldTouchOnceInPlay(Settings::GetString("touch"));
    }
    Log::Info("bubblegame started");
}

int RunGame(int argc, char** argv) {
    using namespace eng;
    // Before the window exists, so that a script that found the window may ask at once.
    InstallStateLineRequests();
    BootGame(argc, argv);
    App& app = App::Get();
    int frames = Settings::GetInt("frames", 0);
    std::string shot = Settings::GetString("screenshot");
    int rc = 0;
    if (app.headless() || frames > 0) {
        int n = frames > 0 ? frames : 1;
        app.StepFrames(n - 1);
        if (!shot.empty()) Graphics::RequestCapture();
        app.StepFrames(1);
        if (!shot.empty() && !Graphics::SaveScreenshot(shot)) rc = 1;
        app.NotifyQuit();
    } else {
        app.RunRealtime();
    }
    PrintStateLine();
    Graphics::Close();
    return rc;
}
