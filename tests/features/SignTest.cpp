// The daily sign-in over the real home screen with a fake device clock: the calendar's cells,
// the claim with its one-batch credit, the double offer by video, the highlight, and a kill at
// every store write of a claim.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/core/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/UIGetAwardsView.h"
#include "features/UISignNodeView.h"
#include "features/UISignView.h"
#include "platform/AdStandIn.h"
#include "platform/DeviceStandIn.h"
#include "tests/home/HomeTestKit.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/AttributionEvents.h"
#include "ui/UIMgr.h"

namespace {

using Events = std::vector<std::string>;

class SignTest : public hometest::HomeTest {
protected:
    void BeforeBoot() override {
        // Set before the home boots, so that everything that reads the date while loading already
        // sees this day.
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 9, 0, 0));  // a Monday
        device = &DeviceStandIn::Install();
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    static int Coins() { return Data().GetPropCount(PropType::Coin); }
    UISignView* Sign() { return dynamic_cast<UISignView*>(Mgr().GetCtrl(UIId::Sign)->GetView()); }
    UIGetAwardsView* Popup() { return dynamic_cast<UIGetAwardsView*>(Mgr().GetCtrl(UIId::GetAward)->GetView()); }
    void OpenSign() {
        ASSERT_TRUE(Mgr().Open(UIId::Sign));
        ASSERT_TRUE(WaitOpen(UIId::Sign, 240));
    }
    // Everything the claim opened, closed again.
    void SettlePopups() {
        // Every step is conditional, because a refused claim leaves the calendar open and no
        // popup. The coin animation is left to run out and not cut short, and only then is the
        // calendar closed.
        if (Mgr().IsUIOpen(UIId::GetAward)) Mgr().CloseImmediately(UIId::GetAward);
        for (int i = 0; i < 600 && Mgr().IsUIOpen(UIId::CoinAdd); ++i) testenv::Step(1);
        if (Mgr().IsUIOpen(UIId::Sign)) Mgr().CloseImmediately(UIId::Sign);
        testenv::Step(2);
    }
    // Opens the calendar on a day and claims by the button; answers the coins gained.
    int ClaimOn(const eng::DateTime& day) {
        eng::DeviceClock::SetFake(day);
        testenv::Step(2);
        // The coins are read on both sides of the tap and before the popup is dismissed, so the
        // result is what the claim itself credited. A day whose reward is a prop gives 0 even when
        // the claim succeeds.
        const int before = Coins();
        OpenSign();
        eng::ui::TapNode(Sign()->node()->Find(UISignView::kClaimBtn));
        testenv::Step(2);
        const int gained = Coins() - before;
        SettlePopups();
        return gained;
    }
    // Days count from 0 here, as the cells do. A cell without a check node counts as unchecked.
    bool Checked(int day) {
        eng::Node* c = Sign()->Cells()[static_cast<size_t>(day)]->check.get();
        return c && c->activeSelf();
    }
    int SignEvents(testenv::AnalyticsFile& analytics, int* lastDay = nullptr) {
        auto e = analytics.Events("sign");
        // lastDay is left as it was when there is no event, so callers can start it at a value no
        // day has. The number reported is the calendar index: 0 for day 1, 6 for day 7.
        if (lastDay && !e.empty()) *lastDay = e.back()["properties"]["sign_days"].get<int>();
        return static_cast<int>(e.size());
    }

    DeviceStandIn* device = nullptr;
};

TEST_F(SignTest, TheCalendarShowsSevenDaysTheirRewardsChecksAndBorders) {
    OpenSign();
    ASSERT_EQ(Sign()->Cells().size(), 7u);
    // Coin days show the bare amount and prop days an "x" with the count.
    const char* counts[] = {"100", "300", "500", "x1", "1000", "x1", "1500"};
    for (int d = 0; d < 7; ++d) {
        UISignNodeView* cell = Sign()->Cells()[static_cast<size_t>(d)].get();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->award_txt->text(), counts[d]);
        EXPECT_EQ(cell->day_txt->text(), "Day\n" + std::to_string(d + 1));
        EXPECT_FALSE(Checked(d));
        // A cell keeps its border until it is claimed; the claim test checks that it goes
        // afterwards.
        EXPECT_TRUE(cell->border->node()->activeSelf());
    }
    // Day 7 is the larger cell.
    EXPECT_GT(eng::ui::RectTransform::Of(Sign()->Cells()[6]->node())->sizeDelta().x,
              eng::ui::RectTransform::Of(Sign()->Cells()[0]->node())->sizeDelta().x);
}

