// The debug panel in the running game: a pasted record replayed through the scene switch, and
// clear data followed by the start-up again in the same process.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/Item.h"
#include "core/ConfigMgr.h"
#include "core/GameScenes.h"
#include "core/PlayerDataKey.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "editor/UIDebugInfoView.h"
#include "editor/UIDebugView.h"
#include "engine/core/DateTime.h"
#include "engine/core/Files.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiInput.h"
#include "features/ActivityMgr.h"
#include "home/MainPopupRules.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "platform/AdStandIn.h"
#include "platform/DeviceStandIn.h"
#include "tests/support/TestEnv.h"
#include "ui/UIMgr.h"

namespace {

using B = UIDebugViewBinding;

const eng::DateTime kNow = eng::DateTime::Make(2026, 5, 6, 10, 0, 0);

bool StepUntil(const std::function<bool()>& pred, float seconds = 10) {
    for (int i = 0; i < seconds * 60; ++i) {
        if (pred()) return true;
        testenv::Step(1);
    }
    return pred();
}

bool AtHome() { return SceneMgr::CurScene == SceneType::Main && !SceneMgr::IsSwitching; }

// What the start-up leaves in memory besides the store.
struct LaunchState {
    int shownLevel, shownStars, comebackDays, abTest, bankAtStart;
    bool rateAfterChest, newCollectCycle, fps;
    std::string prevLogin;
    size_t pendingRewards;
    bool operator==(const LaunchState&) const = default;
};
LaunchState Launch() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    ActivityMgr& activity = ActivityMgr::Instance();
    return {data.ShownLevel,
            data.ShownStarCollect,
            data.PendingComebackDays,
            data.AbTestType,
            MainPopupRules::Instance().BankCoinsAtLevelStart,
            data.RateAfterChest,
            activity.IsNewCollectCycle,
            UIDebugInfoView::ShowFPS,
            data.PrevLoginTime.ToText(),
            activity.PendingRewards.size()};
}

class DebugPanelSceneTest : public ::testing::Test {
protected:
    void SetUp() override { _oldWork = eng::WorkFolder::Root(); }
    void TearDown() override {
        // Ends the home's routines (its popup sequence may still run) while their nodes live.
        testenv::ResetEngine();
        eng::WorkFolder::SetRoot(_oldWork);
    }

    // A clean process: fresh store, working folder and stand-ins, the clock at kNow.
    void FreshProcess() {
        testenv::ResetEngine();
        eng::PrefStore::OpenAt(testenv::TempDir("prefs") / "prefs.db");
        eng::WorkFolder::SetRoot(testenv::TempDir("work"));
        eng::DeviceClock::SetFake(kNow);
        DeviceStandIn::Install();
        AdStandIn::Install();
        eng::Input::Install();
    }
    // The game from its start-up to the home screen.
    void BootToHome() {
        GameScenes::Register();
        eng::PrefStore::Get().SetInt(ToString(PlayerDataKey::NotFirstApp), 1);
        GameScenes::BuildStart();
        ASSERT_TRUE(StepUntil(AtHome));
    }
    UIDebugView* OpenPanel() {
        EXPECT_TRUE(UIMgr::Instance().Open(UIId::Debug));
        testenv::Step(2);
        UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Debug);
        return ctrl ? dynamic_cast<UIDebugView*>(ctrl->GetView()) : nullptr;
    }
    static void Tap(UIDebugView* v, const char* path) {
        ASSERT_TRUE(eng::ui::TapNode(v->node()->Find(path))) << path;
        testenv::Step(2);
    }

    std::filesystem::path _oldWork;
};

