/*
 * Shows one gift pack from the configuration and grants it once its payment has been reported.
 * SetGift fills the texts and item widgets, and OnBuyClick only starts the payment. The result
 * comes back as a pay event that the controller listens to while the screen is open; if it matches
 * the shown pack and the purchase can be claimed, OnPaid credits the rewards. _grantRoutine then
 * shows them and closes the offer last.
 */
#include "features/UIGiftView.h"

#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "features/GiftKind.h"
#include "features/GiftPopKind.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/SDKInterface.h"
#include "platform/StorePackageTable.h"
#include "ui/UIArgs.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIGiftViewBinding;

BG_UI_COMPONENT(UIGiftView, "UIGiftView");
BG_UI_BINDING(UIGiftViewBinding, "KTV_UI_GIFT",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kGiftBgImg, ui::Kind<ui::Image>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kCloseImg, ui::Kind<ui::Image>()},
               {B::kCoinTxt, ui::Kind<ui::Text>()},
               {B::kDiscountTxt, ui::Kind<ui::Text>()},
               {B::kMoreTxt, ui::Kind<ui::Text>()},
               {B::kPlusTxt, ui::Kind<ui::Text>()},
               {B::kPackageGroupRect, ui::Kind<ui::RectTransform>()},
               {B::kBuyBtn, ui::Kind<ui::Button>()},
               {B::kPriceTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(Gift, UIGiftCtrl);

// ---- the controller

void UIGiftCtrl::SetArgs(const UIArgs& args) {
    if (UIGiftView* v = View()) v->SetGift(UIArg<int>(Id(), args, 0, 0));
}

void UIGiftCtrl::OnOpen() {
    ZEventSystem::Regist(EventType::OnPaySuccess, this, ZeventHandler(this, [this](const EventArgs& a) { OnPaySuccess(a); }));
}

void UIGiftCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnPaySuccess, this); }

void UIGiftCtrl::OnPaySuccess(const EventArgs& args) {
    UIGiftView* v = View();
    if (args.empty() || !v || !v->Gift()) return;
    const StorePackage package = v->Gift()->Package;
    // The package is compared first, so a payment for another pack is not claimed here. The claim
    // must also succeed before anything is granted.
    if (EventArg<StorePackage>(args, 0) == package && SDKInterface::ClaimPurchase(package)) v->OnPaid();
}

// ---- the view

void UIGiftView::DescribeFields(ui::FieldSet<UIGiftView>& f) { f.Field("PropPrefab", &UIGiftView::PropPrefab); }

void UIGiftView::OnInit() {
    UIGiftViewBinding::OnInit();
    // Fixed labels of the badge and the sum, in every language.
    if (auto* t = Get<ui::Text>(kMoreTxt)) t->setText("More");
    if (auto* t = Get<ui::Text>(kPlusTxt)) t->setText("+");
    BindClick(kBuyBtn, [this] { OnBuyClick(); });
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    ExtensionUtil::EnableBestFit(Get<ui::Text>(kPriceTxt));
}

