/*
 * Shows how full the piggy bank is, sells its contents and plays the payout. OnShow reads the bank
 * and its cap from PlayerDataMgr and derives the markers, the fill and the choice of button from
 * them. OnBuyClick only starts the payment; the result comes back as an OnPaySuccess event to the
 * controller, which claims the purchase and hands it to the view. The view credits the coins first
 * and leaves the popups, the closing and the home refresh to a routine.
 */
#include "features/UIPiggyBankView.h"

#include <algorithm>

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/SDKInterface.h"
#include "platform/StorePackageTable.h"
#include "ui/UIArgs.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
using B = UIPiggyBankViewBinding;

BG_UI_COMPONENT(UIPiggyBankView, "UIPiggyBankView");
BG_UI_BINDING(UIPiggyBankViewBinding, "KTV_UI_PIGGY_BANK",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kCoinCountTxt, ui::Kind<ui::Text>()},
               {B::kCoinPro, ui::Kind<ui::Image>()},
               {B::kAward1Rect, ui::Kind<ui::RectTransform>()},
               {B::kAward2Rect, ui::Kind<ui::RectTransform>()},
               {B::kAward3Rect, ui::Kind<ui::RectTransform>()},
               {B::kAward1CountTxt, ui::Kind<ui::Text>()},
               {B::kAward2CountTxt, ui::Kind<ui::Text>()},
               {B::kAward3CountTxt, ui::Kind<ui::Text>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kPlayBtn, ui::Kind<ui::Button>()},
               {B::kPlayDescTxt, ui::Kind<ui::Text>()},
               {B::kBuyBtn, ui::Kind<ui::Button>()},
               {B::kPriceTxt, ui::Kind<ui::Text>()},
               {B::kIntroduceBtn, ui::Kind<ui::Button>()}});
BG_UI_SCREEN(PiggyBank, UIPiggyBankCtrl);

namespace {
void SetText(ui::Text* t, const std::string& s) {
    if (t) t->setText(s);
}
}  // namespace

void UIPiggyBankView::OnInit() {
    UIPiggyBankViewBinding::OnInit();
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    // Play just closes the bank, like the close button; it starts no level itself.
    BindClick(kPlayBtn, [this] { OnCloseClick(); });
    BindClick(kBuyBtn, [this] { OnBuyClick(); });
    BindClick(kIntroduceBtn, [this] { OnIntroduceClick(); });
    ExtensionUtil::EnableBestFit(Get<ui::Text>(kPriceTxt));
}

void UIPiggyBankView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "PiggyBank");
    lang.SetTextFormat(Get<ui::Text>(kDescTxt), "PiggyBankDesc", kBuyFrom);
    lang.SetText(Get<ui::Text>(kPlayDescTxt), "Play");
}

void UIPiggyBankView::OnShow() {
    UIPiggyBankViewBinding::OnShow();
    auto& pd = PlayerDataMgr::Instance();
    // The cap must be above zero, since it divides below, and at least kBuyFrom, since the bank is
    // clamped to it and could otherwise never reach the buy button.
    const int cap = pd.GetPiggyBankMax();
    const int bank = std::clamp(pd.GetBankCoin(), 0, cap);

    // The markers sit under the bar at 0, at the buy threshold and at the cap.
    eng::Node* bar = Find(kCoinPro);
    ui::RectTransform* barRect = Get<ui::RectTransform>(kCoinPro);
    eng::Node* award1 = Find(kAward1Rect);
    if (bar && barRect && award1) {
        const float x = ExtensionUtil::GetAnchoredPos(bar).x, w = barRect->size().x;
        // The first marker's height serves for all three and only x is computed, so showing the
        // bank again gives the same places.
        const float y = ExtensionUtil::GetAnchoredPos(award1).y;
        // Offsets from the bar's anchored position, taken as its centre, in fractions of its
        // width. With a cap of 20000 the threshold gives 5000 / 20000 - 0.5 = -0.25, so on a bar
        // 400 wide the markers stand at x - 200, x - 100 and x + 200.
        const float at[] = {-0.5f, static_cast<float>(kBuyFrom) / static_cast<float>(cap) - 0.5f, 0.5f};
        const char* rects[] = {kAward1Rect, kAward2Rect, kAward3Rect};
        for (int i = 0; i < 3; ++i)
            if (eng::Node* n = Find(rects[i])) ExtensionUtil::SetAnchoredPos(n, {x + at[i] * w, y});
    }
    SetText(Get<ui::Text>(kAward1CountTxt), "0");
    SetText(Get<ui::Text>(kAward2CountTxt), Fmt("{0}", kBuyFrom));
    SetText(Get<ui::Text>(kAward3CountTxt), Fmt("{0}", cap));

    if (auto* img = Get<ui::Image>(kCoinPro)) img->setFillAmount(static_cast<float>(bank) / static_cast<float>(cap));
    SetText(Get<ui::Text>(kCoinCountTxt), Fmt("{0}", bank));
    // Exactly one of the two buttons is active: 4999 coins give play, 5000 give buy.
    if (eng::Node* n = Find(kPlayBtn)) n->SetActive(bank < kBuyFrom);
    if (eng::Node* n = Find(kBuyBtn)) n->SetActive(bank >= kBuyFrom);

    auto& prices = CommodityInfoMgr::Instance();
    SetText(Get<ui::Text>(kPriceTxt),
            Fmt("{0} {1}", prices.GetCurrencyCode(StorePackage::PiggyBank), prices.GetPriceStr(StorePackage::PiggyBank)));
}

