// The in-level offers: the don't-give-up pack above the revive offer, the difficult-level pack at
// the start of a hard frontier level and the video offer for a free booster, bought through the
// stand-in store and watched on the stand-in ad network.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameUtil.h"
#include "core/ResourceChangeReason.h"
#include "core/RewardItem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "platform/SDKInterface.h"
#include "platform/StoreStandIn.h"
#include "platform/StorePackage.h"
#include "tests/platform/PlatformRig.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/ui/PopupFixture.h"
#include "ui/UIAddMovesView.h"
#include "ui/UIDifficultView.h"
#include "ui/UIDontGiveUpView.h"
#include "ui/UIGameAdView.h"

namespace {

using popuptest::PopupTest;
using DG = UIDontGiveUpViewBinding;
using DF = UIDifficultViewBinding;
using GA = UIGameAdViewBinding;

// The order is a contract: slot i + 1 of Stock() and item i + 1 of a credited pack both belong to
// kBoosters[i], with the coins at index 0. ExpectCreditedAward compares by position, so reordering
// this list breaks it even when the pack's contents are right.
constexpr PropType kBoosters[] = {PropType::MatchPropBomb, PropType::MatchPropSame, PropType::MatchPropHorizon,
                                  PropType::MatchPropRocket};

// Starts a test with a level in play, no moves left and the shooter held. The purchase tests take
// a Stock() snapshot after the offer is open, buy, and compare the new stock with Plus() of the
// snapshot, so a missing credit and a double one both fail.
class OffersTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        Play();
        // Zero moves make the continue's grant readable on its own: the 5 expected after paying
        // for it is 0 + 5.
        Match().SetMoves(0);
        Shooter().IsPaused = true;  // a test's one-frame tap is no shot
    }
    // The coins and the four in-level boosters in stock.
    std::vector<int> Stock() {
        std::vector<int> out{Data().GetPropCount(PropType::Coin)};
        for (PropType p : kBoosters) out.push_back(Data().GetPropCount(p));
        return out;
    }
    // Takes the stock by value, so the caller's snapshot stays as it was and can be compared again
    // later. With 2000 coins, {0, 3, 1, 0, 2} becomes {2000, 4, 2, 1, 3}: the coins go to slot 0
    // and the other slots gain one booster.
    static std::vector<int> Plus(std::vector<int> stock, int coins) {
        stock[0] += coins;
        for (size_t i = 1; i < stock.size(); ++i) stock[i] += 1;
        return stock;
    }
    // The open arguments the reward popup was given.
    UIArgs AwardArgs() {
        // Without a controller the result is an empty list, so the size check in
        // ExpectCreditedAward fails cleanly instead of a null pointer being followed.
        UICtrlBase* award = Mgr().GetCtrl(UIId::GetAward);
        return award ? award->LastOpenArgs() : UIArgs{};
    }
    // The reward popup shows the credited pack: [contents, reason, false, true].
    void ExpectCreditedAward(int coins, ResourceChangeReason reason) {
        // A failed ASSERT leaves only this helper, and the calling test runs on. Within the helper
        // the size checks come before the indexed reads that depend on them.
        ASSERT_TRUE(Mgr().IsUIOpen(UIId::GetAward));
        const UIArgs args = AwardArgs();
        ASSERT_EQ(args.size(), 4u);
        const auto items = UIArg<std::vector<RewardItem>>(UIId::GetAward, args, 0);
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[0].Kind, PropType::Coin);
        EXPECT_EQ(items[0].Count, coins);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(items[i + 1].Kind, kBoosters[i]);
            EXPECT_EQ(items[i + 1].Count, 1);
        }
        EXPECT_EQ(UIArg<ResourceChangeReason>(UIId::GetAward, args, 1), reason);
        // The last argument is the opposite of the expected value here and in the next check, so a
        // fallback value could not pass for the real argument.
        EXPECT_FALSE(UIArg<bool>(UIId::GetAward, args, 2, true));
        EXPECT_TRUE(UIArg<bool>(UIId::GetAward, args, 3, false));
    }
    // The order builds the stack the tests rely on: the revive offer first, the pack above it.
    // Buying the pack must uncover the revive offer, while declining the pack must take it down
    // too.
    void OpenDontGiveUp(LevelDifficulty d = LevelDifficulty::Normal) {
        ASSERT_TRUE(OpenSettled(UIId::AddMoves, MakeUIArgs(d, 1)));
        ASSERT_TRUE(OpenSettled(UIId::DontGiveUp, MakeUIArgs(d)));
    }
    // Buys a pack through the stand-in store: the sheet answers Buy a few frames on.
    void Buy(UIId id, const char* button) {
        // The answer has to be scripted before the tap, because the tap is what asks the store. It
        // comes 3 frames later, so the popup is still open after the one-frame tap, and the 6
        // further frames leave room for the credit and the reward popup.
        device->Store().ScriptNext(StoreStandIn::Answer::Buy, 3);
        Tap(id, button);
        EXPECT_TRUE(Mgr().IsUIOpen(id));  // until the store answers
        testenv::Step(6);
    }
    int Count(const std::vector<std::string>& sent, const char* name) {
        return static_cast<int>(std::count(sent.begin(), sent.end(), name));
    }
    eng::Node* GameAdNode(const char* path) { return NodeOf(UIId::GameAd, path); }
};

