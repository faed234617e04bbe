// The spin wheel over the real home screen with a fake device clock: the weighted pick, the
// free first spin, coin and video spins, the buttons and the video countdown, the rotation's
// landing, and the prize credited once with the spend whatever cuts the spin short.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Random.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/UISpinView.h"
#include "platform/AdStandIn.h"
#include "platform/DeviceStandIn.h"
#include "platform/VideoAdReason.h"
#include "tests/home/HomeTestKit.h"
#include "tests/support/AnalyticsFile.h"
#include "ui/UIArgs.h"
#include "ui/UIMgr.h"

namespace {

using V = UISpinView;

float Norm(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// Walks each draw from 0 to 999 exactly once, so the counts are the exact shares in thousandths
// and need no tolerance.
TEST(SpinPickTest, TheWalkGivesEachSlotItsShareAndTheFirstSpinTheSixHundredCoins) {
    std::array<int, 8> wins{};
    // The slot indexes the array unchecked, so the walk has to return 0 to 7 for each draw.
    for (int r = 0; r < 1000; ++r) ++wins[static_cast<size_t>(V::SlotOfDraw(r))];
    // The eight shares add up to 1000, one slot for each draw.
    EXPECT_EQ(wins, (std::array<int, 8>{221, 50, 10, 50, 100, 50, 260, 259}));
    EXPECT_EQ(V::SlotOfDraw(0), 0);
    EXPECT_EQ(V::SlotOfDraw(999), 7);
    EXPECT_EQ(V::PickSlot(true), 4);
    // Slots lie 45 degrees apart with the first one half a slot off zero: -22.5 - 7 * 45 = -337.5.
    EXPECT_FLOAT_EQ(V::SlotAngle(0), -22.5f);
    EXPECT_FLOAT_EQ(V::SlotAngle(7), -337.5f);
}

// Fixture for the wheel tests. It fetches the view anew on each call, so the same helpers work
// before, during and after a close and reopen. Most tests first end the free spin, open the wheel,
// set the coins and seed the generator, in that order.
class SpinTest : public hometest::HomeTest {
protected:
    void BeforeBoot() override {
        // A fixed morning, so the video countdown and the daily limit depend on the times the
        // tests set and not on the day they run.
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 9, 0, 0));
        device = &DeviceStandIn::Install();
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    static int Coins() { return Data().GetPropCount(PropType::Coin); }
    // Credits the difference, which may be negative: with 800 held, SetCoins(500) adds -300.
    static void SetCoins(int n) { Data().AddProp(PropType::Coin, n - Coins(), ResourceChangeReason::None); }
    // The cast gives null for a view of another type, and callers use the result unchecked, so the
    // wheel has to be opened first.
    V* Spin() { return dynamic_cast<V*>(Mgr().GetCtrl(UIId::Spin)->GetView()); }
    void OpenSpin() {
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_TRUE(Mgr().Open(UIId::Spin));
        ASSERT_TRUE(WaitOpen(UIId::Spin));
    }
    bool On(const char* path) {
        // A missing node counts as not shown, and so does one hidden by a parent.
        eng::Node* n = Spin()->node()->Find(path);
        return n && n->activeInHierarchy();
    }
    std::vector<std::string> Buttons() {
        std::vector<std::string> out;
        // The order is fixed, so tests can compare the whole list and catch a button too many as
        // well as one missing.
        for (auto [path, name] : {std::pair{V::kFreeBtn, "free"}, {V::kPlayBtn, "play"}, {V::kAdBtn, "ad"}, {V::kCloseBtn, "close"}})
            if (On(path)) out.push_back(name);
        return out;
    }
    // A seed whose first draw picks the slot.
    static uint32_t SeedFor(int slot) {
        for (uint32_t s = 1; s < 5000; ++s) {
            // Trying a seed uses up its first draw, so callers have to seed again with the result
            // before they spin.
            eng::Random::Seed(s);
            if (V::PickSlot(false) == slot) return s;
        }
        // Reached only when none of the seeds 1 to 4999 picks the slot.
        return 0;
    }
    void WaitLanded(int frames = 900) {
        // The frame limit ends the wait for a wheel that never stops. It reports no failure
        // itself, so the test checks the outcome afterwards.
        for (int i = 0; i < frames && Spin()->Spinning(); ++i) testenv::Step(1);
    }
    // Everything a prize opened, closed again.
    void Settle() {
        for (int i = 0; i < 900 && (Mgr().IsUIOpen(UIId::GetAward) || Mgr().IsUIOpen(UIId::PropAdd) || Mgr().IsUIOpen(UIId::CoinAdd) ||
                                    Mgr().IsUIOpen(UIId::ShowCongratulation));
             ++i) {
            // Only the award popup is closed by hand; the other three are waited for until they
            // have gone.
            if (Mgr().IsUIOpen(UIId::GetAward)) Mgr().Close(UIId::GetAward);
            testenv::Step(1);
        }
    }
    void NotFirst() { Data().SetFirstTimeSpin(false); }

    DeviceStandIn* device = nullptr;
};

// Follows the free spin from tap to popups. The prize is credited when the spin starts, and what
// opens after the landing only displays it.
TEST_F(SpinTest, TheFirstSpinIsFreeLandsOnSixHundredCoinsAndIsStoredAtOnce) {
    testenv::AnalyticsFile analytics;
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, true);
    // Read before the tap, since the credit comes with the tap and not with the landing.
    const int start = Coins();
    OpenSpin();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"free", "close"}));
    ASSERT_TRUE(eng::ui::TapNode(Spin()->node()->Find(V::kFreeBtn)));
    // A single frame, so the wheel is still turning when the credit is checked.
    testenv::Step(1);
    // Stored and credited before the wheel stops; every button hidden while it turns.
    EXPECT_FALSE(Data().FirstTimeSpin());
    EXPECT_EQ(Coins(), start + 600);
    EXPECT_TRUE(Spin()->Spinning());
    EXPECT_TRUE(Buttons().empty());
    WaitLanded();
    EXPECT_FALSE(Spin()->Spinning());
    // The slot PickSlot(true) gives, with no draw deciding it.
    EXPECT_EQ(Spin()->LastSlot(), 4);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::GetAward));
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::ShowCongratulation));
    auto wheel = analytics.Events("lucky_wheel");
    ASSERT_EQ(wheel.size(), 2u);  // the opening's "enter", then the prize
    EXPECT_EQ(wheel[0]["properties"]["enter"], 1);
    EXPECT_EQ(wheel[1]["properties"]["item_id"], "Coin");
    EXPECT_EQ(wheel[1]["properties"]["item_num"], 600);
    EXPECT_EQ(wheel[1]["properties"]["is_free"], true);
    // Closing the popups has to leave the coins alone: a second credit here would show as start +
    // 1200.
    Settle();
    // The popup only showed it: credited once.
    EXPECT_EQ(Coins(), start + 600);
    // The coin button takes the free one's place, and the video button shows because a video was
    // marked ready at the start.
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"play", "ad", "close"}));
}