eng::Routine UIPiggyBankView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIPiggyBankView::CloseAnim() { return EmptyAnim(); }

void UIPiggyBankView::OnBuyClick() { SDKInterface::Pay(StorePackage::PiggyBank, "L"); }

void UIPiggyBankView::OnCloseClick() { UIMgr::Instance().Close(UIId::PiggyBank); }

void UIPiggyBankView::OnIntroduceClick() { RoutineTask::Get()->Run(_toIntroduceRoutine()); }

void UIPiggyBankView::OnPaySuccess() {
    // Credited inside the purchase's own batch, exactly as a purchase completed after the bank
    // closed is; the routine only shows it.
    const int amount = StorePackageTable::GrantPiggyBank();
    RoutineTask::Get()->Run(_grantRoutine(eng::Ref<UIPiggyBankView>(this), amount));
}

// Static, with the view passed as a Ref: the routine may outlast the view while it waits for the
// coins, so self is tested after the wait. An amount of 0 skips both popups, yet still closes the
// bank and refreshes the home.
eng::Routine UIPiggyBankView::_grantRoutine(eng::Ref<UIPiggyBankView> self, int amount) {
    UIMgr& mgr = UIMgr::Instance();
    if (amount > 0) {
        mgr.Open(UIId::ShowCongratulation);
        mgr.Open(UIId::CoinAdd, MakeUIArgs(UIViewRoot::ScreenCenter, amount));
        eng::Routine flown = GameUtil::WaitUIClosed(UIId::CoinAdd);
        co_await flown;
    }
    // The bank went with its scene: nothing left to close.
    if (self && mgr.IsUIOpen(UIId::PiggyBank)) mgr.Close(UIId::PiggyBank);
    ZEventSystem::Dispatch(EventType::OnRefreshMain);
}

eng::Routine UIPiggyBankView::_toIntroduceRoutine() {
    UIMgr& mgr = UIMgr::Instance();
    // Held from before Close until after Open, so the background does not go in the gap; the wait
    // between them keeps the two screens from overlapping.
    mgr.LockBg = true;
    mgr.Close(UIId::PiggyBank);
    eng::Routine closed = GameUtil::WaitUIClosed(UIId::PiggyBank);
    co_await closed;
    mgr.Open(UIId::PiggyBankIntroduce);
    mgr.LockBg = false;
}

void UIPiggyBankCtrl::OnOpen() {
    // The controller itself is the key by which OnClose removes this handler; a purchase that
    // completes while the screen is closed is not claimed here.
    ZEventSystem::Regist(EventType::OnPaySuccess, this, ZeventHandler(this, [this](const EventArgs& a) { OnPaySuccess(a); }));
}

void UIPiggyBankCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnPaySuccess, this); }

void UIPiggyBankCtrl::OnPaySuccess(const EventArgs& args) {
    UIPiggyBankView* v = View();
    if (args.empty() || !v) return;
    // Another package's payment must not lead to a claim for the piggy bank, so the package is
    // compared first.
    if (EventArg<StorePackage>(args, 0) != StorePackage::PiggyBank) return;
    if (SDKInterface::ClaimPurchase(StorePackage::PiggyBank)) v->OnPaySuccess();
}
