/*
 * Plays a reward chest from its arrival to the payout, as three coroutines run one after another:
 * arrival, opening and claim. The controller passes the arguments in and forwards the finished
 * video; the clicks start the later routines, gated by _opened and _claimed. Each routine blocks
 * input while it moves things, stores the tween it waits on in _running, and checks its opening
 * number after every wait, because OnShow and OnHide both raise _opening and so retire older
 * routines. Rewards are credited before the claim animation starts, so that animation is only a
 * picture of a payout already made.
 */
#include "ui/UIAwardsView.h"

#include <algorithm>
#include <cmath>

#include "core/ExtensionUtil.h"
#include "core/EventType.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/fx/Animated.h"
#include "engine/fx/Skeleton.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "home/UIMainView.h"
#include "platform/AdjustMgr.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"
#include "platform/VideoAdReason.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIArgs.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIAwardsViewBinding;

BG_UI_COMPONENT(UIAwardsView, "UIAwardsView");
BG_UI_BINDING(UIAwardsViewBinding, "KTV_UI_AWARDS",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kDoubleBtn, ui::Kind<ui::Button>()},
               {B::kDoubleTxt, ui::Kind<ui::Text>()},
               {B::kClaimBtn, ui::Kind<ui::Button>()},
               {B::kClaimTxt, ui::Kind<ui::Text>()},
               {B::kOpenBtn, ui::Kind<ui::Button>()},
               {B::kOpenTxt, ui::Kind<ui::Text>()},
               {B::kBoxPosRect, ui::Kind<ui::RectTransform>()},
               {B::kCoinRect, ui::Kind<ui::RectTransform>()},
               {B::kCoinBtn, ui::Kind<UIAddPropComp>()},
               {B::kCoinTxt, ui::Kind<ui::Text>()},
               {B::kPropRect, ui::Kind<ui::RectTransform>()},
               {B::kPropBtn, ui::Kind<UIAddPropComp>()},
               {B::kPropImg, ui::Kind<ui::Image>()},
               {B::kPropTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(Awards, UIAwardsCtrl);

namespace {
void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }

void SortParticles(eng::Node* n, int layer, int order) { ExtensionUtil::SortParticles(n, layer, order); }

// Null while there is no view root; the callers pass the result straight on to the coordinate
// conversions.
const eng::Camera* UICamera() { return UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr; }

// Where the chest sits in its anchor; the chest templates' pivots put their picture's middle there.
constexpr eng::Vec2 kBoxPlace{-40, 0};
// Where the level chest's flight ends, as the position and scale of the anchor; the chest inside
// keeps its own offset.
constexpr eng::Vec2 kLevelBoxEnd{0, -57};
constexpr float kLevelBoxScale = 0.7f;
// The star chest starts 800 above its resting place and rebounds 64 after the first impact.
constexpr float kDropHeight = 800, kBounce = 64;
}  // namespace

// ---- the controller

void UIAwardsCtrl::SetArgs(const UIArgs& args) {
    // Without a view the arguments are dropped. An absent argument takes its default here: a level
    // award, level 0, start point zero, scale one.
    UIAwardsView* v = View();
    if (!v) return;
    v->SetArgs(UIArg<AwardsSource>(Id(), args, 0, AwardsSource::LevelAward), UIArg<int>(Id(), args, 1, 0),
               UIArg<eng::Vec2>(Id(), args, 2, eng::Vec2{}), UIArg<eng::Vec3>(Id(), args, 3, eng::Vec3{1, 1, 1}));
}

void UIAwardsCtrl::OnOpen() {
    // The event reports a finished video of any placement, so the reason in its first argument is
    // compared before anything is paid. The registration is keyed by this controller, which is how
    // OnClose removes it.
    ZEventSystem::Regist(EventType::OnVideoAdOver, this, ZeventHandler(this, [this](const EventArgs& a) {
                             if (a.empty() || EventArg<VideoAdReason>(a, 0) != VideoAdReason::AwardsDouble) return;
                             if (UIAwardsView* v = View()) v->OnVideoReward();
                         }));
}

void UIAwardsCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnVideoAdOver, this); }

// ---- the view

void UIAwardsView::DescribeFields(ui::FieldSet<UIAwardsView>& f) {
    f.Field("PropPrefab", &UIAwardsView::PropPrefab)
        .Field("star_box_sg", &UIAwardsView::star_box_sg)
        .Field("level_box_sg", &UIAwardsView::level_box_sg);
}

const std::vector<PropType> UIAwardsView::_boosterKinds{PropType::MatchPropBomb, PropType::MatchPropSame,
                                                         PropType::MatchPropHorizon, PropType::MatchPropRocket};

// Only stores the values; _entry reads them when its routine starts, so they have to be set before
// OnShow for the right chest and flight to be used.
void UIAwardsView::SetArgs(AwardsSource source, int level, eng::Vec2 startPoint, eng::Vec3 startScale) {
    _source = source;
    _level = level;
    _startPoint = startPoint;
    _startScale = startScale;
}

void UIAwardsView::OnInit() {
    UIAwardsViewBinding::OnInit();
    // Both places are read before anything moves, because _openRoutine later puts the claim button
    // in the double button's place when no video is ready, and needs the original to move it back.
    if (auto* claim = Get<ui::RectTransform>(kClaimBtn)) _claimHome = claim->anchoredPosition();
    if (auto* dbl = Get<ui::RectTransform>(kDoubleBtn)) _doubleHome = dbl->anchoredPosition();
    _coinCounter.Reset(Get<UIAddPropComp>(kCoinBtn));
    _propCounter.Reset(Get<UIAddPropComp>(kPropBtn));
    BindClick(kDoubleBtn, [this] { _onDoubleClick(); });
    BindClick(kClaimBtn, [this] { _onClaimClick(); });
    BindClick(kOpenBtn, [this] { _onOpenClick(); });
}

void UIAwardsView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kOpenTxt), "Open");
    lang.SetText(Get<ui::Text>(kDoubleTxt), "Double");
    lang.SetText(Get<ui::Text>(kClaimTxt), "Claim");
}

// Looked up afresh on each call, since the chest is created and destroyed with each opening. Null
// without a chest, so callers test the result.
eng::SkeletonAnimation* UIAwardsView::Box() const { return _box ? _box->GetComponent<eng::SkeletonAnimation>() : nullptr; }

void UIAwardsView::OnShow() {
    UIAwardsViewBinding::OnShow();
    // Raised before _entry gets its number, so a routine left from an earlier opening fails _live
    // at its next check and cannot touch this one.
    ++_opening;
    _opened = _claimed = false;
    _content.clear();
    // _onDoubleClick switches the button off and nothing else switches it on again, so each
    // opening starts by enabling it.
    if (auto* dbl = Get<ui::Button>(kDoubleBtn)) dbl->setInteractable(true);
    Show(Find(kCoinBtn), false);
    Show(Find(kPropBtn), false);
    // The flag records that this view hid the banner. OnHide shows it again only then, so a banner
    // that was already hidden stays hidden.
    if (AndroidBridge::IsBannerShown) {
        AndroidBridge::HideBanner();
        _hidBanner = true;
    }
    // Cells survive from one opening to the next and are reused; they stay out of sight until
    // AppendSpread fills them with the new rewards.
    for (auto& c : _cells)
        if (UIItemPropInfo* cell = c.get()) Show(cell->node(), false);
    RoutineTask::Get()->Run(_entry(eng::Ref<UIAwardsView>(this), _opening));
    AdjustMgr::Instance().LogEvent("2_open_box_click");
}

