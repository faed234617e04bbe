/*
 * Plays the popup that presents one collect-activity reward and, for a completed step, lets the
 * player claim it. SetArgs stores the award and the step, then OnShow resets the nodes and starts
 * one of two routines: a completed step flies in from the home panel and waits for taps, while a
 * preview of the next one flies to the panel and closes the popup. A tap on a box opens it first;
 * a claim credits the step once and then runs the coin, prop or box routine. The routines share
 * _sequence, _busy and the input holds, and compare _opening after their waits so that a routine
 * from an earlier showing stops.
 */
#include "features/UICollectActivityClaimView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>

#include "core/ConfigTables.h"
#include "core/ExtensionUtil.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "features/ActivityMgr.h"
#include "features/UICollectActivityAwardInfo.h"
#include "home/UIMainView.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UICollectActivityClaimViewBinding;
using Self = eng::Ref<UICollectActivityClaimView>;

BG_UI_COMPONENT(UICollectActivityClaimView, "UICollectActivityClaimView");
BG_UI_BINDING(UICollectActivityClaimViewBinding, "KTV_UI_COLLECT_ACTIVITY_CLAIM",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kClaimTxt, ui::Kind<ui::Text>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kOpenTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(CollectActivityClaim, UICollectActivityClaimCtrl);

namespace {
eng::Node* NodeOf(const eng::Component* c) { return c ? c->node() : nullptr; }

bool IsBox(PropType kind) { return kind == PropType::StarBox || kind == PropType::LevelBox; }

// The span only points into the constant tables and owns nothing. A kind that is no box gives an
// empty span.
std::span<const RewardItem> BoxContents(PropType kind) {
    if (kind == PropType::LevelBox) return GameConst::LevelBoxAwards;
    if (kind == PropType::StarBox) return GameConst::StarBoxAwards;
    return {};
}

eng::Tween Eased(eng::Tween t, eng::Ease ease) {
    t.SetEase(ease);
    return t;
}

// A block of the UI root's input for as long as it lives (a routine's frame), past the popup's
// own close.
struct RootBlock {
    // The root is remembered by reference, so the destructor unblocks the same root that was
    // blocked, or does nothing if that root is gone.
    eng::Ref<UIViewRoot> root{UIViewRoot::Instance};
    RootBlock() {
        if (UIViewRoot* r = root.get()) r->BlockInput();
    }
    ~RootBlock() {
        if (UIViewRoot* r = root.get()) r->UnblockInput();
    }
    // A copy would unblock twice for a single block, so copying is ruled out.
    RootBlock(const RootBlock&) = delete;
    RootBlock& operator=(const RootBlock&) = delete;
};

// Only the point and the amount are passed, with no counter, so the flight looks for its default
// one.
void OpenCoinFlight(int count) {
    UIMgr::Instance().Open(UIId::CoinAdd, MakeUIArgs(UIViewRoot::ScreenCenter, count));
}
}  // namespace

// ---- Input holds

UICollectActivityClaimView::Hold::Hold(UICollectActivityClaimView* view) : _view(view) {
    // A hold made without a view stays unheld, and its Release does nothing.
    if (!view) return;
    // The hold remembers the epoch it was taken in, so Release can tell whether the view has since
    // given back all blocks at once.
    _epoch = view->_holdEpoch;
    _held = true;
    ++view->_inputHolds;
    if (UIViewRoot* root = UIViewRoot::Instance) root->BlockInput();
}

void UICollectActivityClaimView::Hold::Release() {
    // Clearing the flag makes a repeated Release harmless: one hold gives back at most one block.
    if (!_held) return;
    _held = false;
    UICollectActivityClaimView* view = _view.get();
    // After _releaseAllHolds this hold's block has already been returned. For example, a hold from
    // epoch 4 finds epoch 5 and leaves; unblocking again would remove a block that belongs to
    // someone else.
    if (!view || view->_holdEpoch != _epoch || view->_inputHolds <= 0) return;
    --view->_inputHolds;
    if (UIViewRoot* root = UIViewRoot::Instance) root->UnblockInput();
}

void UICollectActivityClaimView::_releaseAllHolds() {
    // Raising the epoch makes every outstanding hold stale, so routine frames that end later do
    // not unblock a second time.
    ++_holdEpoch;
    for (; _inputHolds > 0; --_inputHolds)
        if (UIViewRoot* root = UIViewRoot::Instance) root->UnblockInput();
}

// ---- Controller and set-up

void UICollectActivityClaimCtrl::SetArgs(const UIArgs& args) {
    // With fewer than two arguments the view keeps the award and step it had before.
    if (args.size() < 2) return;
    if (UICollectActivityClaimView* v = View())
        v->SetArgs(UIArg<bool>(Id(), args, 0, false), UIArg<RewardItem>(Id(), args, 1, RewardItem{}));
}

void UICollectActivityClaimView::DescribeFields(ui::FieldSet<UICollectActivityClaimView>& f) {
    f.Field("CollectActivityAwardPrefab", &UICollectActivityClaimView::CollectActivityAwardPrefab)
        .Field("ItemPropPrefab", &UICollectActivityClaimView::ItemPropPrefab);
}

void UICollectActivityClaimView::SetArgs(bool isStageDone, const RewardItem& award) {
    _isStageDone = isStageDone;
    _award = award;
    _hasAward = true;
    // The step being claimed: the one the player's progress stands on as the popup opens.
    _task = isStageDone ? PlayerDataMgr::Instance().GetActivityCollectTask() : -1;
}

void UICollectActivityClaimView::OnInit() {
    UIViewBase::OnInit();
    _descRect = Get<ui::RectTransform>(kDescTxt);
    _claimRect = Get<ui::RectTransform>(kClaimTxt);
    _openRect = Get<ui::RectTransform>(kOpenTxt);
    // The cell is made once and kept for later openings; the check prevents a second one.
    if (!_awardCell && CollectActivityAwardPrefab)
        if (eng::Node* cell = CollectActivityAwardPrefab.Instantiate(Find(kMainRect))) {
            _awardCell = cell->GetComponent<UICollectActivityAwardInfo>();
            if (UICollectActivityAwardInfo* info = _awardCell.get())
                if (ui::Canvas* canvas = GetCanvas()) info->SetSorting(canvas->sortingLayerID, canvas->sortingOrder);
            ExtensionUtil::SetShown(cell, false);
        }
    BindClick(kClaimTxt, [this] { OnClaimClick(); });
    BindClick(kOpenTxt, [this] { OnOpenClick(); });
}

void UICollectActivityClaimView::OnViewDestroy() {
    // The animation is stopped and the input blocks are returned before the base class tears the
    // view down, since the root outlives this popup's blocks only if they are given back.
    _killSequence();
    _releaseAllHolds();
    UIViewBase::OnViewDestroy();
}

void UICollectActivityClaimView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kClaimTxt), "TapToClaim");
    lang.SetText(Get<ui::Text>(kDescTxt), "CollectActivityClaimTittle");
    lang.SetText(Get<ui::Text>(kOpenTxt), "TapToOpen");
}