// Tries both sides of the price: 499 coins lead to the shop with nothing spent, 500 are just
// enough.
TEST_F(SpinTest, ACoinSpinCostsFiveHundredAndTooFewOpenTheShop) {
    NotFirst();
    OpenSpin();
    SetCoins(499);
    ASSERT_TRUE(eng::ui::TapNode(Spin()->node()->Find(V::kPlayBtn)));
    testenv::Step(2);
    EXPECT_EQ(Coins(), 499);
    EXPECT_FALSE(Spin()->Spinning());
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::Shop));
    // The arguments are read while the shop is still open, before the close below.
    const UIArgs& shop = Mgr().GetCtrl(UIId::Shop)->LastOpenArgs();
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, shop, 0), "L4");
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, shop, 1), "Spin");
    Mgr().CloseImmediately(UIId::Shop);
    testenv::Step(2);

    // Exactly 500: none left, and the prize (a booster here) on top.
    SetCoins(500);
    // Noted before the spin, because the booster is credited on the click.
    const int bombs = Data().GetPropCount(PropType::MatchPropBomb);
    // SeedFor runs first and leaves the generator advanced; seeding with its result makes the
    // spin's pick the first draw again.
    eng::Random::Seed(SeedFor(3));
    Spin()->OnCoinSpinClick();
    testenv::Step(1);
    // 500 - 500 = 0, as this slot's prize is a booster and adds no coins.
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs + 1);
    WaitLanded();
    EXPECT_EQ(Spin()->LastSlot(), 3);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::PropAdd));
    const UIArgs& added = Mgr().GetCtrl(UIId::PropAdd)->LastOpenArgs();
    EXPECT_EQ(UIArg<PropType>(UIId::PropAdd, added, 0), PropType::MatchPropBomb);
    EXPECT_EQ(UIArg<int>(UIId::PropAdd, added, 1), 1);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::ShowCongratulation));
    Settle();
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs + 1);
}