void UIAwardsView::OnHide() {
    // A routine stopped by a scene switch (or one still waiting) ends here.
    ++_opening;
    // The number is raised before the kill, so a routine that resumes because its tween ended
    // finds itself outdated and returns without going on.
    if (_running.valid()) _running.Kill();
    _running = {};
    if (_box) eng::Node::Destroy(_box.get());
    _box.Reset(nullptr);
    if (_hidBanner) {
        _hidBanner = false;
        AndroidBridge::ShowBanner();
    }
    // A routine that stops at a failed _live check skips its own release, so the input block has
    // to be given back here.
    _releaseInput();
    UIAwardsViewBinding::OnHide();
}

// Repeats part of OnHide for a view that is destroyed; a second pass changes nothing, as _running
// is emptied and _releaseInput tests its flag.
void UIAwardsView::OnViewDestroy() {
    if (_running.valid()) _running.Kill();
    _running = {};
    _releaseInput();
    UIAwardsViewBinding::OnViewDestroy();
}

// The flag makes this view hold at most one block, however many routines ask for it, so a single
// _releaseInput always balances it.
void UIAwardsView::_holdInput() {
    if (_inputHeld || !UIViewRoot::Instance) return;
    _inputHeld = true;
    UIViewRoot::Instance->BlockInput();
}

void UIAwardsView::_releaseInput() {
    if (!_inputHeld) return;
    // Cleared even when the view root is gone, so a later _holdInput can block again under a new
    // root.
    _inputHeld = false;
    if (UIViewRoot::Instance) UIViewRoot::Instance->UnblockInput();
}

// Brings the chest in, then the open button. It is static and holds a Ref, not a bare this,
// because the view can be destroyed during a wait; after each co_await the pointer is used only
// once _live has passed.
eng::Routine UIAwardsView::_entry(eng::Ref<UIAwardsView> self, uint64_t opening) {
    UIAwardsView* v = self.get();
    if (!v) co_return;
    v->_holdInput();
    // The buttons are hidden by scale, not by deactivation. _claimRoutine relies on this when it
    // reads the double button's scale to learn whether it was offered.
    for (const char* path : {kOpenBtn, kDoubleBtn, kClaimBtn})
        if (eng::Node* n = v->Find(path)) n->setLocalScale(0.0f);
    if (auto* bg = v->Get<ui::Image>(kBgImg)) {
        eng::Color c = bg->color();
        c.a = kDim;
        bg->setColor(c);
    }
    eng::Node* anchor = v->Find(kBoxPosRect);
    if (v->_box) eng::Node::Destroy(v->_box.get());
    const ui::TemplateRef& chest = v->_source == AwardsSource::StarCollect ? v->star_box_sg : v->level_box_sg;
    eng::Node* box = anchor && chest ? chest.Instantiate(anchor) : nullptr;
    v->_box.Reset(box);
    if (eng::SkeletonAnimation* sk = v->Box()) {
        sk->Initialize();
        sk->ClearTracks();
    }
    // Set before _dropBox runs, since that takes the chest's current position as the place to
    // land.
    if (auto* rt = box ? ui::RectTransform::Of(box) : nullptr) rt->setAnchoredPosition(kBoxPlace);

    auto* anchorRect = anchor ? ui::RectTransform::Of(anchor) : nullptr;
    // The level chest moves by its anchor, while the star chest moves inside a resting anchor.
    // AppendSpread reads the anchor's position, so the rewards fan out from where the flight
    // ended.
    if (v->_source == AwardsSource::LevelAward && anchorRect) {
        // It flies in from the victory screen's chest icon.
        eng::Vec2 local{};
        // The start point is in screen pixels and is converted into main_rect's space. Without
        // main_rect the flight starts at zero.
        if (auto* main = v->Get<ui::RectTransform>(kMainRect))
            ui::ScreenPointToLocalPointInRectangle(*main, v->_startPoint, UICamera(), local);
        anchorRect->setAnchoredPosition(local);
        anchor->setLocalScale(v->_startScale);
        eng::Sequence seq = tw::NewSequence();
        eng::Tween move = tw::AnchorMove(anchorRect, kLevelBoxEnd, 0.6f);
        move.SetEase(eng::Ease::OutSine);
        eng::Tween grow = tw::Scale(anchor, kLevelBoxScale, 0.6f);
        grow.SetEase(eng::Ease::OutSine);
        seq.Append(move).Join(grow);
        // Stored before the wait so that OnHide can kill the animation while this routine is
        // suspended on it.
        v->_running = seq;
        co_await eng::WaitForCompletion(seq);
    } else if (v->_source == AwardsSource::StarCollect && box) {
        eng::Sequence seq = v->_dropBox();
        v->_running = seq;
        co_await eng::WaitForCompletion(seq);
    }
    if (!_live(self, opening)) co_return;
    v = self.get();
    // Idle loops only after the arrival; _openRoutine later replaces it on the same track 0.
    if (eng::SkeletonAnimation* sk = v->Box()) sk->AddAnimation(0, "idle", true, 0);
    eng::Tween show;
    if (eng::Node* open = v->Find(kOpenBtn)) {
        show = tw::Scale(open, 1.0f, 0.3f);
        show.SetEase(eng::Ease::OutBack);
        v->_running = show;
        co_await eng::WaitForCompletion(show);
    }
    if (!_live(self, opening)) co_return;
    self->_running = {};
    // Input returns only after the open button has grown to full size, so a tap cannot open the
    // chest while it is still arriving.
    self->_releaseInput();
}

