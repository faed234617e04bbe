// The revive offer over a level whose moves ran out: which continues it offers, what each one
// spends and gives, the revive pack through the stand-in store, the video through the stand-in
// ad network, and the decline's counters.
#include <gtest/gtest.h>

#include "platform/SDKInterface.h"
#include "platform/StoreStandIn.h"
#include "tests/support/AnalyticsFile.h"
#include "tests/ui/PopupFixture.h"
#include "ui/UIAddMovesView.h"
#include "ui/UIPlaceholders.h"

namespace {

using popuptest::PopupTest;
using AM = UIAddMovesViewBinding;

// Each test here starts from a running match with no moves left, opens the revive offer over it,
// taps one of its buttons and then reads the effects. The effects are spread over the match
// (moves, counters), the player's data (coins, tickets, grants) and the reports sent out, so a
// test usually checks several of them after one tap. Taps that lead to a continue are followed by
// a wait for the screen to close, since the moves are read after that. Video and store answers are
// scripted before the tap that asks for them.
class AddMovesTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        Play();
        Match().SetMoves(0);
        // A test's tap presses and releases in one frame, which the shooter would take for a
        // shot with the queue a continue has just refilled; a player's release comes frames
        // after the press, when the empty queue left nothing to aim.
        Shooter().IsPaused = true;
    }
    // The screen reads its arguments by position, so the difficulty goes first and the number of
    // the revive second. A failed ASSERT leaves only this helper; the calling test runs on and
    // fails at its next check.
    void Offer(int revive, LevelDifficulty d = LevelDifficulty::Normal) {
        ASSERT_TRUE(OpenSettled(UIId::AddMoves, MakeUIArgs(d, revive)));
    }
    // The result follows the order of this array: free, coin, video, pack. Comparing two such
    // vectors compares pointers, not text, so an expected list has to use the same AM constants in
    // the same order.
    std::vector<const char*> ShownButtons() {
        std::vector<const char*> out;
        for (const char* b : {AM::kFreeBtn, AM::kCoinBtn, AM::kAdBtn, AM::kPayBtn})
            if (Shown(UIId::AddMoves, b)) out.push_back(b);
        return out;
    }
    // The one "dungeon_revive" report: its gold cost and the kind flag that is set.
    void ExpectRevive(int goldCost, const char* kindKey) {
        auto events = analytics.Events("dungeon_revive");
        // Usable only while the test has caused a single report. A test that revives twice has to
        // read the later report itself, as the ticket and grant test does.
        ASSERT_EQ(events.size(), 1u);
        const auto& p = events[0]["properties"];
        EXPECT_EQ(p["gold_cost"], goldCost);
        // Walks through all five flags, so a second flag set beside the expected one fails as well
        // as a missing one.
        for (const char* k : {"revive_ads", "revive_pay", "revive_gold", "revive_ticket", "revive_free"})
            EXPECT_EQ(p[k].get<bool>(), std::string(k) == kindKey) << k;
    }
    void SetVideoReady(bool ready) { ads->SetReady(AdUnitKind::Rewarded, ready); }

    testenv::AnalyticsFile analytics;
};

