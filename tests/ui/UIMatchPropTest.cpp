// The HUD's booster buttons on a real HUD over a real board: charging and emptying the energy
// bars from the events the match and the items send, the lock, the count and its badges, and
// what a tap loads into the shooter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/SceneRoots.h"
#include "core/EventType.h"
#include "core/PlayerDataMgr.h"
#include "core/ScreenAdapter.h"
#include "core/ZEventSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/AnimShow.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "tests/board/BoardTestKit.h"
#include "tests/platform/PlatformRig.h"
#include "ui/UIMatchProp.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

class MatchPropTest : public ::testing::Test, protected platformtest::PlatformRig {
protected:
    void SetUp() override {
        Boot();
        testenv::BootProcessCtrl();
        eng::Input::Install();
        SceneRoots::CreateOrigin();
        ScreenAdapter::Init();
        ASSERT_NE(UIViewRoot::CreateSceneObject(), nullptr);
        testenv::Step(1);
        ASSERT_TRUE(UIMgr::Instance().OpenImmediately(UIId::Match));
        view = dynamic_cast<UIMatchView*>(UIMgr::Instance().GetCtrl(UIId::Match)->GetView());
        ASSERT_NE(view, nullptr);
        ZEventSystem::Regist(EventType::OnMatchPropFull, this, ZeventHandler(this, [this](const EventArgs& a) {
                                 fulls.push_back(EventArg<MatchPropKind>(a, 0));
                             }));
        ZEventSystem::Regist(EventType::OnUseProp, this, ZeventHandler(this, [this](const EventArgs& a) {
                                 loads.push_back({EventArg<MatchPropKind>(a, 0), EventArg<bool>(a, 1)});
                             }));
    }
    void TearDown() override {
        ZEventSystem::Unregist(EventType::OnMatchPropFull, this);
        ZEventSystem::Unregist(EventType::OnUseProp, this);
    }

    // A level in play with every booster open (shown level 30), its queue filled.
    void Play(int guide = 0, int shown = 30) {
        LevelData level = boardtest::MakeLevel(9, false, {"RRYYBBRRY", "", "", "", "", "", ""});
        level.Guide = guide;
        MatchLogic& m = MatchLogic::Instance();
        m.CreateMatch(level, {});
        eng::Node* shooter = eng::Node::Create("Shooter", SceneRoots::Instance().GetOrigin());
        shooter->setLocalPosition({0, -4, 0});
        m.SetShooter(shooter);
        m.SkipStartSequence();
        m.SetState(MatchState::Play);
        for (int i = 0; i < 120 && ShootManager::Instance().IsQueueBusy(); ++i) testenv::Step(1);
        PlayerDataMgr::Instance().ShownLevel = shown;
        for (MatchPropKind k : {MatchPropKind::Bomb, MatchPropKind::Same, MatchPropKind::Horizon, MatchPropKind::Rocket})
            Prop(k)->Init(k);
        loads.clear();
    }
    UIMatchProp* Prop(MatchPropKind kind) { return view->GetMatchProp(kind); }
    static void Charge(MatchPropKind kind, int amount, int times = 1) {
        for (int i = 0; i < times; ++i) ZEventSystem::Dispatch(EventType::OnAddMatchPropPro, kind, amount);
    }
    static void Over(MatchPropKind kind) { ZEventSystem::Dispatch(EventType::OnUsePropOver, kind); }
    static bool Active(const eng::Node* n) { return n && n->activeSelf(); }
    static int Heard(const std::string& sound) {
        auto heard = eng::Audio::nullBackend()->Heard();
        return static_cast<int>(std::count(heard.begin(), heard.end(), sound));
    }
    // The pulse follows the bar once its fill has moved there.
    static bool Pulsing(UIMatchProp* p) {
        testenv::Step(40);
        return p->FullAnim() && p->FullAnim()->enabled();
    }

    UIMatchView* view = nullptr;
    std::vector<MatchPropKind> fulls;
    std::vector<std::pair<MatchPropKind, bool>> loads;
};