// Builds a 0.4 s drop: falling from 0 to 0.2 s, rebounding until 0.3 s while the chest squashes
// and straightens, then landing again at 0.4 s with its scale back at 1. Without a rect the
// sequence comes back empty and the wait has nothing to play.
eng::Sequence UIAwardsView::_dropBox() {
    eng::Node* box = _box.get();
    eng::Sequence seq = tw::NewSequence();
    auto* rt = box ? ui::RectTransform::Of(box) : nullptr;
    if (!rt) return seq;
    const eng::Vec2 home = rt->anchoredPosition();
    // The chest is inactive while it is lifted, tilted by 5 degrees and stretched, and becomes
    // active again in its starting pose.
    box->SetActive(false);
    rt->setAnchoredPosition({home.x, home.y + kDropHeight});
    box->setLocalRotationZ(5);
    box->setLocalScale(eng::Vec3{0.98f, 1.02f, 1});
    box->SetActive(true);
    eng::Tween fall = tw::AnchorMove(rt, home, 0.2f);
    fall.SetEase(eng::Ease::InQuad);
    seq.Insert(0, fall);
    // The sound starts 0.08 s before the first impact at 0.2 s.
    seq.InsertCallback(0.12f, [] { SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BOX_DOWN, 0.01f, 1.0f); });
    eng::Tween squash = tw::Scale(box, eng::Vec3{1.02f, 0.98f, 1}, 0.1f);
    squash.SetEase(eng::Ease::Linear);
    eng::Tween straighten = tw::LocalRotateZ(box, 0, 0.1f);
    straighten.SetEase(eng::Ease::Linear);
    eng::Tween rise = tw::AnchorMove(rt, {home.x, home.y + kBounce}, 0.1f);
    rise.SetEase(eng::Ease::OutQuad);
    seq.Insert(0.2f, squash).Insert(0.2f, straighten).Insert(0.2f, rise);
    eng::Tween settle = tw::Scale(box, 1.0f, 0.1f);
    settle.SetEase(eng::Ease::Linear);
    eng::Tween land = tw::AnchorMove(rt, home, 0.1f);
    land.SetEase(eng::Ease::InQuad);
    seq.Insert(0.3f, settle).Insert(0.3f, land);
    return seq;
}

void UIAwardsView::_onOpenClick() {
    // One opening per show, and none without a chest. As _opened also gates both claims, a chest
    // that was never created cannot be claimed.
    if (_opened || !_box) return;
    _opened = true;
    RoutineTask::Get()->Run(_openRoutine(eng::Ref<UIAwardsView>(this), _opening));
}