TEST_F(AddMovesTest, FirstReviveButtonsFollowTicketsGrantsVideosAndLevel) {
    struct Case {
        const char* what;
        int maxLevel;
        bool ticket, grant, video;
        std::vector<const char*> buttons;
        bool freeText;
    };
    const Case cases[] = {
        {"new player", 7, false, false, false, {AM::kCoinBtn, AM::kAdBtn}, true},
        {"ticket", 25, true, false, true, {AM::kFreeBtn}, false},
        {"grant", 25, false, true, false, {AM::kFreeBtn}, false},
        {"video ready", 25, false, false, true, {AM::kCoinBtn, AM::kAdBtn}, false},
        {"no video", 25, false, false, false, {AM::kCoinBtn, AM::kPayBtn}, false},
    };
    // The cases run on one player's data, so each sets tickets, grant and video anew instead of
    // relying on what the case before left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnlockTo(c.maxLevel);
        // AddProp takes a change, not a total, so the difference to the wanted count is added:
        // with one ticket held and none wanted, 0 - 1 = -1 takes it away.
        Data().AddProp(PropType::ReviveTicket, (c.ticket ? 1 : 0) - Data().GetPropCount(PropType::ReviveTicket),
                       ResourceChangeReason::InitGet);
        // A grant alone is enough to show the free button, so one left over from the previous case
        // would spoil the cases that expect coins.
        if (c.grant) Data().AddProp(PropType::LimitRevive, 30, ResourceChangeReason::InitGet);
        else Data().ClearLimit(PropType::LimitRevive);
        SetVideoReady(c.video);
        // Drops what was sent for earlier cases, so the count further down covers this offer
        // alone.
        device->ClearCalls();
        Offer(1);
        EXPECT_EQ(ShownButtons(), c.buttons);
        if (Shown(UIId::AddMoves, AM::kAdBtn)) {
            EXPECT_EQ(Shown(UIId::AddMoves, AM::kAdFreeTxt), c.freeText);
        }
        EXPECT_EQ(TextOf(UIId::AddMoves, AM::kPrice), "900");
        // The impression report follows the video's readiness, not the button. The ticket case
        // hides the video button and still expects one report; the new player sees the button
        // without a ready video and expects none.
        const auto sent = AttributionSent();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "2_revive_video_button_imp"), c.video ? 1 : 0);
        Mgr().CloseImmediately(UIId::AddMoves);
    }
}

TEST_F(AddMovesTest, TheFreeContinueSpendsATicketUnlessAGrantRuns) {
    for (bool grant : {false, true}) {
        SCOPED_TRACE(grant ? "grant" : "ticket");
        // Tickets are added in the grant round too, so an unchanged count there proves that the
        // grant is used first, not that there was nothing to spend.
        Data().AddProp(PropType::ReviveTicket, 2, ResourceChangeReason::InitGet);
        if (grant) Data().AddProp(PropType::LimitRevive, 30, ResourceChangeReason::InitGet);
        const int tickets = Data().GetPropCount(PropType::ReviveTicket);
        // Read anew each round because the moves add up: the first continue takes them from 0 to
        // 5, the second from 5 to 10.
        const int moves = Match().Moves();
        Offer(1);
        Tap(UIId::AddMoves, AM::kFreeBtn);
        ASSERT_TRUE(Closed(UIId::AddMoves));
        EXPECT_EQ(Match().Moves(), moves + 5);
        EXPECT_EQ(Data().GetPropCount(PropType::ReviveTicket), tickets - (grant ? 0 : 1));
        EXPECT_TRUE(Match().Counters.RevivedFree);
        testenv::Step(30);
        if (!grant) ExpectRevive(1, "revive_ticket");
    }
    // By now there are two reports, so the last one is read directly. A grant reports a cost of 0,
    // where the ticket round reported 1.
    EXPECT_EQ(analytics.Events("dungeon_revive").back()["properties"]["gold_cost"], 0);
}

TEST_F(AddMovesTest, CoinsBuyFiveMovesOrOpenTheShop) {
    UnlockTo(25);
    SetVideoReady(false);
    // Brings the wallet to exactly 899, one coin short of the price of 900, whatever it held
    // before.
    Data().AddProp(PropType::Coin, 899 - Data().GetPropCount(PropType::Coin), ResourceChangeReason::InitGet);
    Offer(1);
    Tap(UIId::AddMoves, AM::kCoinBtn);
    // Too few: nothing spent, the offer stays, the shop opens on the revive entry.
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::AddMoves));
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), 899);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::Shop));
    const UIArgs& shop = Mgr().GetCtrl(UIId::Shop)->LastOpenArgs();
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, shop, 0), "G0");
    EXPECT_EQ(UIArg<std::string>(UIId::Shop, shop, 1), "Revive");
    CloseSettled(UIId::Shop);

    // The missing coin makes 900, and the same offer, still open, is tapped again. Ending with 0
    // coins and 5 moves also shows that the first tap gave nothing.
    Data().AddProp(PropType::Coin, 1, ResourceChangeReason::InitGet);
    Tap(UIId::AddMoves, AM::kCoinBtn);
    EXPECT_EQ(Data().GetPropCount(PropType::Coin), 0);
    ASSERT_TRUE(Closed(UIId::AddMoves));
    EXPECT_EQ(Match().Moves(), 5);
    testenv::Step(30);
    ExpectRevive(900, "revive_gold");
}