void UICollectActivityClaimView::OnShow() {
    UIViewBase::OnShow();
    // A new number for each showing: a routine that still waits from an earlier one no longer
    // matches it in _alive.
    ++_opening;
    _busy = false;
    _credited = false;
    _openedCount = 0;
    // Both flight targets are measured anew on each opening, as they depend on the home view being
    // open and on where its nodes stand.
    _panelPos = _getPanelPos();
    _levelBtnPos = _getLevelBtnPos();
    if (UICollectActivityAwardInfo* cell = _awardCell.get()) {
        // SetAward changes the cell's children while the cell itself is about to be hidden; the
        // routine shows it once its start position and scale are set.
        cell->SetAward(_award);
        ExtensionUtil::SetShown(cell->node(), false);
    }
    for (const auto& c : _propCells) ExtensionUtil::SetShown(NodeOf(c.get()), false);
    // Undoes what the last showing's tweens left behind, such as a text scaled to 0 or faded out.
    // The scales given here are the resting sizes: 1.44 and 0.84 are also the targets of the
    // tweens that bring these texts back.
    auto reset = [this](const char* path, float scale) {
        if (eng::Node* n = Find(path)) {
            ExtensionUtil::SetShown(n, false);
            n->setLocalScale(scale);
        }
        if (auto* t = Get<ui::Text>(path)) t->setAlpha(1);
    };
    reset(kClaimTxt, 0.84f);
    reset(kDescTxt, 1.44f);
    reset(kOpenTxt, 0.84f);
    if (auto* bg = Get<ui::Image>(kBgImg)) bg->setAlpha(0);
    if (!_hasAward) return;
    Self self(this);
    // Set before the routine starts, so that no tap is taken until the entrance has finished.
    _busy = true;
    RoutineTask::Get()->Run(_isStageDone ? _stageDoneRoutine(self, _opening) : _nextStageRoutine(self, _opening));
}

