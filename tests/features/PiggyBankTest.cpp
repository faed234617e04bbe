// The piggy bank over the real home screen with the device's store stand-in: what it shows by the
// saved coins, a purchase claimed while it is open and one completed after it closed, a success
// with too few coins, the swap to the explanation and back; then the fill after a first win.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "features/UIGetBankCoinView.h"
#include "features/UIPiggyBankIntroduceView.h"
#include "features/UIPiggyBankView.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/DeviceStandIn.h"
#include "platform/SDKInterface.h"
#include "tests/home/HomeTestKit.h"
#include "tests/support/AttributionEvents.h"
#include "ui/UIArgs.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace {

using hometest::HomeTest;
using PB = UIPiggyBankView;
using GB = UIGetBankCoinView;

class PiggyBankTest : public HomeTest {
protected:
    void BeforeBoot() override {
        // SetUp dereferences device right after HomeTest::SetUp, so the pointer has to be set in
        // this hook.
        device = &DeviceStandIn::Install();
        ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    }
    void SetUp() override {
        HomeTest::SetUp();
        // The handler captures this, so TearDown must remove it under the same key before the
        // fixture goes away; otherwise a later dispatch would call into a dead object.
        ZEventSystem::Regist(EventType::OnRefreshMain, this, ZeventHandler(this, [this](const EventArgs&) { ++mainRefreshes; }));
        Data().SetPiggyBankMax(8000);
        Data().SetBankCoin(0);
        Data().ShownLevel = 15;
        // Reading the sent events also empties the list. This discards whatever the boot sent, so
        // later counts cover the test's own actions.
        testenv::AttributionSent(*device);
    }
    void TearDown() override {
        ZEventSystem::Unregist(EventType::OnRefreshMain, this);
        HomeTest::TearDown();
    }
    static PlayerDataMgr& Data() { return PlayerDataMgr::Instance(); }
    static UIMgr& Mgr() { return UIMgr::Instance(); }
    static int Coins() { return Data().GetPropCount(PropType::Coin); }
    template <class V>
    static V* View(UIId id) {
        // A view of another type gives null here, not a wrongly typed pointer.
        return dynamic_cast<V*>(Mgr().GetCtrl(id)->GetView());
    }
    // Text and Active dereference the result at once, so the path must exist in the view and the
    // view must already be built.
    static eng::Node* At(UIId id, const char* path) { return Mgr().GetCtrl(id)->GetView()->node()->Find(path); }
    static std::string Text(UIId id, const char* path) { return At(id, path)->GetComponent<eng::ui::Text>()->text(); }
    static bool Active(UIId id, const char* path) { return At(id, path)->activeSelf(); }
    void Tap(UIId id, const char* path) {
        // A fatal assertion returns from the enclosing function, so gtest allows it in void
        // helpers like this one; it ends the helper, not the test that called it.
        ASSERT_TRUE(eng::ui::TapNode(At(id, path))) << path;
        testenv::Step(1);
    }
    void OpenBank() {
        ASSERT_TRUE(Mgr().Open(UIId::PiggyBank));
        ASSERT_TRUE(WaitOpen(UIId::PiggyBank));
    }
    static int Sent(const std::vector<std::string>& sent, const std::string& name) {
        return static_cast<int>(std::count(sent.begin(), sent.end(), name));
    }
    // Steps until the condition holds, at most `frames` frames.
    static bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        // The condition is checked before each step, so one that already holds costs no frame.
        // With 30 frames there are at most 30 steps, and the last one is still judged by the
        // return below.
        for (int i = 0; i < frames && !done(); ++i) testenv::Step(1);
        return done();
    }
    DeviceStandIn* device = nullptr;
    // Counts from SetUp on, so tests compare it with absolute values such as 0 and 1.
    int mainRefreshes = 0;
};

