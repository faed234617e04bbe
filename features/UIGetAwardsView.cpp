/*
 * Shows a list of rewards, pays it out and starts the coin flight. SetArgs stores the list; OnShow
 * then either credits a list of coins at once and closes through _closeAndFly, or runs _popIn and
 * leaves the payout to a tap or the video event, which both end in Claim. _credit pays into
 * PlayerDataMgr and _afterCredit announces it and opens CoinAdd. SetArgs and OnHide raise
 * _opening, so a routine waiting from before sees a different number and stops. The controller
 * queues lists whose opening was refused.
 */
#include "features/UIGetAwardsView.h"

#include <climits>

#include "core/ExtensionUtil.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/fx/Animated.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "platform/AdjustMgr.h"
#include "platform/SDKInterface.h"
#include "platform/VideoAdReason.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIGetAwardsViewBinding;

BG_UI_COMPONENT(UIGetAwardsView, "UIGetAwardsView");
BG_UI_BINDING(UIGetAwardsViewBinding, "KTV_UI_GET_AWARDS",
              {{B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kAwardsRect, ui::Kind<ui::RectTransform>()},
               {B::kDoubleBtn, ui::Kind<ui::Button>()},
               {B::kAdDescTxt, ui::Kind<ui::Text>()},
               {B::kRefuseTxt, ui::Kind<ui::Text>()},
               {B::kHintTxt, ui::Kind<ui::Text>()},
               {B::kCoinFlyPosRect, ui::Kind<ui::RectTransform>()},
               {B::kTitleTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(GetAward, UIGetAwardsCtrl);

namespace {
void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }

void SortParticles(eng::Node* n, int layer, int order) { ExtensionUtil::SortParticles(n, layer, order); }

// A controller that does not exist counts as not busy, so the wait in _closeAndFly cannot hang on
// it.
bool IsBusy(UIId id) {
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(id);
    return ctrl && ctrl->IsBusy;
}
}  // namespace

void UIGetAwardsView::DescribeFields(ui::FieldSet<UIGetAwardsView>& f) { f.Field("PropPrefab", &UIGetAwardsView::PropPrefab); }

void UIGetAwardsView::OnInit() {
    UIGetAwardsViewBinding::OnInit();
    // Close and refuse do the same thing: both claim the list undoubled. Neither leaves the reward
    // behind.
    BindClick(kCloseBtn, [this] { _onClaimClick(); });
    BindClick(kRefuseTxt, [this] { _onClaimClick(); });
    BindClick(kDoubleBtn, [this] { _onDoubleClick(); });
}

void UIGetAwardsView::SetArgs(std::vector<RewardItem> rewards, bool hasList, ResourceChangeReason reason, bool canDouble,
                              bool credited) {
    // Raised before the new list is stored, so a routine still waiting for the previous list stops
    // at its next check.
    ++_opening;
    _rewards = std::move(rewards);
    _hasList = hasList;
    _reason = reason;
    // A credited list may still be doubled: the video then credits the second half.
    _canDouble = canDouble;
    _credited = credited;
    _claimed = false;
    // The double button and the refusal appear together; the tap hint takes their place when there
    // is nothing to double.
    Show(Find(kRefuseTxt), _canDouble);
    Show(Find(kDoubleBtn), _canDouble);
    // _onDoubleClick switches the button off, and the view is used again for later lists, so each
    // new list has to switch it back on.
    if (auto* btn = Get<ui::Button>(kDoubleBtn)) btn->setInteractable(true);
    Show(Find(kHintTxt), !_canDouble);
}

void UIGetAwardsView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kHintTxt), "TapToClaim");
    lang.SetText(Get<ui::Text>(kAdDescTxt), "Double");
    lang.SetText(Get<ui::Text>(kRefuseTxt), "NoThanks");
    lang.SetText(Get<ui::Text>(kTitleTxt), "Reward");
}

