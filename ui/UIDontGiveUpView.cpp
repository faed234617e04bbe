/*
 * Offers a store pack to a player about to lose a level, and decides whether the match goes on. A
 * claimed payment grants the pack, drops this popup at once and opens the reward popup, leaving
 * the match untouched. Closing the popup by hand instead runs a routine that waits for the close
 * to end, removes the AddMoves popup and calls GameOver. Only the tap handlers lead to that
 * routine, so other code can close the screen through UIMgr without ending the level.
 */
#include "ui/UIDontGiveUpView.h"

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
#include "match/MatchLogic.h"
#include "platform/AdjustMgr.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/SDKInterface.h"
#include "platform/StorePackage.h"
#include "platform/StorePackageTable.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIDontGiveUpViewBinding;

BG_UI_COMPONENT(UIDontGiveUpView, "UIDontGiveUpView");
BG_UI_BINDING(UIDontGiveUpViewBinding, "KTV_UI_DONT_GIVE_UP",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kMain, ui::Kind<ui::Image>()},
               {B::kInnerBg, ui::Kind<ui::Image>()},
               {B::kTitleBg, ui::Kind<ui::Image>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kCloseBg, ui::Kind<ui::Image>()},
               {B::kAwards, ui::Kind<eng::Node>()},
               {B::kCoin, ui::Kind<ui::Text>()},
               {B::kCoinOrigin, ui::Kind<ui::Text>()},
               {B::kProps, ui::Kind<ui::RectTransform>()},
               {B::kCoinAdd, ui::Kind<ui::Text>()},
               {B::kDesc, ui::Kind<ui::Text>()},
               {B::kBuy, ui::Kind<ui::Button>()},
               {B::kFlag, ui::Kind<ui::Text>()},
               {B::kMore, ui::Kind<ui::Text>()},
               {B::kPrice, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(DontGiveUp, UIDontGiveUpCtrl);

void UIDontGiveUpView::DescribeFields(ui::FieldSet<UIDontGiveUpView>& f) {
    f.Field("PropPrefab", &UIDontGiveUpView::PropPrefab);
    PopupSkin::Fields(f, &UIDontGiveUpView::Skin);
}

// ---- Controller ----

void UIDontGiveUpCtrl::SetArgs(const UIArgs& args) {
    // A missing argument gives the Normal look. Without a loaded view there is nothing to theme
    // and the arguments are ignored.
    if (UIDontGiveUpView* v = View()) v->SetTheme(UIArg<LevelDifficulty>(Id(), args, 0, LevelDifficulty::Normal));
}

void UIDontGiveUpCtrl::OnOpen() {
    // The handler is tied to this controller, which OnClose passes again to remove it.
    ZEventSystem::Regist(EventType::OnPaySuccess, this, ZeventHandler(this, [this](const EventArgs& a) { _onPaySuccess(a); }));
}

void UIDontGiveUpCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnPaySuccess, this); }

void UIDontGiveUpCtrl::_onPaySuccess(const EventArgs& args) {
    if (args.empty() || !View()) return;
    // The order matters: the claim is made only for this pack, and only a successful claim reaches
    // OnPaid, which grants without further checks.
    if (EventArg<StorePackage>(args, 0) == StorePackage::DontGiveUp && SDKInterface::ClaimPurchase(StorePackage::DontGiveUp))
        View()->OnPaid();
}

// ---- View ----

UIDontGiveUpView::UIDontGiveUpView() : _rewards(StorePackageTable::Contents(StorePackage::DontGiveUp)) {}

void UIDontGiveUpView::OnInit() {
    UIViewBase::OnInit();
    // The first entry must be the coins, since the loop below starts at index 1 and makes a
    // booster widget for each later one. With a coin entry and three boosters it makes three
    // widgets.
    if (ui::Text* t = Get<ui::Text>(kCoin)) t->setText(_rewards.empty() ? std::string() : std::to_string(_rewards[0].Count));
    // A fixed text, not derived from the pack: changing the coins in StorePackageTable does not
    // change it.
    if (ui::Text* t = Get<ui::Text>(kCoinOrigin)) t->setText("1000");
    if (ui::Text* t = Get<ui::Text>(kCoinAdd)) t->setText("+");
    // The boosters after the coins, one widget each, made once and kept for every opening.
    if (eng::Node* props = Find(kProps); props && PropPrefab)
        for (size_t i = 1; i < _rewards.size(); ++i)
            if (eng::Node* cell = PropPrefab.Instantiate(props))
                if (auto* info = cell->GetComponent<UIItemPropInfo>()) info->SetAward(_rewards[i]);
    PopupSkin::BindBgClose(Find(kBg), [this] { _onCloseClick(); });
    BindClick(kClose, [this] { _onCloseClick(); });
    BindClick(kBuy, [this] { _onBuyClick(); });
    if (ui::Text* t = Get<ui::Text>(kFlag)) t->setText("325%");
    if (ui::Text* t = Get<ui::Text>(kMore)) t->setText("More");
}