TEST_F(PiggyBankTest, TheBankShowsItsMarkersBarCountAndPlayOrBuyByTheSavedCoins) {
    const struct {
        int bank;
        bool buy;
    } cases[] = {{0, false}, {4999, false}, {5000, true}, {8000, true}};
    const CommodityInfoMgr& prices = CommodityInfoMgr::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        Data().SetBankCoin(c.bank);
        OpenBank();
        eng::Node* bar = At(UIId::PiggyBank, PB::kCoinPro);
        const float x = ExtensionUtil::GetAnchoredPos(bar).x, w = eng::ui::RectTransform::Of(bar)->size().x;
        // The markers stand at their share of the cap, measured from the bar's centre: 0 of 8000
        // is -0.5 widths, 5000 of 8000 is 0.625 - 0.5 = 0.125 widths, and 8000 is +0.5 widths.
        EXPECT_NEAR(ExtensionUtil::GetAnchoredPos(At(UIId::PiggyBank, PB::kAward1Rect)).x, x - 0.5f * w, 0.01f);
        EXPECT_NEAR(ExtensionUtil::GetAnchoredPos(At(UIId::PiggyBank, PB::kAward2Rect)).x, x + 0.125f * w, 0.01f);
        EXPECT_NEAR(ExtensionUtil::GetAnchoredPos(At(UIId::PiggyBank, PB::kAward3Rect)).x, x + 0.5f * w, 0.01f);
        EXPECT_EQ(Text(UIId::PiggyBank, PB::kAward1CountTxt), "0");
        EXPECT_EQ(Text(UIId::PiggyBank, PB::kAward2CountTxt), "5000");
        EXPECT_EQ(Text(UIId::PiggyBank, PB::kAward3CountTxt), "8000");
        EXPECT_FLOAT_EQ(bar->GetComponent<eng::ui::Image>()->fillAmount(), static_cast<float>(c.bank) / 8000.0f);
        EXPECT_EQ(Text(UIId::PiggyBank, PB::kCoinCountTxt), Fmt("{0}", c.bank));
        EXPECT_EQ(Active(UIId::PiggyBank, PB::kPlayBtn), !c.buy);
        EXPECT_EQ(Active(UIId::PiggyBank, PB::kBuyBtn), c.buy);
        EXPECT_EQ(Text(UIId::PiggyBank, PB::kPriceTxt),
                  Fmt("{0} {1}", prices.GetCurrencyCode(StorePackage::PiggyBank), prices.GetPriceStr(StorePackage::PiggyBank)));
        // The bank is closed between cases so that the next opening has to read the new coin
        // count.
        Mgr().CloseImmediately(UIId::PiggyBank);
    }
    // A damaged cap reads as the first-run cap, with one error line however often it is read; a
    // bank past it shows full.
    testenv::LogCapture log;
    Data().SetPiggyBankMax(0);
    // Written straight to the stored key, which puts 9000 coins against the cap of 8000 that the
    // damaged value falls back to. The bar must then stop at 1.0 instead of 9000 / 8000 = 1.125.
    Data().SetInt(PlayerDataKey::BankCoin, 9000);
    OpenBank();
    EXPECT_EQ(Text(UIId::PiggyBank, PB::kAward3CountTxt), "8000");
    EXPECT_EQ(Text(UIId::PiggyBank, PB::kCoinCountTxt), "8000");
    EXPECT_FLOAT_EQ(At(UIId::PiggyBank, PB::kCoinPro)->GetComponent<eng::ui::Image>()->fillAmount(), 1.0f);
    EXPECT_EQ(log.Count("PlayerDataMgr.GetPiggyBankMax failed, stored cap 0 is below 8000"), 1);
    Mgr().CloseImmediately(UIId::PiggyBank);
}