// Slots 0 and 6 show the award popup alone, while the 600 coins of slot 4 in the first test also
// bring the congratulation.
TEST_F(SpinTest, TheSmallCoinSlotsOpenNoCongratulation) {
    NotFirst();
    OpenSpin();
    for (int slot : {0, 6}) {
        SCOPED_TRACE(slot);
        SetCoins(500);
        eng::Random::Seed(SeedFor(slot));
        Spin()->OnCoinSpinClick();
        const int count = ConfigMgr::Instance().GetSpinSlots()[static_cast<size_t>(slot)].Count;
        // Starting from exactly the price, the coins left are the prize itself: 500 - 500 + 100 =
        // 100 for slot 6. No frame is stepped before this check, so the click alone has to spend
        // and credit.
        EXPECT_EQ(Coins(), count);
        WaitLanded();
        EXPECT_TRUE(Mgr().IsUIOpen(UIId::GetAward));
        EXPECT_FALSE(Mgr().IsUIOpen(UIId::ShowCongratulation));
        Settle();
        EXPECT_EQ(Coins(), count);
    }
}

// Takes the video button through its states: ready, counting down, ready again, used up for the
// day, back the next day, and gone without a loaded video.
TEST_F(SpinTest, AVideoSpinStartsOnlyForItsOwnReasonAndTheButtonFollowsTheDay) {
    NotFirst();
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, true);
    OpenSpin();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"play", "ad", "close"}));
    EXPECT_TRUE(Spin()->node()->Find(V::kAdBtn)->GetComponent<eng::ui::Button>()->interactable());
    const int coins = Coins();
    // The event that ends a video reaches the wheel for other features too, so a different reason
    // must neither turn it nor credit anything.
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, MakeUIArgs(VideoAdReason::VideoAward2));
    testenv::Step(1);
    EXPECT_FALSE(Spin()->Spinning());
    EXPECT_EQ(Coins(), coins);

    // A watched spin video: the platform records it, then the wheel turns for free.
    AdStandIn::Instance()->ScriptNextShow(AdStandIn::Show::Complete, 3);
    ASSERT_TRUE(eng::ui::TapNode(Spin()->node()->Find(V::kAdBtn)));
    // Waits for the video to play out and the wheel to start, at most 300 frames.
    for (int i = 0; i < 300 && !Spin()->Spinning(); ++i) testenv::Step(1);
    ASSERT_TRUE(Spin()->Spinning());
    // Checked while the wheel turns: the video is already counted toward the day's three.
    EXPECT_EQ(Data().GetSpinAdTimes(), 1);
    WaitLanded();
    Settle();
    // Right after the video: the countdown; fifteen minutes on, the button again.
    const eng::DateTime watched = Data().GetSpinAdTime();
    eng::DeviceClock::SetFake(watched.AddSeconds(0.5));
    Spin()->RefreshAdTime();
    EXPECT_TRUE(On(V::kAdTimeTxt));
    EXPECT_FALSE(On(V::kAdDescTxt));
    // Half a second into the fifteen minutes leaves 899.5 seconds, and the part second is dropped:
    // 14:59.
    EXPECT_EQ(Spin()->node()->Find(V::kAdTimeTxt)->GetComponent<eng::ui::Text>()->text(), "14:59");
    // During the countdown the button stays on screen but cannot be pressed; only the daily limit
    // or a missing video hides it.
    EXPECT_FALSE(Spin()->node()->Find(V::kAdBtn)->GetComponent<eng::ui::Button>()->interactable());
    eng::DeviceClock::SetFake(watched.AddMinutes(15));
    // 70 frames are a little over a second at 60 a second, and no refresh is called by hand, so
    // the view has to notice the end of the wait itself.
    testenv::Step(70);  // the once-a-second refresh
    EXPECT_TRUE(On(V::kAdDescTxt));
    EXPECT_TRUE(Spin()->node()->Find(V::kAdBtn)->GetComponent<eng::ui::Button>()->interactable());
    // A stored time ahead of the clock waits no more than fifteen minutes.
    eng::DeviceClock::SetFake(watched.AddHours(-3));
    Spin()->RefreshAdTime();
    // Without the limit, a clock three hours back would leave 3 hours 15 minutes to wait.
    EXPECT_EQ(Spin()->node()->Find(V::kAdTimeTxt)->GetComponent<eng::ui::Text>()->text(), "15:00");

    // Three a day: hidden until the daily reset.
    eng::DeviceClock::SetFake(watched.AddMinutes(20));
    // Two more records on top of the video watched above make three.
    Data().OnVideoWatched(VideoAdReason::Spin);
    Data().OnVideoWatched(VideoAdReason::Spin);
    Spin()->RefreshButtons();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"play", "close"}));
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 2, 9, 0, 0));
    // A few frames let the new day be noticed before the buttons are refreshed.
    testenv::Step(10);
    Spin()->RefreshButtons();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"play", "ad", "close"}));
    // No video loaded: the coin button alone.
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, false);
    Spin()->RefreshButtons();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"play", "close"}));
}