// ---- Don't-give-up ----

TEST_F(OffersTest, BuyingTheDontGiveUpPackCreditsItOnceAndLeavesTheReviveOfferPayable) {
    // AddProp takes a difference, so adding the negated count empties the purse. From zero, the
    // pack and the continue give exact sums: 0 + 2000, then 2000 - 900 = 1100.
    Data().AddProp(PropType::Coin, -Data().GetPropCount(PropType::Coin), ResourceChangeReason::InitGet);
    OpenDontGiveUp();
    EXPECT_EQ(TextOf(UIId::DontGiveUp, DG::kCoin), "2000");
    EXPECT_EQ(TextOf(UIId::DontGiveUp, DG::kFlag), "325%");
    const std::vector<int> before = Stock();
    Buy(UIId::DontGiveUp, DG::kBuy);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::DontGiveUp));
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::AddMoves));
    EXPECT_EQ(Stock(), Plus(before, 2000));
    EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());  // claimed by the offer
    ExpectCreditedAward(2000, ResourceChangeReason::DontGiveUpGiftGet);

    // The reward popup only shows what was credited; then the coins pay for the continue.
    CloseSettled(UIId::GetAward);
    // Compared a second time because closing the reward popup must not credit the pack again; that
    // would show as 4000 coins and two of each booster.
    EXPECT_EQ(Stock(), Plus(before, 2000));
    Tap(UIId::AddMoves, UIAddMovesViewBinding::kCoinBtn);
    ASSERT_TRUE(Closed(UIId::AddMoves));
    EXPECT_EQ(Match().Moves(), 5);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), 2000 - 900);
    EXPECT_EQ(Match().State(), MatchState::Play);
}

TEST_F(OffersTest, ClosingTheDontGiveUpOfferClosesTheReviveOfferAndEndsTheLevelOnce) {
    // Has to exist before the level ends, since the count at the end of the test relies on the
    // fail event having been captured.
    testenv::AnalyticsFile analytics;
    OpenDontGiveUp();
    Tap(UIId::DontGiveUp, DG::kClose);
    // The second tap must not end the level again. The single dungeon_fail event at the end is
    // what proves it.
    Tap(UIId::DontGiveUp, DG::kClose);  // a second tap while it closes
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::AddMoves));  // until the pack's close animation has ended
    ASSERT_TRUE(Closed(UIId::DontGiveUp));
    testenv::Step(2);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::AddMoves));
    EXPECT_EQ(Match().State(), MatchState::End);
    ASSERT_TRUE(StepUntil([&] { return Mgr().IsUIOpen(UIId::Fail); }));
    // Gives a second ending half a second to write its event, so that the count of one is not
    // merely read too early.
    testenv::Step(30);
    EXPECT_EQ(analytics.Events("dungeon_fail").size(), 1u);
}