TEST_F(PiggyBankTest, BuyingAFullBankCreditsItInThePurchaseThenFliesTheCoinsClosesAndRefreshesTheHome) {
    Data().SetBankCoin(8000);
    // Set beforehand so that the purchase can be seen to clear it; the next, larger bank may then
    // report its own threshold again.
    Data().SetHasLoggedPiggyPay(true);
    const int coins = Coins();
    OpenBank();
    // Another package's success is not the bank's.
    ZEventSystem::Dispatch(EventType::OnPaySuccess, StorePackage::Gift1);
    EXPECT_EQ(Data().GetBankCoin(), 8000);

    Tap(UIId::PiggyBank, PB::kBuyBtn);
    ASSERT_TRUE(device->Store().IsSheetOpen());
    device->Store().Buy();
    // Stops at the first frame that shows the congratulation. The checks that follow prove that
    // coins, bank and cap have already changed by then, before the coin flight has finished.
    ASSERT_TRUE(StepUntil([] { return Mgr().IsUIOpen(UIId::ShowCongratulation); }, 30));
    EXPECT_EQ(Coins(), coins + 8000);
    EXPECT_EQ(Data().GetBankCoin(), 0);
    // Buying the bank raises the cap one stage, from 8000 to 10000.
    EXPECT_EQ(Data().GetPiggyBankMax(), 10000);
    EXPECT_FALSE(Data().HasLoggedPiggyPay());
    // Kept in a variable because a second read would find the list empty, and two names are
    // counted in it.
    const std::vector<std::string> sent = testenv::AttributionSent(*device);
    EXPECT_EQ(Sent(sent, "2_piggybank_iap_pay"), 1);
    EXPECT_EQ(Sent(sent, "2_piggybank_full_iap_pay"), 1);
    // The open bank claimed the reward itself, so nothing is left waiting for another screen to
    // present.
    EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::CoinAdd));
    // Argument 1 of the flight is its amount; the 0 is the fallback, which would fail the
    // comparison.
    EXPECT_EQ(UIArg<int>(UIId::CoinAdd, Mgr().GetCtrl(UIId::CoinAdd)->LastOpenArgs(), 1, 0), 8000);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::PiggyBank));
    // The home is not told yet: its refresh belongs to the end of the sequence, after the flight,
    // and is counted below.
    EXPECT_EQ(mainRefreshes, 0);

    ASSERT_TRUE(StepUntil([] { return !Mgr().IsUIOpen(UIId::PiggyBank); }));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::CoinAdd));
    EXPECT_EQ(mainRefreshes, 1);
    // Same total as before the flight, so the flying coins are for show and credit nothing again.
    EXPECT_EQ(Coins(), coins + 8000);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

TEST_F(PiggyBankTest, APurchaseCompletedAfterTheBankClosedIsGrantedOnceCentrally) {
    Data().SetBankCoin(8000);
    const int coins = Coins();
    OpenBank();
    Tap(UIId::PiggyBank, PB::kBuyBtn);
    ASSERT_TRUE(device->Store().IsSheetOpen());
    // The bank goes away while the store sheet is still up, so the success arrives with no view to
    // claim it.
    Mgr().CloseImmediately(UIId::PiggyBank);
    device->Store().Buy();
    // Long enough for a congratulation to have opened, which gives the check for its absence some
    // meaning.
    testenv::Step(30);
    EXPECT_EQ(Coins(), coins + 8000);
    EXPECT_EQ(Data().GetBankCoin(), 0);
    EXPECT_EQ(Data().GetPiggyBankMax(), 10000);
    const std::vector<std::string> sent = testenv::AttributionSent(*device);
    EXPECT_EQ(Sent(sent, "2_piggybank_iap_pay"), 1);
    EXPECT_EQ(Sent(sent, "2_piggybank_full_iap_pay"), 1);
    // The coins are already in the balance; this entry just records what is still to be shown.
    // When the bank was open the same list stayed empty.
    EXPECT_EQ(SDKInterface::GetPendingPurchaseRewards(), (std::vector<RewardItem>{{PropType::Coin, 8000}}));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::ShowCongratulation));
}