TEST_F(SignTest, AClaimCreditsTheDayAdvancesTheCalendarAndWrapsAfterDaySeven) {
    testenv::AnalyticsFile analytics;
    const int start = Coins();
    OpenSign();
    eng::ui::TapNode(Sign()->node()->Find(UISignView::kClaimBtn));
    // A single step: the credit, the new index and the day's mark must all be in by the time the
    // popup opens, so closing the popup early can lose nothing.
    testenv::Step(1);
    // Credited with the mark and the step, before the popup is even shown.
    EXPECT_EQ(Coins(), start + 100);
    EXPECT_EQ(Data().GetSignIndex(), 1);
    EXPECT_TRUE(Data().HasSignedToday());
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::GetAward));
    testenv::Step(5);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::Sign));
    // Starts at -1, because a missing event would otherwise look like the expected day 0.
    int day = -1;
    EXPECT_EQ(SignEvents(analytics, &day), 1);
    EXPECT_EQ(day, 0);
    auto changes = analytics.Events("resource_change");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back()["properties"]["change_reason"], "SignGet");
    SettlePopups();
    OpenSign();
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(1));
    EXPECT_FALSE(Sign()->Cells()[0]->border->node()->activeSelf());

    // The same day again: no event, no reward, the view stays.
    eng::ui::TapNode(Sign()->node()->Find(UISignView::kClaimBtn));
    testenv::Step(2);
    EXPECT_EQ(Coins(), start + 100);
    EXPECT_EQ(SignEvents(analytics), 1);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::Sign));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetAward));
    SettlePopups();

    // Monday, then Thursday: the next day of the calendar, not day 1 again. 23:59, then 00:01.
    EXPECT_EQ(ClaimOn(eng::DateTime::Make(2026, 6, 4, 12, 0, 0)), 300);
    // This claim and the next are two minutes apart but on different dates. Both count, so it is
    // the calendar date that matters and not 24 hours passed.
    EXPECT_EQ(ClaimOn(eng::DateTime::Make(2026, 6, 5, 23, 59, 0)), 500);
    const int bombs = Data().GetPropCount(PropType::MatchPropBomb);
    // Day 4 gives a prop, hence 0 coins; the bomb count below shows that the claim went through.
    EXPECT_EQ(ClaimOn(eng::DateTime::Make(2026, 6, 6, 0, 1, 0)), 0);
    EXPECT_EQ(Data().GetPropCount(PropType::MatchPropBomb), bombs + 1);
    EXPECT_EQ(ClaimOn(eng::DateTime::Make(2026, 6, 7, 8, 0, 0)), 1000);
    // Day 6 is a prop day too. Here the index, which has moved on to 6, proves the claim.
    EXPECT_EQ(ClaimOn(eng::DateTime::Make(2026, 6, 8, 8, 0, 0)), 0);
    ASSERT_EQ(Data().GetSignIndex(), 6);
    EXPECT_EQ(ClaimOn(eng::DateTime::Make(2026, 6, 9, 8, 0, 0)), 1500);
    // One claim at the start and six since then make seven events; the refused second tap added
    // none. Claiming index 6 then wraps the stored index to 0.
    EXPECT_EQ(SignEvents(analytics, &day), 7);
    EXPECT_EQ(day, 6);
    EXPECT_EQ(Data().GetSignIndex(), 0);
    OpenSign();
    // The wrap empties the whole calendar, even though day 7 was claimed on this same date.
    for (int d = 0; d < 7; ++d) EXPECT_FALSE(Checked(d)) << d;
}