TEST_F(OffersTest, TheDontGiveUpOfferTakesTheLevelsLook) {
    struct Case {
        LevelDifficulty difficulty;
        bool hard;
    };
    // Normal comes again after the two hard cases to show that a hard opening leaves none of its
    // sprites or its title colour behind for the next normal one.
    for (const Case& c : {Case{LevelDifficulty::Normal, false}, Case{LevelDifficulty::Hard, true},
                          Case{LevelDifficulty::VeryHard, true}, Case{LevelDifficulty::Normal, false}}) {
        SCOPED_TRACE(static_cast<int>(c.difficulty));
        OpenDontGiveUp(c.difficulty);
        auto* view = ViewOf<UIDontGiveUpView>(UIId::DontGiveUp);
        auto sprite = [&](const char* path) { return NodeOf(UIId::DontGiveUp, path)->GetComponent<eng::ui::Image>()->sprite(); };
        const PopupSkin::Sprites& skin = view->Skin;
        EXPECT_EQ(sprite(DG::kMain), c.hard ? skin.HardBg : skin.NormalBg);
        EXPECT_EQ(sprite(DG::kInnerBg), c.hard ? skin.HardInnerBg : skin.NormalInnerBg);
        EXPECT_EQ(sprite(DG::kCloseBg), c.hard ? skin.HardCloseBg : skin.NormalCloseBg);
        // Keeps the sprite checks meaningful: if both backgrounds were the same, or both null,
        // they would pass whichever look the popup took.
        EXPECT_NE(skin.NormalBg, skin.HardBg);
        auto* outline = NodeOf(UIId::DontGiveUp, DG::kTitle)->GetComponent<eng::ui::Shadow>();
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->effectColor(), GameUtil::ColorFromRGB(c.hard ? 0x550C99 : 0x2A3467));
        // The pack goes before the revive offer under it, without close animations, so the next
        // difficulty opens on a bare stack.
        Mgr().CloseImmediately(UIId::DontGiveUp);
        Mgr().CloseImmediately(UIId::AddMoves);
        testenv::Step(1);
    }
}

TEST_F(OffersTest, ADontGiveUpPackPaidAfterItsOfferClosedIsPendingExactlyOnce) {
    OpenDontGiveUp();
    const std::vector<int> before = Stock();
    // The 30 frames outlast the popup, which is closed right after the tap. The 60 frames stepped
    // afterwards take the test well past the store's answer.
    device->Store().ScriptNext(StoreStandIn::Answer::Buy, 30);
    Tap(UIId::DontGiveUp, DG::kBuy);
    Mgr().CloseImmediately(UIId::DontGiveUp);
    testenv::Step(60);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetAward));
    // The goods are credited even though no offer was there to receive the event. Only the showing
    // is left over, which is why the five items stay in the pending list and no reward popup is
    // open.
    EXPECT_EQ(Stock(), Plus(before, 2000));
    const std::vector<RewardItem> pending = SDKInterface::GetPendingPurchaseRewards();
    ASSERT_EQ(pending.size(), 5u);
    EXPECT_EQ(pending[0].Kind, PropType::Coin);
    EXPECT_EQ(pending[0].Count, 2000);
    // Other packages' events and empty ones reach no offer.
    OpenSettled(UIId::DontGiveUp);
    // The reopened offer must react to neither event: the first names the other pack, the second
    // carries no argument at all. A reaction would close the popup or raise the stock above the
    // one credit.
    ZEventSystem::Dispatch(EventType::OnPaySuccess, StorePackage::DifficultGift);
    ZEventSystem::Dispatch(EventType::OnPaySuccess);
    testenv::Step(2);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::DontGiveUp));
    EXPECT_EQ(Stock(), Plus(before, 2000));
}

