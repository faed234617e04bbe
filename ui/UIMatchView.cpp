/*
 * Runs the match HUD: OnInit records the template positions of the bars, sets up star marks,
 * booster buttons and clicks, and later calls redraw or animate single parts. Layout works from
 * the recorded positions, so it can be repeated, and it reads the banner state that RefreshBanner
 * stores, so the banner has to be settled first. Star flights and full-booster banners go through
 * queues that OnUpdate empties one at a time, while the move counter is polled late in the frame.
 * Tween callbacks hold a Ref and test it again, because they may run after their target is gone.
 */
#include "ui/UIMatchView.h"

#include <algorithm>
#include <cmath>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/SceneRoots.h"
#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RandomUtil.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/ScreenAdapter.h"
#include "core/SoundMgr.h"
#include "core/ZEventListener.h"
#include "core/ZLog.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "match/BoardCamera.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "platform/AdjustMgr.h"
#include "platform/AndroidBridge.h"
#include "platform/SDKInterface.h"
#include "ui/CombackBubbleInfo.h"
#include "ui/MiniGameShow.h"
#include "ui/UIMatchProp.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"
#include "ui/VertexEffect.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIMatchViewBinding;

BG_UI_COMPONENT(UIMatchView, "UIMatchView");
BG_UI_BINDING(UIMatchViewBinding, "KTV_UI_MATCH",
              {{B::kTop, ui::Kind<ui::RectTransform>()},
               {B::kTopBg, ui::Kind<ui::Image>()},
               {B::kTopUi, ui::Kind<ui::CanvasGroup>()},
               {B::kScoreBg, ui::Kind<ui::Image>()},
               {B::kScoreTxt, ui::Kind<ui::Text>()},
               {B::kScoreLbl, ui::Kind<ui::Text>()},
               {B::kProBg, ui::Kind<ui::Image>()},
               {B::kPro, ui::Kind<ui::Image>()},
               {B::kStarRoot, ui::Kind<ui::RectTransform>()},
               {B::kStarLine1, ui::Kind<ui::Image>()},
               {B::kStarLine2, ui::Kind<ui::Image>()},
               {B::kStarLine3, ui::Kind<ui::Image>()},
               {B::kGoalBg, ui::Kind<ui::Image>()},
               {B::kGoalTxt, ui::Kind<ui::Text>()},
               {B::kGoalImg, ui::Kind<ui::Image>()},
               {B::kGoalDone, ui::Kind<eng::Node>()},
               {B::kMovesTxt, ui::Kind<ui::Text>()},
               {B::kMovesLbl, ui::Kind<ui::Text>()},
               {B::kBottom, ui::Kind<ui::RectTransform>()},
               {B::kBottomBg, ui::Kind<ui::Image>()},
               {B::kBottomGroup, ui::Kind<ui::RectTransform>()},
               {B::kPauseBtn, ui::Kind<ui::Button>()},
               {B::kPauseBg, ui::Kind<ui::Image>()},
               {B::kProp1, ui::Kind<ui::RectTransform>()},
               {B::kProp2, ui::Kind<ui::RectTransform>()},
               {B::kProp3, ui::Kind<ui::RectTransform>()},
               {B::kProp4, ui::Kind<ui::RectTransform>()},
               {B::kLine1, ui::Kind<ui::Image>()},
               {B::kLine2, ui::Kind<ui::Image>()},
               {B::kLine3, ui::Kind<ui::Image>()},
               {B::kCancelBtn, ui::Kind<ui::Button>()},
               {B::kCancelTxt, ui::Kind<ui::Text>()},
               {B::kMovesAd, ui::Kind<ui::RectTransform>()},
               {B::kDrill, ui::Kind<ui::RectTransform>()},
               {B::kDrillProBg, ui::Kind<ui::RectTransform>()},
               {B::kDrillPro, ui::Kind<ui::Image>()},
               {B::kDrillProTxt, ui::Kind<ui::Text>()},
               {B::kDrillStop, ui::Kind<ui::Button>()},
               {B::kDrillHint, ui::Kind<ui::RectTransform>()},
               {B::kDrillCollect, ui::Kind<ui::RectTransform>()},
               {B::kDrillGoalImg, ui::Kind<ui::Image>()},
               {B::kDrillTimeTxt, ui::Kind<ui::Text>()},
               {B::kDrillTimePro, ui::Kind<ui::Image>()},
               {B::kDrillAlarm, ui::Kind<ui::Image>()},
               {B::kDrillClose, ui::Kind<ui::Button>()},
               {B::kShowPreProp, ui::Kind<ui::RectTransform>()},
               {B::kShowTarget, ui::Kind<ui::RectTransform>()},
               {B::kShow, ui::Kind<ui::RectTransform>()},
               {B::kShowStar, ui::Kind<ui::RectTransform>()},
               {B::kShowStarPos, ui::Kind<ui::RectTransform>()},
               {B::kShowLeft, ui::Kind<ui::RectTransform>()},
               {B::kLeftPic, ui::Kind<ui::Image>()},
               {B::kLeftTxt, ui::Kind<ui::Text>()},
               {B::kLeftNum, ui::Kind<ui::Image>()},
               {B::kSkipBtn, ui::Kind<ui::Button>()},
               {B::kSkipTxt, ui::Kind<ui::Text>()},
               {B::kShowFull, ui::Kind<ui::RectTransform>()}});

void UIMatchView::DescribeFields(ui::FieldSet<UIMatchView>& f) {
    f.Field("ShowScoreText", &UIMatchView::ShowScoreText)
        .Field("ShowComboText", &UIMatchView::ShowComboText)
        .Field("MatchPropTemplate", &UIMatchView::MatchPropTemplate)
        .Field("ShowTargetRes", &UIMatchView::ShowTargetRes)
        .Field("PrePropRes", &UIMatchView::PrePropRes)
        .Field("ComebackBubbleTemplate", &UIMatchView::ComebackBubbleTemplate)
        .Field("GameAdAwardTemplate", &UIMatchView::GameAdAwardTemplate)
        .Field("StarTemplate", &UIMatchView::StarTemplate)
        .Field("BombFullTemplate", &UIMatchView::BombFullTemplate)
        .Field("RocketFullTemplate", &UIMatchView::RocketFullTemplate)
        .Field("DrillGameTemplate", &UIMatchView::DrillGameTemplate)
        .Field("NormalTopBg", &UIMatchView::NormalTopBg)
        .Field("HardTopBg", &UIMatchView::HardTopBg)
        .Field("NormalBottomBg", &UIMatchView::NormalBottomBg)
        .Field("HardBottomBg", &UIMatchView::HardBottomBg)
        .Field("NormalScoreBg", &UIMatchView::NormalScoreBg)
        .Field("HardScoreBg", &UIMatchView::HardScoreBg)
        .Field("NormalGoalBg", &UIMatchView::NormalGoalBg)
        .Field("HardGoalBg", &UIMatchView::HardGoalBg)
        .Field("NormalProBg", &UIMatchView::NormalProBg)
        .Field("HardProBg", &UIMatchView::HardProBg)
        .Field("NormalPause", &UIMatchView::NormalPause)
        .Field("HardPause", &UIMatchView::HardPause);
}