// 25 fallen items fill the bomb's bar once (sound, event, counters, pulse); it stays full past
// 25 and the next bomb shot's end empties it.
TEST_F(MatchPropTest, TheBombFillsAt25StaysFullAndEmptiesWhenItsShotIsOver) {
    Play();
    UIMatchProp* bomb = Prop(MatchPropKind::Bomb);
    MatchLogic& match = MatchLogic::Instance();
    Charge(MatchPropKind::Bomb, 1, 24);
    EXPECT_FALSE(bomb->IsFull());
    EXPECT_FALSE(Pulsing(bomb));
    Charge(MatchPropKind::Bomb, 1);
    EXPECT_TRUE(bomb->IsFull());
    EXPECT_EQ(fulls, std::vector<MatchPropKind>{MatchPropKind::Bomb});
    EXPECT_EQ(Heard("KTV_SOUND_PROP_FULL"), 1);
    EXPECT_EQ(match.Counters.BombCharged, 1);
    EXPECT_TRUE(Pulsing(bomb));
    EXPECT_FLOAT_EQ(bomb->Pro.get()->fillAmount(), 1.0f);
    EXPECT_FALSE(Active(bomb->PropNumBg.get()));  // a full bar hides the count

    Charge(MatchPropKind::Bomb, 1, 2);
    EXPECT_EQ(bomb->Energy(), 27);
    EXPECT_EQ(fulls.size(), 1u);
    EXPECT_EQ(match.Counters.BombCharged, 1);
    Over(MatchPropKind::Rocket);
    EXPECT_EQ(bomb->Energy(), 27);
    Over(MatchPropKind::Bomb);
    EXPECT_EQ(bomb->Energy(), 0);
    EXPECT_EQ(match.Counters.BombChargedUses, 1);
    EXPECT_FALSE(Pulsing(bomb));
    EXPECT_FLOAT_EQ(bomb->Pro.get()->fillAmount(), 0.0f);
}

// Seven turns that eliminate fill the rocket; a dry turn empties a bar on its way, never a full
// one. The same-colour and line boosters have no bar.
TEST_F(MatchPropTest, RocketTurnsFillItsBarAndADryTurnEmptiesOnlyAPartOne) {
    Play();
    UIMatchProp* rocket = Prop(MatchPropKind::Rocket);
    Charge(MatchPropKind::Rocket, 1, 3);
    Charge(MatchPropKind::Rocket, 0);
    EXPECT_EQ(rocket->Energy(), 0);
    Charge(MatchPropKind::Rocket, 1, 6);
    EXPECT_FALSE(rocket->IsFull());
    Charge(MatchPropKind::Rocket, 1);
    EXPECT_TRUE(rocket->IsFull());
    EXPECT_EQ(MatchLogic::Instance().Counters.RocketCharged, 1);
    Charge(MatchPropKind::Rocket, 0);
    EXPECT_EQ(rocket->Energy(), 7);
    EXPECT_EQ(fulls, std::vector<MatchPropKind>{MatchPropKind::Rocket});

    for (MatchPropKind k : {MatchPropKind::Same, MatchPropKind::Horizon}) {
        UIMatchProp* p = Prop(k);
        Charge(k, 30);
        EXPECT_EQ(p->MaxEnergy(), 0);
        EXPECT_FALSE(p->IsFull());
        EXPECT_FALSE(Active(p->Pro.get()->node()->parent()));  // no bar at all
    }
    EXPECT_EQ(fulls.size(), 1u);
}

// A locked button (shown level 3 for the bomb) shows the lock without icon or count, takes no
// energy and no tap, not even its sound; at shown level 4 it is open.
TEST_F(MatchPropTest, ALockedButtonIgnoresEnergyAndTaps) {
    Play(0, 3);
    UIMatchProp* bomb = Prop(MatchPropKind::Bomb);
    bomb->Refresh(true);
    EXPECT_FALSE(bomb->IsUnlocked());
    EXPECT_TRUE(Active(bomb->LockGo.get()));
    EXPECT_FALSE(Active(bomb->PropImg.get()->node()));
    EXPECT_FALSE(Active(bomb->PropNumBg.get()));
    Charge(MatchPropKind::Bomb, 30);
    EXPECT_EQ(bomb->Energy(), 0);
    const int clicks = Heard("KTV_SOUND_COMMON_BTN");
    bomb->Use();
    EXPECT_EQ(Heard("KTV_SOUND_COMMON_BTN"), clicks);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::BuyProp));

    PlayerDataMgr::Instance().ShownLevel = 4;
    bomb->Refresh(true);
    EXPECT_TRUE(bomb->IsUnlocked());
    EXPECT_FALSE(Active(bomb->LockGo.get()));
}

