// The free rewards over the real home screen with a fake device clock: the slots by state, their
// countdowns, the free slot, the videos through the ad stand-in, the credits and coin flights.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "engine/audio/Audio.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/ActivityMgr.h"
#include "features/UIVideoAwardView.h"
#include "features/UIVideoGiftView.h"
#include "platform/AdStandIn.h"
#include "platform/DeviceStandIn.h"
#include "tests/home/HomeTestKit.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/support/AttributionEvents.h"
#include "core/ZEventSystem.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

using V = UIVideoAwardView;
using Events = std::vector<std::string>;

class VideoAwardTest : public hometest::HomeTest {
protected:
    void BeforeBoot() override {
        // Early enough that eight hours on is still the same day, so the wait of slot 1 can be
        // tested apart from midnight.
        eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 8, 0, 0));
        device = &DeviceStandIn::Install();
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    V* Award() { return dynamic_cast<V*>(Mgr().GetCtrl(UIId::VideoAward)->GetView()); }
    void OpenAward() {
        ASSERT_TRUE(Mgr().Open(UIId::VideoAward));
        ASSERT_TRUE(WaitOpen(UIId::VideoAward));
    }
    void CloseAward() {
        Mgr().CloseImmediately(UIId::VideoAward);
        testenv::Step(2);
    }
    bool On(const char* path) {
        eng::Node* n = Award()->node()->Find(path);
        return n && n->activeInHierarchy();
    }
    // Expects the node and its text to exist; neither is checked.
    std::string Text(const char* path) { return Award()->node()->Find(path)->GetComponent<eng::ui::Text>()->text(); }
    // The marks a slot shows, by the state names.
    std::vector<std::string> Marks(int slot) {
        struct Mark {
            int slot;
            const char* path;
            const char* name;
        };
        // Slot 1 has no lock or done mark and slot 2 no wait mark, so those states cannot show up
        // for them.
        static const Mark marks[] = {
            {1, V::kGift1WaitGo, "wait"},     {1, V::kGift1ClaimBtn, "claim"},     {2, V::kGift2ClaimBtn, "claim"},
            {2, V::kGift2CompleteGo, "done"}, {3, V::kGift3WaitGo, "wait"},        {3, V::kGift3ClaimBtn, "claim"},
            {3, V::kGift3ClaimLockGo, "lock"}, {3, V::kGift3CompleteGo, "done"},   {4, V::kGift4WaitGo, "wait"},
            {4, V::kGift4ClaimBtn, "claim"},  {4, V::kGift4ClaimLockGo, "lock"},  {4, V::kGift4CompleteGo, "done"},
        };
        std::vector<std::string> out;
        for (const Mark& m : marks)
            if (m.slot == slot && On(m.path)) out.push_back(m.name);
        return out;
    }
    // Moves the device clock to a time, steps (the scheduler's day turns within 0.1 s) and
    // shows the slots as of then.
    void At(const eng::DateTime& t, int frames = 0) {
        eng::DeviceClock::SetFake(t);
        testenv::Step(frames);
        // Stepping frames moves the fake clock on, so it is set back to exactly t before the slots
        // are drawn. Checks one second from a limit depend on this.
        if (frames > 0) eng::DeviceClock::SetFake(t);
        Award()->RefreshSlots();
    }
    // A video slot pressed with a video that plays to its end; true once the coins came.
    bool WatchVideo(const char* button) {
        // Noted before the tap, as a change in the coins is the sign that the reward came.
        const int coins = Data().GetPropCount(PropType::Coin);
        AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, true);
        AdStandIn::Instance()->ScriptNextShow(AdStandIn::Show::Complete, 3);
        // A button that cannot be tapped ends the attempt at once, with no coins awaited.
        if (!eng::ui::TapNode(Award()->node()->Find(button))) return false;
        for (int i = 0; i < 600 && Data().GetPropCount(PropType::Coin) == coins; ++i) testenv::Step(1);
        // Lets the flight finish, so its popup is not in the way of the next tap.
        WaitCoinsLanded();
        return Data().GetPropCount(PropType::Coin) != coins;
    }
    void WaitCoinsLanded() {
        // The coin popup closes by itself when the flight is over; at most 600 frames are spent
        // waiting.
        for (int i = 0; i < 600 && Mgr().IsUIOpen(UIId::CoinAdd); ++i) testenv::Step(1);
    }
    // The start point of the latest coin flight and its amount.
    eng::Vec3 FlightStart() { return UIArg<eng::Vec3>(UIId::CoinAdd, Mgr().GetCtrl(UIId::CoinAdd)->LastOpenArgs(), 0); }
    int FlightAmount() { return UIArg<int>(UIId::CoinAdd, Mgr().GetCtrl(UIId::CoinAdd)->LastOpenArgs(), 1); }
    eng::Vec3 ScreenOf(const char* path) {
        const eng::Vec3 w = Award()->node()->Find(path)->position();
        // Turns the node's world position into screen coordinates with a depth of 0, the form in
        // which the flight gets its start point, so the two can be compared directly.
        const eng::Vec2 p = eng::ui::WorldToScreenPoint(nullptr, {w.x, w.y});
        return {p.x, p.y, 0};
    }

    DeviceStandIn* device = nullptr;
};