void UIDontGiveUpView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTitle), "DontGiveUp");
    lang.SetText(Get<ui::Text>(kDesc), "IncredibleValue");
    // Only the sizing is set here; the price text itself is written in OnShow.
    ExtensionUtil::EnableBestFit(Get<ui::Text>(kPrice));
}

void UIDontGiveUpView::OnShow() {
    const CommodityInfoMgr& prices = CommodityInfoMgr::Instance();
    if (ui::Text* t = Get<ui::Text>(kPrice))
        t->setText(Fmt("{0} {1}", prices.GetCurrencyCode(StorePackage::DontGiveUp), prices.GetPriceStr(StorePackage::DontGiveUp)));
    AdjustMgr::Instance().LogEvent("2_revivepack_page_imp");
}

eng::Routine UIDontGiveUpView::OpenAnim() { return PopScaleAnim(Find(kMain)); }
eng::Routine UIDontGiveUpView::CloseAnim() { return EmptyAnim(); }

// Every difficulty other than Normal counts as hard, so a newly added level kind gets the hard
// look without a change here.
void UIDontGiveUpView::SetTheme(LevelDifficulty difficulty) {
    const bool hard = difficulty != LevelDifficulty::Normal;
    // The images are passed by position (main, inner background, title bar, close button), so
    // their order must stay in step with what PopupSkin::Apply expects.
    PopupSkin::Apply(Skin, hard,
                     {Get<ui::Image>(kMain), Get<ui::Image>(kInnerBg), Get<ui::Image>(kTitleBg),
                      Get<ui::Image>(kCloseBg)});
    PopupSkin::SetOutlineColor(Find(kTitle), hard ? 0x550C99 : 0x2A3467);
}

void UIDontGiveUpView::_onBuyClick() { SDKInterface::Pay(StorePackage::DontGiveUp, "G8"); }

void UIDontGiveUpView::OnPaid() {
    AdjustMgr& adjust = AdjustMgr::Instance();
    adjust.LogEventOnce("1_revivepack_iap_pay");
    adjust.LogEvent("2_revivepack_iap_pay");
    // Credited now, in the purchase's own batch, exactly as an unclaimed one would be; the
    // reward popup only shows what was credited.
    const std::vector<RewardItem> credited = StorePackageTable::Grant(StorePackage::DontGiveUp);
    // Sent after the grant, so listeners that read the booster stock find the new counts.
    ZEventSystem::Dispatch(EventType::OnRefreshMatchProp);
    UIMgr& mgr = UIMgr::Instance();
    // Goes straight to the manager and not through _onCloseClick, whose routine would end the
    // level the player has just paid to continue. The rewards are held in a local, so nothing
    // after this line reads the view.
    mgr.CloseImmediately(UIId::DontGiveUp);
    mgr.Open(UIId::GetAward, MakeUIArgs(credited, ResourceChangeReason::DontGiveUpGiftGet, false, true));
}

// The background and the close button both end up here. The work runs as a routine because it has
// to outlast the popup.
void UIDontGiveUpView::_onCloseClick() { RoutineTask::Get()->Run(_closeRoutine()); }

// Static, so it holds no pointer to the view whose close it waits for.
eng::Routine UIDontGiveUpView::_closeRoutine() {
    // A close the manager refuses (a second tap, a close already under way) ends nothing, so the
    // level ends once.
    if (!UIMgr::Instance().Close(UIId::DontGiveUp)) co_return;
    // Game over is held back until this popup has fully closed, so that the two do not overlap.
    eng::Routine closed = GameUtil::WaitUIClosed(UIId::DontGiveUp);
    co_await closed;
    UIMgr& mgr = UIMgr::Instance();
    // The revive offer underneath has to go too, as its chance ends with the level. It may not be
    // open, hence the check.
    if (mgr.IsUIOpen(UIId::AddMoves)) mgr.CloseImmediately(UIId::AddMoves);
    MatchLogic& match = MatchLogic::Instance();
    // State is read after the wait, since the match can change meanwhile. Without a grid there is
    // no level to end, and a match already in End must not be ended a second time.
    if (match.Grid() && match.State() != MatchState::End) match.GameOver();
}
