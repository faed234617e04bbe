/*
 * Sells the removal of ads. The view writes the store price at each show and starts the payment on
 * a click, but the click itself does not set the player's flag. The controller listens for
 * OnPaySuccess while the screen is open, picks out its own package and claims it; only a
 * successful claim lets the view set the flag and close.
 */
#include "features/UIRemoveAdsView.h"

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/SDKInterface.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIRemoveAdsViewBinding;

BG_UI_COMPONENT(UIRemoveAdsView, "UIRemoveAdsView");
BG_UI_BINDING(UIRemoveAdsViewBinding, "KTV_UI_REMOVE_ADS",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kBuyBtn, ui::Kind<ui::Button>()},
               {B::kBuyTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(RemoveAds, UIRemoveAdsCtrl);

void UIRemoveAdsView::OnInit() {
    UIRemoveAdsViewBinding::OnInit();
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    BindClick(kBuyBtn, [this] { OnBuyClick(); });
    ExtensionUtil::EnableBestFit(Get<ui::Text>(kBuyTxt));
}

void UIRemoveAdsView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "RemoveAds");
    lang.SetText(Get<ui::Text>(kDescTxt), "RemoveAdsDesc");
}

void UIRemoveAdsView::OnShow() {
    UIRemoveAdsViewBinding::OnShow();
    auto& prices = CommodityInfoMgr::Instance();
    // The price is written at show and not in OnRefreshText, as it comes from the store data and
    // not from the language; code USD and price 4.99 give "USD 4.99".
    if (ui::Text* t = Get<ui::Text>(kBuyTxt))
        t->setText(Fmt("{0} {1}", prices.GetCurrencyCode(StorePackage::RemoveAds), prices.GetPriceStr(StorePackage::RemoveAds)));
}

eng::Routine UIRemoveAdsView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }

void UIRemoveAdsView::OnBuyClick() { SDKInterface::Pay(StorePackage::RemoveAds, "L"); }

void UIRemoveAdsView::OnCloseClick() { UIMgr::Instance().Close(UIId::RemoveAds); }

// Runs after the claim. The flag is set before the screen closes, so whatever reacts to the
// closing already finds it.
void UIRemoveAdsView::OnPaySuccess() {
    PlayerDataMgr::Instance().SetHasRemoveAds(true);
    UIMgr::Instance().Close(UIId::RemoveAds);
}

void UIRemoveAdsCtrl::OnOpen() {
    ZEventSystem::Regist(EventType::OnPaySuccess, this, ZeventHandler(this, [this](const EventArgs& a) { OnPaySuccess(a); }));
}

// Uses the same key as OnOpen, so the handler goes with the screen.
void UIRemoveAdsCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnPaySuccess, this); }

void UIRemoveAdsCtrl::OnPaySuccess(const EventArgs& args) {
    UIRemoveAdsView* v = View();
    // The arguments must hold a package before index 0 is read, and without a view there is
    // nothing to hand the purchase to.
    if (args.empty() || !v) return;
    // A gift pack bought meanwhile is the central grant's.
    if (EventArg<StorePackage>(args, 0) != StorePackage::RemoveAds) return;
    if (SDKInterface::ClaimPurchase(StorePackage::RemoveAds)) v->OnPaySuccess();
}