void UICollectActivityClaimView::OnHide() {
    if (UICollectActivityAwardInfo* cell = _awardCell.get()) {
        cell->ShowIdleEffect(false);
        cell->ShowTrailEffect(false);
    }
    // The number moves on before the sequence is killed, so a routine that resumes from here on
    // finds itself outdated and touches nothing.
    ++_opening;
    _busy = false;
    _killSequence();
    // Returns the blocks of routines cut short by the hide; without this the UI root would stay
    // blocked.
    _releaseAllHolds();
    UIViewBase::OnHide();
}

void UICollectActivityClaimView::_killSequence() {
    if (_sequence.valid()) _sequence.Kill();
    _sequence = {};
}

// The reference is tested first, because the view may be gone. A routine started in opening 3 gets
// false once a hide has raised the number to 4.
bool UICollectActivityClaimView::_alive(const Self& self, int opening) { return self && self->_opening == opening; }

// ---- Positions

eng::Vec2 UICollectActivityClaimView::_toMainRect(eng::Node* n) {
    auto* main = Get<ui::RectTransform>(kMainRect);
    if (!n || !main) return {};
    // The UI canvas draws in screen space: no camera is the design space the UI lives in.
    const eng::Camera* cam = UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr;
    // The node goes from world to screen to the main rect's local space, so it can serve as an
    // anchored position of the cells there. Where no mapping is possible the result is the zero
    // point.
    const eng::Vec3 w = n->position();
    eng::Vec2 local{};
    if (!ui::ScreenPointToLocalPointInRectangle(*main, ui::WorldToScreenPoint(cam, {w.x, w.y}), cam, local)) return {};
    return local;
}

namespace {
// Gives null when the home has no controller, is not open, or has a view of another type; the
// flight targets then become the zero point.
UIMainView* OpenHome() {
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Main);
    if (!ctrl || !ctrl->IsOpen) return nullptr;
    return dynamic_cast<UIMainView*>(ctrl->GetView());
}
}  // namespace

eng::Vec2 UICollectActivityClaimView::_getPanelPos() {
    UIMainView* home = OpenHome();
    return home ? _toMainRect(home->CollectAwardRootRect()) : eng::Vec2{};
}

eng::Vec2 UICollectActivityClaimView::_getLevelBtnPos() {
    UIMainView* home = OpenHome();
    return home ? _toMainRect(home->LevelBtn()) : eng::Vec2{};
}

// Places cell k on an arc of radius 200, with the angle measured from straight up. Of three cells
// the first is at -60 degrees, about (-173, 100), the second at (0, 200) and the third at (173,
// 100). Two cells sit at -30 and 30 degrees, about (-100, 173) and (100, 173). For other counts
// the angle stays 0, so every cell lands on (0, 200).
eng::Vec2 UICollectActivityClaimView::_fanOffset(int k, int n) {
    float a = 0;
    if (n == 3 && k >= 0 && k <= 2) a = -60.0f + 60.0f * static_cast<float>(k);
    else if (n == 2 && k >= 0 && k <= 1) a = k == 0 ? -30.0f : 30.0f;
    const float r = a * std::numbers::pi_v<float> / 180.0f;
    return {200.0f * std::sin(r), 200.0f * std::cos(r)};
}

