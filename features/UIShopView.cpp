/*
 * Builds the shop's list from the config tables and places it by hand: visible bundles first, coin
 * packs under them, the more-items button last. The rows are made in OnInit and kept; each opening
 * slides in the short list, which can't be scrolled until the button sets ShowAll. _slideInRows
 * and _layoutRows work out the same positions from the same template heights. The controller hands
 * over the entry tag and source, and while open it passes paid packages to the view, which claims
 * and grants them.
 */
#include "features/UIShopView.h"

#include "core/ExtensionUtil.h"
#include "core/ConfigMgr.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventListener.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "features/UIShopNodeView.h"
#include "features/UIShopPackageNode.h"
#include "platform/AdjustMgr.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"
#include "platform/StorePackageTable.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIShopViewBinding;

BG_UI_COMPONENT(UIShopView, "UIShopView");
BG_UI_BINDING(UIShopViewBinding, "KTV_UI_SHOP",
              {{B::kProductsSr, ui::Kind<ui::ScrollRect>()},
               {B::kContentRect, ui::Kind<ui::RectTransform>()},
               {B::kMoreItemsBtn, ui::Kind<ui::Button>()},
               {B::kMoreItemsTxt, ui::Kind<ui::Text>()},
               {B::kTopRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kCoinBtn, ui::Kind<ui::Button>()},
               {B::kCoinTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(Shop, UIShopCtrl);

namespace {
void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }

// The height of a row template's root, read once.
float TemplateHeight(const ui::TemplateRef& ref, const char* field) {
    auto tpl = ref ? ref.get() : nullptr;
    if (!tpl) {
        ZLog::ErrorFormat("UIShopView.OnInit failed, {0} does not load", field);
        return 0;
    }
    return tpl->root().sizeDelta.y;
}
}  // namespace

// Null when the node or its component is missing; _refreshCoins then writes to the plain text.
UIAddPropComp* UIShopViewBinding::CoinBtn() {
    eng::Node* n = Find(kCoinBtn);
    return n ? n->GetComponent<UIAddPropComp>() : nullptr;
}

void UIShopView::DescribeFields(ui::FieldSet<UIShopView>& f) {
    f.Field("ShopNodePrefab", &UIShopView::ShopNodePrefab).Field("ShopPackageNodePrefab", &UIShopView::ShopPackageNodePrefab);
}

void UIShopView::OnInit() {
    UIShopViewBinding::OnInit();
    // Both layout passes use these two heights for every row of a kind, so a row that changes its
    // own height would overlap its neighbour or leave a gap.
    _coinRowHeight = TemplateHeight(ShopNodePrefab, "ShopNodePrefab");
    _packageRowHeight = TemplateHeight(ShopPackageNodePrefab, "ShopPackageNodePrefab");
    _buildRows();
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    BindClick(kMoreItemsBtn, [this] { OnMoreItemsClick(); });
    ZEventListener::ForwardDrag(Find(kMoreItemsBtn), eng::Ref<ui::ScrollRect>(Get<ui::ScrollRect>(kProductsSr)));
    // The list reaches the screen's bottom; the top bar stays inside the safe area.
    if (auto* rt = ui::RectTransform::Of(node()); rt && UIViewRoot::Instance) {
        // Moves the bottom edge down by the safe area's inset: a y of 0 with an inset of 34
        // becomes -34.
        const eng::Vec2 min = rt->offsetMin();
        rt->setOffsetMin({min.x, min.y - UIViewRoot::Instance->GetSafeAreaBottom()});
    }
}

void UIShopView::_buildRows() {
    eng::Node* content = Find(kContentRect);
    eng::Ref<ui::ScrollRect> scroll(Get<ui::ScrollRect>(kProductsSr));
    auto& config = ConfigMgr::Instance();
    for (const ShopPackageConfig& pack : config.GetPackages()) {
        eng::Node* n = ShopPackageNodePrefab && content ? ShopPackageNodePrefab.Instantiate(content) : nullptr;
        UIShopPackageNode* row = n ? n->GetComponent<UIShopPackageNode>() : nullptr;
        if (!row) {
            // A template that instantiates without the row component would leave a stray node in
            // the list, so it is destroyed. The loop goes on, and one bad bundle doesn't cost the
            // others.
            if (n) eng::Node::Destroy(n);
            ZLog::ErrorFormat("UIShopView._buildRows failed, no bundle row for {0}", ToString(pack.Package));
            continue;
        }
        n->setName(ToString(pack.Package));
        // Every row is fully set up before it enters _packageRows, so the layout, text and show
        // passes need only check that the row still exists.
        row->Init();
        row->SetConfig(pack);
        if (row->buy_btn) ZEventListener::ForwardDrag(row->buy_btn->node(), scroll);
        _packageRows.emplace_back(row);
    }
    int index = 0;
    for (const ShopItemConfig& pack : config.GetCoinPacks()) {
        eng::Node* n = ShopNodePrefab && content ? ShopNodePrefab.Instantiate(content) : nullptr;
        UIShopNodeView* row = n ? n->GetComponent<UIShopNodeView>() : nullptr;
        if (!row) {
            if (n) eng::Node::Destroy(n);
            ZLog::ErrorFormat("UIShopView._buildRows failed, no coin row for {0}", ToString(pack.Package));
            continue;
        }
        n->setName(ToString(pack.Package));
        row->Init();
        row->SetConfig(pack, index++);
        if (row->buy_btn) ZEventListener::ForwardDrag(row->buy_btn->node(), scroll);
        _coinRows.emplace_back(row);
    }
    // The button stays below every row.
    if (eng::Node* more = Find(kMoreItemsBtn)) more->SetAsLastSibling();
}


void UIShopView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "Shop");
    lang.SetText(Get<ui::Text>(kMoreItemsTxt), "MoreItems");
    // Only bundles have translated texts; a coin row shows just numbers and the price.
    for (auto& r : _packageRows)
        if (UIShopPackageNode* row = r.get()) row->RefreshText();
}