namespace {

// The two arrays are read by the same index, so their order must match. InitLayout also counts on
// it: on a turning board it moves entries 0 and 1 and hides entry 2, the line booster.
constexpr const char* kSlots[] = {B::kProp1, B::kProp2, B::kProp3, B::kProp4};
constexpr MatchPropKind kSlotKinds[] = {MatchPropKind::Bomb, MatchPropKind::Same, MatchPropKind::Horizon,
                                        MatchPropKind::Rocket};
const eng::Color kWhite{1, 1, 1, 1};

void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }
// A null sprite leaves the current picture in place, so a skin without one of its sprites keeps
// the former image instead of a blank one.
void SetSprite(ui::Image* img, const eng::SpritePtr& s) {
    if (img && s) img->setSprite(s);
}
eng::Vec2 Anchored(eng::Node* n) { return ExtensionUtil::GetAnchoredPos(n); }
void Place(eng::Node* n, eng::Vec2 p) {
    if (n) ExtensionUtil::SetAnchoredPos(n, p);
}
MatchLogic& Match() { return MatchLogic::Instance(); }
bool IsDrill() { return Match().Mode() == LevelMode::Drill; }
// A text on any node of a template instance.
ui::Text* TextOf(eng::Node* n) { return n ? n->GetComponent<ui::Text>() : nullptr; }
ui::Image* ImageOf(eng::Node* n) { return n ? n->GetComponent<ui::Image>() : nullptr; }
}  // namespace

// The screens that may be open while the back key still acts on the pause popup. GameSetting has
// to be among them, or the key could open the popup but never close it.
const std::vector<UIId>& UIMatchView::BackKeyScreens() {
    static const std::vector<UIId> ids{UIId::GameBackGround, UIId::Match, UIId::DebugInfo, UIId::GameSetting};
    return ids;
}

// Turns a collected kind into an index of one flat range: birds take 0 to 3, gems 4 to 10, the
// single kinds 11 to 16. Gem variant 2, for instance, gives 4 + 2 = 6. The result is reset first,
// so after a false return it holds only defaults. One more bird or gem variant would run into the
// next block unless the later indexes move too.
bool UIMatchView::FlyEntryOf(CollectType kind, int variant, FlyEntry& out) {
    out = {};
    switch (kind) {
        case CollectType::Bird: {
            static constexpr float kEnd[] = {0.285f, 0.285f, 0.41f, 0.76f};
            if (variant < 0 || variant > 3) return false;
            out.index = variant;
            out.endScale = kEnd[variant];
            return true;
        }
        case CollectType::Gem:
            if (variant < 0 || variant > 6) return false;
            out.index = 4 + variant;
            return true;
        case CollectType::Diamond: out.index = 11; return true;
        case CollectType::Dragon: out.index = 12; return true;
        case CollectType::Role: out.index = 13; return true;
        case CollectType::Antenna: out.index = 14; return true;
        case CollectType::Gold:
            out.index = 15;
            out.initialScale = 1;
            out.endScale = 0.8f;
            return true;
        case CollectType::CollectLighting: out.index = 16; return true;
        default: return false;
    }
}

// ---- View lifecycle ----

void UIMatchView::OnInit() {
    UIViewBase::OnInit();
    // These three positions are the fixed base for _layoutBars, which adds its offsets to them and
    // not to the current positions. Repeated layouts therefore do not push the bars further each
    // time.
    _topBarPos = Anchored(Find(kTop));
    _bottomBarPos = Anchored(Find(kBottom));
    _topContentPos = Anchored(Find(kTopUi));
    // The board camera keeps the rows below the top bar.
    if (ui::RectTransform* top = ui::RectTransform::Of(Find(kTop))) BoardCamera::Instance().TopBarUnits = top->rect().h;
    _topFadeGroup = Get<ui::CanvasGroup>(kTopUi);
    if (ui::Text* t = Get<ui::Text>(kScoreTxt)) _scoreOutline = t->node()->GetComponent<VertexEffect::CircleOutline>();
    if (ui::Text* t = Get<ui::Text>(kGoalTxt)) _goalOutline = t->node()->GetComponent<VertexEffect::CircleOutline>();
    // Kept so that FadeTopBar can change the alpha of the outlines and always start from the same
    // colour.
    if (VertexEffect::CircleOutline* o = _scoreOutline.get()) _outlineColor = o->effectColor();

    // The star marks over the bar, at the score fractions 0.32, 0.71 and 0.99 of a bar centred
    // on its anchor.
    ui::Image* pro = Get<ui::Image>(kPro);
    // Without the bar image the width counts as 0 and the three marks end up on top of each other
    // at x 0.
    const float w = pro ? ui::RectTransform::Of(pro->node())->rect().w : 0;
    // Each factor is the score fraction minus one half, as x counts from the middle of the bar:
    // 0.32 - 0.5 = -0.18. On a bar 400 wide the marks stand at -72, 84 and 196.
    static constexpr float kMarkX[] = {-0.18f, 0.21f, 0.49f};
    eng::Node* starRoot = Find(kStarRoot);
    for (int i = 0; i < 3; ++i) {
        eng::Node* mark = starRoot ? starRoot->Find(Fmt("star_{0}", i + 1)) : nullptr;
        if (!mark) continue;
        Place(mark, {w * kMarkX[i], 19.8f});
        eng::Node* show = mark->Find("show");
        _starShows[i] = show;
        if (show) {
            // The burst is made once and kept switched off under the mark; _finishStar switches it
            // on when the star lands.
            eng::Node* effect = _effect(PrefabName::KTV_EFFECT_SCORE_STAR, show);
            if (effect) {
                effect->setLocalScale(0.25f);
                effect->SetActive(false);
            }
            _starEffects[i] = effect;
        }
    }

    // Booster buttons, one under each slot.
    if (MatchPropTemplate) {
        for (int i = 0; i < 4; ++i) {
            eng::Node* slot = Find(kSlots[i]);
            if (!slot) continue;
            eng::Node* n = MatchPropTemplate.Instantiate(slot);
            UIMatchProp* prop = n ? n->GetComponent<UIMatchProp>() : nullptr;
            if (!prop) continue;
            prop->SetKind(kSlotKinds[i]);
            prop->SetEnergy(0);
            prop->Refresh(true);
            // The button goes into both lists. GetMatchProp tests the entries of _props before
            // use, while the loops over _propsView do not, so a button has to live as long as the
            // view uses it.
            _props.emplace_back(prop);
            _propsView.push_back(prop);
            _propSlotPos.push_back(Anchored(slot));
        }
    }

    BindClick(kCancelBtn, [this] { _onCancel(); });
    BindClick(kPauseBtn, [this] { _onPause(); });
    BindClick(kSkipBtn, [this] { _onSkip(); });
    BindClick(kMovesAd, [this] { _onMovesAd(); });
    // The stop button only raises the match's flag (no sound); close leaves the level.
    if (ZEventListener* stop = ZEventListener::Get(Find(kDrillStop)))
        stop->OnClick = [] { MatchLogic::Instance().DrillStopPressed = true; };
    BindClick(kDrillClose, [this] { _onDrillClose(); });
    // The endless pulse is started once here; ShowStopDrillHint merely shows and hides the node.
    if (eng::Node* hint = Find(kDrillHint))
        tw::Scale(hint, 0.8f, 0.3f).SetLoops(-1, eng::LoopType::Yoyo).SetTarget(eng::TweenTarget(hint));

    // Gold pieces reported in one frame start together at its end, even while the HUD is closed;
    // the moves shown are those at the frame's end, as on the shooter's stand.
    eng::Ref<UIMatchView> self(this);
    // The system belongs to the App and not to this view, so the lambda tests its Ref on each run,
    // and the returned id is kept for OnViewDestroy to remove it. A negative id means none is
    // registered.
    _flushSystem = eng::App::Get().AddSystem(
        eng::Phase::Late, [self] {
            if (UIMatchView* v = self.get()) {
                v->FlushGoldFlights();
                v->_refreshMoves();
            }
        },
        0, "UIMatchView.Late");
}