// ---- Difficult-level pack ----

TEST_F(OffersTest, TheDifficultPackIsShownUnderItsRewardThenClosesAndRefreshesTheHud) {
    // Recording starts before the popup opens, so a refresh sent too early, on opening or on
    // payment, would be caught by the empty check further down.
    platformtest::EventRecorder refresh(EventType::OnRefreshMatchProp);
    ASSERT_TRUE(OpenSettled(UIId::DifficultGift, MakeUIArgs(7)));  // arguments are ignored
    EXPECT_EQ(TextOf(UIId::DifficultGift, DF::kCoin), "3500");
    EXPECT_EQ(TextOf(UIId::DifficultGift, DF::kFlag), "233%");
    EXPECT_EQ(NodeOf(UIId::DifficultGift, DF::kProps)->childCount(), 4u);
    const std::vector<int> before = Stock();
    Buy(UIId::DifficultGift, DF::kBuy);
    EXPECT_EQ(Stock(), Plus(before, 3500));
    EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());
    ExpectCreditedAward(3500, ResourceChangeReason::DifficultGiftGet);
    // Half a second passes with nothing happening, which shows that the pack waits for the reward
    // popup to be closed and does not run on a timer.
    testenv::Step(30);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::DifficultGift));  // beneath the reward popup
    EXPECT_TRUE(refresh.got.empty());

    // Closing the reward popup sets off the rest: the pack closes by itself and sends one refresh
    // without arguments. The stock must not move again.
    CloseSettled(UIId::GetAward);
    ASSERT_TRUE(Closed(UIId::DifficultGift));
    EXPECT_EQ(refresh.got.size(), 1u);
    EXPECT_TRUE(refresh.got[0].empty());
    EXPECT_EQ(Stock(), Plus(before, 3500));
}

TEST_F(OffersTest, TheOffersSendTheirAttributionEventsOnceEverOrEveryTime) {
    // The three names differ in how often they are expected over two openings with a purchase:
    // shown twice, once a single time, every twice.
    struct Case {
        UIId id;
        const char* buy;
        const char *shown, *once, *every;
    };
    const Case cases[] = {
        {UIId::DontGiveUp, DG::kBuy, "2_revivepack_page_imp", "1_revivepack_iap_pay", "2_revivepack_iap_pay"},
        {UIId::DifficultGift, DF::kBuy, "2_specialoffer_page_imp", "1_specialoffer_iap_pay", "2_specialoffer_iap_pay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.id));
        AttributionSent();
        // Two rounds are the least that can tell the events apart; after one round the three
        // counts would all be 1.
        for (int round = 0; round < 2; ++round) {
            if (c.id == UIId::DontGiveUp) OpenDontGiveUp();
            else ASSERT_TRUE(OpenSettled(c.id));
            Buy(c.id, c.buy);
            CloseSettled(UIId::GetAward);
            ASSERT_TRUE(Closed(c.id));
            // Buying the don't-give-up pack leaves the revive offer open beneath it, and the next
            // round has to open it afresh. The difficult-level pack has nothing under it, hence
            // the condition.
            if (Mgr().IsUIOpen(UIId::AddMoves)) Mgr().CloseImmediately(UIId::AddMoves);
            testenv::Step(1);
        }
        const auto sent = AttributionSent();
        EXPECT_EQ(Count(sent, c.shown), 2);
        EXPECT_EQ(Count(sent, c.once), 1);
        EXPECT_EQ(Count(sent, c.every), 2);
    }
}

// ---- Video offer ----

TEST_F(OffersTest, AWatchedVideoGrantsTheOfferedBoosterAndOtherReasonsNothing) {
    ads->SetReady(AdUnitKind::Rewarded, true);
    // Coin serves as a marker that differs from the offered rocket, so any write to GameAdProp by
    // the two unrelated events below would show.
    Match().GameAdProp = PropType::Coin;
    ASSERT_TRUE(OpenSettled(UIId::GameAd, MakeUIArgs(PropType::MatchPropRocket)));
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, VideoAdReason::Spin);
    ZEventSystem::Dispatch(EventType::OnVideoAdOver);
    testenv::Step(2);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::GameAd));
    EXPECT_EQ(Match().GameAdProp, PropType::Coin);

    // The watch button grows in from a smaller scale, so the tap waits until it has practically
    // reached full size.
    ASSERT_TRUE(StepUntil([&] { return GameAdNode(GA::kWatch)->localScale().x >= 0.999f; }));
    ads->ScriptNextShow(AdStandIn::Show::Complete, 3);
    Tap(UIId::GameAd, GA::kWatch);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::GameAd));  // until the video has been watched
    ASSERT_TRUE(Closed(UIId::GameAd));
    EXPECT_EQ(Match().GameAdProp, PropType::MatchPropRocket);
    EXPECT_TRUE(Match().Counters.PropVideoTaken);
    EXPECT_FALSE(Match().WatchedAddMovesVideo());  // that flag stays the revive video's
}