void UIShopView::OnShow() {
    UIShopViewBinding::OnShow();
    // The tag is handed to the rows on each show, not when they are built, because the kept rows
    // can be reached from a different place each time.
    _refreshCoins();
    for (auto& r : _coinRows)
        if (UIShopNodeView* row = r.get()) row->EnterTag = EnterTag;
    for (auto& r : _packageRows)
        if (UIShopPackageNode* row = r.get()) row->EnterTag = EnterTag;
    SDKInterface::TrackTA("enter_store", TAProperties{{"enter", EnterTag}});
    // Remembered before hiding, so OnHide brings the banner back only if this screen took it away.
    _bannerWasShown = AndroidBridge::IsBannerShown;
    if (_bannerWasShown) AndroidBridge::HideBanner();
}

void UIShopView::OnHide() {
    _killSlides();
    if (_bannerWasShown) AndroidBridge::ShowBanner();
    UIShopViewBinding::OnHide();
}

void UIShopView::OnViewDestroy() {
    // The slides drive the rows' transforms, so they end before the row lists are emptied and the
    // base class tears the view down.
    _killSlides();
    _packageRows.clear();
    _coinRows.clear();
    UIShopViewBinding::OnViewDestroy();
}

void UIShopView::_refreshCoins() {
    if (UIAddPropComp* counter = CoinBtn()) counter->SetProp(PropType::Coin, PlayerDataMgr::Instance().GetPropCount(PropType::Coin));
    else if (ui::Text* t = Get<ui::Text>(kCoinTxt)) t->setText(std::to_string(PlayerDataMgr::Instance().GetPropCount(PropType::Coin)));
}