TEST_F(VideoAwardTest, AFreshPlayerCanClaimSlotsOneAndTwoWhileThreeAndFourAreLocked) {
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, true);
    // The result is dropped on purpose: the call takes the events sent so far, so the later list
    // holds only those of the opening.
    testenv::AttributionSent(*device);
    OpenAward();
    EXPECT_EQ(Marks(1), (std::vector<std::string>{"claim"}));
    EXPECT_EQ(Marks(2), (std::vector<std::string>{"claim"}));
    EXPECT_EQ(Text(V::kGift2CliamTxt), "0/5");
    EXPECT_EQ(Marks(3), (std::vector<std::string>{"lock"}));
    EXPECT_EQ(Marks(4), (std::vector<std::string>{"lock"}));
    // The four labels show the slots' coins.
    for (int slot = 0; slot < V::kSlots; ++slot) {
        // Stops before the next line would use a null label.
        ASSERT_NE(Award()->AwardLabel(slot), nullptr);
        EXPECT_EQ(Award()->AwardLabel(slot)->Count, V::Slots()[static_cast<size_t>(slot)].Award.Count);
    }
    // Slots 3 and 4 are locked and slot 1 needs no video, so only slot 2 reports a button. The
    // event names count video slots, which makes slot 2 number 1 and slot 3 number 2.
    EXPECT_EQ(testenv::AttributionSent(*device), (Events{"2_freerewards_page_imp", "2_freerewards1_video_button_imp"}));
}

// Claims slot 1 three times: to see the eight hours pass, to see midnight cut them short, and to
// see the clock turned back.
TEST_F(VideoAwardTest, SlotOneIsFreeForEightHoursAndAgainAfterMidnight) {
    testenv::AnalyticsFile analytics;
    OpenAward();
    const int coins = Data().GetPropCount(PropType::Coin);
    ASSERT_TRUE(eng::ui::TapNode(Award()->node()->Find(V::kGift1ClaimBtn)));
    testenv::Step(1);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 100);
    EXPECT_EQ(FlightAmount(), 100);
    EXPECT_EQ(FlightStart(), ScreenOf(V::kAward1Rect));
    EXPECT_EQ(Marks(1), (std::vector<std::string>{"wait"}));
    auto changes = analytics.Events("resource_change");
    // back() on an empty list is undefined, so the test stops here if nothing was recorded.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back()["properties"]["change_reason"], "VideoAward1Get");
    WaitCoinsLanded();

    const eng::DateTime claimed = Data().GetVideoAward1Time();
    // Measured from the stored claim time, since frames have passed since the tap: 8 hours less 1
    // second is 07:59:59.
    At(claimed.AddSeconds(1));
    EXPECT_EQ(Text(V::kGift1TimeTxt), "07:59:59");
    // The screen counts down by itself, once a second.
    testenv::Step(180);
    EXPECT_NE(Text(V::kGift1TimeTxt), "07:59:59");
    // One second before the end the slot still waits; at exactly eight hours it can be claimed.
    At(claimed.AddHours(8).AddSeconds(-1));
    EXPECT_EQ(Marks(1), (std::vector<std::string>{"wait"}));
    EXPECT_EQ(Text(V::kGift1TimeTxt), "00:00:01");
    At(claimed.AddHours(8));
    EXPECT_EQ(Marks(1), (std::vector<std::string>{"claim"}));

    // Claimed at 22:00: ready again right after midnight, when the day turns.
    At(eng::DateTime::Make(2026, 6, 1, 22, 0, 0));
    ASSERT_TRUE(eng::ui::TapNode(Award()->node()->Find(V::kGift1ClaimBtn)));
    testenv::Step(1);
    WaitCoinsLanded();
    // By the eight hours alone the slot would be ready at 06:00, so a claim mark at midnight can
    // only come from the new day.
    At(eng::DateTime::Make(2026, 6, 1, 23, 59, 59));
    EXPECT_EQ(Marks(1), (std::vector<std::string>{"wait"}));
    // 12 frames are 0.2 s, more than the 0.1 s within which the day turns.
    At(eng::DateTime::Make(2026, 6, 2, 0, 0, 0), 12);
    EXPECT_EQ(Marks(1), (std::vector<std::string>{"claim"}));

    // A clock turned back never shows more than the slot's eight hours.
    At(eng::DateTime::Make(2026, 6, 2, 9, 0, 0));
    ASSERT_TRUE(eng::ui::TapNode(Award()->node()->Find(V::kGift1ClaimBtn)));
    testenv::Step(1);
    WaitCoinsLanded();
    At(eng::DateTime::Make(2026, 6, 2, 7, 0, 0));
    // Claimed at 09:00, the slot is ready at 17:00. At 07:00 that is ten hours away, but the text
    // stops at eight.
    EXPECT_EQ(Text(V::kGift1TimeTxt), "08:00:00");
}

