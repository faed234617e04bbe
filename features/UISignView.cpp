/*
 * Shows the seven-day sign-in calendar and pays out the current day's reward. OnInit builds the
 * cells in day order, and each OnShow sets them again from the stored sign index, which also picks
 * the cell that OpenAnim highlights. A claim writes the reward, the day's mark and the index step
 * in one batch, and only then opens the reward popup, closes this screen and asks the main screen
 * to refresh. The position of a cell in _cells is its day index, and the code relies on that
 * throughout.
 */
#include "features/UISignView.h"

#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "features/UISignNodeView.h"
#include "platform/AdjustMgr.h"
#include "platform/SDKInterface.h"
#include "platform/VideoAdReason.h"
#include "ui/UIArgs.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UISignViewBinding;

BG_UI_COMPONENT(UISignView, "UISignView");
BG_UI_BINDING(UISignViewBinding, "KTV_UI_SIGN",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kNode1Rect, ui::Kind<ui::RectTransform>()},
               {B::kNode2Rect, ui::Kind<ui::RectTransform>()},
               {B::kNode3Rect, ui::Kind<ui::RectTransform>()},
               {B::kNode4Rect, ui::Kind<ui::RectTransform>()},
               {B::kNode5Rect, ui::Kind<ui::RectTransform>()},
               {B::kNode6Rect, ui::Kind<ui::RectTransform>()},
               {B::kNode7Rect, ui::Kind<ui::RectTransform>()},
               {B::kClaimBtn, ui::Kind<ui::Button>()},
               {B::kClaimTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(Sign, UISignCtrl);

void UISignView::DescribeFields(ui::FieldSet<UISignView>& f) {
    f.Field("NormalNode", &UISignView::NormalNode).Field("SevenNode", &UISignView::SevenNode);
}

void UISignView::OnInit() {
    UISignViewBinding::OnInit();
    // The creation order gives the day index: six normal cells become days 0 to 5, and the
    // seventh-day cell below becomes day 6.
    for (const char* rect : {kNode1Rect, kNode2Rect, kNode3Rect, kNode4Rect, kNode5Rect, kNode6Rect}) _createNode(NormalNode, rect);
    _createNode(SevenNode, kNode7Rect);
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    BindClick(kClaimBtn, [this] { OnClaimClick(); });
}

void UISignView::_createNode(const ui::TemplateRef& prefab, const char* parent) {
    eng::Node* holder = Find(parent);
    eng::Node* made = prefab && holder ? prefab.Instantiate(holder) : nullptr;
    UISignNodeView* cell = made ? made->GetComponentInChildren<UISignNodeView>(true) : nullptr;
    // Covers an unset template, a missing holder and a template without a day cell. The empty
    // entry pushed here keeps later cells at their own index; without it a failure on day 2 would
    // shift every following day by one.
    if (!cell) {
        if (made) eng::Node::Destroy(made);
        ZLog::ErrorFormat("UISignView._createNode failed, no day cell under {0}", parent);
        _cells.emplace_back();
        return;
    }
    if (auto* rect = ui::RectTransform::Of(made)) rect->setAnchoredPosition({0, 0});
    _cells.emplace_back(cell);
}

void UISignView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "DailyReward");
    lang.SetText(Get<ui::Text>(kClaimTxt), "Claim");
    for (auto& c : _cells)
        if (UISignNodeView* cell = c.get()) cell->RefreshText();
}

void UISignView::OnShow() {
    UISignViewBinding::OnShow();
    // Done on every show because a claim moves the sign index, and because SetDay also undoes the
    // highlight of an earlier opening.
    for (size_t k = 0; k < _cells.size(); ++k)
        if (UISignNodeView* cell = _cells[k].get()) cell->SetDay(static_cast<int>(k));
    AdjustMgr::Instance().LogEvent("2_sign_page_imp");
}

// The routine is static and takes a ref, so after each wait it can find out whether the view still
// exists instead of using a stale this.
eng::Routine UISignView::OpenAnim() { return _openRoutine(eng::Ref<UISignView>(this)); }

eng::Routine UISignView::_openRoutine(eng::Ref<UISignView> self) {
    {
        eng::Sequence pop = GameUtil::PopScaleSequence(self ? self->Find(kMainRect) : nullptr);
        co_await pop;
    }
    // Looked up again because the view may have been destroyed while the pop animation played.
    UISignView* v = self.get();
    if (!v) co_return;
    const size_t today = static_cast<size_t>(PlayerDataMgr::Instance().GetSignIndex());
    // An index beyond the cells, or a cell that could not be created, just ends the opening
    // without a highlight.
    UISignNodeView* cell = today < v->_cells.size() ? v->_cells[today].get() : nullptr;
    if (!cell) co_return;
    eng::Sequence highlight = cell->PlayTodayAnim();
    co_await highlight;
}

eng::Routine UISignView::CloseAnim() { return EmptyAnim(); }

void UISignView::OnCloseClick() { UIMgr::Instance().Close(UIId::Sign); }

void UISignView::OnClaimClick() { Claim(); }

void UISignView::Claim() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    if (data.HasSignedToday()) return;
    // Read before NextSignIndex moves it on, as both the reward and the tracked sign_days belong
    // to the day being claimed. sign_days is therefore zero-based: the first day is sent as 0.
    const int day = data.GetSignIndex();
    const RewardItem* reward = ConfigMgr::Instance().GetSignReward(day);
    // Leaves before anything is written, so a day without a configured reward is not marked as
    // signed.
    if (!reward) return;
    SDKInterface::TrackTA("sign", TAProperties{{"sign_days", day}});
    // A copy: the popup doubles the counts of its list in place.
    std::vector<RewardItem> list{*reward};
    {
        // The reward, the day's mark and the calendar's step commit as one: a quit while the
        // popup shows loses nothing and claims nothing twice.
        PlayerDataMgr::Batch batch;
        data.MarkSigned();
        data.NextSignIndex();
        if (!data.AddProp(reward->Kind, reward->Count, ResourceChangeReason::SignGet))
            ZLog::ErrorFormat("UISignView.Claim failed, {0} x {1} was not credited", ToString(reward->Kind), reward->Count);
    }
    // Asked once and reused, so the button impression is logged exactly when the popup is told to
    // offer the double.
    const bool canDouble = SDKInterface::IsVideoReady(VideoAdReason::Sign);
    if (canDouble) {
        AdjustMgr::Instance().LogEvent("2_sign_doublevideo_button_imp");
        SDKInterface::TrackTA("ad_show_button", TAProperties{{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::Sign)}});
    }
    UIMgr& mgr = UIMgr::Instance();
    // Opened after the batch has closed, so the popup starts from player data that already holds
    // the reward and the new sign index.
    mgr.Open(UIId::GetAward, MakeUIArgs(list, ResourceChangeReason::SignGet, canDouble, true));
    mgr.Close(UIId::Sign);
    ZEventSystem::Dispatch(EventType::OnRefreshMain);
}