void UIGetAwardsView::OnShow() {
    UIGetAwardsViewBinding::OnShow();
    // Taken here, where the view stands (it is parked off screen while closed).
    if (eng::Node* pos = Find(kCoinFlyPosRect)) {
        const eng::Vec3 w = pos->position();
        const eng::Vec2 s = ui::WorldToScreenPoint(UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr, {w.x, w.y});
        _coinFlyStart = {s.x, s.y, 0};
    }
    Show(Find(kCloseBtn), false);
    Show(Find(kMainRect), false);
    // Counts coin entries, not amounts. An empty list has none and so takes the normal popup path,
    // as does a coin list that can be doubled, since its offer has to be seen.
    int coins = 0;
    bool other = false;
    for (const RewardItem& r : _rewards) {
        if (r.Kind == PropType::Coin) ++coins;
        else other = true;
    }
    if (!other && coins > 0 && !_canDouble) {
        // Credited now, inside the opener's call (so an opener's batch holds it); the popup
        // closes and the coins fly once the view manager has finished this opening.
        _claimed = true;
        const long long credited = _credit(false);
        RoutineTask::Get()->Run(_closeAndFly(eng::Ref<UIGetAwardsView>(this), _opening, credited));
        return;
    }
    Show(Find(kCloseBtn), true);
    Show(Find(kMainRect), true);
    RoutineTask::Get()->Run(_popIn(eng::Ref<UIGetAwardsView>(this), _opening));
}

// The coins are already paid when this starts. If the view is gone or _opening has changed after
// the waits, just the close, the refresh event and the flight are dropped, never the credit.
eng::Routine UIGetAwardsView::_closeAndFly(eng::Ref<UIGetAwardsView> self, uint64_t opening, long long coins) {
    co_await eng::NextFrame();
    while (self && IsBusy(UIId::GetAward)) co_await eng::NextFrame();
    UIGetAwardsView* v = self.get();
    if (!v || v->_opening != opening) co_return;
    UIMgr::Instance().Close(UIId::GetAward);
    v->_afterCredit(coins);
}

UIItemPropInfo* UIGetAwardsView::_makeCell() {
    eng::Node* parent = Find(kAwardsRect);
    eng::Node* cell = PropPrefab && parent ? PropPrefab.Instantiate(parent) : nullptr;
    UIItemPropInfo* info = cell ? cell->GetComponentInChildren<UIItemPropInfo>(true) : nullptr;
    if (!info) {
        // The half-built cell is destroyed here, or it would stay in the row as an empty slot that
        // _cells knows nothing of.
        if (cell) eng::Node::Destroy(cell);
        ZLog::Error("UIGetAwardsView._popIn failed, PropPrefab has no UIItemPropInfo");
        return nullptr;
    }
    if (ui::Image* icon = info->PropIconImg.get())
        if (eng::Node* fx = ResRef::GetPrefab(PrefabName::KTV_EFFECT_AWARD_STAR).Instantiate(icon->node())) {
            // The star effect sorts one above the popup's canvas, so with a canvas order of 10 its
            // particles get 11.
            if (ui::Canvas* canvas = GetCanvas()) SortParticles(fx, canvas->sortingLayerID, canvas->sortingOrder + 1);
            fx->SetAsFirstSibling();
        }
    // Stays hidden until _popIn has given it a reward and a scale of 0.
    Show(cell, false);
    return info;
}

