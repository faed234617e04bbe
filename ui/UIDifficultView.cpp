/*
 * Sells one store pack from a popup and carries a successful payment through to the credited
 * rewards. A tap on the buy button only starts the payment. The result comes back as an
 * OnPaySuccess event, which the controller hears between OnOpen and OnClose, claims and hands to
 * the view's OnPaid. From there a detached routine shows the reward popup, waits for it to close
 * and then closes the offer.
 */
#include "ui/UIDifficultView.h"

#include <string>

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/ResourceChangeReason.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/AdjustMgr.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/SDKInterface.h"
#include "platform/StorePackage.h"
#include "platform/StorePackageTable.h"
#include "ui/PopupSkin.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIDifficultViewBinding;

BG_UI_COMPONENT(UIDifficultView, "UIDifficultView");
BG_UI_BINDING(UIDifficultViewBinding, "KTV_UI_DIFFICULT_GIFT",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kMain, ui::Kind<ui::RectTransform>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kAdd, ui::Kind<ui::Text>()},
               {B::kCoin, ui::Kind<ui::Text>()},
               {B::kProps, ui::Kind<ui::RectTransform>()},
               {B::kBuy, ui::Kind<ui::Button>()},
               {B::kPrice, ui::Kind<ui::Text>()},
               {B::kFlag, ui::Kind<ui::Text>()},
               {B::kMore, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(DifficultGift, UIDifficultCtrl);

void UIDifficultView::DescribeFields(ui::FieldSet<UIDifficultView>& f) {
    f.Field("PropPrefab", &UIDifficultView::PropPrefab);
}

// ---- Controller ----

void UIDifficultCtrl::OnOpen() {
    // Registered under this controller as owner, the same key OnClose uses to remove it.
    ZEventSystem::Regist(EventType::OnPaySuccess, this, ZeventHandler(this, [this](const EventArgs& a) { _onPaySuccess(a); }));
}

void UIDifficultCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnPaySuccess, this); }

void UIDifficultCtrl::_onPaySuccess(const EventArgs& args) {
    // The view is checked before the claim, because a purchase claimed without a view would have
    // nothing here to credit it.
    if (args.empty() || !View()) return;
    // The product is compared first and && stops there, so the success of another pack is never
    // claimed by this popup. If the claim returns false, nothing is granted.
    if (EventArg<StorePackage>(args, 0) == StorePackage::DifficultGift &&
        SDKInterface::ClaimPurchase(StorePackage::DifficultGift))
        View()->OnPaid();
}

// ---- View ----

UIDifficultView::UIDifficultView() : _rewards(StorePackageTable::Contents(StorePackage::DifficultGift)) {}

void UIDifficultView::OnInit() {
    UIViewBase::OnInit();
    if (ui::Text* t = Get<ui::Text>(kFlag)) t->setText("233%");
    if (ui::Text* t = Get<ui::Text>(kMore)) t->setText("More");
    if (ui::Text* t = Get<ui::Text>(kAdd)) t->setText("+");
    // Entry 0 of the pack is taken to be the coins and the rest the boosters, so the order in
    // StorePackageTable matters. A first entry with a Count of 3500 shows "3500"; an empty pack
    // leaves the label blank.
    if (ui::Text* t = Get<ui::Text>(kCoin)) t->setText(_rewards.empty() ? std::string() : std::to_string(_rewards[0].Count));
    // The boosters after the coins, one widget each, made once and kept for every opening.
    if (eng::Node* props = Find(kProps); props && PropPrefab)
        for (size_t i = 1; i < _rewards.size(); ++i)
            if (eng::Node* cell = PropPrefab.Instantiate(props))
                if (auto* info = cell->GetComponent<UIItemPropInfo>()) info->SetAward(_rewards[i]);
    PopupSkin::BindBgClose(Find(kBg), [this] { _onCloseClick(); });
    BindClick(kClose, [this] { _onCloseClick(); });
    BindClick(kBuy, [this] { _onBuyClick(); });
    ExtensionUtil::EnableBestFit(Get<ui::Text>(kPrice));
}

void UIDifficultView::OnRefreshText() { LanguageMgr::Instance().SetText(Get<ui::Text>(kTitle), "SpecialOffer"); }

// The price is read here and not in OnInit, so the label shows what CommodityInfoMgr holds when
// the popup is shown. Code "USD" and price "4.99" give "USD 4.99".
void UIDifficultView::OnShow() {
    const CommodityInfoMgr& prices = CommodityInfoMgr::Instance();
    if (ui::Text* t = Get<ui::Text>(kPrice))
        t->setText(Fmt("{0} {1}", prices.GetCurrencyCode(StorePackage::DifficultGift),
                       prices.GetPriceStr(StorePackage::DifficultGift)));
    AdjustMgr::Instance().LogEvent("2_specialoffer_page_imp");
}

eng::Routine UIDifficultView::OpenAnim() { return PopScaleAnim(Find(kMain)); }
eng::Routine UIDifficultView::CloseAnim() { return EmptyAnim(); }

void UIDifficultView::_onCloseClick() { UIMgr::Instance().Close(UIId::DifficultGift); }

// Nothing is credited here; the grant waits for OnPaySuccess.
void UIDifficultView::_onBuyClick() { SDKInterface::Pay(StorePackage::DifficultGift, "G"); }

// Expects a purchase that is already claimed. It makes no check of its own, so a second call would
// grant the pack again.
void UIDifficultView::OnPaid() {
    AdjustMgr& adjust = AdjustMgr::Instance();
    adjust.LogEventOnce("1_specialoffer_iap_pay");
    adjust.LogEvent("2_specialoffer_iap_pay");
    // Credited now, in the purchase's own batch, exactly as an unclaimed one would be; the
    // reward popup only shows what was credited.
    std::vector<RewardItem> credited = StorePackageTable::Grant(StorePackage::DifficultGift);
    RoutineTask::Get()->Run(_paidRoutine(eng::Ref<UIDifficultView>(this), std::move(credited)));
}

// Static, with the view passed as a Ref: the view can be destroyed while the routine waits, and
// the Ref then tests null where a plain this would dangle. Both parameters are taken by value, so
// they live in the coroutine frame across the wait.
eng::Routine UIDifficultView::_paidRoutine(eng::Ref<UIDifficultView> self, std::vector<RewardItem> credited) {
    UIMgr::Instance().Open(UIId::GetAward, MakeUIArgs(credited, ResourceChangeReason::DifficultGiftGet, false, true));
    eng::Routine shown = GameUtil::WaitUIClosed(UIId::GetAward);
    co_await shown;
    // The view went with its scene: nothing left to close.
    if (!self) co_return;
    UIMgr& mgr = UIMgr::Instance();
    // The offer may already have been closed during the wait, hence the check.
    if (mgr.IsUIOpen(UIId::DifficultGift)) mgr.Close(UIId::DifficultGift);
    ZEventSystem::Dispatch(EventType::OnRefreshMatchProp);
}