// ---- Taps

void UICollectActivityClaimView::OnOpenClick() {
    // Only a box can be opened, and not while another routine is running.
    if (!_hasAward || _busy || !IsBox(_award.Kind)) return;
    _busy = true;
    RoutineTask::Get()->Run(_openBoxRoutine(Self(this), _opening));
}

void UICollectActivityClaimView::OnClaimClick() {
    // Only while "TapToClaim" shows: after a completed step flew in, for a box once it is open.
    if (!_hasAward || _busy || !_isStageDone || (IsBox(_award.Kind) && _openedCount == 0)) return;
    // The claim routines do not clear this flag: the popup ends with them and OnHide resets it. A
    // second tap is thus refused before it could reach the credit below.
    _busy = true;
    // The step is credited here, once, with its record; the routines below only show it. A
    // step not reached any more (credited already) credits nothing and the popup still closes.
    _credited = ActivityMgr::Instance().CompleteCollectStep(_task);
    Self self(this);
    if (IsBox(_award.Kind)) RoutineTask::Get()->Run(_claimBoxRoutine(self, _opening));
    else if (_award.Kind == PropType::Coin) RoutineTask::Get()->Run(_claimCoinRoutine(self, _opening));
    else RoutineTask::Get()->Run(_claimPropRoutine(self, _opening));
}

// ---- Routines

eng::Routine UICollectActivityClaimView::_boxDownRoutine(Self self, int opening, float delay) {
    // Runs beside the main animation, so the sound is skipped if the popup was hidden during the
    // delay.
    co_await eng::WaitSeconds(delay);
    if (_alive(self, opening)) SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BOX_DOWN, 0.01f, 1.0f);
}

eng::Routine UICollectActivityClaimView::_stageDoneRoutine(Self self, int opening) {
    UICollectActivityClaimView* view = self.get();
    UICollectActivityAwardInfo* cell = view ? view->_awardCell.get() : nullptr;
    if (!cell) co_return;
    // The hold lives in the routine's frame, so input stays blocked across the waits below.
    Hold hold(view);
    // Sent with false before the cell leaves the panel's place; _nextStageRoutine sends true after
    // its cell has arrived there.
    ZEventSystem::Dispatch(EventType::OnCollectActivityShowAward, false);
    auto* cellRect = ui::RectTransform::Of(cell->node());
    eng::Node* cellNode = cell->node();
    // Starts small on the home panel, at the same place and scale where _nextStageRoutine ends its
    // flight.
    if (cellRect) cellRect->setAnchoredPosition(view->_panelPos);
    cellNode->setLocalScale(0.3f);
    ExtensionUtil::SetShown(cellNode, true);
    eng::Node* desc = view->Find(kDescTxt);
    if (desc) {
        desc->setLocalScale(0.0f);
        ExtensionUtil::SetShown(desc, true);
    }
    // A box first asks to be opened, any other reward can be claimed directly, so just one of the
    // two tap texts is shown.
    const char* tapPath = IsBox(view->_award.Kind) ? kOpenTxt : kClaimTxt;
    auto* tap = view->Get<ui::Text>(tapPath);
    if (tap) {
        tap->setAlpha(0);
        ExtensionUtil::SetShown(tap->node(), true);
    }
    RoutineTask::Get()->Run(_boxDownRoutine(self, opening, 0.6f));
    cell->ShowIdleEffect(true);
    cell->ShowTrailEffect(true);

    eng::Sequence seq = tw::NewSequence();
    if (cellRect) {
        // Even speed sideways with accelerating height bends the path: halfway through, at 0.35 s,
        // x has covered half its way but y only an eighth.
        seq.Insert(0, Eased(tw::AnchorMoveX(cellRect, 0, 0.7f), eng::Ease::Linear));
        seq.Insert(0, Eased(tw::AnchorMoveY(cellRect, 0, 0.7f), eng::Ease::InCubic));
    }
    seq.Insert(0, Eased(tw::Scale(cellNode, 1.0f, 0.7f), eng::Ease::Linear));
    if (auto* bg = view->Get<ui::Image>(kBgImg)) seq.Insert(0, Eased(tw::FadeTo(bg, 0.75f, 0.35f), eng::Ease::Linear));
    // The landing at 0.7 s squashes the cell for 0.07 s and lets it recover by 0.84 s, which is
    // when the texts start to appear.
    seq.Insert(0.7f, Eased(tw::Scale(cellNode, eng::Vec3{1.05f, 0.95f, 1.0f}, 0.07f), eng::Ease::OutSine));
    seq.Insert(0.77f, Eased(tw::Scale(cellNode, 1.0f, 0.07f), eng::Ease::InSine));
    if (desc) seq.Insert(0.84f, Eased(tw::Scale(desc, 1.44f, 0.2f), eng::Ease::OutBack));
    if (tap) seq.Insert(0.84f, Eased(tw::FadeTo(tap, 1.0f, 0.2f), eng::Ease::OutSine));
    // Kept in the view so that OnHide can kill the animation while this routine waits for it.
    view->_sequence = seq;
    co_await seq;
    if (!_alive(self, opening)) co_return;
    self->_sequence = {};
    // From here taps are accepted: on the open text for a box, on the claim text otherwise.
    self->_busy = false;
    hold.Release();
}