TEST_F(PiggyBankTest, ASuccessWithTooFewCoinsMovesNothingKeepsTheCapAndShowsNothing) {
    // The same outcome is required with the bank open and with it closed, since the success takes
    // a different route in each case.
    for (bool open : {true, false}) {
        SCOPED_TRACE(open);
        Data().SetBankCoin(4000);
        Data().SetPiggyBankMax(8000);
        const int coins = Coins();
        if (open) OpenBank();
        testenv::LogCapture log;
        // Paid directly through the SDK, because with 4000 coins the bank shows the play button
        // and there is no buy button to tap.
        SDKInterface::Pay(StorePackage::PiggyBank, "L");
        device->Store().Buy();
        testenv::Step(30);
        EXPECT_EQ(log.Count("UIPiggyBankView._grantRoutine failed, bank 4000"), 1);
        EXPECT_EQ(Data().GetBankCoin(), 4000);
        EXPECT_EQ(Coins(), coins);
        EXPECT_EQ(Data().GetPiggyBankMax(), 8000);
        EXPECT_FALSE(Mgr().IsUIOpen(UIId::ShowCongratulation));
        EXPECT_FALSE(Mgr().IsUIOpen(UIId::CoinAdd));
        EXPECT_TRUE(SDKInterface::GetPendingPurchaseRewards().empty());
        // The payment itself is still reported once, although no coins moved.
        EXPECT_EQ(Sent(testenv::AttributionSent(*device), "2_piggybank_iap_pay"), 1);
        Mgr().CloseImmediately(UIId::PiggyBank);
    }
}

TEST_F(PiggyBankTest, TheExplanationReplacesTheBankUnderOneDimAndTheWayBackShowsCurrentValues) {
    Data().SetBankCoin(3000);
    OpenBank();
    // Holds the smallest number of dim backgrounds seen over both swaps. It starts from the count
    // with the bank open and is sampled before each step, so a gap of a single frame between the
    // two views would pull it to 0.
    int lowest = UIViewRoot::Instance->BgCount();
    Tap(UIId::PiggyBank, PB::kIntroduceBtn);
    for (int i = 0; i < 60; ++i) {
        lowest = std::min(lowest, UIViewRoot::Instance->BgCount());
        testenv::Step(1);
    }
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::PiggyBankIntroduce));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::PiggyBank));
    using PI = UIPiggyBankIntroduceView;
    // The explanation's 150 agrees with what one star adds in the fill tests below.
    EXPECT_EQ(Text(UIId::PiggyBankIntroduce, PI::kCoinTxt), "150");
    EXPECT_EQ(Text(UIId::PiggyBankIntroduce, PI::kEqualTxt), "=");

    // Changed while the bank is hidden, and across the 5000 mark, so on return both the count and
    // the choice of button show whether the values were read anew.
    Data().SetBankCoin(6000);
    Tap(UIId::PiggyBankIntroduce, PI::kOkBtn);
    for (int i = 0; i < 60; ++i) {
        lowest = std::min(lowest, UIViewRoot::Instance->BgCount());
        testenv::Step(1);
    }
    // One dim at least was present in each sampled frame, so the screen never flashed bright
    // during a swap.
    EXPECT_GT(lowest, 0);
    ASSERT_TRUE(Mgr().IsUIOpen(UIId::PiggyBank));
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::PiggyBankIntroduce));
    EXPECT_EQ(Text(UIId::PiggyBank, PB::kCoinCountTxt), "6000");
    EXPECT_TRUE(Active(UIId::PiggyBank, PB::kBuyBtn));
    EXPECT_FALSE(Active(UIId::PiggyBank, PB::kPlayBtn));
    Tap(UIId::PiggyBank, PB::kCloseBtn);
    ASSERT_TRUE(StepUntil([] { return !Mgr().IsUIOpen(UIId::PiggyBank); }, 60));
    testenv::Step(30);
    EXPECT_EQ(UIViewRoot::Instance->BgCount(), 0);
    // A swap that left the background locked would affect the views opened after it.
    EXPECT_FALSE(Mgr().LockBg);
}

// ---- the fill after a first win