void UIMatchView::OnViewDestroy() {
    if (_flushSystem >= 0) eng::App::Get().RemoveSystem(_flushSystem);
    _flushSystem = -1;
    // BoardCamera is shared and outlives this view; without the reset it would go on reserving
    // rows for a bar that no longer exists.
    BoardCamera::Instance().TopBarUnits = 0;
    UIViewBase::OnViewDestroy();
}

void UIMatchView::OnShow() {
    for (UIMatchProp* p : _propsView) {
        p->SetKind(p->Kind());
        p->SetEnergy(0);
        p->Refresh(true);
    }
    // _refreshMoves computes -1 or a number from 0 up, so -2 can never equal the new value and the
    // text is sure to be written.
    _shownMoves = -2;
    _refreshMoves();
}

void UIMatchView::OnHide() {
    // The alarm loops without end, so it has to be stopped by hand when the HUD closes.
    _stopTimeAlarm();
    Show(Find(kDrill), false);
}

void UIMatchView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    if (ui::Text* t = Get<ui::Text>(kCancelTxt)) lang.SetText(t, "Cancel");
    if (ui::Text* t = Get<ui::Text>(kSkipTxt)) lang.SetText(t, "TapToSkip");
    if (ui::Text* t = Get<ui::Text>(kScoreLbl)) lang.SetText(t, "Score");
    if (ui::Text* t = Get<ui::Text>(kMovesLbl)) lang.SetText(t, "Moves");
    if (ui::Text* t = Get<ui::Text>(kLeftTxt)) lang.SetText(t, "Moves");
    for (UIMatchProp* p : _propsView) p->RefreshText();
}

// At most one star and one banner leave their queues per frame, and each waits until the flag of
// the one before it is cleared. The drill clock stands still once the match has ended.
void UIMatchView::OnUpdate() {
    if (IsDrill() && Match().State() != MatchState::End) _updateDrillClock();
    if (!_starLaunching && !_starQueue.empty()) {
        int mark = _starQueue.front();
        _starQueue.erase(_starQueue.begin());
        _startStar(mark);
    }
    if (!_fullHintShowing && !_fullHintQueue.empty()) {
        bool isBomb = _fullHintQueue.front();
        _fullHintQueue.erase(_fullHintQueue.begin());
        // Set before the routine starts, so that the next frame cannot start a second banner; the
        // routine clears it as its last step.
        _fullHintShowing = true;
        RoutineTask::Get()->Run(_fullHintRoutine(eng::Ref<UIMatchView>(this), isBomb));
    }
    _checkBackKey();
}

// ---- Skin, banner and bars ----

void UIMatchView::SetHardSkin(LevelDifficulty difficulty) {
    // There are just two skins: each difficulty other than Normal gets the hard one.
    const bool hard = difficulty != LevelDifficulty::Normal;
    SetSprite(Get<ui::Image>(kTopBg), hard ? HardTopBg : NormalTopBg);
    SetSprite(Get<ui::Image>(kBottomBg), hard ? HardBottomBg : NormalBottomBg);
    SetSprite(Get<ui::Image>(kScoreBg), hard ? HardScoreBg : NormalScoreBg);
    SetSprite(Get<ui::Image>(kProBg), hard ? HardProBg : NormalProBg);
    SetSprite(Get<ui::Image>(kGoalBg), hard ? HardGoalBg : NormalGoalBg);
    SetSprite(Get<ui::Image>(kPauseBg), hard ? HardPause : NormalPause);
    for (UIMatchProp* p : _propsView) p->SetHardSkin(hard);
}

// A banner counts as shown only if the platform allows it and its height is above 0. This stores
// the answer for _layoutBars and GetTapToSkipPos but moves nothing itself, so a change needs a new
// layout to be seen.
void UIMatchView::RefreshBanner() {
    _bannerShown = AndroidBridge::CanShowBanner() && ScreenAdapter::GetBannerHeight() > 0;
    BoardCamera::Instance().BannerShown = _bannerShown;
    if (_bannerShown) AndroidBridge::ShowBanner();
    else AndroidBridge::HideBanner();
}

// Moves the top bar down by the upper share of the tall-screen margin, and the bottom bar up above
// the banner or the lower margin. The margins are fractions of the height and become HUD units by
// multiplying with h.
void UIMatchView::_layoutBars() {
    ui::RectTransform* front = UIViewRoot::Instance ? UIViewRoot::Instance->GetFrontRoot() : nullptr;
    const float h = front ? front->rect().h : UIViewRoot::DesignHeight;
    const float total = ScreenAdapter::TallMargin(), bottom = ScreenAdapter::TallMarginBottom();
    // The banner height comes in the same unit as the screen height, so their quotient is a plain
    // fraction: 150 of 2400 gives 0.0625. A height of 0 is kept out of the division.
    const float b = _bannerShown && ScreenAdapter::Height() > 0
                        ? static_cast<float>(ScreenAdapter::GetBannerHeight()) / static_cast<float>(ScreenAdapter::Height())
                        : 0.0f;
    // With h 1600, a total margin of 0.1 and a bottom share of 0.04, the bar goes down by 1600 *
    // 0.06 = 96. A bottom share above the total gives 0, never an upward move.
    const float d = h * std::max(0.0f, total - bottom);
    Place(Find(kTop), {_topBarPos.x, _topBarPos.y - d});
    ZLog::LogFormat("top_offset {0} -_topUIInitPos.y {1}", d, -_topContentPos.y);
    // The backdrop appears once the bar has moved down at least as far as the content's own offset
    // in the template.
    const bool band = d >= -_topContentPos.y;
    Show(Find(kTopBg), band);
    // Below the threshold the content goes up by the same d by which the bar goes down, so the two
    // cancel out: with a content y of -60 and d 20 it is set to -40. At d 60 both branches give 0,
    // so there is no jump where the backdrop switches on.
    Place(Find(kTopUi), {_topContentPos.x, band ? 0.0f : d + _topContentPos.y});
    BoardCamera::Instance().TopBarBackdropShown = band;
    // The larger of banner and lower margin counts, not their sum, as both take up the same strip.
    // With h 1600, b 0.0625 and bottom 0.04 the bar rises by 100 + 7 = 107.
    Place(Find(kBottom), {_bottomBarPos.x, _bottomBarPos.y + h * std::max(b, bottom) + 7});
}

void UIMatchView::RefreshTopLayout() { _layoutBars(); }