TEST_F(DebugPanelSceneTest, APastedRecordStartsItsLevelWithTheRocketAndFiresItsShotsInOrder) {
    FreshProcess();
    BootToHome();
    UIDebugView* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    const std::vector<ItemType> kinds{ItemType::BubbleBlue, ItemType::BubbleRed, ItemType::BubbleYellow};
    panel->node()->Find(B::kRecordInput)->GetComponent<eng::ui::InputField>()->SetTextWithoutNotify(
        R"({"Seed":4242,"ShowLines":0,"Level":3,"RealLevel":3,"HasPreRocket":true,)"
        R"("Records":["3_4_5","1_2_6","2_6_6"]})");
    Tap(panel, B::kReplayBtn);
    MatchLogic& match = MatchLogic::Instance();
    EXPECT_TRUE(match.IsReplaying);
    EXPECT_EQ(match.FixedSeed, 4242);
    ASSERT_TRUE(StepUntil([&] { return SceneMgr::CurScene == SceneType::Game && match.Grid() && match.PreProps(); }));
    EXPECT_EQ(*match.PreProps(), std::vector<PreGameProp>{PreGameProp::Rocket});
    EXPECT_TRUE(match.Recorder.HasPreRocket);
    EXPECT_EQ(match.Moves(), 3) << "one move per recorded shot";

    // The kind in the launch slot each time a move is spent: the records' kinds, in order.
    std::vector<ItemType> fired;
    ItemType front = ItemType::None;
    int moves = match.Moves();
    StepUntil(
        [&] {
            if (match.Moves() < moves) {
                fired.push_back(front);
                moves = match.Moves();
            }
            const auto& queue = ShootManager::Instance().GetQueue();
            if (!queue.empty() && queue.front()) front = queue.front()->GetItemType();
            return fired.size() >= kinds.size();
        },
        60);
    EXPECT_EQ(fired, kinds);
}

TEST_F(DebugPanelSceneTest, ClearDataThenTheStartUpAgainLeavesAFreshInstallsStoreAndNothingOldComesBack) {
    // A fresh install: its start-up's player data, and its store after ten seconds at home.
    FreshProcess();
    PlayerDataMgr::Instance().Init();
    const std::map<std::string, std::string> freshStart = eng::PrefStore::Get().Dump();
    const LaunchState freshLaunch = Launch();
    FreshProcess();
    BootToHome();
    testenv::Step(600);
    const std::map<std::string, std::string> freshHome = eng::PrefStore::Get().Dump();

    FreshProcess();
    BootToHome();
    // An old player: progress, coins, switches and what the run keeps in memory.
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    for (int l = 1; l <= 20; ++l) data.SetLevelStars(l, 3);
    data.AddProp(PropType::Coin, 4321, ResourceChangeReason::InitGet);
    data.SetShowFPS(true);
    data.SetDebugShowSmartHint(true);
    data.SetBankCoin(3000);
    UIDebugInfoView::ReloadSettings();
    data.ShownLevel = 21;
    data.ShownStarCollect = 60;
    data.RateAfterChest = true;
    data.PendingComebackDays = 3;
    data.AbTestType = 2;
    MainPopupRules::Instance().BankCoinsAtLevelStart = 2900;
    ActivityMgr::Instance().IsNewCollectCycle = true;
    ActivityMgr::Instance().PendingRewards.push_back({PropType::Coin, 50});
    testenv::Step(60);
    const std::map<std::string, std::string> old = eng::PrefStore::Get().Dump();
    ASSERT_EQ(old.at("PropCoin"), std::to_string(data.GetPropCount(PropType::Coin)));

    UIDebugView* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    {
        testenv::LogCapture log;
        panel->ClearData();
        EXPECT_TRUE(eng::PrefStore::Get().Dump().empty());
    }
    EXPECT_FALSE(UIDebugInfoView::ShowFPS);
    EXPECT_FALSE(panel->node()->Find(std::string(B::kShowFpsBtn) + "/" + B::kFlag)->activeSelf());

    // The start-up again, in the same process and at the same clock as the fresh install's.
    eng::DeviceClock::SetFake(kNow);
    data.Init();
    EXPECT_EQ(eng::PrefStore::Get().Dump(), freshStart);
    EXPECT_EQ(Launch(), freshLaunch);

    // Ten seconds of home frames: no value of the old player is written back, only what a
    // fresh install writes too.
    UIMgr::Instance().CloseImmediately(UIId::Debug);
    testenv::Step(600);
    for (const auto& [key, value] : eng::PrefStore::Get().Dump()) {
        auto was = old.find(key);
        auto fresh = freshHome.find(key);
        if (was == old.end() || was->second != value) continue;
        EXPECT_TRUE(fresh != freshHome.end() && fresh->second == value) << key << " holds the old player's " << value;
    }
    EXPECT_EQ(data.GetMaxLevel(), 1);
    EXPECT_EQ(data.GetPropCount(PropType::Coin), std::stoi(freshHome.at("PropCoin")));
    EXPECT_FALSE(data.ShowFPS());
    EXPECT_FALSE(data.IsDebugShowSmartHint());
}

}  // namespace