TEST_F(AddMovesTest, TheSecondReviveCostsMoreAndLoadsAFreeBomb) {
    Data().AddProp(PropType::Coin, 1900, ResourceChangeReason::InitGet);
    Data().AddProp(PropType::ReviveTicket, 1, ResourceChangeReason::InitGet);
    SetVideoReady(true);
    Offer(2, LevelDifficulty::Hard);
    // Neither the ticket nor the ready video added above counts for a second revive: the free and
    // the video button stay hidden, and coins or the pack remain.
    EXPECT_EQ(ShownButtons(), (std::vector<const char*>{AM::kCoinBtn, AM::kPayBtn}));
    EXPECT_EQ(TextOf(UIId::AddMoves, AM::kPrice), "1900");
    Tap(UIId::AddMoves, AM::kCoinBtn);
    ASSERT_TRUE(Closed(UIId::AddMoves));
    EXPECT_EQ(Match().Moves(), 5);
    // The bomb is waited for rather than read at once, as it may be loaded some frames after the
    // offer has closed.
    ASSERT_TRUE(StepUntil([&] { return Shooter().LoadedProp() == MatchPropKind::Bomb; }));
}

TEST_F(AddMovesTest, ANewPlayersVideoButtonGivesThreeMovesWithoutAVideo) {
    UnlockTo(7);
    Offer(1);
    // Cleared after the open, so only what the tap itself sends is counted.
    device->ClearCalls();
    Tap(UIId::AddMoves, AM::kAdBtn);
    ASSERT_TRUE(Closed(UIId::AddMoves));
    EXPECT_EQ(Match().Moves(), 3);
    const auto sent = AttributionSent();
    // No video plays for a new player, so the tap reports no video click, and the revive below is
    // flagged as free rather than as paid by an ad.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "2_revive_video_button_click"), 0);
    testenv::Step(30);
    ExpectRevive(0, "revive_free");
}

TEST_F(AddMovesTest, AWatchedVideoGivesThreeMovesAndOtherReasonsChangeNothing) {
    UnlockTo(25);
    SetVideoReady(true);
    Offer(1);
    // Both events are of the kinds that can continue the level, but carry another reason and
    // another pack. The offer has to compare what they carry, or a reward meant for another screen
    // would give moves here.
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, VideoAdReason::Spin);
    ZEventSystem::Dispatch(EventType::OnPaySuccess, StorePackage::BuyCoin1);
    testenv::Step(2);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::AddMoves));
    EXPECT_EQ(Match().Moves(), 0);

    // The answer is scripted before the tap, because the tap is what starts the video.
    ads->ScriptNextShow(AdStandIn::Show::Complete, 3);
    Tap(UIId::AddMoves, AM::kAdBtn);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::AddMoves));  // until the video has been watched
    ASSERT_TRUE(Closed(UIId::AddMoves));
    EXPECT_EQ(Match().Moves(), 3);
    EXPECT_TRUE(Match().WatchedAddMovesVideo());
    testenv::Step(30);
    ExpectRevive(0, "revive_ads");
}