// Fits the HUD to the mode of the current level, which must therefore be set before the call.
// Everything one mode changes is set again for the other, so the same view can go from one level
// to the next.
void UIMatchView::InitLayout() {
    const bool drill = IsDrill();
    if (ui::RectTransform* rt = ui::RectTransform::Of(node())) {
        // A drill level uses the whole parent area; the other modes stay inside the safe area.
        // Offset max is negative because it pulls the top edge down.
        if (drill || !UIViewRoot::Instance) {
            rt->setOffsetMin({0, 0});
            rt->setOffsetMax({0, 0});
        } else {
            rt->setOffsetMin({0, UIViewRoot::Instance->GetSafeAreaBottom()});
            rt->setOffsetMax({0, -UIViewRoot::Instance->GetSafeAreaTop()});
        }
    }
    _layoutBars();
    Show(Find(kTop), !drill);
    Show(Find(kBottom), !drill);
    Show(Find(kDrill), drill);
    Show(Find(kDrillClose), drill);
    Show(Find(kDrillAlarm), drill);
    _stopTimeAlarm();
    // _stopTimeAlarm returns early when no alarm was created and then leaves the glow alone, so
    // its alpha is cleared here in either case.
    if (ui::Image* alarm = Get<ui::Image>(kDrillAlarm)) alarm->setAlpha(0);
    if (drill) _setupDrill();
    const bool rotate = Match().Mode() == LevelMode::Rotate;
    for (size_t i = 0; i < _propSlotPos.size() && i < 4; ++i) {
        eng::Node* slot = Find(kSlots[i]);
        if (!slot) continue;
        // A turning board has no room for the line booster: Bomb and Same move one slot right.
        if (rotate && i < 2) Place(slot, _propSlotPos[i + 1]);
        else Place(slot, _propSlotPos[i]);
        Show(slot, !(rotate && i == 2));
    }
    _refreshMoves();
}

// ---- Score and stars ----

void UIMatchView::SetScore(int score) {
    if (ui::Text* t = Get<ui::Text>(kScoreTxt)) t->setText(std::to_string(score));
    const int maxScore = Match().MaxScore();
    // A maximum of 0 is read as 1, which avoids a division by zero. Only the bar's fill is capped
    // at 1; the star count is taken from the uncapped ratio.
    const float r = static_cast<float>(score) / static_cast<float>(std::max(1, maxScore));
    if (ui::Image* pro = Get<ui::Image>(kPro)) pro->setFillAmount(std::min(1.0f, r));
    const int s = GameUtil::GetStarsOfRatio(r);
    if (score != 0) {
        // Queues each mark passed since the last call, so one big shot can bring several: with 1
        // star shown and 3 reached, marks 1 and 2 are queued. Since _shownStars never goes down
        // here, a repeated score does not launch a star twice.
        for (int i = _shownStars; i < s; ++i) _starQueue.push_back(i);
        _shownStars = std::max(_shownStars, s);
        return;
    }
    // A score of 0 darkens all the marks for a new start. The star count and the queue are not
    // touched here; ResetHud clears those.
    for (int i = 0; i < 3; ++i) {
        Show(_starShows[i].get(), false);
        Show(_starEffects[i].get(), false);
    }
}

void UIMatchView::_startStar(int mark) {
    if (mark < 0 || mark > 2) return;
    // The two values run for different spans: _starLaunching holds back the next star until
    // shortly before this one lands, while _starsPending counts the star until _finishStar has
    // run.
    _starLaunching = true;
    ++_starsPending;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_GET_STAR);
    eng::Node* layer = Find(kShowStar);
    eng::Node* star = _make(StarTemplate, layer);
    if (!star) {
        // Nothing to fly: the mark lights at once.
        _starLaunching = false;
        _finishStar(mark);
        return;
    }
    _effect(PrefabName::KTV_EFFECT_GAME_STAR_BG, star);
    const eng::Vec2 start = Anchored(Find(kShowStarPos));
    Place(star, start);
    star->setLocalScale(0.0f);
    // The target is converted into the coordinates of the star's own layer, since the mark sits
    // under another parent.
    const eng::Vec2 target = _uiToLayer(layer, _starShows[mark].get());
    // An older flight to the same mark is brought to its end first. This has to come before
    // _starFlying takes the new star, because _finishStar destroys whatever star is stored there.
    if (_starSequences[mark].valid() && _starSequences[mark].IsActive()) _starSequences[mark].Complete();
    _starSequences[mark] = {};
    _starFlying[mark] = star;

    eng::Ref<UIMatchView> self(this);
    eng::Ref<eng::Node> starRef(star);
    // The star pops up in 0.2 s, wobbles for 0.56 s (0.07 + 3 * 0.14 + 0.07) and flies for 0.5 s,
    // so it lands at 1.26 s.
    eng::Sequence seq = tw::NewSequence();
    seq.Append(tw::Scale(star, 1.0f, 0.2f).SetEase(eng::Ease::OutBack));
    static constexpr float kAngles[] = {15, -15, 15, -15, 0};
    static constexpr float kTimes[] = {0.07f, 0.14f, 0.14f, 0.14f, 0.07f};
    for (int i = 0; i < 5; ++i) seq.Append(tw::LocalRotateZ(star, kAngles[i], kTimes[i]).SetEase(eng::Ease::Linear));
    // At 0.7 s, just before the flight begins at 0.76 s, the trail is attached to the star. The
    // star may have been destroyed by then; _effect does nothing for a null parent.
    seq.InsertCallback(0.7f, [self, starRef] {
        if (UIMatchView* v = self.get()) v->_effect(PrefabName::KTV_EFFECT_FIREFLY, starRef.get());
    });
    BezierMoveData move(star);
    move.startPos = start;
    move.endPos = target;
    // The bend is half the distance and takes its sign from the direction: a target to the right
    // gets a positive offset, one to the left a negative. From (0, 0) to (-300, 400) the distance
    // is 500 and the offset -250.
    move.curveOffset = eng::Vec2::Distance(start, target) * 0.5f * (start.x <= target.x ? 1.0f : -1.0f);
    move.duration = 0.5f;
    move.ease = eng::Ease::OutSine;
    move.useAnchoredPos = true;
    seq.Append(GameUtil::BezierMoveTween(move));
    seq.Join(tw::Scale(star, 0.28f, 0.5f).SetEase(eng::Ease::Linear));
    // The next star may start 0.11 s before this one lands, so several stars follow each other
    // without a gap.
    seq.InsertCallback(1.15f, [self] {
        if (UIMatchView* v = self.get()) v->_starLaunching = false;
    });
    seq.OnComplete([self, mark] {
        if (UIMatchView* v = self.get()) v->_finishStar(mark);
    });
    _starSequences[mark] = seq;
}

// The common end of each star, whether it flew or could not be made. It expects a mark from 0 to
// 2, which _startStar has checked.
void UIMatchView::_finishStar(int mark) {
    _starsPending = std::max(0, _starsPending - 1);
    Show(_starShows[mark].get(), true);
    if (eng::Node* star = _starFlying[mark].get()) eng::Node::Destroy(star);
    _starFlying[mark] = nullptr;
    if (eng::Node* effect = _starEffects[mark].get()) {
        // Switching off and on again restarts the burst even if it is still active from an earlier
        // star.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    static constexpr AudioName kSounds[] = {AudioName::KTV_SOUND_GAME_STAR_1, AudioName::KTV_SOUND_GAME_STAR_2,
                                            AudioName::KTV_SOUND_GAME_STAR_3};
    SoundMgr::Instance().PlaySound(kSounds[mark]);
}

// ---- Goal counter ----