void UIAwardsView::RollBoxContent() {
    // The contents are drawn at the tap, not when the view shows. The booster comes first and the
    // coins second, and this order sets their places in the fan and their start times in the
    // flight.
    _content.clear();
    if (_source != AwardsSource::StarCollect && _source != AwardsSource::LevelAward) return;
    const auto& kinds = _boosterKinds;
    _content.push_back({kinds[eng::Random::Range(0, static_cast<int>(kinds.size()))], 1});
    _content.push_back({PropType::Coin, kCoinStep * eng::Random::Range(kMinCoinSteps, kMaxCoinSteps)});
}

UIItemPropInfo* UIAwardsView::_makeCell() {
    eng::Node* parent = Find(kMainRect);
    eng::Node* cell = PropPrefab && parent ? PropPrefab.Instantiate(parent) : nullptr;
    // The search includes inactive children, so a prefab saved with its cell switched off still
    // works. If there is no such component, the clone is destroyed so that it does not stay under
    // main_rect.
    UIItemPropInfo* info = cell ? cell->GetComponentInChildren<UIItemPropInfo>(true) : nullptr;
    if (!info) {
        if (cell) eng::Node::Destroy(cell);
        ZLog::Error("UIAwardsView._openRoutine failed, PropPrefab has no UIItemPropInfo");
        return nullptr;
    }
    // The sparkle goes just behind the icon (its first sibling), so the icon stays clear on it.
    if (ui::Image* icon = info->PropIconImg.get())
        if (eng::Node* fx = ResRef::GetPrefab(PrefabName::KTV_EFFECT_AWARD_STAR)
                                .Instantiate(icon->node()->parent() ? icon->node()->parent() : icon->node())) {
            // One order above the view's canvas, or the particles could be drawn behind the
            // backdrop.
            if (ui::Canvas* canvas = GetCanvas()) SortParticles(fx, canvas->sortingLayerID, canvas->sortingOrder + 1);
            fx->SetAsFirstSibling();
        }
    Show(cell, false);
    return info;
}

// Fills the cells from _content and appends their fan-out, returning the time at which the last
// one arrives, or 0 if none moves. With two rewards they start at 0.25 s and 0.30 s, so the result
// is 0.55.
float UIAwardsView::AppendSpread(eng::Sequence& seq) {
    constexpr float kStart = 0.25f, kStagger = 0.05f, kMove = 0.25f, kGrow = 1.3f;
    eng::Vec2 origin{};
    // The anchor and the cells are both children of main_rect, so the anchor's position serves as
    // the cells' starting point, raised by 35.
    if (auto* anchor = Get<ui::RectTransform>(kBoxPosRect)) origin = anchor->anchoredPosition();
    origin.y += 35;
    const size_t n = _content.size();
    float end = 0;
    for (size_t k = 0; k < _cells.size(); ++k) {
        UIItemPropInfo* cell = _cells[k].get();
        if (!cell) continue;
        // Reused cells beyond the present contents are hidden. This also keeps the unsigned n - 1
        // below from wrapping, as empty contents never reach it.
        if (k >= n) {
            Show(cell->node(), false);
            continue;
        }
        cell->SetAward(_content[k]);
        auto* rt = ui::RectTransform::Of(cell->node());
        if (rt) rt->setAnchoredPosition(origin);
        cell->node()->setLocalRotationZ(0);
        cell->node()->setLocalScale(0.0f);
        Show(cell->node(), true);
        // The fan is centred on straight up, with sine giving x and cosine y. For two rewards the
        // angles are 0 - 20 = -20 and 40 - 20 = 20 degrees, so they land about 120 to the left and
        // right and 329 above the origin.
        const float a = (static_cast<float>(k) * kSpreadDegrees - static_cast<float>(n - 1) * kSpreadDegrees / 2) *
                        eng::kDeg2Rad;
        const eng::Vec2 to{origin.x + std::sin(a) * kSpreadRadius, origin.y + std::cos(a) * kSpreadRadius};
        const float at = kStart + static_cast<float>(k) * kStagger;
        if (rt) {
            eng::Tween move = tw::AnchorMove(rt, to, kMove);
            move.SetEase(eng::Ease::OutCubic);
            seq.Insert(at, move);
        }
        eng::Tween grow = tw::Scale(cell->node(), kGrow, kMove);
        grow.SetEase(eng::Ease::OutCubic);
        seq.Insert(at, grow);
        end = at + kMove;
    }
    return end;
}

