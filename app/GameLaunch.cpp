#include "app/GameLaunch.h"

#include "board/BoardTemplates.h"
#include "board/BubbleGrid.h"
#include "board/SceneRoots.h"
#include "core/GameUtil.h"
#include "core/ProcessCtrl.h"
#include "core/ResRef.h"
#include "core/ScreenAdapter.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/PlayWithoutStart.h"
#include "match/ShootManager.h"
#include "platform/AdSDKListener.h"
#include "platform/AdStandIn.h"
#include "platform/AnalyticsLog.h"
#include "platform/DeviceStandIn.h"
#include "platform/SDKInterface.h"
#include "platform/SelfAdSDK.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/render/Art.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/ui/SampleScreen.h"

namespace {

// ---------------------------------------------------------------------------------------------
// TEMPORARY demo content of the "Start" scene: a test board of the seven bubble colours and a
// line of text per language, to check the renderer, the art recipes and the fonts. Remove it
// when the real start scene exists.
eng::Node* DemoSprite(const char* name, eng::Node* parent, eng::Vec2 pos, const char* art, const char* layer,
                      int order = 0) {
    eng::Node* n = eng::Node::Create(name, parent);
    n->setLocalPosition({pos.x, pos.y, 0});
    auto* r = n->AddComponent<eng::SpriteRenderer>();
    r->sprite = eng::Art::GetSprite(art);
    r->SetSortingLayer(layer);
    r->sortingOrder = order;
    return n;
}

eng::Node* DemoText(const char* name, eng::Node* parent, eng::Vec2 designPos, eng::Vec2 box, const std::string& text,
                    const char* language, int size, eng::Color color, const char* layer, int order) {
    eng::Node* n = eng::Node::Create(name, parent);
    n->setLocalPosition({designPos.x, designPos.y, 0});
    auto* t = n->AddComponent<eng::TextRenderer>();
    t->designSpace = true;
    t->unitsPerPixel = 1;
    t->size = box;
    t->text = text;
    t->style.font = eng::Font::ForLanguage(language, true);
    t->style.size = size;
    t->style.color = color;
    t->style.bestFit = true;
    t->style.minSize = 12;
    t->style.maxSize = size;
    t->SetSortingLayer(layer);
    t->sortingOrder = order;
    return n;
}

eng::Node* DemoPanel(const char* name, eng::Node* parent, eng::Rect designRect, const char* art, const char* layer,
                     int order) {
    eng::Node* n = DemoSprite(name, parent, designRect.center(), art, layer, order);
    auto* r = n->GetComponent<eng::SpriteRenderer>();
    r->designSpace = true;
    r->drawMode = eng::SpriteDrawMode::Sliced;
    // Design points are the world units here: a sprite pixel per point.
    n->setLocalScale(100.0f);
    r->size = {designRect.w / 100.0f, designRect.h / 100.0f};
    return n;
}

void BuildDemoScene() {
    using namespace eng;
    Node* root = Node::Create("Demo");
    Node* bg = DemoSprite("Background", root, {0, 0}, "ktv_game_bg", "Default", -100);
    bg->setLocalScale(4.0f);

    // A hexagonal board: rows of nine and eight bubbles, 0.785 units apart.
    const char* colours[] = {"red", "yellow", "blue", "green", "purple", "pink", "cyan"};
    const int pattern[8][9] = {{0, 0, 1, 1, 2, 2, 3, 3, 4}, {0, 5, 1, 6, 2, 4, 3, 4, 0}, {5, 5, 6, 6, 2, 4, 4, 0, 0},
                               {1, 5, 3, 6, 6, 2, 5, 1, 0}, {1, 1, 3, 3, 2, 2, 5, 5, 6}, {4, 1, 0, 3, 0, 2, 6, 5, 0},
                               {4, 4, 0, 0, 1, 6, 6, 3, 3}, {2, 4, 5, 0, 1, 1, 6, 3, 0}};
    Node* board = Node::Create("Board", root);
    board->setLocalPosition({0, 2.2f, 0});
    const float d = 0.785f, rowH = d * 0.8660254f;
    for (int row = 0; row < 8; ++row) {
        int count = row % 2 ? 8 : 9;
        for (int col = 0; col < count; ++col) {
            Vec2 p{(col - (count - 1) / 2.0f) * d, 3.2f - row * rowH};
            DemoSprite("Cell", board, p, "ktv_item_cell_bg", "Game");
            std::string art = std::string("KTV_ITEM_BUBBLE_") + colours[pattern[row][col]];
            for (char& c : art) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (row < 6 || (row * 9 + col) % 3 != 0) DemoSprite("Bubble", board, p, art.c_str(), "BaseItem");
        }
    }

    // The shooter with its aim line.
    Node* shooter = DemoSprite("Shooter", root, {0, -1.2f}, "ktv_item_bubble_pink", "Shooter");
    shooter->setLocalScale(1.1f);
    auto* aim = Node::Create("AimLine", root)->AddComponent<LineRenderer>();
    aim->SetSortingLayer("Particle");
    aim->positions = {{0, -1.2f, 0}, {2.2f, 1.2f, 0}, {1.4f, 2.1f, 0}};
    aim->startWidth = 0.09f;
    aim->endWidth = 0.03f;
    aim->startColor = Color{1, 1, 1, 0.85f};
    aim->endColor = Color{1, 1, 1, 0.15f};
    Audio::PlayMusic("KTV_SOUND_MAIN");

    // A panel with one line per language.
    Node* ui = Node::Create("UI", root);
    DemoPanel("Panel", ui, {40, 128, 640, 284}, "ui_panel", "UI1", 0);
    DemoPanel("Header", ui, {190, 382, 340, 72}, "ui_panel_header", "UI1", 1);
    DemoText("Title", ui, {360, 420}, {300, 56}, "Bubble Pop", "en", 40, Color::White(), "UI1", 2);
    struct Line { const char* text; const char* lang; };
    const Line lines[] = {{"Pop the bubbles!", "en"}, {"Лопай пузыри!", "ru"}, {"戳破所有泡泡！", "zh-Hans"},
                          {"バブルを全部割ろう！", "ja"}, {"버블을 모두 터뜨려요!", "ko"}};
    for (int i = 0; i < 5; ++i)
        DemoText("Line", ui, {360, 354.0f - i * 43.0f}, {560, 42}, lines[i].text, lines[i].lang, 34,
                 Color{0.42f, 0.22f, 0.08f, 1}, "UI1", 2);
    DemoPanel("Play", ui, {70, 36, 270, 88}, "ui_button_primary", "UI2", 0);
    DemoText("PlayLabel", ui, {205, 84}, {230, 56}, "Play", "en", 38, Color::White(), "UI2", 1);
    DemoPanel("Shop", ui, {380, 36, 270, 88}, "ui_button_secondary", "UI2", 0);
    DemoText("ShopLabel", ui, {515, 84}, {230, 56}, "Shop", "en", 38, Color::White(), "UI2", 1);
}
// ---------------------------------------------------------------------------------------------

// ---------------------------------------------------------------------------------------------
// PROVISIONAL --level N wiring: builds the game scene's roots and the match of level N in the
// current scene (the shooter's queue fills as the match starts) and puts the match into play
// without the start sequence. The scene switch and the start sequence take this over.
// --touch=X,Y holds the finger down at that design point from the first frame (headless shots of
// the aim guide).
void OpenLevelDirectly(int level) {
    using namespace eng;
    SceneRoots::CreateOrigin();
    ScreenAdapter::Init();
    MatchLogic& match = MatchLogic::Instance();
    // The HUD listens before the match sends its first event, as the scene switch opens it.
    UIMgr::Instance().OpenImmediately(UIId::Match);
    if (!match.CreateMatchOfLevel(level, level, {})) {
        Log::Error("bubblegame: level " + std::to_string(level) + " could not be opened");
        return;
    }
    Node* cameraNode = SceneRoots::Instance().GetCameraTransform();
    Camera* camera = SceneRoots::Instance().GetCamera();
    if (!match.Grid() || !cameraNode || !camera) return;

    PlayWithoutStartSequence();

    Node* bg = DemoSprite("Background", cameraNode, {0, 0}, "ktv_game_bg", "Default", -100);
    auto* bgSprite = bg->GetComponent<SpriteRenderer>();
    if (bgSprite && bgSprite->sprite) bg->setLocalScale(camera->orthographicSize * 2 / bgSprite->sprite->size().y);

    std::string touch = Settings::GetString("touch");
    float x = 0, y = 0;
    if (!touch.empty() && std::sscanf(touch.c_str(), "%f,%f", &x, &y) == 2) Input::InjectPress({x, y});
}
// ---------------------------------------------------------------------------------------------

}  // namespace