void UIMatchView::SetGoal(CollectType kind, int count) {
    if (ui::Image* icon = Get<ui::Image>(kGoalImg)) {
        icon->setSprite(ResRef::GetGoalSprite(kind));
        icon->node()->setLocalScale(kind == CollectType::Gem ? 1.2f : 1.0f);
    }
    if (ui::Image* icon = Get<ui::Image>(kDrillGoalImg)) icon->setSprite(ResRef::GetGoalSprite(kind));
    _goalCount = count;
    // Subtracting nothing redraws the counter from the new count. In drill levels the text also
    // needs the match's goal total, so that has to be set before this call.
    ReduceGoal(0);
}

void UIMatchView::ReduceGoal(int n) {
    _goalCount -= n;
    if (!IsDrill()) {
        if (ui::Text* t = Get<ui::Text>(kGoalTxt)) {
            t->setText(std::to_string(_goalCount));
            // At 0 or below the number is hidden and the done mark takes its place, so an
            // overshoot never shows a negative number.
            t->node()->SetActive(_goalCount > 0);
        }
        Show(Find(kGoalDone), _goalCount <= 0);
        return;
    }
    const int total = Match().GoalTotal();
    // _goalCount holds what is still missing, while the drill panel shows what has been collected:
    // a total of 20 with 5 left reads 15/20 and fills the bar to 0.75.
    const int done = total - _goalCount;
    if (ui::Text* t = Get<ui::Text>(kDrillProTxt)) t->setText(Fmt("{0}/{1}", done, total));
    if (ui::Image* pro = Get<ui::Image>(kDrillPro)) pro->setFillAmount(total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 0.0f);
}

// ---- Drill panel ----

MiniGameShow* UIMatchView::DrillShow() const { return _drillShow.get(); }

bool UIMatchView::TimeAlarmRunning() const { return _timeAlarm.valid() && _timeAlarm.IsActive(); }

void UIMatchView::_setupDrill() {
    // The alarm starts only when the time drops from above 10 to below it. With 0 as the previous
    // value the first frame of a level cannot set it off.
    _lastTimeLeft = 0;
    // The clock's first frame writes its text.
    _lastTimeText = -1e9f;
    eng::Node* panel = Find(kDrill);
    // The character is made once and kept for later drill levels; Begin below starts it afresh
    // each time.
    if (!_drillShow && panel && DrillGameTemplate) {
        eng::Node* character = DrillGameTemplate.Instantiate(panel);
        MiniGameShow* show = character ? character->GetComponent<MiniGameShow>() : nullptr;
        // As the first child it is drawn behind the other parts of the panel.
        if (character) character->SetSiblingIndex(0);
        // An instance without its component is useless and is removed at once. _drillShow then
        // stays null, so the next drill level tries again.
        if (character && !show) {
            ZLog::ErrorFormat("UIMatchView.InitLayout failed, {0} has no MiniGameShow", DrillGameTemplate.name());
            eng::Node::Destroy(character);
        }
        _drillShow = show;
    }
    if (MiniGameShow* show = _drillShow.get()) show->Begin();
    // Goal progress and its stop button above the character; goal pictures above both.
    ui::Canvas* own = node()->GetComponent<ui::Canvas>();
    if (!own) return;
    if (eng::Node* bars = Find(kDrillProBg)) {
        // The bars get a canvas of their own, so they also need their own raycaster for the stop
        // button to receive taps. The goal pictures below take no taps and get none.
        bars->GetOrAddComponent<ui::GraphicRaycaster>();
        ui::Canvas* c = bars->GetOrAddComponent<ui::Canvas>();
        c->setOverrideSorting(true);
        c->sortingLayerID = own->sortingLayerID;
        c->sortingOrder = own->sortingOrder + 30;
    }
    if (eng::Node* targets = Find(kShowTarget)) {
        ui::Canvas* c = targets->GetOrAddComponent<ui::Canvas>();
        c->setOverrideSorting(true);
        c->sortingLayerID = own->sortingLayerID;
        c->sortingOrder = own->sortingOrder + 31;
    }
}

void UIMatchView::_updateDrillClock() {
    MatchLogic& match = Match();
    const float t = static_cast<float>(eng::Time::time());
    const float s = match.DrillStartTime;
    const float limit = static_cast<float>(match.DrillTimeLimit());
    // A negative start time means the clock has not started, and the full limit is shown. With a
    // start at 100, a limit of 60 and the time at 155, 5 seconds are left; after the limit it
    // stays at 0.
    const float left = s >= 0 ? std::max(0.0f, s + limit - t) : limit;
    // Compares with the previous frame, so the alarm starts on the crossing and not again on each
    // frame below 10. The old value must be read before the next line replaces it.
    if (left < 10 && _lastTimeLeft > 10) _startTimeAlarm();
    _lastTimeLeft = left;
    _setDrillTimeFill(limit > 0 ? left / limit : 0.0f);
    // The bar moves every frame, but the text is written at most ten times a second. Fractions are
    // cut off: 75.9 seconds show as 01:15.
    if (t - _lastTimeText >= 0.1f) {
        const int whole = static_cast<int>(left);
        if (ui::Text* text = Get<ui::Text>(kDrillTimeTxt)) text->setText(Fmt("{0:D2}:{1:D2}", whole / 60, whole % 60));
        _lastTimeText = t;
    }
}

void UIMatchView::_setDrillTimeFill(float fraction) {
    if (ui::Image* bar = Get<ui::Image>(kDrillTimePro)) bar->setFillAmount(fraction);
    if (MiniGameShow* show = _drillShow.get()) show->SetProgress(fraction);
}

void UIMatchView::_startTimeAlarm() {
    // A second start would overwrite the handle of a running endless sequence, and _stopTimeAlarm
    // could no longer reach it.
    if (TimeAlarmRunning()) return;
    ui::Image* alarm = Get<ui::Image>(kDrillAlarm);
    if (!alarm) return;
    _timeAlarm = tw::NewSequence();
    // Two flashes of one second up and one second down each, repeated until _stopTimeAlarm ends
    // them.
    for (float a : {1.0f, 0.0f, 1.0f, 0.0f}) _timeAlarm.Append(tw::FadeTo(alarm, a, 1.0f).SetEase(eng::Ease::Linear));
    _timeAlarm.SetLoops(-1);
    _timeAlarm.SetTarget(eng::TweenTarget(alarm->node()));
}

void UIMatchView::_stopTimeAlarm() {
    if (!_timeAlarm.valid()) return;
    _timeAlarm.Kill();
    _timeAlarm = {};
    // Killing the sequence leaves the glow at the brightness it had at that moment, so it is
    // cleared by hand.
    if (ui::Image* alarm = Get<ui::Image>(kDrillAlarm)) alarm->setAlpha(0);
}

void UIMatchView::SetDrillTopOffset(float offset) {
    const float o = std::max(0.0f, offset);
    Place(Find(kDrill), {0, -o});
    ui::RectTransform* panel = Get<ui::RectTransform>(kDrill);
    ui::RectTransform* alarm = Get<ui::RectTransform>(kDrillAlarm);
    const float h = panel ? panel->rect().h : 0.0f;
    // The glow covers the screen below the panel.
    if (alarm) alarm->setOffsetMax({0, -(o + h)});
}

void UIMatchView::ShowStopDrillHint(bool show) {
    // The hint replaces the alarm. Hiding the hint does not bring the alarm back.
    if (show) _stopTimeAlarm();
    Show(Find(kDrillHint), show);
}