TEST_F(SignTest, AReadyVideoOffersTheDoubleWhichAddsTheSecondHalfOnce) {
    testenv::AnalyticsFile analytics;
    // No video: no offer, no show event.
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, false);
    // Empties the record, so that the count below covers this popup alone.
    testenv::AttributionSent(*device);
    const int start = Coins();
    OpenSign();
    Sign()->Claim();
    testenv::Step(30);
    EXPECT_FALSE(Popup()->CanDouble());
    EXPECT_TRUE(analytics.Events("ad_show_button").empty());
    Events sent = testenv::AttributionSent(*device);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "2_sign_doublevideo_button_imp"), 0);
    SettlePopups();
    EXPECT_EQ(Coins(), start + 100);

    // The next day with a video: the offer, its events, and the video's second half.
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 2, 9, 0, 0));
    testenv::Step(2);
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, true);
    OpenSign();
    Sign()->Claim();
    testenv::Step(30);
    // Day 1 gave 100 and day 2 gives 300, credited before the video is offered. The second half is
    // not in yet.
    EXPECT_EQ(Coins(), start + 400);
    ASSERT_TRUE(Popup()->CanDouble());
    EXPECT_TRUE(Popup()->node()->Find(UIGetAwardsView::kDoubleBtn)->activeSelf());
    sent = testenv::AttributionSent(*device);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "2_sign_doublevideo_button_imp"), 1);
    auto shows = analytics.Events("ad_show_button");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows.back()["properties"]["view_reason"], "logindouble");
    // The video's outcome is scripted before the tap that starts it.
    AdStandIn::Instance()->ScriptNextShow(AdStandIn::Show::Complete, 3);
    ASSERT_TRUE(eng::ui::TapNode(Popup()->node()->Find(UIGetAwardsView::kDoubleBtn)));
    for (int i = 0; i < 300 && Mgr().IsUIOpen(UIId::GetAward); ++i) testenv::Step(1);
    // 100 from the first day and twice 300 from the second: the video adds another 300 to what was
    // already credited, and not the doubled amount on top.
    EXPECT_EQ(Coins(), start + 100 + 600);
    SettlePopups();
    // The table keeps its count: day 2 a week later is 300 again.
    EXPECT_EQ(ConfigMgr::Instance().GetSignReward(1)->Count, 300);
}

