/*
 * Runs a scene change as one routine spread over several frames: the old screens and sounds go
 * first, then the engine scene loads, then its first screens open. SwitchScene starts
 * _switchRoutine through a RoutineTask, and IsSwitching stays true from the routine's first step
 * until the loading view is dealt with, which keeps two switches from overlapping. CurScene
 * changes before the load begins, so it already names the target while the load is pending.
 * Leaving Start adds first-entry work: the font warm-up, the retention event and the activity
 * updates.
 */
#include "core/SceneMgr.h"

#include "board/BubbleGrid.h"
#include "board/LevelDifficulty.h"
#include "board/ParticleMgr.h"
#include "core/ConfigMgr.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ProcessCtrl.h"
#include "core/ResIds.h"
#include "core/RoutineTask.h"
#include "core/ScreenAdapter.h"
#include "core/SoundMgr.h"
#include "core/ZLog.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "features/ActivityMgr.h"
#include "match/MatchLogic.h"
#include "match/MatchState.h"
#include "platform/AdjustMgr.h"
#include "platform/AndroidBridge.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {
const bool kResetRegistered = [] {
    // Both fields are static and outlive an engine reset. Without this hook a switch cut short by
    // the reset would leave IsSwitching true, and every later SwitchScene would return at once.
    eng::RegisterResetHook([] {
        SceneMgr::CurScene = SceneType::Start;
        SceneMgr::IsSwitching = false;
    });
    return true;
}();
}  // namespace

const std::vector<UIId>& SceneMgr::MainPreloadList() {
    static const std::vector<UIId> list{UIId::Main,      UIId::Level,    UIId::Setting,
                                        UIId::Spin,      UIId::StarBox,  UIId::PiggyBank,
                                        UIId::VideoAward, UIId::ComeBack, UIId::Sign,
                                        UIId::Shop,      UIId::PiggyBankIntroduce, UIId::Gift,
                                        UIId::RemoveAds, UIId::ExitAppConfirm, UIId::GetCombackBubble};
    return list;
}

const std::vector<UIId>& SceneMgr::GamePreloadList() {
    static const std::vector<UIId> list{UIId::Match, UIId::AddMoves,   UIId::Fail,          UIId::Victory,
                                        UIId::GameSetting, UIId::Level, UIId::Goal,         UIId::GameAd,
                                        UIId::DontGiveUp,  UIId::DifficultGift, UIId::BuyProp};
    return list;
}

const char* SceneMgr::RetentionEvent(int days) {
    // The day in an event name counts the first day as day 1, so it is one more than the argument:
    // 6 days after the first start gives the 7-day event.
    switch (days) {
        case 1: return "1_start_game_at2day_act";
        case 6: return "1_start_game_at7day_act";
        case 13: return "1_start_game_at14day_act";
        case 29: return "1_start_game_at30day_act";
        default: return nullptr;
    }
}

const char* SceneMgr::LoadingTimeEvent(double seconds) {
    // The highest limit is tested first, since a long wait passes the lower tests too. 12 s fails
    // the first test and gives the 10 s event; exactly 5 s gives null.
    if (seconds > 15) return "1_loadingtime_more15s_act";
    if (seconds > 10) return "1_loadingtime_more10s_act";
    if (seconds > 5) return "1_loadingtime_more5s_act";
    return nullptr;
}

void SceneMgr::SwitchScene(SceneType target, const UIArgs& args) {
    // Tested before the boot object's routines are stopped, so a dropped request leaves them
    // running.
    if (IsSwitching) return;
    if (ProcessCtrl::Instance) ProcessCtrl::Instance->StopAllRoutines();
    // The first step runs inside Run, so IsSwitching is set when this returns.
    RoutineTask::Get()->Run(_switchRoutine(target, args));
}