void UIMatchView::EndDrillShow(bool won) {
    SoundMgr::Instance().PlayBgm(AudioName::KTV_SOUND_GAME);
    MiniGameShow* show = _drillShow.get();
    // After a loss the character plays its end without a callback, so only a win reports back to
    // the match from here.
    if (!won) {
        if (show) show->End(false, nullptr);
        return;
    }
    // The win ends the match's wait once, and only for the board it was won on.
    const BoardToken board(Match().Grid());
    auto done = [board] {
        if (board) MatchLogic::Instance().DrillOverDone();
    };
    if (!show) {
        // Without its character the win would never end.
        ZLog::WarnFormat("UIMatchView.EndDrillShow failed, no drill character from {0}",
                         DrillGameTemplate.name().empty() ? std::string("DrillGameTemplate") : DrillGameTemplate.name());
        done();
        return;
    }
    show->End(true, done);
}

void UIMatchView::_onDrillClose() {
    MatchLogic& match = Match();
    BubbleGrid* grid = match.Grid();
    // The tap is ignored unless the match is in play and the board is at rest, with nothing
    // falling and no locks held. This keeps the level from being left in the middle of a move.
    if (match.State() != MatchState::Play || !grid || grid->GetFallCount() > 0 || grid->GetLockCount() > 0) return;
    match.QuitToMain(false);
}

// ---- Booster row ----

UIMatchProp* UIMatchView::GetMatchProp(MatchPropKind kind) const {
    // Gives null when no live button has this kind, so callers have to test the result.
    for (const auto& p : _props)
        if (UIMatchProp* prop = p.get(); prop && prop->Kind() == kind) return prop;
    return nullptr;
}

// The booster row and the cancel button exclude each other; None brings the row back.
void UIMatchView::ShowPropCancel(MatchPropKind kind) {
    const bool loaded = kind != MatchPropKind::None;
    Show(Find(kBottomGroup), !loaded);
    Show(Find(kCancelBtn), loaded);
}

void UIMatchView::_onCancel() {
    if (Match().State() != MatchState::Play) return;
    // The shooter announces the unload (OnUseProp), which swaps the row back.
    ShootManager::Instance().UseProp(MatchPropKind::None, false, false);
}

void UIMatchView::OnPropBought(bool hasArgument, PropType kind) {
    for (UIMatchProp* p : _propsView) {
        // Emptying the bars also decides what the Use call below draws on: a full bar would be
        // spent first, an empty one leads to the stock just bought.
        p->SetEnergy(0);
        p->Refresh(true);
    }
    // Without an argument the purchase only refreshes the buttons. With one, the bought booster is
    // loaded at once, after Refresh has counted the new stock.
    if (!hasArgument) return;
    const MatchPropKind bought = UIMatchProp::KindOfStock(kind);
    if (bought == MatchPropKind::None) return;
    if (UIMatchProp* p = GetMatchProp(bought)) p->Use();
}

void UIMatchView::QueueEnergyPropHint(bool isBomb) {
    const MatchPropKind kind = isBomb ? MatchPropKind::Bomb : MatchPropKind::Rocket;
    // The bar and the match state are tested only on queueing; a banner already in the queue is
    // shown even if the energy has been spent meanwhile.
    for (UIMatchProp* p : _propsView)
        if (p->Kind() == kind && p->Energy() >= p->MaxEnergy() && Match().State() != MatchState::End)
            _fullHintQueue.push_back(isBomb);
}

// Plays one banner and then frees the queue. The view can disappear during the wait, so it is
// fetched again from self afterwards and v is not used past that point.
eng::Routine UIMatchView::_fullHintRoutine(eng::Ref<UIMatchView> self, bool isBomb) {
    UIMatchView* v = self.get();
    if (!v) co_return;
    eng::Node* banner = v->_make(isBomb ? v->BombFullTemplate : v->RocketFullTemplate, v->Find(kShowFull));
    // Without a template there is nothing to wait for; the routine goes straight on to clear the
    // flag, so the queue cannot get stuck.
    if (banner) {
        Place(banner, {0, 0});
        banner->setLocalScale(0.0f);
        ui::Image* img = ImageOf(banner);
        if (img) img->setAlpha(0);
        // Grows past its size and settles within 0.3 s, stands for 0.5 s and shrinks in 0.15 s, so
        // a banner takes 0.95 s.
        eng::Sequence seq = tw::NewSequence();
        seq.Append(tw::Scale(banner, 1.3f, 0.24375f).SetEase(eng::Ease::Linear));
        if (img) seq.Join(tw::FadeTo(img, 1.0f, 0.13f).SetEase(eng::Ease::Linear));
        seq.Append(tw::Scale(banner, 1.0f, 0.05625f).SetEase(eng::Ease::Linear));
        seq.AppendInterval(0.5f);
        seq.Append(tw::Scale(banner, 0.0f, 0.15f).SetEase(eng::Ease::Linear));
        if (img) seq.Join(tw::FadeTo(img, 0.0f, 0.15f).SetEase(eng::Ease::Linear));
        co_await seq;
        eng::Node::Destroy(banner);
    }
    if (UIMatchView* live = self.get()) live->_fullHintShowing = false;
}

void UIMatchView::ResetHud() {
    for (UIMatchProp* p : _propsView) {
        p->SetEnergy(0);
        p->Refresh(true);
        p->ShowArrow(false);
    }
    _shownStars = 0;
    _starQueue.clear();
    for (int i = 0; i < 3; ++i) {
        // Each slot is emptied before its sequence is completed, so no stale handle remains.
        // Landing a star lights its mark, and ResetHud does not darken the marks; SetScore(0) does
        // that and so belongs after this call.
        eng::Sequence seq = _starSequences[i];
        _starSequences[i] = {};
        if (seq.valid() && seq.IsActive()) seq.Complete();
    }
    // Cleared by hand, so that a flight cut short cannot hold back the first star of the next
    // level.
    _starLaunching = false;
    ShowAdd5BallsButton(false);
    // A bonus cut short by the clear never sent its end.
    Show(Find(kSkipBtn), false);
}

// ---- Pause and back key ----

void UIMatchView::SetPaused(bool open) {
    // The shooter is paused under its own reason, which leaves pauses set for other reasons
    // untouched.
    ShootManager::Instance().IsPaused.Set(PauseReason::PausePopup, open);
    if (open) UIMgr::Instance().Open(UIId::GameSetting, MakeUIArgs(MatchLogic::Instance().Difficulty()));
    else UIMgr::Instance().Close(UIId::GameSetting);
}

void UIMatchView::_onPause() {
    if (Match().State() == MatchState::Play) SetPaused(true);
}

void UIMatchView::_checkBackKey() {
    if (!eng::Input::backPressed()) return;
    // The key works only during play and with no other screen open. It is also ignored while the
    // popup is busy, so a quick second press cannot cut into its opening or closing.
    if (!UIMgr::Instance().IsNoUIOpenExcept(BackKeyScreens()) || Match().State() != MatchState::Play) return;
    UICtrlBase* pause = UIMgr::Instance().GetCtrl(UIId::GameSetting);
    if (!pause || pause->IsBusy) return;
    // The same key opens and closes, depending on what the popup currently shows.
    SetPaused(!pause->IsOpen);
}

// ---- Moves ----