class GetBankCoinTest : public PiggyBankTest {
protected:
    GB* Fill() { return View<GB>(UIId::GetBankCoin); }
    // Opens the fill and steps it to its end (or `frames`), noting every counter value shown.
    void Run(int bank, int stars, int frames = 600) {
        // The bank is set before opening because the fill starts from the saved count. Both
        // records are cleared, so they describe this run alone.
        Data().SetBankCoin(bank);
        shown.clear();
        gains.clear();
        ASSERT_TRUE(Mgr().Open(UIId::GetBankCoin, MakeUIArgs(stars)));
        Continue(frames);
    }
    // Goes on from wherever the fill stands without clearing the records, so a Run cut short can
    // be inspected midway and then finished.
    void Continue(int frames = 600) {
        for (int i = 0; i < frames && Mgr().IsUIOpen(UIId::GetBankCoin); ++i) {
            // Noted before the step, since the step may close the view.
            Note();
            testenv::Step(1);
        }
    }
    void Note() {
        const std::string s = Active(UIId::GetBankCoin, GB::kFullTxt) ? "Full" : Text(UIId::GetBankCoin, GB::kCoinTxt);
        // A value held over many frames is stored once, so the list reads as the sequence of
        // changes: 0, 150, 300, 450 for three stars.
        if (shown.empty() || shown.back() != s) shown.push_back(s);
        const std::string g = Text(UIId::GetBankCoin, GB::kCoinAddTxt);
        // The gain text is empty until it is first set, and those frames are left out.
        if (!g.empty() && (gains.empty() || gains.back() != g)) gains.push_back(g);
    }
    std::vector<std::string> shown, gains;
};

TEST_F(GetBankCoinTest, EachStarsCoinLandsInThePigAndTheBankEndsAtTheTarget) {
    // Three stars at 150 coins each: the counter climbs in three steps, while the gain appears as
    // one total of 450.
    Run(0, 3);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetBankCoin));
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "150", "300", "450"}));
    EXPECT_EQ(gains, (std::vector<std::string>{"+450"}));
    EXPECT_EQ(Data().GetBankCoin(), 450);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
    // 450 is far below the threshold, so nothing is reported; the read also clears the list for
    // the next part.
    EXPECT_TRUE(testenv::AttributionSent(*device).empty());

    // Crossing the buy threshold: the topay event once, its flag set.
    Data().SetHasLoggedPiggyPay(false);
    // 4900 + 150 = 5050 passes 5000 during this fill.
    Run(4900, 1);
    EXPECT_EQ(Data().GetBankCoin(), 5050);
    EXPECT_TRUE(Data().HasLoggedPiggyPay());
    EXPECT_EQ(testenv::AttributionSent(*device), (std::vector<std::string>{"1_piggybank_topay_act"}));
    // Starts above the threshold with the flag already set, so the event must not repeat.
    Run(5050, 1);
    EXPECT_TRUE(testenv::AttributionSent(*device).empty());
}

TEST_F(GetBankCoinTest, TheCoinThatFillsTheBankLandsAndTheNextBouncesOff) {
    // An old value, so that the update made when the bank fills up can be seen.
    Data().SetPiggyBankMaxLevel(3);
    bool bounced = false;
    // Two stars are worth 300 but only 100 fits under the cap of 8000. The first coin therefore
    // lands for +100 and the second finds the pig full.
    Data().SetBankCoin(7900);
    ASSERT_TRUE(Mgr().Open(UIId::GetBankCoin, MakeUIArgs(2)));
    eng::Node* target = At(UIId::GetBankCoin, GB::kPiggyCoinPosRect);
    shown.clear();
    gains.clear();
    for (int i = 0; i < 600 && Mgr().IsUIOpen(UIId::GetBankCoin); ++i) {
        Note();
        // The second coin falls on past the pig's slot.
        if (eng::Node* coin = Fill()->Coins()[1]->node(); coin->activeSelf() && coin->position().y < target->position().y - 1.0f)
            bounced = true;
        testenv::Step(1);
    }
    EXPECT_TRUE(bounced);
    EXPECT_EQ(shown, (std::vector<std::string>{"7900", "Full"}));
    EXPECT_EQ(gains, (std::vector<std::string>{"+100"}));
    EXPECT_EQ(Data().GetBankCoin(), 8000);
    EXPECT_EQ(Data().GetPiggyBankMaxLevel(), Data().GetMaxLevel());
    EXPECT_EQ(Sent(testenv::AttributionSent(*device), "2_piggybank_full_act"), 1);
}