// Fills the cells and pops them in one after another while input is blocked. Pops start 0.1 s
// apart and last 0.3 s each: with three cells they start at about 0, 0.1 and 0.2 s, and input
// returns at about 0.3 s, while the last ones are still growing.
eng::Routine UIGetAwardsView::_popIn(eng::Ref<UIGetAwardsView> self, uint64_t opening) {
    UIGetAwardsView* v = self.get();
    if (!v) co_return;
    v->_holdInput();
    // Cells are kept between openings. After a list of five, a list of two would otherwise still
    // show three old rewards.
    for (auto& c : v->_cells)
        if (UIItemPropInfo* cell = c.get()) Show(cell->node(), false);
    const size_t n = v->_rewards.size();
    while (v->_cells.size() < n) {
        UIItemPropInfo* made = v->_makeCell();
        // Trying again would fail the same way and loop forever. Rewards left without a cell are
        // still paid, because _credit walks _rewards and not the cells.
        if (!made) break;
        v->_cells.emplace_back(made);
    }
    const size_t shown = std::min(n, v->_cells.size());
    for (size_t i = 0; i < shown; ++i)
        if (UIItemPropInfo* cell = v->_cells[i].get()) {
            // Scaled to 0 before it is shown, so the cell does not flash at full size ahead of its
            // pop.
            cell->node()->setLocalScale(0.0f);
            cell->SetAward(v->_rewards[i]);
            Show(cell->node(), true);
        }
    v->_fitRow(shown);
    for (size_t i = 0; i < shown; ++i) {
        // The view may be closed, reopened or destroyed during the wait, so it is fetched and
        // checked again each round. Returning here leaves the input block alone: OnHide and
        // OnViewDestroy give it back.
        v = self.get();
        if (!v || v->_opening != opening) co_return;
        if (UIItemPropInfo* cell = v->_cells[i].get()) {
            SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BUY_TOOL, 0.0f, 1.0f);
            eng::Tween pop = tw::Scale(cell->node(), 1.0f, 0.3f);
            pop.SetEase(eng::Ease::OutBack);
            v->_tweens.push_back(pop);
        }
        co_await eng::WaitSeconds(0.1f);
    }
    if (UIGetAwardsView* live = self.get(); live && live->_opening == opening) {
        live->_twinkle(shown);
        live->_releaseInput();
    }
}

// A bundle can hold more cells than the row has room for: the row shrinks to fit them.
void UIGetAwardsView::_fitRow(size_t shown) {
    eng::Node* row = Find(kAwardsRect);
    auto* rect = row ? ui::RectTransform::Of(row) : nullptr;
    // With no cells there is nothing to measure, and shown - 1 would wrap around because it is
    // unsigned.
    if (!rect || shown == 0 || _cells.empty() || !_cells[0]) return;
    auto* cellRect = ui::RectTransform::Of(_cells[0]->node());
    if (!cellRect) return;
    const auto* layout = row->GetComponent<ui::HorizontalLayoutGroup>();
    const float spacing = layout ? layout->spacing : 0.0f;
    // Every cell is taken to be as wide as the first. Five cells of 100 with a spacing of 10 need
    // 540; in a row of 400 the width becomes 540 and the scale about 0.74, which brings it back to
    // 400 on screen.
    const float need = static_cast<float>(shown) * cellRect->sizeDelta().x + static_cast<float>(shown - 1) * spacing;
    // The row's own width is read once and kept, because the lines below overwrite it. Reading it
    // again after a long list would take the widened row for the room available.
    if (_rowRoom <= 0) _rowRoom = rect->sizeDelta().x;
    // The layout left-aligns what overflows: the row is widened to its cells, then scaled back.
    const bool shrink = need > _rowRoom;
    rect->setSizeDelta({shrink ? need : _rowRoom, rect->sizeDelta().y});
    row->setLocalScale(shrink ? _rowRoom / need : 1.0f);
}

// The flag makes repeated calls count as one block, so one _releaseInput is enough to undo them.
void UIGetAwardsView::_holdInput() {
    if (_inputHeld || !UIViewRoot::Instance) return;
    _inputHeld = true;
    UIViewRoot::Instance->BlockInput();
}

void UIGetAwardsView::_releaseInput() {
    // Called from _popIn, OnHide and OnViewDestroy, in whatever order they come. The flag lets
    // just the first give the block back, so a block held by someone else is not removed.
    if (!_inputHeld) return;
    _inputHeld = false;
    if (UIViewRoot::Instance) UIViewRoot::Instance->UnblockInput();
}