TEST_F(AddMovesTest, TheRevivePackContinuesAndAPackBoughtAfterTheOfferClosedIsGrantedOnce) {
    UnlockTo(25);
    SetVideoReady(false);
    Offer(1);
    device->Store().ScriptNext(StoreStandIn::Answer::Buy, 3);
    Tap(UIId::AddMoves, AM::kPayBtn);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::AddMoves));
    ASSERT_TRUE(Closed(UIId::AddMoves));
    EXPECT_EQ(Match().Moves(), 5);
    EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());  // claimed by the offer
    testenv::Step(30);
    ExpectRevive(0, "revive_pay");

    // Paid, then declined before the store answered: no continue, the pack's contents once.
    Match().SetMoves(0);
    // Taken after the first purchase, so the difference below counts the contents of the second
    // pack alone.
    const int tickets = Data().GetPropCount(PropType::ReviveTicket);
    Offer(1);
    device->Store().ScriptNext(StoreStandIn::Answer::Buy, 30);
    Tap(UIId::AddMoves, AM::kPayBtn);
    // Closes the offer while the store's answer is still pending, so the purchase completes with
    // no offer there to turn it into moves.
    Mgr().CloseImmediately(UIId::AddMoves);
    testenv::Step(60);
    EXPECT_EQ(Match().Moves(), 0);
    EXPECT_EQ(Data().GetPropCount(PropType::ReviveTicket), tickets + 1);
    // The first purchase was claimed by its offer, so the one entry left belongs to the pack that
    // arrived late.
    EXPECT_EQ(SDKInterface::GetPendingPurchaseRewards().size(), 1u);
}

TEST_F(AddMovesTest, DeclinesEndTheLevelUntilTheDontGiveUpOfferUnlocks) {
    // First decline: the level ends once the offer has closed.
    Offer(1);
    Tap(UIId::AddMoves, AM::kClose);
    ASSERT_TRUE(StepUntil([&] { return Mgr().IsUIOpen(UIId::Fail); }));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::AddMoves));
    EXPECT_EQ(Data().GetRefuseAddMoveTimes(), 1);
    CloseSettled(UIId::Fail);

    // Second: the don't-give-up offer opens above it and the counters restart.
    Offer(1);
    Tap(UIId::AddMoves, AM::kClose);
    // This decline leaves the offer open under the new one, so the test steps two frames instead
    // of waiting for a close.
    testenv::Step(2);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::DontGiveUp));
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::AddMoves));
    EXPECT_TRUE(Data().GetDontGiveUpUnlock());
    EXPECT_EQ(Data().GetRefuseAddMoveTimes(), 0);
    EXPECT_EQ(Data().GetPopDontGiveUpTimes(), 1);
    // Unlike the refusals, which are back at 0, the closes keep both declines: 1 + 1 = 2.
    EXPECT_EQ(Data().GetCloseAddMoveTimes(), 2);
}

TEST_F(AddMovesTest, TheFirstCloseWarnsOfCollectedActivityItems) {
    Data().SetInt(PlayerDataKey::ActivityCollectState, 1);
    Match().OnCollect(nullptr, Match().ActivityKind(), 4, 0);
    // The warning needs at least one collected item. The exact number is left open, since the text
    // is compared with the match's own count below.
    ASSERT_GE(Match().ActivityCount(), 1);
    Offer(1);
    Tap(UIId::AddMoves, AM::kClose);
    ASSERT_TRUE(StepUntil([&] { return ViewOf<UIAddMovesView>(UIId::AddMoves)->WarningShown(); }));
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::AddMoves));
    EXPECT_TRUE(Shown(UIId::AddMoves, AM::kCollectContent));
    EXPECT_FALSE(Shown(UIId::AddMoves, AM::kNormalContent));
    EXPECT_EQ(TextOf(UIId::AddMoves, AM::kCollectCount), std::to_string(Match().ActivityCount()));
    // The same button again: the first tap only swapped the content for the warning, the second
    // really closes the offer.
    Tap(UIId::AddMoves, AM::kClose);
    EXPECT_TRUE(Closed(UIId::AddMoves));
}

}  // namespace