TEST_F(SignTest, TodaysCellHighlightsAfterThePop) {
    // Three advances take the index from 0 to 3, which makes the fourth cell today's.
    Data().NextSignIndex();
    Data().NextSignIndex();
    Data().NextSignIndex();
    // Opened without OpenSign, whose wait would run past the first frames that have to be watched.
    ASSERT_TRUE(Mgr().Open(UIId::Sign));
    testenv::Step(2);
    UISignNodeView* today = Sign()->Cells()[3].get();
    // This pointer is used again after the view has been closed and reopened, so the test relies
    // on the cells being kept and not built anew.
    eng::ui::RectTransform* border = today->border_rect.get();
    // During the pop the border stands.
    EXPECT_FLOAT_EQ(border->node()->localScale().y, 1.0f);
    bool shook = false;
    float lowest = 1;
    // The view stays busy until the highlight is over, so sampling each busy frame covers the
    // whole animation.
    for (int i = 0; i < 200 && Mgr().GetCtrl(UIId::Sign)->IsBusy; ++i) {
        testenv::Step(1);
        const eng::Vec2 p = border->anchoredPosition();
        // The shake is a sideways offset while the border still has its full height. A shift
        // during the fold does not count.
        if (p.x != 0 && border->node()->localScale().y == 1.0f) shook = true;
        // The scale runs from 1 through 0 to -1, where the border is turned over; the lowest value
        // shows that the fold was completed.
        lowest = std::min(lowest, border->node()->localScale().y);
    }
    EXPECT_FALSE(Mgr().GetCtrl(UIId::Sign)->IsBusy);
    EXPECT_TRUE(shook);
    // Folded down and faded out; the other cells stand.
    EXPECT_NEAR(lowest, -1.0f, 0.05f);
    EXPECT_NEAR(border->anchoredPosition().y, -200.0f, 1.0f);
    ASSERT_NE(today->border_cg.get(), nullptr);
    EXPECT_NEAR(today->border_cg->alpha(), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(Sign()->Cells()[2]->border_rect->node()->localScale().y, 1.0f);
    // Shown again: the cell is put back first.
    Mgr().CloseImmediately(UIId::Sign);
    testenv::Step(2);
    ASSERT_TRUE(Mgr().Open(UIId::Sign));
    testenv::Step(1);
    EXPECT_FLOAT_EQ(border->node()->localScale().y, 1.0f);
}

TEST_F(SignTest, ADamagedIndexIsReadModuloSevenWithOneError) {
    Data().SetShowLogType(4);
    testenv::LogCapture log;
    eng::PrefStore::Get().SetInt(PlayerDataMgr::KeyName(PlayerDataKey::SignIndex), 9);
    // 9 modulo 7 is 2, so the damaged value leads to day 3 and not back to the start.
    EXPECT_EQ(Data().GetSignIndex(), 2);
    // The repeated read must give the same answer without logging again, which the count of 1
    // below confirms.
    EXPECT_EQ(Data().GetSignIndex(), 2);
    EXPECT_EQ(log.Count("PlayerDataMgr.GetSignIndex failed, stored 9 is outside 0..6"), 1);
    const int start = Coins();
    OpenSign();
    Sign()->Claim();
    testenv::Step(2);
    EXPECT_EQ(Coins(), start + 500);
    // The claim stores 3, counted on from the corrected index and not from 9, so the damage is
    // gone from the store.
    EXPECT_EQ(Data().GetSignIndex(), 3);
}

TEST_F(SignTest, AKillAtAnyWriteOfAClaimFindsItWholeOrNotAtAll) {
    // The calendar is opened once, in the parent; each forked child inherits it ready to claim.
    OpenSign();
    const std::string coinKey = PlayerDataMgr::KeyName(PlayerDataKey::PropCoin);
    const std::string indexKey = PlayerDataMgr::KeyName(PlayerDataKey::SignIndex);
    const int coins = eng::PrefStore::Get().GetInt(coinKey);
    bool sawAfter = false;
    // Each round kills one write later than the last. If a claim made three writes, rounds 1 to 3
    // would be killed and round 4 would exit normally and end the loop.
    for (int n = 1; n < 20; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        // The store is closed before the fork so that parent and child do not share an open one.
        // The child opens its own, and the parent reopens it to read the result.
        eng::PrefStore::CloseProcessStore();
        // Output still buffered would be copied into the child and could be printed twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            int writes = 0;
            // Opened before the hook is set, so nothing written while opening counts as a write of
            // the claim.
            eng::PrefStore::Get();
            eng::PrefStore::SetPort({nullptr, [&writes, n] {
                                         // SIGKILL cannot be caught, and no destructor or flush
                                         // runs after it. Only what had reached the store by write
                                         // n is left to find.
                                         if (++writes == n) raise(SIGKILL);
                                     }});
            Sign()->Claim();
            // Steps on after the claim, so that writes made in later frames are reached as well.
            testenv::Step(40);
            // Leaves without returning into the test framework; otherwise the child would carry on
            // with the rest of the run as a second process.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        eng::PrefStore::CloseProcessStore();
        const int found = eng::PrefStore::Get().GetInt(coinKey), index = eng::PrefStore::Get().GetInt(indexKey);
        // Coins and index have to agree: the old coins with index 0, or 100 more with index 1.
        // Nothing here resets the store between rounds, so once a claim has landed, the later
        // rounds must still find 100 more and never 200.
        if (found == coins) {
            EXPECT_EQ(index, 0);
        } else {
            sawAfter = true;
            EXPECT_EQ(found, coins + 100);
            EXPECT_EQ(index, 1);
        }
        // The last run got through every write: nothing more to kill.
        if (WIFEXITED(status)) break;
    }
    // Without this a claim that never stored anything would pass every round.
    EXPECT_TRUE(sawAfter);
}

}  // namespace