eng::Routine UICollectActivityClaimView::_openBoxRoutine(Self self, int opening) {
    UICollectActivityClaimView* view = self.get();
    if (!view) co_return;
    Hold hold(view);
    const std::span<const RewardItem> contents = BoxContents(view->_award.Kind);
    const int n = static_cast<int>(contents.size());
    ui::Canvas* canvas = view->GetCanvas();
    // Cells are kept between openings, so only the missing ones are made. The loop must break when
    // the template yields no usable cell, since the size would never reach n.
    while (static_cast<int>(view->_propCells.size()) < n && view->ItemPropPrefab) {
        eng::Node* made = view->ItemPropPrefab.Instantiate(view->Find(kMainRect));
        auto* info = made ? made->GetComponent<UIItemPropInfo>() : nullptr;
        if (!info) break;
        auto* c = made->GetComponent<ui::Canvas>();
        if (!c) c = made->AddComponent<ui::Canvas>();
        c->setOverrideSorting(true);
        if (canvas) {
            c->sortingLayerID = canvas->sortingLayerID;
            // One above the award cell, which SetSorting puts at +2, so the contents come out in
            // front of the box.
            c->sortingOrder = canvas->sortingOrder + 3;
        }
        ExtensionUtil::SetShown(made, false);
        view->_propCells.emplace_back(info);
    }
    if (eng::Node* open = view->Find(kOpenTxt)) {
        eng::Sequence out = tw::NewSequence();
        out.Insert(0, Eased(tw::Scale(open, 0.0f, 0.2f), eng::Ease::InBack));
        view->_sequence = out;
        co_await out;
        if (!_alive(self, opening)) co_return;
        // The raw pointer is fetched again after the wait, once _alive has confirmed that the view
        // still exists.
        view = self.get();
        ExtensionUtil::SetShown(view->Find(kOpenTxt), false);
    }

    if (UICollectActivityAwardInfo* cell = view->_awardCell.get()) cell->PlayOpen();
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BOX_OPEN, 0.01f, 1.0f);
    eng::Sequence seq = tw::NewSequence();
    for (int k = 0; k < static_cast<int>(view->_propCells.size()); ++k) {
        UIItemPropInfo* info = view->_propCells[static_cast<size_t>(k)].get();
        if (!info) continue;
        eng::Node* cellNode = info->node();
        // Left over from a box with more contents; cells past n stay hidden and contents is not
        // read beyond its end.
        if (k >= n) {
            ExtensionUtil::SetShown(cellNode, false);
            continue;
        }
        info->SetAward(contents[static_cast<size_t>(k)]);
        auto* rect = ui::RectTransform::Of(cellNode);
        if (rect) rect->setAnchoredPosition({0, 0});
        cellNode->setLocalRotationZ(0);
        cellNode->setLocalScale(0.0f);
        ExtensionUtil::SetShown(cellNode, true);
        // The contents come out one after another: with three cells they start at 0.3, 0.4 and 0.5
        // s, and the last move ends at 1.0 s.
        const float at = 0.3f + 0.1f * static_cast<float>(k);
        if (rect) seq.Insert(at, Eased(tw::AnchorMove(rect, _fanOffset(k, n), 0.5f), eng::Ease::OutSine));
        seq.Insert(at, Eased(tw::Scale(cellNode, 1.5f, 0.3f), eng::Ease::OutSine));
    }
    // OnClaimClick accepts a box only when this is above 0; _busy still refuses taps until the
    // claim text has grown in.
    view->_openedCount = n;
    view->_sequence = seq;
    co_await seq;
    if (!_alive(self, opening)) co_return;
    view = self.get();

    if (eng::Node* claim = view->Find(kClaimTxt)) {
        // OnShow left this text at its full 0.84, so it is shrunk before being shown and then
        // grows from nothing.
        claim->setLocalScale(0.0f);
        if (auto* t = view->Get<ui::Text>(kClaimTxt)) t->setAlpha(1);
        ExtensionUtil::SetShown(claim, true);
        eng::Sequence grow = tw::NewSequence();
        grow.Insert(0, Eased(tw::Scale(claim, 0.84f, 0.2f), eng::Ease::OutBack));
        view->_sequence = grow;
        co_await grow;
        if (!_alive(self, opening)) co_return;
    }
    self->_sequence = {};
    self->_busy = false;
    hold.Release();
}