eng::Routine UIAwardsView::_openRoutine(eng::Ref<UIAwardsView> self, uint64_t opening) {
    UIAwardsView* v = self.get();
    if (!v) co_return;
    v->_holdInput();
    if (eng::Node* open = v->Find(kOpenBtn)) open->setLocalScale(0.0f);
    v->RollBoxContent();
    if (eng::SkeletonAnimation* sk = v->Box()) sk->SetAnimation(0, "open", false);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BOX_OPEN, 0.01f, 1.0f);
    // Adds only the cells that are lacking. A failed clone ends the loop, which would otherwise
    // never finish; the claim credits _content, not the cells, so the player loses just the
    // picture.
    while (v->_cells.size() < v->_content.size()) {
        UIItemPropInfo* made = v->_makeCell();
        if (!made) break;
        v->_cells.emplace_back(made);
    }
    eng::Sequence seq = tw::NewSequence();
    v->AppendSpread(seq);
    v->_running = seq;
    co_await eng::WaitForCompletion(seq);
    if (!_live(self, opening)) co_return;
    v = self.get();
    v->_running = {};

    // Asked once, after the fan-out, and used for the double button, the claim button's place and
    // the tracking alike, so the three agree.
    const bool video = SDKInterface::IsVideoReady(VideoAdReason::AwardsDouble);
    auto* claim = v->Get<ui::RectTransform>(kClaimBtn);
    if (eng::Node* dbl = v->Find(kDoubleBtn)) dbl->setLocalScale(video ? 1.0f : 0.0f);
    if (claim) {
        claim->setAnchoredPosition(video ? v->_claimHome : v->_doubleHome);
        claim->node()->setLocalScale(1.0f);
        // The open button is at scale 0 by now; moving it means that the next opening shows it
        // where the claim button stood this time.
        if (auto* open = v->Get<ui::RectTransform>(kOpenBtn)) open->setAnchoredPosition(claim->anchoredPosition());
    }
    const std::string placement = GameUtil::GetVideoReasonName(VideoAdReason::AwardsDouble);
    if (video) SDKInterface::TrackTA("ad_show_button", {{"view_reason", placement}});
    SDKInterface::TrackTA("open_box", {{"box_type", std::string(ToString(v->_source))}, {"dungeon_id", v->_level}});
    v->_releaseInput();
}

// Only starts the video. The payout waits for OnVideoAdOver, which reaches OnVideoReward, so
// _claimed stays false here and the plain claim remains possible.
void UIAwardsView::_onDoubleClick() {
    if (!_opened || _claimed) return;
    if (auto* dbl = Get<ui::Button>(kDoubleBtn)) dbl->setInteractable(false);
    AdjustMgr::Instance().LogEvent("2_claimreward_video_selected");
    SDKInterface::TrackTA("ad_click_button", {{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::AwardsDouble)}});
    SDKInterface::PlayVideo(VideoAdReason::AwardsDouble);
}

void UIAwardsView::_onClaimClick() {
    if (!_opened || _claimed) return;
    // Set before the routine starts, so a second tap or a video finishing later finds the claim
    // taken and pays nothing more.
    _claimed = true;
    RoutineTask::Get()->Run(_claimRoutine(eng::Ref<UIAwardsView>(this), _opening, false));
}

void UIAwardsView::OnVideoReward() {
    if (!_opened || _claimed) return;
    _claimed = true;
    RoutineTask::Get()->Run(_claimRoutine(eng::Ref<UIAwardsView>(this), _opening, true));
}