int RunGame(int argc, char** argv) {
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
    // The boot object lives for the whole run; a later "Start" load finds it and adds none.
    // So do the native messages' receiver and the ad wrapper, which starts the ad SDK.
    auto makeBoot = [] {
        if (!ProcessCtrl::Instance) Node::Create("ProcessCtrl")->AddComponent<ProcessCtrl>();
        UIViewRoot::CreateSceneObject();
        AdSDKListener::CreateSceneObject();
        SelfAdSDK::CreateSceneObject();
    };
    // --level N opens that level's board; without it the start scene shows the demo.
    // --sample-ui: the UI toolkit's sample dialog on top (headless runs hold its OK button down
    // so a screenshot shows the pressed look).
    const int level = Settings::GetInt("level", 0);
    const bool sampleUi = Settings::GetBool("sample-ui", false);
    auto buildStart = [makeBoot, level, sampleUi, headless = app.headless()] {
        makeBoot();
        if (level > 0)
            OpenLevelDirectly(level);
        else
            BuildDemoScene();
        if (sampleUi) eng::ui::ShowSampleScreen(nullptr, headless);
    };
    SceneManager::RegisterBuilder("Start", [buildStart](Scene&) { buildStart(); });
    SceneManager::ResetAll("Start");
    SDKInterface::GetLocalRandomSeedPolocyData();
    buildStart();
    Log::Info("bubblegame started");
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
    Graphics::Close();
    return rc;
}