// The arguments are taken by value because the routine lives on for frames after SwitchScene has
// returned, when the caller's list, often a temporary, is gone.
eng::Routine SceneMgr::_switchRoutine(SceneType target, UIArgs args) {
    IsSwitching = true;
    // Read now because CurScene is overwritten below, while the answer is still needed after the
    // load.
    const bool leftStart = CurScene == SceneType::Start;
    // Leaving Start, the start-up routine's loading view is still up.
    if (!leftStart && UIViewRoot::Instance) co_await UIViewRoot::Instance->ShowLoading(true);
    co_await UIMgr::Instance().CloseAll();
    SoundMgr::Instance().StopAll();
    co_await eng::NextFrame();
    // The warm-up rasterises glyphs for drawing: a run without a renderer (simulations) skips it.
    if (leftStart && eng::Graphics::isOpen()) LanguageMgr::Instance().WarmUpFont();
    // Nothing here collects memory: the old scene's objects are freed when it unloads.
    CurScene = target;
    _preloadRoutine(target);

    // The scene is found by the enum value's name, so renaming a SceneType member also changes
    // which scene is asked for. The loop looks at the load once a frame and lets the game go on
    // drawing meanwhile.
    auto load = eng::SceneManager::LoadAsync(ToString(target));
    while (!load->isDone) co_await eng::NextFrame();
    if (UIViewRoot::Instance) UIViewRoot::Instance->SetLoadingProgress(1);
    if (leftStart) _onFirstEnter();
    co_await eng::NextFrame();

    const bool entered = _onSceneLoaded(target, args, leftStart);
    co_await eng::NextFrame();
    ScreenAdapter::UpdateBannerHeight();

    if (!entered) {
        // No match could be made of the level: back to the home screen rather than leaving the
        // player behind the loading view. That switch shows and hides the loading view itself.
        IsSwitching = false;
        // IsSwitching must be false before this call, or SwitchScene would drop the request. The
        // new routine sets it to true again before the call returns, so co_return has to skip the
        // lines below, which would clear it under the running switch. Main always reports success
        // in _onSceneLoaded, so this cannot go round in circles.
        SwitchScene(SceneType::Main);
        co_return;
    }
    // Read after _onSceneLoaded, which is where the editor is entered. For Main and the editor the
    // flag is cleared only when the hiding has finished, so a switch asked for during it is still
    // dropped.
    if (target != SceneType::Game || MatchLogic::Instance().IsEditorMode()) {
        if (UIViewRoot::Instance) co_await UIViewRoot::Instance->HideLoading();
        IsSwitching = false;
    } else {
        // The match's start routine hides the loading view.
        IsSwitching = false;
    }
}

void SceneMgr::_preloadRoutine(SceneType target) {
    // Start has no list and preloads nothing. Despite the name this is a plain function: it asks
    // for all the screens in one go, without waiting a frame.
    const std::vector<UIId>* list = target == SceneType::Main   ? &MainPreloadList()
                                    : target == SceneType::Game ? &GamePreloadList()
                                                                : nullptr;
    if (!list) return;
    for (UIId id : *list) UIMgr::Instance().PreloadUI(id);
}

void SceneMgr::_onFirstEnter() {
    if (const char* event = RetentionEvent(PlayerDataMgr::Instance().GetDaysSinceFirstOpen()))
        AdjustMgr::Instance().LogEventOnce(event);
    ActivityMgr::Instance().StartUpdate();
}