// Spins onto each slot twice with the same seed, checking where the wheel stops against the slot's
// angle and the two landings against each other.
TEST_F(SpinTest, EverySlotLandsJustPastItsAngleAndASeedReplaysTheSpin) {
    NotFirst();
    OpenSpin();
    for (int slot = 0; slot < 8; ++slot) {
        SCOPED_TRACE(slot);
        const uint32_t seed = SeedFor(slot);
        float landed[2] = {0, 0};
        for (int run = 0; run < 2; ++run) {
            SetCoins(500);
            // Both runs start from angle 0; otherwise the second would begin where the first one
            // landed and the two could not be compared.
            Spin()->Wheel()->setLocalRotationZ(0);
            eng::Random::Seed(seed);
            Spin()->OnCoinSpinClick();
            // The slot is settled by the click, before the wheel has turned.
            ASSERT_EQ(Spin()->LastSlot(), slot);
            float last = Norm(Spin()->Wheel()->localRotationZ()), step = 0;
            for (int i = 0; i < 900 && Spin()->Spinning(); ++i) {
                testenv::Step(1);
                const float now = Norm(Spin()->Wheel()->localRotationZ());
                // Turning clockwise lowers the angle, so last - now is the turn of this frame,
                // also across zero: from 10 to 350 gives -340, which Norm makes 20.
                step = Norm(last - now);
                last = now;
            }
            ASSERT_FALSE(Spin()->Spinning());
            // Turned clockwise onto the slot, passing its angle by no more than the last step.
            const float past = Norm(Norm(V::SlotAngle(slot)) - last);
            // Slot 0 lies at 337.5: stopping at 336 gives 1.5 past it, while stopping short at 339
            // gives 358.5 and fails. The small margin allows for float rounding.
            EXPECT_LE(past, step + 0.01f);
            // Half a slot's 45 degrees, so the wheel cannot have run on into the next slot.
            EXPECT_LT(past, 22.5f);
            landed[run] = last;
            Settle();
        }
        EXPECT_FLOAT_EQ(landed[0], landed[1]);
    }
}