// Uses up slot 2 and checks that slot 3's wait is counted from the first of the five videos.
TEST_F(VideoAwardTest, FiveSlotTwoVideosCompleteItAndSlotThreeOpensTenMinutesAfterTheFirst) {
    OpenAward();
    const int coins = Data().GetPropCount(PropType::Coin);
    ASSERT_TRUE(WatchVideo(V::kGift2ClaimBtn));
    // Taken now, because the waits below are all measured from this first video.
    const eng::DateTime first = Data().GetVideoAward2Time();
    EXPECT_EQ(FlightStart(), ScreenOf(V::kAward2Rect));
    EXPECT_EQ(Text(V::kGift2CliamTxt), "1/5");
    EXPECT_EQ(Marks(3), (std::vector<std::string>{"wait"}));
    for (int i = 2; i <= 5; ++i) {
        // The last video comes five minutes after the first. Counted from that one, slot 3 would
        // open only at minute 15 and the checks at minute 10 would fail.
        At(first.AddMinutes(i));
        ASSERT_TRUE(WatchVideo(V::kGift2ClaimBtn)) << i;
    }
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 5 * 200);
    // The fifth video is the last; the slot shows done in place of its claim button.
    EXPECT_EQ(Marks(2), (std::vector<std::string>{"done"}));
    // Later videos do not move slot 3's start.
    At(first.AddMinutes(10).AddSeconds(-1));
    EXPECT_EQ(Marks(3), (std::vector<std::string>{"wait"}));
    EXPECT_EQ(Text(V::kGift3TimeTxt), "00:00:01");
    At(first.AddMinutes(10));
    EXPECT_EQ(Marks(3), (std::vector<std::string>{"claim"}));

    // Shown again: no impression of the used-up slot 2, one of the open slot 3.
    CloseAward();
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, true);
    // Clears the events of the five videos, so the list below holds only the second opening.
    testenv::AttributionSent(*device);
    OpenAward();
    EXPECT_EQ(testenv::AttributionSent(*device), (Events{"2_freerewards_page_imp", "2_freerewards2_video_button_imp"}));
}

// Goes down the chain from slot 2 to slot 4, moving the clock by each slot's wait, and checks the
// amount and starting point of the coins at slots 3 and 4.
TEST_F(VideoAwardTest, ASlotThreeVideoCreditsFourHundredAndSlotFourFollowsHalfAnHourLater) {
    testenv::AnalyticsFile analytics;
    OpenAward();
    ASSERT_TRUE(WatchVideo(V::kGift2ClaimBtn));
    // The earliest moment slot 3 can be claimed, counted from the video just watched.
    At(Data().GetVideoAward2Time().AddMinutes(10));
    const int coins = Data().GetPropCount(PropType::Coin);
    // Empties the event list so that what is found below was sent by slot 3's video.
    testenv::AttributionSent(*device);
    ASSERT_TRUE(WatchVideo(V::kGift3ClaimBtn));
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins + 400);
    EXPECT_EQ(FlightAmount(), 400);
    EXPECT_EQ(FlightStart(), ScreenOf(V::kAward3Rect));
    auto changes = analytics.Events("resource_change");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back()["properties"]["change_reason"], "VideoAward3Get");
    const Events sent = testenv::AttributionSent(*device);
    for (const char* e : {"2_freerewards2_video_button_click", "2_freerewards2_video_ad_imp"})
        EXPECT_NE(std::find(sent.begin(), sent.end(), e), sent.end()) << e;
    auto clicks = analytics.Events("ad_click_button");
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.back()["properties"]["view_reason"], "freerewards");
    EXPECT_EQ(Marks(3), (std::vector<std::string>{"done"}));
    EXPECT_EQ(Marks(4), (std::vector<std::string>{"wait"}));
    // Slot 4's half hour runs from the time stored for slot 3, not from slot 2.
    At(Data().GetVideoAward3Time().AddMinutes(30));
    EXPECT_EQ(Marks(4), (std::vector<std::string>{"claim"}));
    ASSERT_TRUE(WatchVideo(V::kGift4ClaimBtn));
    EXPECT_EQ(FlightAmount(), 500);
    EXPECT_EQ(FlightStart(), ScreenOf(V::kAward41Rect));
    EXPECT_EQ(Marks(4), (std::vector<std::string>{"done"}));
}