bool SceneMgr::_onSceneLoaded(SceneType target, const UIArgs& args, bool leftStart) {
    UIMgr& ui = UIMgr::Instance();
    ui.Open(UIId::DebugInfo);
    // The height test also passes on an estimate: while no height has been reported,
    // GetBannerHeight scales 80 units to the screen. With a layer 1280 units high on a 1920 pixel
    // screen that is 80 / 1280 * 1920 = 120.
    const bool banner = AndroidBridge::CanShowBanner() && ScreenAdapter::GetBannerHeight() > 0;

    if (target == SceneType::Main) {
        if (leftStart) AdjustMgr::Instance().LogLoadingTime();
        SoundMgr::Instance().PlayMusic(AudioName::KTV_SOUND_MAIN, true, false, -1.0f, 0.5f);
        const bool openLevel = UIArg<bool>("scene Main", args, 0, false);
        if (banner) AndroidBridge::ShowBanner();
        else AndroidBridge::HideBanner();
        ui.Open(UIId::Main, MakeUIArgs(openLevel, banner));
        return true;
    }
    if (target != SceneType::Game) return true;

    if (leftStart) AdjustMgr::Instance().LogLoadingTime();
    // An empty list opens nothing more: the loading view stays up until something hides it.
    if (args.empty()) return true;
    MatchLogic& match = MatchLogic::Instance();
    if (UIArg<bool>("scene Game", args, 0, false)) {
        SoundMgr::Instance().PlayMusic(AudioName::KTV_SOUND_MAIN, true, false, -1.0f, 0.5f);
        ui.Open(UIId::GameBackGround);
        ui.Open(UIId::Editor);
        match.EnterEditor();
        return true;
    }

    // Missing arguments fall back one by one, and the real level falls back to the level file.
    // MakeUIArgs(false, 12) therefore gives level 12, no boosters, not from start-up and real
    // level 12.
    const int level = UIArg<int>("scene Game", args, 1, 1);
    const std::vector<PreGameProp> boosters = UIArg<std::vector<PreGameProp>>("scene Game", args, 2, {});
    const bool fromStartUp = UIArg<bool>("scene Game", args, 3, false);
    const int realLevel = UIArg<int>("scene Game", args, 4, level);
    const LevelBaseInfo* info = ConfigMgr::Instance().GetLevelBaseInfo(level);
    const LevelDifficulty difficulty = info ? static_cast<LevelDifficulty>(info->Difficulty) : LevelDifficulty::Normal;

    ui.Open(UIId::GameBackGround, MakeUIArgs(level));
    ui.Open(UIId::Match, MakeUIArgs(difficulty));
    // Set before the match is created, so the flag is already in place for whatever that call
    // starts. _switchRoutine leaves the loading view up for a match and relies on this.
    match.HideLoadingOnStart = true;
    const bool made = match.CreateMatchOfLevel(level, realLevel, boosters);
    match.IsSceneEntryMatch = true;
    if (fromStartUp)
        if (const char* event = LoadingTimeEvent(eng::Time::unscaledTime())) AdjustMgr::Instance().LogEventOnce(event);
    _preloadGameEffects();
    if (!made) ZLog::ErrorFormat("SceneMgr._onSceneLoaded failed, level {0} could not be opened", level);
    return made;
}

void SceneMgr::_preloadGameEffects() {
    // The bursts of the first pops are built here, behind the loading view, not mid-shot.
    static constexpr PrefabName kEffects[] = {
        PrefabName::KTV_EFFECT_ITEM_BUBBLE_RED,    PrefabName::KTV_EFFECT_ITEM_BUBBLE_YELLOW,
        PrefabName::KTV_EFFECT_ITEM_BUBBLE_BLUE,   PrefabName::KTV_EFFECT_ITEM_BUBBLE_GREEN,
        PrefabName::KTV_EFFECT_ITEM_BUBBLE_PURPLE, PrefabName::KTV_EFFECT_ITEM_BUBBLE_PINK,
        PrefabName::KTV_EFFECT_ITEM_BUBBLE_CYAN,   PrefabName::KTV_EFFECT_ITEM_BUBBLE_ORANGE,
        PrefabName::KTV_EFFECT_BOMB_BIRD,
    };
    ParticleMgr& particles = ParticleMgr::Instance();
    // Nine effects at 10 each make 90 instances asked for in one go.
    for (PrefabName id : kEffects) particles.Prewarm(id, kPrewarmCount);
}