void UIGiftView::SetGift(int index) {
    const auto& gifts = ConfigMgr::Instance().GetGifts();
    // An index outside the list leaves the gift and texts as they were. With 3 gifts the valid
    // values are 0 to 2.
    if (index < 0 || index >= static_cast<int>(gifts.size())) {
        ZLog::ErrorFormat("UIGiftView.SetGift failed, invalid serial {0}", index);
        return;
    }
    _gift = gifts[static_cast<size_t>(index)];
    const ShopPackageConfig& g = *_gift;
    LanguageMgr::Instance().SetText(Get<ui::Text>(kTittleTxt), g.TitleKey);
    const CommodityInfoMgr& prices = CommodityInfoMgr::Instance();
    if (auto* t = Get<ui::Text>(kPriceTxt))
        t->setText(Fmt("{0} {1}", prices.GetCurrencyCode(g.Package), prices.GetPriceStr(g.Package)));
    if (auto* t = Get<ui::Text>(kCoinTxt)) t->setText(Fmt("{0}", g.Coins));
    // A percentage of 0 or less clears the text, so the figure of an earlier gift does not stay
    // behind.
    if (auto* t = Get<ui::Text>(kDiscountTxt)) t->setText(g.MorePercent > 0 ? Fmt("{0}%", g.MorePercent) : std::string());

    eng::Node* group = Find(kPackageGroupRect);
    // Widgets are kept between gifts and only the missing ones are made: going from 2 items to 4
    // adds two. A prefab without the needed component ends the loop, since another copy would fail
    // in the same way.
    while (_widgets.size() < g.Items.size() && group && PropPrefab) {
        eng::Node* made = PropPrefab.Instantiate(group);
        UIItemPropInfo* info = made ? made->GetComponentInChildren<UIItemPropInfo>(true) : nullptr;
        if (!info) {
            if (made) eng::Node::Destroy(made);
            ZLog::Error("UIGiftView.SetGift failed, PropPrefab has no UIItemPropInfo");
            break;
        }
        made->SetActive(false);
        _widgets.emplace_back(info);
    }
    for (size_t i = 0; i < _widgets.size(); ++i) {
        UIItemPropInfo* w = _widgets[i].get();
        if (!w) continue;
        // After a pack of 4 items, one of 2 fills the first two widgets and switches the others
        // off. SetActive is called only where the state differs.
        const bool used = i < g.Items.size();
        if (used) w->SetInfo(g.Items[i].Kind, g.Items[i].Count);
        if (w->node()->activeSelf() != used) w->node()->SetActive(used);
    }
}

void UIGiftView::_track(const char* event) const {
    SDKInterface::TrackTA(event, {{"activity_id", std::string(ToString(GiftKind::Gift))},
                                  {"page_location", std::string(ToString(GiftPopKind::Main))}});
}

void UIGiftView::OnShow() {
    UIGiftViewBinding::OnShow();
    _track("show_activity");
}

void UIGiftView::OnHide() {
    // Sent before the base class handles the hide, mirroring OnShow, which sends its event after
    // the base call.
    _track("close_activity");
    UIGiftViewBinding::OnHide();
}

eng::Routine UIGiftView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIGiftView::CloseAnim() { return EmptyAnim(); }

void UIGiftView::OnBuyClick() {
    _track("tap_activity");
    // Nothing is granted here; the rewards wait for the OnPaySuccess event. The tap is tracked
    // even when no gift is set.
    if (_gift) SDKInterface::Pay(_gift->Package, "L");
}

void UIGiftView::OnCloseClick() { UIMgr::Instance().Close(UIId::Gift); }

void UIGiftView::OnPaid() {
    if (!_gift) return;
    // Credited now, in the purchase's own batch, with its window and attribution events, exactly
    // as a pack paid after the offer closed is; what follows only shows it.
    std::vector<RewardItem> credited = StorePackageTable::Grant(_gift->Package);
    // The rewards are already credited at this point, so the routine can be cut short without the
    // player losing them.
    RoutineTask::Get()->Run(_grantRoutine(eng::Ref<UIGiftView>(this), std::move(credited)));
}

// Takes the list by value because the routine outlives the OnPaid call that started it. The
// reference to the view is not used until the waits are over, so the award keeps showing even if
// the offer is gone.
eng::Routine UIGiftView::_grantRoutine(eng::Ref<UIGiftView> self, std::vector<RewardItem> credited) {
    UIMgr& mgr = UIMgr::Instance();
    mgr.Open(UIId::ShowCongratulation);
    mgr.Open(UIId::GetAward, MakeUIArgs(credited, ResourceChangeReason::MainGiftGet, false, true));
    eng::Routine shown = GameUtil::WaitUIClosed(UIId::GetAward);
    co_await shown;
    // This wait is made only after the award has closed, so the offer stays behind both the award
    // and the coin flight until they are done.
    eng::Routine flown = GameUtil::WaitUIClosed(UIId::CoinAdd);
    co_await flown;
    // The offer went with its scene: nothing left to close.
    if (!self) co_return;
    // The player may have closed the offer during the waits, so it is closed only if still open.
    if (mgr.IsUIOpen(UIId::Gift)) mgr.Close(UIId::Gift);
}