void UIMatchView::_refreshMoves() {
    // Drill levels count seconds, not moves.
    const int moves = IsDrill() ? -1 : std::max(0, Match().Moves());
    // This runs at the end of every frame, so an unchanged number returns here without touching
    // the text.
    if (moves == _shownMoves) return;
    _shownMoves = moves;
    if (ui::Text* t = Get<ui::Text>(kMovesTxt)) t->setText(moves < 0 ? std::string("-") : std::to_string(moves));
}

void UIMatchView::PlayFiveBallsLeft() {
    eng::Node* left = Find(kShowLeft);
    // Placed two world units above the shooter. Without a shooter the node stays where it was.
    if (Match().Shooter()) Place(left, _shooterHudPoint(2));
    ui::Image* pic = Get<ui::Image>(kLeftPic);
    ui::Image* num = Get<ui::Image>(kLeftNum);
    if (!pic || !num) return;
    eng::Node* p = pic->node();
    eng::Node* n = num->node();
    // A replay stops the tweens still running on both nodes before their start values are set.
    // This finds the sequences below because each one is given its node as target.
    eng::Tweens::Kill(eng::TweenTarget(p));
    eng::Tweens::Kill(eng::TweenTarget(n));
    p->setLocalScale(0.0f);
    n->setLocalScale(1.5f);
    Place(n, {0, 0});
    pic->setAlpha(0);
    num->setAlpha(0);
    p->SetActive(true);
    n->SetActive(true);
    // The picture and the number run in step: both finish growing at 0.45 s, stretch, rest for 0.5
    // s and vanish at 1.65 s. Changing a time in one sequence needs the same change in the other.
    eng::Sequence a = tw::NewSequence();
    a.Append(tw::Scale(p, 1.5f, 0.25f).SetEase(eng::Ease::Linear));
    a.Join(tw::FadeTo(pic, 1.0f, 0.2f).SetEase(eng::Ease::Linear));
    a.Append(tw::Scale(p, 1.0f, 0.2f).SetEase(eng::Ease::Linear));
    a.Append(tw::ScaleX(p, 1.2f, 0.167f).SetEase(eng::Ease::OutSine));
    a.Append(tw::ScaleX(p, 1.0f, 0.083f).SetEase(eng::Ease::InSine));
    a.AppendInterval(0.5f);
    a.Append(tw::ScaleX(p, 1.2f, 0.15f).SetEase(eng::Ease::OutSine));
    a.Append(tw::Scale(p, 0.0f, 0.3f).SetEase(eng::Ease::InSine));
    a.Join(tw::FadeTo(pic, 0.2f, 0.3f).SetEase(eng::Ease::InSine));
    a.SetTarget(eng::TweenTarget(p));
    // Starts 0.1 s late but takes 0.35 s to settle, and so meets the picture at 0.45 s. It
    // stretches in height where the picture stretches in width.
    eng::Sequence b = tw::NewSequence();
    b.AppendInterval(0.1f);
    b.Append(tw::Scale(n, 1.0f, 0.35f).SetEase(eng::Ease::InCubic));
    b.Join(tw::FadeTo(num, 1.0f, 0.15f).SetEase(eng::Ease::Linear));
    b.Append(tw::ScaleY(n, 1.2f, 0.167f).SetEase(eng::Ease::OutSine));
    b.Append(tw::ScaleY(n, 1.0f, 0.083f).SetEase(eng::Ease::InSine));
    b.AppendInterval(0.5f);
    b.Append(tw::ScaleY(n, 1.2f, 0.15f).SetEase(eng::Ease::OutSine));
    b.Append(tw::Scale(n, 0.0f, 0.3f).SetEase(eng::Ease::InSine));
    if (ui::RectTransform* rt = ui::RectTransform::Of(n)) b.Join(tw::AnchorMoveY(rt, 800, 0.3f).SetEase(eng::Ease::OutSine));
    b.Join(tw::FadeTo(num, 0.2f, 0.3f).SetEase(eng::Ease::OutSine));
    b.SetTarget(eng::TweenTarget(n));
}

void UIMatchView::ShowAdd5BallsButton(bool show) {
    eng::Node* offer = Find(kMovesAd);
    if (!offer) return;
    // A replay's moves are its records.
    if (Match().IsReplaying) show = false;
    if (!show) {
        if (_add5Pulse.valid()) _add5Pulse.Kill();
        _add5Pulse = {};
        offer->SetActive(false);
        return;
    }
    offer->SetActive(true);
    // A repeated call starts over from scale 0, so the earlier pop or pulse has to be stopped
    // first or both would drive the same scale.
    if (_add5Pulse.valid()) _add5Pulse.Kill();
    offer->setLocalScale(0.0f);
    eng::Ref<UIMatchView> self(this);
    eng::Ref<eng::Node> ref(offer);
    _add5Pulse = tw::NewSequence();
    _add5Pulse.Append(tw::Scale(offer, 1.0f, 0.3f).SetEase(eng::Ease::OutBack));
    // The pop must play once and the pulse forever, so they are two sequences. The callback puts
    // the second into the same handle, which lets a later hide stop whichever is running.
    _add5Pulse.AppendCallback([self, ref] {
        UIMatchView* v = self.get();
        eng::Node* n = ref.get();
        if (!v || !n) return;
        v->_add5Pulse = tw::NewSequence();
        // Width and height change in opposite directions, one second each way, which makes the
        // button look squashed and stretched in turn.
        v->_add5Pulse.Append(tw::Scale(n, eng::Vec3{1.05f, 0.95f, 1}, 1.0f).SetEase(eng::Ease::Linear));
        v->_add5Pulse.Append(tw::Scale(n, eng::Vec3{0.95f, 1.05f, 1}, 1.0f).SetEase(eng::Ease::Linear));
        v->_add5Pulse.SetLoops(-1);
    });
    AdjustMgr::Instance().LogEvent("2_gameing_add5balls_video_button_imp");
}

void UIMatchView::_onMovesAd() {
    AdjustMgr::Instance().LogEvent("2_gameing_add5balls_video_button_click");
    SDKInterface::TrackTA("ad_click_button", {{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::MovesLeft)}});
    SDKInterface::PlayVideo(VideoAdReason::MovesLeft);
}

void UIMatchView::OnAdd5BallsReward() {
    Match().CostMoves(-3, true);
    ShowAdd5BallsButton(false);
}

// ---- Top bar fade, tap to skip ----

void UIMatchView::FadeTopBar(bool aiming) {
    if (_topFade.valid()) _topFade.Kill();
    _topFade = {};
    ui::CanvasGroup* group = _topFadeGroup.get();
    if (!group) return;
    const float target = aiming ? 0.1f : 1.0f;
    // The fade starts from the present alpha, so a change of mind halfway does not jump. Its
    // duration follows the distance: from 1 to 0.1 it takes 0.27 s, from 0.55 back to 1 only 0.135
    // s.
    const float current = group->alpha();
    eng::Ref<UIMatchView> self(this);
    eng::Ref<ui::CanvasGroup> g(group);
    const eng::Color base = _outlineColor;
    _topFade = tw::Float(eng::TweenTarget(group->node()), current, target, std::fabs(target - current) * 0.3f,
                         [self, g, base](float a) {
                             UIMatchView* v = self.get();
                             if (ui::CanvasGroup* cg = g.get()) cg->setAlpha(a);
                             if (!v) return;
                             // The outlines are given the same alpha as the group on every step,
                             // always computed from the stored base colour so that nothing adds up
                             // over several fades.
                             if (auto* o = v->_scoreOutline.get()) o->setEffectColor(base.WithAlpha(a));
                             if (auto* o = v->_goalOutline.get()) o->setEffectColor(base.WithAlpha(a));
                         })
                   .OnComplete([self] {
                       if (UIMatchView* v = self.get()) v->_topFade = {};
                   });
}