// Does nothing for a level chest. The shown and the stored counts are both zeroed before the
// event, so listeners that read them find the new state.
void UIAwardsView::ResetStarCollect() {
    if (_source != AwardsSource::StarCollect) return;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    data.ShownStarCollect = 0;
    data.SetStarCollect(0);
    ZEventSystem::Dispatch(EventType::OnRefreshStarCollect);
}

eng::Routine UIAwardsView::_claimRoutine(eng::Ref<UIAwardsView> self, uint64_t opening, bool doubled) {
    UIAwardsView* v = self.get();
    if (!v) co_return;
    v->_holdInput();
    const int f = doubled ? 2 : 1;
    // Doubles the contents but not the cells, which were filled earlier. With 120 coins, _content
    // becomes 240 while the cell still holds 120, which is why the factor is handed to the flight
    // below.
    for (RewardItem& r : v->_content) r.Count *= f;
    {
        // The rewards and the emptied star box commit as one.
        PlayerDataMgr& data = PlayerDataMgr::Instance();
        // Lives until the end of this block, so the stars must be reset inside it to belong to the
        // same commit.
        PlayerDataMgr::Batch batch;
        for (const RewardItem& r : v->_content) {
            if (v->_source == AwardsSource::LevelAward) {
                UIAddPropComp* counter = r.Kind == PropType::Coin ? v->_coinCounter.get() : v->_propCounter.get();
                if (counter) {
                    // Set from the count before AddProp raises it, since the flight adds the
                    // reward on arrival. With 2 bombs owned and 1 won, the counter shows 2 and
                    // becomes 3 when the icon lands.
                    counter->SetProp(r.Kind, data.GetPropCount(r.Kind));
                    Show(counter->node(), true);
                }
            }
            data.AddProp(r.Kind, r.Count, ResourceChangeReason::BoxAwardGet);
        }
        v->ResetStarCollect();
    }

    eng::Sequence hide = tw::NewSequence();
    if (eng::Node* box = v->_box.get()) {
        eng::Tween t = tw::Scale(box, 0.0f, 0.2f);
        t.SetEase(eng::Ease::InBack);
        hide.Insert(0, t);
    }
    eng::Node* dbl = v->Find(kDoubleBtn);
    // _openRoutine leaves the button at scale 0 when no video was ready. The claim button then
    // shrinks at 0.1 s instead of 0.2 s, so no gap is left for a button nobody saw.
    const bool doubleShown = dbl && dbl->localScale().x > 0;
    if (doubleShown) {
        eng::Tween t = tw::Scale(dbl, 0.0f, 0.2f);
        t.SetEase(eng::Ease::InBack);
        hide.Insert(0.1f, t);
    }
    if (eng::Node* claim = v->Find(kClaimBtn)) {
        eng::Tween t = tw::Scale(claim, 0.0f, 0.2f);
        t.SetEase(eng::Ease::InBack);
        hide.Insert(doubleShown ? 0.2f : 0.1f, t);
    }
    v->_running = hide;
    co_await eng::WaitForCompletion(hide);
    if (!_live(self, opening)) co_return;
    v = self.get();

    eng::Sequence fly = tw::NewSequence();
    if (v->_source == AwardsSource::StarCollect)
        if (auto* bg = v->Get<ui::Image>(kBgImg)) fly.Insert(0, tw::FadeTo(bg, 0.0f, 0.3f));
    std::vector<UIItemPropInfo*> cells;
    // Stops at the shorter list: there may be spare cells from an earlier opening, or too few if
    // cloning failed.
    for (size_t k = 0; k < v->_cells.size() && k < v->_content.size(); ++k) cells.push_back(v->_cells[k].get());
    auto* coinTarget = v->_coinCounter ? ui::RectTransform::Of(v->_coinCounter->node()) : nullptr;
    auto* propTarget = v->_propCounter ? ui::RectTransform::Of(v->_propCounter->node()) : nullptr;
    AppendFlyToMain(fly, 0, cells, coinTarget, propTarget, f);
    // An empty chest still waits a frame, so the close never comes inside the tap.
    fly.AppendInterval(0);
    v->_running = fly;
    co_await eng::WaitForCompletion(fly);
    if (!_live(self, opening)) co_return;
    self->_running = {};
    // The coin flight is a screen of its own, opened by a callback inside the sequence just
    // awaited. Closing waits for it, so the chest's coin counter is not taken away while coins
    // still fly to it.
    eng::Routine flown = GameUtil::WaitUIClosed(UIId::CoinAdd);
    co_await flown;
    if (!_live(self, opening)) co_return;
    UIMgr::Instance().Close(UIId::Awards);
    // Closing may already have released the block through OnHide, in which case this does nothing;
    // the view itself may also be gone, hence the test.
    if (self) self->_releaseInput();
}