// Two openings run against a frame count. Open is used instead of OpenSettled because the count
// has to start at the opening itself; frames spent settling would shift the 1.6 s mark.
TEST_F(OffersTest, TheDeclineButtonShowsAfterOnePointSixSecondsAndEveryOpeningRestartsTheShow) {
    eng::Vec2 rocket;  // its template place
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Mgr().Open(UIId::GameAd, MakeUIArgs(PropType::MatchPropBomb)));
        // Read in the first round only, before any frame has run, while the rocket has not floated
        // yet. The second round compares with this same place, so a float resuming where it had
        // stopped would be noticed.
        if (round == 0) rocket = eng::ui::RectTransform::Of(GameAdNode(GA::kRocket))->anchoredPosition();
        testenv::Step(1);
        // Frames of 1/60 s: 95 frames are short of 1.6 s, 100 past it.
        for (int frame = 1; frame < 95; ++frame) {
            ASSERT_EQ(GameAdNode(GA::kNoWatch)->localScale().x, 0.0f) << "frame " << frame;
            // The float starts at 0.3 s from the template places, wherever the last one stopped.
            if (frame == 19) {
                // At frame 19 about 0.317 s have passed, just over the 0.3 s start, so the rocket
                // may have moved by a frame or so. That is why the vertical tolerance is 1 and the
                // horizontal one only 0.01.
                const eng::Vec2 at = eng::ui::RectTransform::Of(GameAdNode(GA::kRocket))->anchoredPosition();
                EXPECT_NEAR(at.x, rocket.x, 0.01f);
                EXPECT_NEAR(at.y, rocket.y, 1.0f);
            }
            testenv::Step(1);
        }
        EXPECT_GT(GameAdNode(GA::kWatch)->localScale().x, 0.99f);
        if (round == 0) {
            // Closed before the decline button showed: nothing of this opening survives.
            Mgr().CloseImmediately(UIId::GameAd);
            // 200 frames are about 3.3 s, far beyond 1.6 s, so a timer left over from the closed
            // opening would fire here and not go unseen.
            testenv::Step(200);
            continue;
        }
        // One step before the loop, 94 in it and these 5 make 100 frames, about 1.67 s.
        testenv::Step(5);
        EXPECT_EQ(GameAdNode(GA::kNoWatch)->localScale().x, 1.0f);
        EXPECT_NE(eng::ui::RectTransform::Of(GameAdNode(GA::kRocket))->anchoredPosition(), rocket);  // floating
    }
    Tap(UIId::GameAd, GA::kNoWatch);
    ASSERT_TRUE(Closed(UIId::GameAd));
    // Declining reports Coin, not the bomb that was offered, and the video does not count as
    // taken.
    EXPECT_EQ(Match().GameAdProp, PropType::Coin);
    EXPECT_FALSE(Match().Counters.PropVideoTaken);
}

}  // namespace
