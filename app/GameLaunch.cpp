#include "app/GameLaunch.h"

#include <cstdio>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>
#include <string_view>
#include <memory>
#include <string>

#include "app/StateLine.h"
#include "board/BubbleGrid.h"
#include "core/GameScenes.h"
#include "core/SceneMgr.h"
#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Browser.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/Art.h"
#include "engine/render/ArtCache.h"
#include "engine/render/ComposeCache.h"
#include "engine/render/FirstFrame.h"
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
    size_t comma = touch.find(',');
    if (touch.empty()) return;
    auto px = comma == std::string::npos ? std::nullopt : eng::ParseFiniteFloat(std::string_view(touch).substr(0, comma));
    auto py = comma == std::string::npos ? std::nullopt : eng::ParseFiniteFloat(std::string_view(touch).substr(comma + 1));
    if (!px || !py) {
        eng::Log::Error("bubblegame: --touch=" + touch + " is no X,Y pair of numbers, no touch is held");
        return;
    }
    float x = *px, y = *py;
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

// The audio device opens in the step that showed the first frame (at once without a renderer);
// until then voices play on the null backend, and they move to the device as it opens.
void OpenAudioAfterFirstFrame() {
    eng::Audio::Install();
    auto id = std::make_shared<int>(0);
    *id = eng::App::Get().AddSystem(eng::Phase::Render, [id] {
        if (eng::Graphics::isOpen() && eng::Graphics::drawnFrames() == 0) return;
        eng::App::Get().RemoveSystem(*id);
        eng::Audio::Init();
    }, 100, "audio-device");
}

constexpr const char* kUsage =
    "Usage: bubblegame [options]\n"
    "  --headless              run without a window\n"
    "  --frames N              run N frames, then quit\n"
    "  --screenshot FILE       save the last frame as PNG\n"
    "  --level N               play level N after the start-up\n"
    "  --seed S                fix the random seeds (a run replays)\n"
    "  --touch=X,Y             hold the finger down at a design point once the level is in play\n"
    "  --PrefsFile=FILE        keep the player's data in FILE (a new file plays as a first launch)\n"
    "  --settings=FILE         read key=value settings from FILE (flags given here win)\n"
    "  --data=DIR              the packaged resources (default: the build's data folder)\n"
    "  --width=W --height=H    the window size\n"
    "  --audio                 open the audio device in a headless run\n"
    "  --ArtCache=DIR|none     keep drawn art in DIR between starts (a window: the user's cache)\n"
    "  --ShowLogType=N         log levels to print: 4 errors, 6 warnings too, 7 everything\n"
    "  --sample-ui             show the UI toolkit's sample dialog\n"
    "  --help                  print this and quit\n"
    "Any other key=value setting can be given as --key=value.\n";

// The value given to a file option on the command line ("" for "--key=" or a bare "--key"), or
// nothing when the option is absent.
std::optional<std::string> FileOption(int argc, char** argv, std::string_view key) {
    std::optional<std::string> found;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.substr(0, 2) != "--" || a.substr(2, key.size()) != key) continue;
        std::string_view rest = a.substr(2 + key.size());
        if (rest.empty()) {
            bool hasValue = i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--";
            found = hasValue ? std::string(argv[i + 1]) : std::string();
        } else if (rest.front() == '=') {
            found = std::string(rest.substr(1));
        }
    }
    return found;
}

}  // namespace

int CheckLaunchArgs(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // A folder or an empty name is no file: the game would save nothing, or wreck the folder.
    for (const char* key : {"PrefsFile", "settings"}) {
        auto value = FileOption(argc, argv, key);
        if (!value) continue;
        std::error_code ec;
        if (value->empty()) {
            std::fprintf(stderr, "bubblegame: --%s needs a file name\n", key);
            return 2;
        }
        if (std::filesystem::is_directory(*value, ec)) {
            std::fprintf(stderr, "bubblegame: --%s=%s names a folder, not a file\n", key, value->c_str());
            return 2;
        }
    }
    return -1;
}