eng::Routine UICollectActivityClaimView::_claimCoinRoutine(Self self, int opening) {
    UICollectActivityClaimView* view = self.get();
    if (!view) co_return;
    Hold hold(view);
    ExtensionUtil::SetShown(view->Find(kDescTxt), false);
    ExtensionUtil::SetShown(view->Find(kClaimTxt), false);
    ExtensionUtil::SetShown(NodeOf(view->_awardCell.get()), false);
    if (auto* bg = view->Get<ui::Image>(kBgImg)) bg->setAlpha(0);
    // The coin flight counts the counter up: only for coins that were credited.
    if (view->_credited) OpenCoinFlight(view->_award.Count);
    // The popup stays open, emptied of its visuals, until the coin flight has closed.
    eng::Routine coins = GameUtil::WaitUIClosed(UIId::CoinAdd);
    co_await coins;
    if (!_alive(self, opening)) co_return;
    // If the close hides the view at once, OnHide has already returned this block, and the epoch
    // test turns the Release after it into a no-op.
    UIMgr::Instance().Close(UIId::CollectActivityClaim);
    hold.Release();
}

eng::Routine UICollectActivityClaimView::_claimPropRoutine(Self self, int opening) {
    UICollectActivityClaimView* view = self.get();
    UICollectActivityAwardInfo* cell = view ? view->_awardCell.get() : nullptr;
    if (!cell) co_return;
    Hold hold(view);
    eng::Node* cellNode = cell->node();
    auto* cellRect = ui::RectTransform::Of(cellNode);
    eng::Sequence seq = tw::NewSequence();
    // The cell rises for 0.4 s while the rest of the popup disappears, then shrinks into the level
    // button until 1.0 s. The second move starts exactly when the first ends, so the two never
    // drive the position together.
    if (cellRect) seq.Insert(0, Eased(tw::AnchorMove(cellRect, {0, 80}, 0.4f), eng::Ease::OutCubic));
    seq.Insert(0, Eased(tw::Scale(cellNode, 1.1f, 0.3f), eng::Ease::OutCubic));
    if (auto* desc = view->Get<ui::Text>(kDescTxt)) seq.Insert(0, Eased(tw::FadeTo(desc, 0.0f, 0.2f), eng::Ease::Linear));
    if (eng::Node* claim = view->Find(kClaimTxt)) seq.Insert(0, Eased(tw::Scale(claim, 0.0f, 0.2f), eng::Ease::InBack));
    if (auto* bg = view->Get<ui::Image>(kBgImg)) seq.Insert(0, Eased(tw::FadeTo(bg, 0.0f, 0.2f), eng::Ease::Linear));
    if (cellRect) seq.Insert(0.4f, Eased(tw::AnchorMove(cellRect, view->_levelBtnPos, 0.6f), eng::Ease::InCubic));
    seq.Insert(0.4f, Eased(tw::Scale(cellNode, 0.3f, 0.6f), eng::Ease::InCubic));
    view->_sequence = seq;
    co_await seq;
    if (!_alive(self, opening)) co_return;
    view = self.get();
    view->_sequence = {};
    if (UICollectActivityAwardInfo* c = view->_awardCell.get()) {
        c->ShowIdleEffect(false);
        c->ShowTrailEffect(false);
        ExtensionUtil::SetShown(c->node(), false);
    }
    ZEventSystem::Dispatch(EventType::OnLevelBtnShake);
    // Input stays blocked 0.2 s after the close, while the level button shakes.
    RootBlock tail;
    // The tail block is already in place, so input does not open between the two. A Hold could not
    // do this job, as OnHide returns all holds during the close.
    hold.Release();
    UIMgr::Instance().Close(UIId::CollectActivityClaim);
    co_await eng::WaitSeconds(0.2f);
}