// Stacks the visible rows downwards, with s as the height used so far; hidden rows take no room.
// Bundles have a gap above them, coin rows don't. With a gap of 10, bundles 200 high and coin rows
// 100 high, two bundles sit at -10 and -220 and the first coin row at -420. If that is the last
// row, the content is 530 high: 520 used plus a closing gap.
void UIShopView::_layoutRows() {
    float s = 0;
    for (auto& r : _packageRows) {
        UIShopPackageNode* row = r.get();
        if (!row) continue;
        const bool on = row->IsVisible(ShowAll);
        Show(row->node(), on);
        if (!on) continue;
        if (auto* rt = ui::RectTransform::Of(row->node())) rt->setAnchoredPosition({0, -(s + kPackageSpacing)});
        s += kPackageSpacing + _packageRowHeight;
    }
    for (auto& r : _coinRows) {
        UIShopNodeView* row = r.get();
        if (!row) continue;
        const bool on = row->IsVisible(ShowAll);
        Show(row->node(), on);
        if (!on) continue;
        if (auto* rt = ui::RectTransform::Of(row->node())) rt->setAnchoredPosition({0, -s});
        s += _coinRowHeight;
    }
    if (auto* content = Get<ui::RectTransform>(kContentRect)) content->setSizeDelta({kContentWidth, s + kPackageSpacing});
}

void UIShopView::OnMoreItemsClick() {
    // Set before _layoutRows, which asks each row's IsVisible with this flag.
    ShowAll = true;
    if (ui::ScrollRect* s = Get<ui::ScrollRect>(kProductsSr)) s->setEnabled(true);
    Show(Find(kMoreItemsBtn), false);
    // Rows still sliding in stop where the layout puts them.
    _killSlides();
    _layoutRows();
}

void UIShopView::OnCloseClick() { UIMgr::Instance().Close(UIId::Shop); }

eng::Routine UIShopView::OpenAnim() {
    // Every opening starts from the short list again, even if the last one ended with all rows
    // shown. Scrolling stays off until OnMoreItemsClick turns it on.
    ShowAll = false;
    if (ui::ScrollRect* s = Get<ui::ScrollRect>(kProductsSr)) {
        s->StopMovement();
        s->setEnabled(false);
    }
    Show(Find(kMoreItemsBtn), true);
    return _slideInRows(eng::Ref<UIShopView>(this));
}

// Places the row to the right, sends it past its place to the left and lets it settle at x 0. The
// start lies further out for each row k. With w 1000, k 2 and d 0.06, the row starts at x 400,
// reaches -100 at 0.31 s and rests at 0 at 0.46 s. Only x is animated; y is final from the start.
void UIShopView::_addSlideIn(eng::Sequence& seq, ui::RectTransform* row, float w, float y, int k, float d) {
    if (!row) return;
    row->setAnchoredPosition({(0.3f + 0.05f * static_cast<float>(k)) * w, y});
    seq.Insert(d, tw::AnchorMoveX(row, -0.1f * w, 0.25f).SetEase(eng::Ease::OutQuad));
    seq.Insert(d + 0.25f, tw::AnchorMoveX(row, 0.0f, 0.15f).SetEase(eng::Ease::InQuad));
}

void UIShopView::_killSlides() {
    // _slides has no sequence before the first opening, hence the validity check ahead of
    // IsActive.
    if (_slides.valid() && _slides.IsActive()) _slides.Kill(true);
}

