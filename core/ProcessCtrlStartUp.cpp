// The boot object's start-up and its loading routine.
#include <algorithm>
#include <string>
#include <vector>

#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SceneMgr.h"
#include "core/ScreenAdapter.h"
#include "core/ZLog.h"
#include "engine/core/App.h"
#include "engine/core/NativeCalls.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "match/MatchLogic.h"
#include "match/MatchState.h"
#include "match/ShootRecorder.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"
#include "ui/UIViewRoot.h"

namespace {
// --pre=Rocket,Ball3: the pre-level boosters of a --level start; an unknown name is skipped.
std::vector<PreGameProp> PreBoostersSetting() {
    std::vector<PreGameProp> boosters;
    const std::string list = eng::Settings::GetString("pre");
    size_t start = 0;
    while (start <= list.size() && !list.empty()) {
        const size_t end = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, end - start);
        PreGameProp prop{};
        if (TryParse(name, prop))
            boosters.push_back(prop);
        else if (!name.empty())
            ZLog::ErrorFormat("ProcessCtrl.StartUp failed, unknown pre-level booster {0}", name);
        start = end + 1;
    }
    return boosters;
}
}  // namespace

void ProcessCtrl::StartUp() {
    AndroidBridge::InitSDK();
    ScreenAdapter::Init();
    AndroidBridge::HideSplashImageView();
    ZLog::InstallEngineListener();
    SDKInterface::GetLocalRandomSeedPolocyData();
    eng::App& app = eng::App::Get();
    // Every set is committed already; a flush stores what a failed write held back and folds
    // the store's journal in.
    app.SetPauseHandler([](bool) {
        ZLog::Flush();
        eng::PrefStore::Get().Flush();
    });
    app.SetQuitHandler([] {
        ZLog::Flush();
        eng::PrefStore::Get().Flush();
    });
    RoutineTask::Get()->Run(_loadingRoutine());
}

eng::Routine ProcessCtrl::_waitAdSdkReady() {
    const double since = eng::Time::unscaledTime();
    bool warned = false;
    while (AndroidBridge::GetSdkStatus() <= 0) {
        // No time limit, but a hang should be visible in the log.
        if (!warned && eng::Time::unscaledTime() - since >= kAdSdkWarnSeconds) {
            warned = true;
            ZLog::WarnFormat("ProcessCtrl._waitAdSdkReady failed, the ad SDK has not started after {0} s",
                             static_cast<int>(kAdSdkWarnSeconds));
        }
        co_await eng::NextFrame();
    }
    co_await eng::NextFrame();
}

eng::Routine ProcessCtrl::_loadingRoutine() {
    // The desktop game reads its test resources and settings file alongside.
    const bool desktop = !eng::IsMobilePlatform();
    if (desktop) RoutineTask::Get()->Run(ResRef::LoadTestRes());

    UIViewRoot* root = UIViewRoot::Instance;
    if (root) co_await root->ShowLoading(false);
    co_await _waitAdSdkReady();
    PlayerDataMgr::Instance().Init();

    float elapsed = 0, dotTimer = 0;
    int dots = 0;
    if ((root = UIViewRoot::Instance)) root->SetLoadingText(0);
    while (elapsed < kLoadingSeconds) {
        // The bar never shows 1 here: the scene switch fills it when the scene is loaded.
        if ((root = UIViewRoot::Instance)) root->SetLoadingProgress(elapsed / kLoadingSeconds);
        const float dt = eng::Time::deltaTime();
        elapsed += dt;
        dotTimer += dt;
        if (dotTimer >= kLoadingDotSeconds) {
            dotTimer = 0;
            ++dots;
            if ((root = UIViewRoot::Instance)) root->SetLoadingText(dots);
        }
        co_await eng::NextFrame();
    }
    if (desktop)
        while (ResRef::Instance().IsLoadingTestRes) co_await eng::NextFrame();

    // --replay FILE plays a recorded level again; a record that does not read starts as without.
    if (const std::string file = eng::Settings::GetString("replay"); !file.empty()) {
        if (std::optional<ShootRecorder> record = ShootRecorder::FromFile(file))
            if (MatchLogic::Instance().StartReplay(*record)) co_return;
    }
    // A developer's --level N plays that level at once, with the pre-level boosters of --pre.
    if (const int level = eng::Settings::GetInt("level", 0); level > 0) {
        SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, level, PreBoostersSetting(), true));
        co_return;
    }
    // Straight on the store, not through the player data: the tutorial level is played once.
    eng::PrefStore& store = eng::PrefStore::Get();
    const char* notFirstApp = ToString(PlayerDataKey::NotFirstApp);
    if (store.HasKey(notFirstApp)) {
        SceneMgr::SwitchScene(SceneType::Main);
    } else {
        store.SetInt(notFirstApp, 1);
        SceneMgr::SwitchScene(SceneType::Game, MakeUIArgs(false, 1, std::vector<PreGameProp>{}, true));
    }
}