eng::Routine UICollectActivityClaimView::_claimBoxRoutine(Self self, int opening) {
    UICollectActivityClaimView* view = self.get();
    if (!view) co_return;
    Hold hold(view);
    eng::Sequence shrink = tw::NewSequence();
    if (eng::Node* cellNode = NodeOf(view->_awardCell.get()))
        shrink.Insert(0, Eased(tw::Scale(cellNode, 0.0f, 0.25f), eng::Ease::InSine));
    if (eng::Node* claim = view->Find(kClaimTxt)) shrink.Insert(0.1f, Eased(tw::Scale(claim, 0.0f, 0.2f), eng::Ease::InSine));
    if (auto* bg = view->Get<ui::Image>(kBgImg)) shrink.Insert(0.1f, Eased(tw::FadeTo(bg, 0.0f, 0.2f), eng::Ease::Linear));
    view->_sequence = shrink;
    co_await shrink;
    if (!_alive(self, opening)) co_return;
    view = self.get();

    eng::Sequence seq = tw::NewSequence();
    if (eng::Node* desc = view->Find(kDescTxt)) seq.Insert(0, Eased(tw::Scale(desc, 0.0f, 0.2f), eng::Ease::InSine));
    // The smaller of the two counts is used because _openedCount is the box's content count, while
    // fewer cells may have been made.
    const int n = std::min(view->_openedCount, static_cast<int>(view->_propCells.size()));
    for (int k = 0; k < n; ++k) {
        UIItemPropInfo* info = view->_propCells[static_cast<size_t>(k)].get();
        if (!info) continue;
        // The callbacks run later, so they keep a reference to the node instead of a raw pointer.
        eng::Ref<eng::Node> cellRef(info->node());
        const float at = 0.1f * static_cast<float>(k);
        // Coins do not fly to the level button: their cell vanishes at its turn and the coin
        // flight takes over.
        if (info->Kind == PropType::Coin) {
            const int count = info->Count;
            const bool credited = view->_credited;
            // The amount and the credited flag are copied, so the callback does not need the cell
            // or the view when it fires.
            seq.InsertCallback(at, [cellRef, count, credited] {
                ExtensionUtil::SetShown(cellRef.get(), false);
                if (credited) OpenCoinFlight(count);
            });
            continue;
        }
        if (auto* rect = ui::RectTransform::Of(info->node()))
            seq.Insert(at, Eased(tw::AnchorMove(rect, view->_levelBtnPos, 0.8f), eng::Ease::InCubic));
        seq.Insert(at, Eased(tw::Scale(info->node(), 1.0f, 0.8f), eng::Ease::InCubic));
        // Each prop shakes the button on its own landing. The third cell, with k = 2, starts at
        // 0.2 s and lands at 1.0 s.
        seq.InsertCallback(at + 0.8f, [cellRef] {
            ExtensionUtil::SetShown(cellRef.get(), false);
            ZEventSystem::Dispatch(EventType::OnLevelBtnShake);
        });
    }
    view->_sequence = seq;
    co_await seq;
    if (!_alive(self, opening)) co_return;
    self->_sequence = {};
    // The coin flight may outlast the props, so the popup waits for it and then another 0.8 s. The
    // check after both waits covers a hide during either.
    eng::Routine coins = GameUtil::WaitUIClosed(UIId::CoinAdd);
    co_await coins;
    co_await eng::WaitSeconds(0.8f);
    if (!_alive(self, opening)) co_return;
    UIMgr::Instance().Close(UIId::CollectActivityClaim);
    hold.Release();
}