eng::Routine UIShopView::_slideInRows(eng::Ref<UIShopView> self) {
    UIShopView* v = self.get();
    if (!v) co_return;
    // Ends a run left from an earlier opening, so two sequences never move the same rows.
    v->_killSlides();
    ui::RectTransform* front = UIViewRoot::Instance ? UIViewRoot::Instance->GetFrontRoot() : nullptr;
    // Distances scale with the width of the front root; the design width stands in when there is
    // no root.
    const float w = front ? front->rect().w : UIViewRoot::DesignWidth;
    eng::Sequence seq = tw::NewSequence();
    int k = 0;
    float d = 0, s = 0;
    // The same stacking as in _layoutRows. Keep the two in step, or rows will jump when the
    // more-items button lays them out again.
    for (auto& r : v->_packageRows) {
        UIShopPackageNode* row = r.get();
        if (!row) continue;
        const bool on = row->IsVisible(v->ShowAll);
        Show(row->node(), on);
        if (!on) continue;
        // k and d advance for visible rows only, so hidden ones leave no pause: the third visible
        // row starts at 0.06 s.
        v->_addSlideIn(seq, ui::RectTransform::Of(row->node()), w, -(s + kPackageSpacing), k++, d);
        d += 0.03f;
        s += kPackageSpacing + v->_packageRowHeight;
    }
    for (auto& r : v->_coinRows) {
        UIShopNodeView* row = r.get();
        if (!row) continue;
        const bool on = row->IsVisible(v->ShowAll);
        Show(row->node(), on);
        if (!on) continue;
        v->_addSlideIn(seq, ui::RectTransform::Of(row->node()), w, -s, k++, d);
        d += 0.03f;
        s += v->_coinRowHeight;
    }
    // The button comes in as one more row, 5 units below the last: with s at 420 it sits at -425.
    v->_addSlideIn(seq, v->Get<ui::RectTransform>(kMoreItemsBtn), w, -5 - s, k, d);
    if (auto* content = v->Get<ui::RectTransform>(kContentRect)) {
        content->setAnchoredPosition({0, 0});
        content->setSizeDelta({kContentWidth, s + kPackageSpacing});
    }
    // Stored before the wait, so that OnHide, OnViewDestroy or a tap on the more-items button can
    // end the slides while this routine is suspended.
    v->_slides = seq;
    co_await seq;
}

// Null for any other source, including an empty one; the caller then logs no event.
const char* UIShopView::SourceEvent(const std::string& source) {
    if (source == "Spin") return "2_spin_pay_act";
    if (source == "Main") return "2_addcoins_pay_act";
    if (source == "PreProp") return "2_staritem_pay_act";
    if (source == "MatchProp") return "2_gameingitem_pay_act";
    if (source == "Revive") return "2_revive_pay_act";
    return nullptr;
}

void UIShopView::OnPaySuccess(StorePackage package) {
    auto& config = ConfigMgr::Instance();
    bool bundle = false, coins = false;
    // Looks the package up in both tables. One found in neither skips the claim and the grant
    // below but still reaches the source event.
    for (const ShopPackageConfig& p : config.GetPackages()) bundle = bundle || p.Package == package;
    for (const ShopItemConfig& p : config.GetCoinPacks()) coins = coins || p.Package == package;
    if (bundle || coins) {
        // Claimed and credited here, in the purchase's own batch; the popup only shows it.
        if (!SDKInterface::ClaimPurchase(package)) return;
        std::vector<RewardItem> granted = StorePackageTable::Grant(package);
        UIMgr::Instance().Open(UIId::GetAward, MakeUIArgs(granted, ResourceChangeReason::ShopGet, false, true));
        // Bundles stop here, so of the packages granted above only coin packs log the source
        // event.
        if (bundle) return;
    }
    if (const char* event = SourceEvent(Source)) AdjustMgr::Instance().LogEvent(event);
}

// ---- Controller

void UIShopCtrl::SetArgs(const UIArgs& args) {
    UIShopView* v = View();
    if (!v) return;
    // A missing argument gives an empty string. The tag has to be in place before OnShow, which
    // copies it to the rows and reports it.
    v->EnterTag = UIArg<std::string>(Id(), args, 0, "");
    v->Source = UIArg<std::string>(Id(), args, 1, "");
}

void UIShopCtrl::OnOpen() {
    // Registered under this controller as the key, which OnClose uses to remove it again, so
    // purchases are handled here only between the two calls.
    ZEventSystem::Regist(EventType::OnPaySuccess, this, ZeventHandler(this, [this](const EventArgs& a) { OnPaySuccess(a); }));
}

void UIShopCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnPaySuccess, this); }

void UIShopCtrl::OnPaySuccess(const EventArgs& args) {
    UIShopView* v = View();
    // The emptiness check comes first because the package is read from argument 0.
    if (args.empty() || !v) return;
    v->OnPaySuccess(EventArg<StorePackage>(args, 0));
    v->Refresh();
}