// The height of the skip text above the bottom edge: the greater of 80 units over the banner and
// the point two world units below the shooter.
eng::Vec2 UIMatchView::GetTapToSkipPos() {
    ui::RectTransform* front = UIViewRoot::Instance ? UIViewRoot::Instance->GetFrontRoot() : nullptr;
    const float h = front ? front->rect().h : UIViewRoot::DesignHeight;
    const float b = _bannerShown && ScreenAdapter::Height() > 0
                        ? static_cast<float>(ScreenAdapter::GetBannerHeight()) / static_cast<float>(ScreenAdapter::Height())
                        : 0.0f;
    // The shooter's point counts from the middle of the screen, so half the height is added. With
    // h 1600, a banner of 0.0625 and the shooter point at -500, the choice is between 180 and 300,
    // and 300 wins.
    const float m = Match().Shooter() ? h * 0.5f + _shooterHudPoint(-2).y : 0.0f;
    return {0, std::max(b * h + 80, m)};
}

// Showing the hint also hides the bottom bar, but hiding the hint does not bring it back;
// InitLayout shows the bar again for the next level that is not a drill.
void UIMatchView::ShowTapToSkip(bool show) {
    if (show) {
        Place(Find(kSkipTxt), GetTapToSkipPos());
        Show(Find(kBottom), false);
    }
    Show(Find(kSkipBtn), show);
}

void UIMatchView::_onSkip() {
    Match().SkipMovesBonus();
    ShowTapToSkip(false);
}

// ---- Points between the board and the HUD ----

eng::Vec2 UIMatchView::_toLayer(eng::Node* layer, eng::Vec2 screen) {
    ui::RectTransform* rt = layer ? ui::RectTransform::Of(layer) : nullptr;
    eng::Vec2 local{};
    if (rt) ui::ScreenPointToLocalPointInRectangle(*rt, screen, UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr, local);
    return local;
}

eng::Vec2 UIMatchView::_uiToLayer(eng::Node* layer, eng::Node* uiNode) {
    if (!uiNode) return {};
    return _toLayer(layer, ui::WorldToScreenPoint(nullptr, uiNode->position().xy()));
}

// Goes through the screen: the board camera projects the world point, then the UI camera brings it
// into kShow. The result is expressed in that layer's coordinates.
eng::Vec2 UIMatchView::WorldToHudPoint(eng::Vec3 world) {
    eng::Camera* cam = SceneRoots::Instance().GetCamera();
    const eng::Vec2 screen = cam ? cam->WorldToScreen(world.xy()) : ui::WorldToScreenPoint(nullptr, world.xy());
    return _toLayer(Find(kShow), screen);
}

// The offset is added in world units before the projection, so its size on the HUD follows the
// board camera. Without a shooter the result is (0, 0), which is why the callers here test for one
// first.
eng::Vec2 UIMatchView::_shooterHudPoint(float dy) {
    eng::Node* shooter = Match().Shooter();
    if (!shooter) return {};
    eng::Vec3 p = shooter->position();
    return WorldToHudPoint({p.x, p.y + dy, p.z});
}

eng::Node* UIMatchView::_effect(PrefabName id, eng::Node* parent) {
    return parent ? ResRef::GetPrefab(id).Instantiate(parent) : nullptr;
}

// Returns null for an unset or empty template and for a missing parent, so each caller has to cope
// with null.
eng::Node* UIMatchView::_make(const eng::ui::TemplateRef& tpl, eng::Node* parent) {
    if (!tpl || !parent) return nullptr;
    if (!tpl.get()) return nullptr;
    return tpl.Instantiate(parent);
}

// ---- Floating score and combo ----

void UIMatchView::OnShowScore(eng::Vec3 world, int score) {
    if (Match().State() == MatchState::Start) return;
    eng::Node* text = nullptr;
    for (const auto& r : _floatingTexts)
        if (eng::Node* n = r.get(); n && !n->activeSelf()) {
            text = n;
            break;
        }
    if (!text && _floatingTexts.size() < 10) {
        text = _make(ShowScoreText, Find(kShow));
        if (text) _floatingTexts.emplace_back(text);
    }
    // Reached when all ten labels are in use or the template cannot be made. That score is logged
    // and left out; the match itself is not affected.
    if (!text) {
        ZLog::Error("UIMatchView.OnShowScore failed, object is null");
        return;
    }
    ui::Text* t = TextOf(text);
    Place(text, WorldToHudPoint(world));
    // A reused label comes back enlarged, moved and faded out, so position, scale and colour are
    // all set again before it is shown.
    text->setLocalScale(0.3125f);
    if (t) {
        t->setColor(kWhite);
        t->setText(std::to_string(score));
    }
    // The active flag doubles as the pool's mark for a label in use; the sequence's end clears it
    // after 0.55 s.
    text->SetActive(true);
    ui::RectTransform* rt = ui::RectTransform::Of(text);
    eng::Ref<eng::Node> ref(text);
    eng::Sequence seq = tw::NewSequence();
    seq.Append(tw::Scale(text, 0.625f, 0.15f).SetEase(eng::Ease::OutBack, 1.5f));
    // The target height is read after the label has been placed, so it rises 50 units from its new
    // spot.
    if (rt) seq.Append(tw::AnchorMoveY(rt, Anchored(text).y + 50, 0.4f).SetEase(eng::Ease::InCubic));
    if (t) seq.Join(tw::FadeTo(t, 0.0f, 0.4f).SetEase(eng::Ease::InCubic));
    seq.OnComplete([ref] {
        if (eng::Node* n = ref.get()) n->SetActive(false);
    });
}

void UIMatchView::ShowCombo(eng::Vec3 world, int combo) {
    // One label serves all combos; it is made on the first one, and again if it has been lost.
    if (!_comboText.get()) _comboText = _make(ShowComboText, Find(kShow));
    eng::Node* text = _comboText.get();
    if (!text) return;
    Place(text, WorldToHudPoint(world));
    ui::Text* t = TextOf(text);
    if (t) {
        // This has to come before setText, which replaces the plain word with the word and the
        // count on two lines, such as x3 under it for a combo of 3.
        LanguageMgr::Instance().SetText(t, "Combo");
        t->setText(Fmt("{0}\nx{1}", LanguageMgr::Instance().GetText("Combo"), combo));
        t->setColor(kWhite);
    }
    text->setLocalScale(0.0f);
    text->SetActive(true);
    eng::Ref<eng::Node> ref(text);
    eng::Sequence seq = tw::NewSequence();
    seq.Append(tw::Scale(text, 0.625f, 0.25f).SetEase(eng::Ease::OutBack));
    seq.AppendInterval(0.3f);
    seq.Append(tw::Scale(text, 1.25f, 0.35f).SetEase(eng::Ease::InBack));
    if (t) seq.Join(tw::FadeTo(t, 0.0f, 0.35f).SetEase(eng::Ease::InCubic));
    seq.OnComplete([ref] {
        if (eng::Node* n = ref.get()) n->SetActive(false);
    });
}