// Starts an endless fade on every star image whose name begins with "sparkle". The counter k runs
// on across the cells, so the delays go 0, 0.13, 0.26, 0.39, 0.52 and then 0 again, and
// neighbouring stars do not blink together.
void UIGetAwardsView::_twinkle(size_t cells) {
    int k = 0;
    for (size_t i = 0; i < cells && i < _cells.size(); ++i) {
        UIItemPropInfo* cell = _cells[i].get();
        eng::Node* icon = cell && cell->PropIconImg ? cell->PropIconImg->node() : nullptr;
        eng::Node* fx = icon ? icon->Find("KTV_EFFECT_AWARD_STAR") : nullptr;
        if (!fx) continue;
        for (const auto& child : fx->children()) {
            if (child->name().rfind("sparkle", 0) != 0) continue;
            auto* img = child->GetComponent<ui::Image>();
            if (!img) continue;
            // A reused star may have been stopped in mid-fade, so it is set back to full before
            // the new tween starts from there.
            img->setAlpha(1.0f);
            eng::Tween t = tw::FadeTo(img, 0.15f, 0.45f);
            t.SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo).SetDelay(0.13f * static_cast<float>(k++ % 5));
            _twinkles.push_back(t);
        }
    }
}

// Pop tweens are finished as they are killed, which leaves the cells at full scale rather than at
// some size in between.
void UIGetAwardsView::_stopTweens() {
    for (eng::Tween& t : _tweens)
        if (t.valid() && t.IsActive()) t.Kill(true);
    _tweens.clear();
    // Endless: killed where they stand, so nothing moves on a parked view.
    for (eng::Tween& t : _twinkles)
        if (t.valid()) t.Kill();
    _twinkles.clear();
}

void UIGetAwardsView::OnHide() {
    // Closed before the pop-in ended (a scene switch): its input block goes with it.
    ++_opening;
    _releaseInput();
    _stopTweens();
    UIGetAwardsViewBinding::OnHide();
}

// After an OnHide both calls find nothing left to do; without one they still return the input
// block and end the tweens before the view goes.
void UIGetAwardsView::OnViewDestroy() {
    _releaseInput();
    _stopTweens();
    UIGetAwardsViewBinding::OnViewDestroy();
}

void UIGetAwardsView::_onDoubleClick() {
    ui::Button* btn = Get<ui::Button>(kDoubleBtn);
    if (btn && !btn->interactable()) return;
    // Keeps a second tap from asking for another video. Nothing is credited here: the payout comes
    // when the controller hears OnVideoAdOver for the Sign reason and calls OnVideoReward.
    if (btn) btn->setInteractable(false);
    AdjustMgr::Instance().LogEvent("2_sign_doublevideo_button_click");
    SDKInterface::TrackTA("ad_click_button", TAProperties{{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::Sign)}});
    SDKInterface::PlayVideo(VideoAdReason::Sign);
}

void UIGetAwardsView::_onClaimClick() { Claim(false); }

void UIGetAwardsView::OnVideoReward() {
    PlayButtonSound();
    Claim(true);
}

void UIGetAwardsView::Claim(bool doubled) {
    // A second tap while the popup closes claims nothing more.
    if (_claimed) return;
    // Set before Close and the credit, so a tap and a video event in the same opening cannot both
    // pay. OnShow sets it too when it credits coins by itself.
    _claimed = true;
    UIMgr::Instance().Close(UIId::GetAward);
    // An opening without a list just closes, with no credit and no refresh event.
    if (!_hasList) return;
    _afterCredit(_credit(doubled));
}