// The claim button can be tapped without a loaded video, but the tap leads to a notice and leaves
// coins, count and flight untouched.
TEST_F(VideoAwardTest, WithoutAReadyVideoASlotShowsTheNoticeAndCreditsNothing) {
    OpenAward();
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, false);
    const int coins = Data().GetPropCount(PropType::Coin);
    const size_t notices = UIViewRoot::Instance->NoticeItemCount();
    ASSERT_TRUE(eng::ui::TapNode(Award()->node()->Find(V::kGift2ClaimBtn)));
    // Two seconds, so a credit or flight that came late would still be seen.
    testenv::Step(120);
    EXPECT_EQ(UIViewRoot::Instance->NoticeItemCount(), notices + 1);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins);
    // A video that never played must not use up one of the five.
    EXPECT_EQ(Data().GetVideoAward2Times(), 0);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::CoinAdd));
    // Another feature's video only refreshes the slots.
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, VideoAdReason::Spin);
    testenv::Step(2);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins);
}

// Checks the countdown text by itself: it is computed from the ready time and the slot's period,
// so no popup has to be open.
TEST_F(VideoAwardTest, CountdownsNeverRunPastTheirSlotsPeriodOrBelowZero) {
    struct Case {
        int secondsAhead;  // of the ready time over now
        double minutes;
        const char* text;
    };
    // The text is held between zero and the period: 3600 seconds with a period of 10 minutes gives
    // 00:10:00, and -5 gives 00:00:00. In between, 3723 seconds are 1 hour, 2 minutes and 3
    // seconds.
    const Case cases[] = {
        {0, 10, "00:00:00"}, {-5, 10, "00:00:00"}, {1, 10, "00:00:01"}, {599, 10, "00:09:59"},
        {3600, 10, "00:10:00"}, {8 * 3600, 480, "08:00:00"}, {9 * 3600, 480, "08:00:00"}, {3723, 480, "01:02:03"},
    };
    eng::DeviceClock::SetFake(eng::DateTime::Make(2026, 6, 1, 12, 0, 0));
    for (const Case& c : cases) {
        // Names the case in a failure message by its seconds.
        SCOPED_TRACE(c.secondsAhead);
        EXPECT_EQ(V::CountdownText(eng::DeviceClock::Now().AddSeconds(c.secondsAhead), c.minutes), c.text);
    }
}

// The claim button of this popup plays the button sound and does nothing else: no video, no coins,
// no closing.
TEST_F(VideoAwardTest, TheVideoGiftsClaimOnlySoundsAndItsCloseCloses) {
    AdStandIn::Instance()->SetReady(AdUnitKind::Rewarded, true);
    ASSERT_TRUE(Mgr().Open(UIId::VideoGift));
    ASSERT_TRUE(WaitOpen(UIId::VideoGift));
    UIViewBase* gift = Mgr().GetCtrl(UIId::VideoGift)->GetView();
    EXPECT_EQ(gift->node()->Find(UIVideoGiftView::kTittleTxt)->GetComponent<eng::ui::Text>()->text(), "Free Rewards");
    const int coins = Data().GetPropCount(PropType::Coin);
    // The list of sounds keeps growing, so its size is noted to tell the tap's sound from earlier
    // ones.
    const size_t heard = eng::Audio::nullBackend()->Heard().size();
    ASSERT_TRUE(eng::ui::TapNode(gift->node()->Find(UIVideoGiftView::kClaimBtn)));
    // Half a second in which a video or a close would have shown itself.
    testenv::Step(30);
    const std::vector<std::string> now = eng::Audio::nullBackend()->Heard();
    // Exactly one new sound; this also makes the use of back() below valid.
    ASSERT_EQ(now.size(), heard + 1);
    EXPECT_EQ(now.back(), "KTV_SOUND_COMMON_BTN");
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::VideoGift));
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), coins);
    EXPECT_FALSE(AdStandIn::Instance()->IsShowing());
    ASSERT_TRUE(eng::ui::TapNode(gift->node()->Find(UIVideoGiftView::kCloseBtn)));
    testenv::Step(3);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::VideoGift));
}

}  // namespace