// The count badge: the number at 0.3 up to 99 and at 0.245 from 100; the tutorial's booster is
// unlimited, a timed grant's unspent use is "Free"; both load without a purchase.
TEST_F(MatchPropTest, CountsAndTheUnlimitedAndFreeBadges) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.AddProp(PropType::LimitMatchPropRocket, 30, ResourceChangeReason::InitGet);
    Play(5);  // the bomb's tutorial
    struct Case {
        int stock;
        float scale;
    } cases[] = {{99, 0.3f}, {100, 0.245f}};
    UIMatchProp* same = Prop(MatchPropKind::Same);
    for (const Case& c : cases) {
        data.AddProp(PropType::MatchPropSame, c.stock - data.GetPropCount(PropType::MatchPropSame),
                     ResourceChangeReason::InitGet);
        same->Refresh(true);
        EXPECT_EQ(same->NumText.get()->text(), std::to_string(c.stock));
        EXPECT_FLOAT_EQ(same->NumText.get()->node()->localScale().x, c.scale);
    }
    UIMatchProp* bomb = Prop(MatchPropKind::Bomb);
    EXPECT_EQ(bomb->Count(), -1);
    EXPECT_TRUE(Active(bomb->NumInfiniteGo.get()));
    EXPECT_FALSE(Active(bomb->LimitFreeGo.get()));
    EXPECT_FALSE(Active(bomb->NumText.get()->node()));
    UIMatchProp* rocket = Prop(MatchPropKind::Rocket);
    EXPECT_EQ(rocket->Count(), -1);
    EXPECT_TRUE(Active(rocket->LimitFreeGo.get()));
    EXPECT_FALSE(Active(rocket->NumInfiniteGo.get()));
    EXPECT_FALSE(Active(rocket->PropNumBg.get()));
    EXPECT_EQ(data.GetPropCount(PropType::MatchPropBomb), 0);
    bomb->Use();
    EXPECT_EQ(loads, (std::vector<std::pair<MatchPropKind, bool>>{{MatchPropKind::Bomb, false}}));
    EXPECT_FALSE(UIMgr::Instance().IsUIOpen(UIId::BuyProp));
}

// A tap: none in stock and the bar not full opens the purchase; a full bar loads the booster
// free (costing a move) even with none in stock and ends its arrow hints; a stock loads it
// paid; nothing loads outside Play.
TEST_F(MatchPropTest, ATapLoadsFromAFullBarOrTheStockOrOpensThePurchase) {
    Play();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    UIMatchProp* bomb = Prop(MatchPropKind::Bomb);
    bomb->Use();
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(UIMgr::Instance().IsUIOpen(UIId::BuyProp) || UIMgr::Instance().GetCtrl(UIId::BuyProp)->IsBusy);
    UIMgr::Instance().CloseImmediately(UIId::BuyProp);

    Charge(MatchPropKind::Bomb, 25);
    bomb->Use();
    EXPECT_TRUE(data.HasLearnedBomb());
    EXPECT_EQ(loads, (std::vector<std::pair<MatchPropKind, bool>>{{MatchPropKind::Bomb, true}}));
    ShootManager::Instance().UseProp(MatchPropKind::None, false, false);
    loads.clear();

    UIMatchProp* rocket = Prop(MatchPropKind::Rocket);
    data.AddProp(PropType::MatchPropRocket, 2, ResourceChangeReason::InitGet);
    rocket->Refresh(true);
    MatchLogic::Instance().SetState(MatchState::Run);
    rocket->Use();
    EXPECT_TRUE(loads.empty());
    MatchLogic::Instance().SetState(MatchState::Play);
    rocket->Use();
    EXPECT_EQ(loads, (std::vector<std::pair<MatchPropKind, bool>>{{MatchPropKind::Rocket, false}}));
    EXPECT_EQ(data.GetPropCount(PropType::MatchPropRocket), 2);  // paid when fired
}

}  // namespace