void UIAwardsView::AppendFlyToMain(eng::Sequence& seq, float start, const std::vector<UIItemPropInfo*>& cells,
                                   ui::RectTransform* coinTarget, ui::RectTransform* boosterTarget, int factor) {
    // Each target is replaced only if the home screen offers that button; otherwise the caller's
    // own target stays, and it may be null.
    if (UIMgr::Instance().IsUIOpen(UIId::Main))
        if (UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Main))
            if (auto* home = dynamic_cast<UIMainView*>(ctrl->GetView())) {
                if (eng::Node* coin = home->CoinBtn()) coinTarget = ui::RectTransform::Of(coin);
                if (eng::Node* level = home->LevelBtn()) boosterTarget = ui::RectTransform::Of(level);
            }
    AppendFlyToTargets(seq, start, cells, coinTarget, boosterTarget, factor);
}

void UIAwardsView::AppendFlyToTargets(eng::Sequence& seq, float start, const std::vector<UIItemPropInfo*>& cells,
                                      ui::RectTransform* coinTarget, ui::RectTransform* boosterTarget, int multiplier) {
    float at = start;
    // The callbacks run long after this call returns, so they capture these refs and test them
    // instead of keeping the raw pointers.
    const eng::Ref<ui::RectTransform> coin(coinTarget), booster(boosterTarget);
    for (UIItemPropInfo* cell : cells) {
        if (!cell) continue;
        eng::Node* icon = cell->node();
        const eng::Ref<UIItemPropInfo> held(cell);
        const int amount = cell->Count * multiplier;
        if (cell->Kind != PropType::Coin) {
            // The counter's place now: the tween keeps it, as the icon flies in world space.
            const eng::Vec3 to = boosterTarget ? boosterTarget->node()->position() : icon->position();
            eng::Tween fly = eng::tw::Move(icon, to, kBoosterFly);
            fly.SetEase(eng::Ease::InBack);
            fly.OnComplete([held, booster, amount] {
                if (held) held->node()->SetActive(false);
                if (!booster) return;
                if (auto* counter = booster->node()->GetComponent<UIAddPropComp>())
                    counter->AddCount(amount);
                else
                    ZEventSystem::Dispatch(EventType::OnLevelBtnShake);
            });
            seq.Insert(at, fly);
        } else {
            eng::Tween shrink = eng::tw::Scale(icon, kCoinScale, kCoinShrink);
            shrink.SetEase(eng::Ease::InBack);
            shrink.OnComplete([held, coin, amount] {
                if (!held) return;
                eng::Node* n = held->node();
                n->setLocalScale(0.0f);
                const eng::Vec3 world = n->position();
                const eng::Vec2 screen = ui::WorldToScreenPoint(UICamera(), {world.x, world.y});
                UIMgr::Instance().Open(UIId::CoinAdd, MakeUIArgs(eng::Vec3{screen.x, screen.y, 0}, amount, coin));
            });
            // In a chest the coins come second, so at is 0.1 and they start at max(0, 0.1 - 0.1) =
            // 0, together with the booster. They are shrunk at 0.3 s, well before the booster
            // lands at 0.8 s.
            seq.Insert(std::max(0.0f, at - kCoinLead), shrink);
        }
        // Null cells skip this step, so they leave no pause in the rhythm.
        at += kCellGap;
    }
}