TEST_F(GetBankCoinTest, AFullBankShakesMirroredBouncesEveryCoinAndTheNextFillIsUnmirrored) {
    Data().SetHasLoggedPiggyPay(true);
    // Stopped after 60 frames, while the pig is still in its mirrored pose.
    Run(8000, 3, 60);
    eng::Node* pig = At(UIId::GetBankCoin, GB::kPiggyRect);
    EXPECT_FLOAT_EQ(pig->localScale().x, -1.0f);
    Continue();
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetBankCoin));
    EXPECT_EQ(shown, (std::vector<std::string>{"Full"}));
    EXPECT_TRUE(gains.empty());
    EXPECT_EQ(Data().GetBankCoin(), 8000);
    EXPECT_TRUE(testenv::AttributionSent(*device).empty());
    // Two frames are enough to see the pose reset. The pig's node from the earlier opening is read
    // again, which relies on the view being reused and not rebuilt.
    Run(100, 1, 2);
    EXPECT_FLOAT_EQ(pig->localScale().x, 1.0f);
    Mgr().CloseImmediately(UIId::GetBankCoin);
}

TEST_F(GetBankCoinTest, ASkipEndsAtTheTargetAtOnceAndNothingIsCreditedAfterwards) {
    Data().SetBankCoin(1000);
    ASSERT_TRUE(Mgr().Open(UIId::GetBankCoin, MakeUIArgs(3)));
    // Waits for the first coin to appear, so the skip lands in the middle of the animation with
    // coins still due.
    ASSERT_TRUE(StepUntil([this] { return Fill()->Coins()[0]->node()->activeSelf(); }, 120));
    Tap(UIId::GetBankCoin, GB::kSkipBtn);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetBankCoin));
    // 1000 + 3 x 150: the skip credits the whole gain, whichever coins had landed.
    EXPECT_EQ(Data().GetBankCoin(), 1450);
    // Gives any leftover coin routine time to land, which would push the count past 1450.
    testenv::Step(120);
    EXPECT_EQ(Data().GetBankCoin(), 1450);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);

    // Closing everything while the open scale holds the input: the block is given back.
    ASSERT_TRUE(Mgr().Open(UIId::GetBankCoin, MakeUIArgs(2)));
    testenv::Step(3);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 1);
    // CloseAll is a routine and needs a runner and a few steps to do its work.
    RoutineTask::Get()->Run(Mgr().CloseAll());
    testenv::Step(2);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetBankCoin));
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
    testenv::Step(120);
    // Two stars would have made 1750. A fill that is torn down credits nothing, unlike one that is
    // skipped.
    EXPECT_EQ(Data().GetBankCoin(), 1450);
    EXPECT_EQ(UIViewRoot::Instance->BlockCount(), 0);
}

TEST_F(GetBankCoinTest, NoStarsCloseAfterASecondAndBadStarsAreClamped) {
    Data().SetBankCoin(700);
    ASSERT_TRUE(Mgr().Open(UIId::GetBankCoin, MakeUIArgs(0)));
    // With no coins to drop the view still stays for a while: open after 54 frames, gone by 84.
    testenv::Step(54);
    EXPECT_TRUE(Mgr().IsUIOpen(UIId::GetBankCoin));
    testenv::Step(30);
    EXPECT_FALSE(Mgr().IsUIOpen(UIId::GetBankCoin));
    EXPECT_EQ(Data().GetBankCoin(), 700);

    for (int bad : {5, -2}) {
        SCOPED_TRACE(bad);
        testenv::LogCapture log;
        Run(0, bad);
        EXPECT_TRUE(log.Contains(Fmt("UIGetBankCoinView.SetStars failed, {0} stars is outside 0..3", bad)));
        // 5 is clamped to 3 stars, giving 450; -2 is clamped to 0, giving nothing. Both still log
        // the value that was passed in.
        EXPECT_EQ(Data().GetBankCoin(), bad > 0 ? 450 : 0);
    }
}

}  // namespace