// Pays what is still owed and returns the coins to show in flight, which can be more than it pays.
// For 50 coins not yet credited, a double pays 100 and returns 100. If they were credited before,
// a double pays 50 and still returns 100, and a plain claim pays 0 and returns 50.
long long UIGetAwardsView::_credit(bool doubled) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    long long coins = 0;
    PlayerDataMgr::Batch batch;
    for (RewardItem& r : _rewards) {
        const int first = r.Count;
        if (doubled) {
            // Checked before the multiplication, since signed overflow is undefined. The largest
            // count let through is 1073741823, which doubles to 2147483646.
            if (r.Count > INT_MAX / 2 || r.Count < INT_MIN / 2) {
                ZLog::ErrorFormat("UIGetAwardsView.Claim failed, {0} x {1} cannot be doubled", ToString(r.Kind), r.Count);
                continue;
            }
            // Changes the stored list itself, so _credit must not run twice with doubled set on
            // the same list; _claimed sees to that.
            r.Count *= 2;
        }
        // Credited already: a double adds only the second half.
        const int owed = !_credited ? r.Count : doubled ? first : 0;
        if (owed != 0 && !data.AddProp(r.Kind, owed, _reason)) {
            ZLog::ErrorFormat("UIGetAwardsView.Claim failed, {0} x {1} was not credited", ToString(r.Kind), r.Count);
            continue;
        }
        // Reached only if the reward did not fail above, so coins that could not be credited do
        // not fly.
        if (r.Kind == PropType::Coin && r.Count > 0) coins += r.Count;
    }
    return coins;
}

void UIGetAwardsView::_afterCredit(long long coins) {
    // Sent even when no coins were won, as other props may have changed. The flight opens from one
    // coin up, and its amount is capped at INT_MAX because the total is a long long while CoinAdd
    // is given an int.
    ZEventSystem::Dispatch(EventType::OnRefreshMatchProp);
    if (coins >= 1)
        UIMgr::Instance().Open(UIId::CoinAdd, MakeUIArgs(_coinFlyStart, static_cast<int>(std::min<long long>(coins, INT_MAX))));
}

// ---- Controller

void UIGetAwardsCtrl::SetArgs(const UIArgs& args) {
    UIGetAwardsView* v = View();
    if (!v) return;
    // Tells an opening with no list from one with an empty list: both show no cells, but the
    // second still goes through _credit and _afterCredit when claimed.
    const bool hasList = !args.empty() && args[0].has_value();
    v->SetArgs(UIArg<std::vector<RewardItem>>(Id(), args, 0, {}), hasList,
               UIArg<ResourceChangeReason>(Id(), args, 1, ResourceChangeReason::None), UIArg<bool>(Id(), args, 2, false),
               UIArg<bool>(Id(), args, 3, false));
}

void UIGetAwardsCtrl::OnOpen() {
    // Listens just while the popup is open; OnClose removes the handler under the same key. The
    // event is shared by all video reasons, so those other than Sign are ignored here.
    ZEventSystem::Regist(EventType::OnVideoAdOver, this, ZeventHandler(this, [this](const EventArgs& a) {
                             if (a.empty()) return;
                             if (EventArg<VideoAdReason>(a, 0) != VideoAdReason::Sign) return;
                             if (UIGetAwardsView* v = View()) v->OnVideoReward();
                         }));
}

void UIGetAwardsCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnVideoAdOver, this); }

void UIGetAwardsCtrl::OnOpenRefused(const UIArgs& args) {
    // The number logged already includes this request, which is added on the next line.
    ZLog::LogFormat("UIGetAwardsCtrl.OnOpenRefused, reward list waits, {0} in the queue", _queue.size() + 1);
    _queue.push_back(args);
}

// Hands out the waiting lists oldest first, one per call, and returns false with args untouched
// once none are left.
bool UIGetAwardsCtrl::TakeQueuedRequest(UIArgs& args) {
    if (_queue.empty()) return false;
    args = std::move(_queue.front());
    _queue.pop_front();
    return true;
}