void BootGame(int argc, char** argv) {
    using namespace eng;
    namespace fs = std::filesystem;
    Settings::ParseArgs(argc, argv);
    // --KeepFreedMemory=1 (the simulation's runs): memory stays in the process between screens.
    if (Settings::GetBool("KeepFreedMemory", false)) {
        SceneManager::SetTrimAfterLoad(false);
    } else {
#ifdef __GLIBC__
        // Large blocks (decoded art, the renderer's temporaries) are mapped and given back when
        // freed: glibc's sliding threshold would serve the second one from the heap, whose pages
        // then stay resident.
        mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
    }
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
    // A game in a window keeps its drawn art in the user's cache folder, so the next start shows
    // its first frame sooner; headless runs draw it afresh unless given a folder.
    const std::string artCache = Settings::GetString("ArtCache", app.headless() ? "none" : "");
    if (artCache != "none")
        ArtCache::SetFolder(artCache.empty() ? ArtCache::UserFolder("bubblegame") : std::filesystem::path(artCache));
    // The input method SDL opens with its video keeps libX11's parsed Compose table beside the
    // art (a user's, not root's), for the next start. Set before any thread starts: setenv is
    // not safe beside another thread's getenv.
    std::optional<ComposeCache> compose;
    if (!app.headless())
        if (fs::path art = ArtCache::UserFolder("bubblegame"); !art.empty()) compose.emplace(art.parent_path() / "compose");
    // The recipes are read while the window opens (headless runs, which fork, read them at once).
    if (!app.headless()) Art::LoadInBackground();
    // The last start's first frame goes on the window as soon as it exists.
    if (!app.headless()) FirstFrame::Prepare();
    InstallCoreSystems();
    // The desktop game plays against the device and ad stand-ins and keeps an analytics file,
    // unless the settings say otherwise.
    if (!Settings::Has(DeviceStandIn::kEnableSetting)) Settings::Set(DeviceStandIn::kEnableSetting, "1");
    if (!Settings::Has(AdStandIn::kEnableSetting)) Settings::Set(AdStandIn::kEnableSetting, "1");
    if (!Settings::Has(AnalyticsLog::kPathSetting)) Settings::Set(AnalyticsLog::kPathSetting, "analytics.jsonl");
    DeviceStandIn::InstallIfEnabled();
    AdStandIn::InstallIfEnabled();
    Input::Install();
    // A game in a window opens the player's store on another thread while the window opens
    // (the start-up reads it before its first frame); headless runs open it when first asked.
    const bool game = !Settings::GetBool("sample-ui", false);
    if (!app.headless() && game)
        PrefStore::OpenInBackground(Settings::Has("PrefsFile") ? std::filesystem::path(Settings::GetString("PrefsFile"))
                                                               : PrefStore::DefaultPath());
    GraphicsOptions go;
    go.headless = app.headless();
    go.width = Settings::GetInt("width", 0);
    go.height = Settings::GetInt("height", 0);
    if (!Graphics::Open(go)) Log::Warn("bubblegame: running without a renderer");
    compose.reset();
    // A game in a window opens web pages in the system browser; headless runs only record them.
    if (!app.headless()) Browser::UseSystemBrowser();
    // Headless runs stay silent (null audio) unless a device is asked for. A window opens its
    // device once the first frame is shown (a sound server can take longer than the frame).
    if (!app.headless()) OpenAudioAfterFirstFrame();
    else if (Settings::Has("audio")) Audio::Init();
    // The preference store: the player's app-data folder, or --PrefsFile=FILE (a fresh file
    // plays as a first launch).
    if (Settings::Has("PrefsFile")) {
        if (!app.headless() && game) PrefStore::Get();  // opened meanwhile: its log lines here, as before
        else PrefStore::OpenAt(Settings::GetString("PrefsFile"));
    }
    SceneManager::ResetAll("Start");
    if (!game) {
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
    if (int rc = CheckLaunchArgs(argc, argv); rc >= 0) return rc;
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
    // The routines still waiting (a home popup sequence, say) end while their nodes exist.
    Routines::Shutdown();
    Graphics::Close();
    return rc;
}