// Closes the wheel in mid-spin. Spend and prize were booked on the click, so both stay, while the
// landing and its popup never come.
TEST_F(SpinTest, ASpinCutShortKeepsItsPrizeOnceAndStopsTheBulbs) {
    NotFirst();
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, false);
    OpenSpin();
    // More than the price, so the 300 left show both that the spend stood and that the prize was
    // no coins.
    SetCoins(800);
    eng::Random::Seed(SeedFor(7));
    const int same = Data().GetPropCount(PropType::MatchPropSame);
    Spin()->OnCoinSpinClick();
    testenv::Step(90);
    // Read just before the close; the same value 120 frames later shows the blinking ended with
    // the view.
    const bool phase = Spin()->BlinkPhase();
    Mgr().CloseImmediately(UIId::Spin);
    testenv::Step(120);
    EXPECT_EQ(Spin()->BlinkPhase(), phase);
    EXPECT_FALSE(Spin()->Spinning());
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropSame), same + 1);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::PropAdd));
    // Opened again: the buttons are back.
    OpenSpin();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"play", "close"}));
    // Opening the wheel again must not pay the interrupted prize a second time.
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropSame), same + 1);
}

// Forks a child for each write a spin makes and kills it at that write, then reads the store from
// the parent. Whatever the moment, the store must hold the state before the spin or the state
// after it, never a mix.
TEST_F(SpinTest, AKillAtAnyWriteOfASpinFindsTheSpendAndThePrizeTogether) {
    NotFirst();
    OpenSpin();
    const std::string coinKey = PlayerDataMgr::KeyName(PlayerDataKey::PropCoin);
    const std::string firstKey = PlayerDataMgr::KeyName(PlayerDataKey::FirstTimeSpin);
    const uint32_t seed = SeedFor(6);  // 100 coins
    bool sawAfter = false;
    // First the coin spin, then the free one, each killed one write later on every turn.
    for (int free = 0; free < 2; ++free)
        for (int n = 1; n < 20; ++n) {
            SCOPED_TRACE((free ? "free, killed after write " : "coins, killed after write ") + std::to_string(n));
            // Each run from the same start: the last one that ran through left its state.
            SetCoins(500);
            Data().SetFirstTimeSpin(free != 0);
            // Closed before the fork so that the child opens a store of its own and the parent
            // later reads the stored values afresh.
            eng::PrefStore::CloseProcessStore();
            // The child inherits a copy of output not yet flushed and could print it a second
            // time.
            std::fflush(nullptr);
            const pid_t pid = fork();
            if (pid == 0) {
                int writes = 0;
                eng::PrefStore::Get();
                eng::PrefStore::SetPort({nullptr, [&writes, n] {
                                             // SIGKILL cannot be caught, so no destructor or later
                                             // save runs in the child, as when the system ends an
                                             // app.
                                             if (++writes == n) raise(SIGKILL);
                                         }});
                eng::Random::Seed(seed);
                if (free) {
                    Spin()->OnFreeSpinClick();
                } else {
                    Spin()->OnCoinSpinClick();
                }
                // Leaves time for writes that come some frames after the click, so these are
                // counted and killed too.
                testenv::Step(20);
                // Ends the child at once, without exit handlers or the rest of the test run, which
                // belongs to the parent.
                _exit(0);
            }
            int status = 0;
            // Blocks until the child is gone, so the store is read only after its last write.
            waitpid(pid, &status, 0);
            eng::PrefStore::CloseProcessStore();
            const int coins = eng::PrefStore::Get().GetInt(coinKey);
            if (free) {
                // Before: 500 and the free spin pending; after: its 600 and the flag.
                const bool after = coins == 1100;
                if (!after) {
                    EXPECT_EQ(eng::PrefStore::Get().GetInt(firstKey), 0);
                }
                // The free spin gives slot 4's 600 whatever the seed: 500 + 600 = 1100.
                EXPECT_TRUE(coins == 500 || after) << coins;
                if (after) {
                    sawAfter = true;
                    EXPECT_EQ(eng::PrefStore::Get().GetInt(firstKey), 1);
                }
            } else {
                // After a full spin 500 - 500 + 100 = 100 are left. A stored 0 would be a spend
                // without its prize, 600 a prize without its spend.
                EXPECT_TRUE(coins == 500 || coins == 100) << coins;
                if (coins == 100) sawAfter = true;
            }
            // A normal exit means the spin made fewer than n writes, so a higher n would only
            // repeat this run.
            if (WIFEXITED(status)) break;
        }
    // Guards against an empty pass: if nothing were ever stored, each run would still find the 500
    // it began with.
    EXPECT_TRUE(sawAfter);
}

}  // namespace