eng::Routine UICollectActivityClaimView::_nextStageRoutine(Self self, int opening) {
    UICollectActivityClaimView* view = self.get();
    UICollectActivityAwardInfo* cell = view ? view->_awardCell.get() : nullptr;
    if (!cell) co_return;
    Hold hold(view);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_STAR_MOVE, 0.01f, 1.0f);
    cell->ShowIdleEffect(true);
    eng::Node* cellNode = cell->node();
    auto* cellRect = ui::RectTransform::Of(cellNode);
    if (cellRect) cellRect->setAnchoredPosition({0, 0});
    cellNode->setLocalScale(0.0f);
    ExtensionUtil::SetShown(cellNode, true);
    eng::Sequence grow = tw::NewSequence();
    // Grows for 0.5 s and then rests for another 0.5 s, so the flight starts after one second.
    grow.Append(Eased(tw::Scale(cellNode, 1.0f, 0.5f), eng::Ease::OutBack)).AppendInterval(0.5f);
    view->_sequence = grow;
    co_await grow;
    if (!_alive(self, opening)) co_return;
    view = self.get();
    // The cell is looked up again, since it is held only by reference and may have gone during the
    // wait.
    cell = view->_awardCell.get();
    if (!cell) co_return;
    cell->ShowTrailEffect(true);
    // The sound comes at 0.7 s, shortly before the 0.8 s flight ends.
    RoutineTask::Get()->Run(_boxDownRoutine(self, opening, 0.7f));

    // A curve that bulges to the right of the flight, from where the cell stands to the panel.
    const eng::Vec2 p0 = cellRect ? cellRect->anchoredPosition() : eng::Vec2{};
    const eng::Vec2 p2 = view->_panelPos;
    const eng::Vec2 d{p2.x - p0.x, p2.y - p0.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    eng::Vec2 c = p0;
    // With no distance there is no direction to divide by, and the control point stays on the
    // start. Otherwise it lies a tenth of the way along and a fifth of the length to the side:
    // from (0, 0) to (0, 100) it is (20, 10).
    if (len > 0) {
        const float nx = d.x / len, ny = d.y / len;
        c = {p0.x + 0.1f * d.x + 0.2f * len * ny, p0.y + 0.1f * d.y - 0.2f * len * nx};
    }
    eng::Ref<ui::RectTransform> rectRef(cellRect);
    eng::Sequence fly = tw::NewSequence();
    // The tween runs only the curve parameter from 0 to 1; the easing thus applies to progress
    // along the curve, and the position is set from it on each update.
    fly.Insert(0, Eased(tw::Float(eng::TweenTarget(cellNode), 0.0f, 1.0f, 0.8f,
                                  [rectRef, p0, c, p2](float t) {
                                      if (ui::RectTransform* r = rectRef.get()) r->setAnchoredPosition(GameUtil::BezierPoint(t, p0, c, p2));
                                  }),
                        eng::Ease::InSine));
    fly.Insert(0, Eased(tw::Scale(cellNode, 0.3f, 0.8f), eng::Ease::InSine));
    view->_sequence = fly;
    co_await fly;
    if (!_alive(self, opening)) co_return;
    self->_sequence = {};
    // Sent after the cell has reached the panel and before the popup closes.
    ZEventSystem::Dispatch(EventType::OnCollectActivityShowAward, true);
    // Input opens just before the close, but _busy is still set, so the popup itself takes no tap
    // in between.
    hold.Release();
    UIMgr::Instance().Close(UIId::CollectActivityClaim);
}
