/*
 * Runs the popup shown after a won level: result, stars, progress toward the level chest, and the
 * ways out. SetInfo fills in the result, OnShow resets the visuals and works out the chest
 * segment, and OpenAnim then starts _showRoutine, which flies in the stars, grows the bar and
 * opens the chest reward. Next, close and mini game all pass through _goldCreditRoutine, so
 * pending gold is paid before the popup is left. Input may be blocked from OnShow until the show
 * reaches the chest or the mini-game prompt, and _inputBlocked keeps block and release paired. The
 * coroutines hold a Ref to the view and test it again after waiting, since the view can go away
 * meanwhile.
 */
#include "ui/UIVictoryView.h"

#include <algorithm>

#include "core/ConfigMgr.h"
#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "home/MainPopupRules.h"
#include "match/MatchLogic.h"
#include "platform/AndroidBridge.h"
#include "ui/AwardsSource.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"
#include "ui/VertexEffect.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIVictoryViewBinding;

BG_UI_COMPONENT(UIVictoryView, "UIVictoryView");
BG_UI_BINDING(UIVictoryViewBinding, "KTV_UI_VICTORY",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kMain, ui::Kind<ui::RectTransform>()},
               {B::kMainBg, ui::Kind<ui::Image>()},
               {B::kInnerBg, ui::Kind<ui::Image>()},
               {B::kTitleBg, ui::Kind<ui::Image>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kCloseBg, ui::Kind<ui::Image>()},
               {B::kScore, ui::Kind<ui::RectTransform>()},
               {B::kScoreDesc, ui::Kind<ui::Text>()},
               {B::kScoreTxt, ui::Kind<ui::Text>()},
               {B::kGold, ui::Kind<ui::RectTransform>()},
               {B::kGoldDesc, ui::Kind<ui::Text>()},
               {B::kGoldTxt, ui::Kind<ui::Text>()},
               {B::kGoldIcon, ui::Kind<ui::RectTransform>()},
               {B::kPiggy, ui::Kind<ui::RectTransform>()},
               {B::kPiggyCoin, ui::Kind<ui::Text>()},
               {B::kPiggyFull, ui::Kind<ui::Text>()},
               {B::kNext, ui::Kind<ui::Button>()},
               {B::kNextDesc, ui::Kind<ui::Text>()},
               {B::kLevelProp, ui::Kind<eng::Node>()},
               {B::kLevelPro, ui::Kind<ui::Image>()},
               {B::kLevelProTxt, ui::Kind<ui::Text>()},
               {B::kBox, ui::Kind<ui::RectTransform>()},
               {B::kBoxOpen, ui::Kind<eng::Node>()},
               {B::kGameLevel, ui::Kind<ui::RectTransform>()},
               {B::kGameForce, ui::Kind<eng::Node>()},
               {B::kGameForceDesc, ui::Kind<ui::Text>()},
               {B::kGameArrow, ui::Kind<ui::RectTransform>()},
               {B::kGameBtn, ui::Kind<ui::Button>()},
               {B::kGameDesc, ui::Kind<ui::Text>()},
               {B::kCoin, ui::Kind<ui::RectTransform>()},
               {B::kCoinBtn, ui::Kind<UIAddPropComp>()}});
BG_UI_SCREEN(Victory, UIVictoryCtrl);

void UIVictoryView::DescribeFields(ui::FieldSet<UIVictoryView>& f) {
    f.Field("Stars", &UIVictoryView::Stars)
        .Field("NormalBg", &UIVictoryView::NormalBg)
        .Field("HardBg", &UIVictoryView::HardBg)
        .Field("NormalInnerBg", &UIVictoryView::NormalInnerBg)
        .Field("HardInnerBg", &UIVictoryView::HardInnerBg)
        .Field("NormalTittleBg", &UIVictoryView::NormalTittleBg)
        .Field("HardTittleBg", &UIVictoryView::HardTittleBg)
        .Field("NormalCloseBg", &UIVictoryView::NormalCloseBg)
        .Field("HardCloseBg", &UIVictoryView::HardCloseBg);
}

namespace {
constexpr int kNormalTitleOutline = 0x0056C3;  // red 0, green 86, blue 195
constexpr int kHardTitleOutline = 0x612DB5;    // red 97, green 45, blue 181
// Relative to a star's resting place at local 0,0,0, where _showRoutine flies it back: 200 to the
// side and 1000 up.
constexpr eng::Vec3 kStarStart{200, 1000, 0};
constexpr float kStarStartScale = 6.0f;
constexpr AudioName kStarSounds[] = {AudioName::KTV_SOUND_STAR_1, AudioName::KTV_SOUND_STAR_2,
                                     AudioName::KTV_SOUND_STAR_3};
// The bar's place in _sequences. Stars use slots 0 to 2, as _stars is clamped to 3, so the bar
// never overwrites a star's sequence.
constexpr size_t kBarSlot = 6;

void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }
// A sprite that isn't set leaves the image as it is instead of blanking it.
void SetSprite(ui::Image* img, const eng::SpritePtr& s) {
    if (img && s) img->setSprite(s);
}
}  // namespace

// ---- Filling ----

void UIVictoryView::SetInfo(LevelDifficulty difficulty, int level, int stars, int score, bool showPiggy,
                            bool isGoldLevel) {
    _level = level;
    // The count limits the star loop, so a value such as 5 becomes 3 and -1 becomes 0.
    _stars = std::clamp(stars, 0, 3);
    _score = score;
    _showPiggy = showPiggy;
    _isGoldLevel = isGoldLevel;
    const std::string scoreText = Fmt("{0}", score);
    if (auto* t = Get<ui::Text>(kScoreTxt)) t->setText(scoreText);
    if (auto* t = Get<ui::Text>(kGoldTxt)) t->setText(scoreText);
    // The coins and their icon sit side by side, centred as a pair.
    auto* goldTxt = Get<ui::Text>(kGoldTxt);
    // The text must already be set here, because its preferred width is measured next.
    auto* icon = Get<ui::RectTransform>(kGoldIcon);
    if (goldTxt && icon) {
        const float w = goldTxt->preferredWidth(), i = icon->rect().w;
        // g is half the width of the pair. With text 100 wide and icon 40, g is 70: the text is
        // centred at 20 and covers -30 to 70, the icon at -50 covers -70 to -30, so they touch and
        // the pair is centred on 0 (given centred pivots).
        const float g = (w + i) / 2;
        ExtensionUtil::SetAnchoredPos(goldTxt->node(), {g - w / 2, -49});
        ExtensionUtil::SetAnchoredPos(icon->node(), {i / 2 - g, -59});
    }
    // Every difficulty other than Normal shares the hard art.
    const bool hard = difficulty != LevelDifficulty::Normal;
    SetSprite(Get<ui::Image>(kMainBg), hard ? HardBg : NormalBg);
    SetSprite(Get<ui::Image>(kInnerBg), hard ? HardInnerBg : NormalInnerBg);
    SetSprite(Get<ui::Image>(kTitleBg), hard ? HardTittleBg : NormalTittleBg);
    SetSprite(Get<ui::Image>(kCloseBg), hard ? HardCloseBg : NormalCloseBg);
    if (eng::Node* title = Find(kTitle))
        if (auto* outline = title->GetComponent<VertexEffect::CircleOutline>())
            outline->setEffectColor(GameUtil::ColorFromRGB(hard ? kHardTitleOutline : kNormalTitleOutline));
    // Exactly one of the three result blocks shows: gold wins over piggy, and the plain score is
    // left for when neither applies. A gold level also hides the chest progress.
    Show(Find(kGold), isGoldLevel);
    Show(Find(kScore), !showPiggy && !isGoldLevel);
    Show(Find(kPiggy), showPiggy && !isGoldLevel);
    Show(Find(kLevelProp), !isGoldLevel);
    _refreshPiggy();
}

void UIVictoryView::_refreshPiggy() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    _bankCoins = data.GetBankCoin();
    // A full bank swaps the coin number for the "Full" label, so the two are never shown together.
    const bool full = _bankCoins >= data.GetPiggyBankMax();
    if (auto* t = Get<ui::Text>(kPiggyCoin)) {
        t->setText(Fmt("{0}", _bankCoins));
        t->node()->SetActive(!full);
    }
    Show(Find(kPiggyFull), full);
}

void UIVictoryView::OnRefreshText() {
    LanguageMgr& lang = LanguageMgr::Instance();
    // The title depends on _level, so SetInfo has to come first for it to be right.
    if (ConfigMgr::GetLevelSet(_level) != 1) lang.SetText(Get<ui::Text>(kTitle), "GoldLevel");
    else lang.SetTextFormat(Get<ui::Text>(kTitle), "Level", _level);
    lang.SetText(Get<ui::Text>(kScoreDesc), "Score");
    lang.SetText(Get<ui::Text>(kGoldDesc), "GetCoin");
    lang.SetText(Get<ui::Text>(kPiggyFull), "Full");
    lang.SetText(Get<ui::Text>(kGameForceDesc), "ForceGameLevelDesc");
    lang.SetText(Get<ui::Text>(kGameDesc), "MiniGame");
    lang.SetText(Get<ui::Text>(kNextDesc), "Next");
}

// ---- Lifecycle ----

void UIVictoryView::OnInit() {
    UIViewBase::OnInit();
    _nextBtnRect = Get<ui::RectTransform>(kNext);
    // Keeps the template's position, because OnShow moves the button to x 0 when there is no mini
    // game and needs the original x to move it back.
    _nextBtnPos = ExtensionUtil::GetAnchoredPos(Find(kNext));
    // "Next" stops every sound first, so its own button sound comes after.
    if (ZEventListener* next = ZEventListener::Get(Find(kNext))) next->OnClick = [this] { OnNextClick(); };
    BindClick(kGameBtn, [this] { OnMiniGameClick(); });
    BindClick(kClose, [this] { OnCloseClick(); });
    if (auto* arrow = Get<ui::RectTransform>(kGameArrow)) {
        _arrowTween = tw::AnchorMove(arrow, arrow->anchoredPosition() + eng::Vec2{0, 15}, 0.5f);
        // Loops without end, so it is kept in a field and killed in OnViewDestroy.
        _arrowTween.SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
    }
    _starEffects.clear();
    // Adds an entry even when the star or its effect is missing, so that _starEffects[i] always
    // belongs to Stars[i].
    for (const auto& star : Stars) {
        eng::Node* parent = star ? star->parent() : nullptr;
        std::shared_ptr<const ui::Template> tpl = ResRef::GetPrefab(PrefabName::KTV_EFFECT_VICTORY_STAR).Template();
        eng::Node* fx = parent && tpl ? tpl->Instantiate(parent) : nullptr;
        if (fx) {
            fx->SetActive(false);
            // The effect hangs on the star's parent, not on the star, so it waits at the landing
            // point and isn't moved or scaled by the flight.
            fx->setLocalPosition({0, 0, 0});
            // Behind its star.
            fx->SetSiblingIndex(0);
        }
        _starEffects.emplace_back(fx);
    }
}

void UIVictoryView::OnViewDestroy() {
    if (_arrowTween.valid()) _arrowTween.Kill();
    // Does nothing if OnHide already released the block.
    _unblockInput();
    UIVictoryViewBinding::OnViewDestroy();
}

void UIVictoryView::OnShow() {
    for (const auto& star : Stars)
        if (eng::Node* s = star.get()) {
            s->SetActive(false);
            s->setLocalPosition(kStarStart);
            s->setLocalScale(kStarStartScale);
        }
    Show(Find(kBox), true);
    Show(Find(kBoxOpen), false);
    // _goldCreditRoutine hides the main panel and shows the coin counter, so both are put back for
    // the next opening.
    Show(Find(kMain), true);
    Show(Find(kCoin), false);

    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int max = data.GetMaxLevel();
    const bool mini = _miniGameLevel() > 0;
    Show(Find(kGameLevel), mini);
    if (eng::Node* next = Find(kNext)) ExtensionUtil::SetAnchoredPos(next, {mini ? _nextBtnPos.x : 0.0f, _nextBtnPos.y});
    Show(Find(kGameForce), false);

    const int shown = data.ShownLevel;
    // _passed is the real number of levels passed, _shownPassed the number the bar last showed.
    // With ShownLevel 12 and a max level of 13, the bar starts at 11 and grows to 12.
    _passed = max - 1;
    _shownPassed = shown - 1;
    _progressGrows = shown < max;
    // The first segment covers 4 levels, later ones 8: 0-4, 4-12, 12-20. For shown 12, (12 - 5) /
    // 8 * 8 is 0, giving 4-12; for shown 13 it is 8, giving 12-20. The segment comes from the
    // shown level, not the max level, so the bar can still fill to the end of the old segment.
    if (_shownPassed > 3) {
        const int d = (shown - 5) / 8 * 8;
        _segmentStart = d + 4;
        _segmentEnd = d + 12;
    } else {
        _segmentStart = 0;
        _segmentEnd = 4;
    }
    ShowProgress(_shownPassed);

    // Continuing that example, _passed 12 equals _segmentEnd 12, so the chest is due. Opened again
    // with ShownLevel already 13, the segment is 12-20 and no chest comes up.
    const bool chest = _passed == _segmentEnd;
    const bool firstRef = ConfigMgr::Instance().IndexOfRefLevel(max) == 0;
    // Keeps the player from leaving before the chest reward or the mini-game prompt appears.
    // _showRoutine gives the block back at those points, and OnHide does if the show is cut short.
    if (firstRef || chest) _blockInput();
    const MatchLogic& match = MatchLogic::Instance();
    // No interstitial after a gold goal, after a revive by video, or when a chest is about to
    // open.
    if (match.GoalKind() != CollectType::Gold && !match.Counters.RevivedByVideo && !chest)
        AndroidBridge::ShowWinInterstitial();
}

void UIVictoryView::OnHide() {
    // Killed before the effects are hidden, so a star's pending callback can't switch its effect
    // on again.
    for (eng::Sequence& s : _sequences) {
        if (s.valid()) s.Kill();
        s = {};
    }
    for (const auto& fx : _starEffects) Show(fx.get(), false);
    _stopShow();
    // A show that never reached its end (stopped, or the screen closed under it) gives its
    // block back here, so the count is released exactly once.
    _unblockInput();
}

eng::Routine UIVictoryView::OpenAnim() { return _openRoutine(eng::Ref<UIVictoryView>(this)); }

// Static, with a Ref instead of this: the view may be gone once the pop animation has been waited
// for.
eng::Routine UIVictoryView::_openRoutine(eng::Ref<UIVictoryView> self) {
    eng::Sequence pop = GameUtil::PopScaleSequence(self ? self->Find(kMain) : nullptr);
    co_await pop;
    if (!self) co_return;
    // The show runs on after the open animation has ended.
    self->_stopShow();
    self->_showTask = RoutineTask::Get();
    self->_showTask->Run(_showRoutine(self));
    // Remembered so that IsShowing can tell this run from another one on the same task.
    self->_showHandle = self->_showTask->Handle();
}

eng::Routine UIVictoryView::CloseAnim() {
    eng::Sequence empty = GameUtil::EmptySequence(Find(kMain));
    co_await empty;
}

// ---- Progress toward the level chest ----

float UIVictoryView::FillOf(int v) const {
    // For v below 5 the segment is 4 long, otherwise 8. v = 4 suits both: it is 4/4 in segment
    // 0-4, and in 4-12 n is 0, so the divisor doesn't matter.
    const int n = std::max(0, v - _segmentStart);
    const float f = static_cast<float>(n) / (v < 5 ? 4.0f : 8.0f);
    // An unfinished segment is scaled by 0.95, so the bar looks full only when it is. In segment
    // 4-12, v = 7 gives 3/8 * 0.95, about 0.36, and v = 12 gives 1.
    return f < 1 ? f * 0.95f : std::min(f, 1.0f);
}

void UIVictoryView::ShowProgress(int v) {
    const int n = std::max(0, v - _segmentStart);
    if (auto* t = Get<ui::Text>(kLevelProTxt)) t->setText(Fmt("{0}/{1}", n, _segmentEnd - _segmentStart));
    if (auto* bar = Get<ui::Image>(kLevelPro)) bar->setFillAmount(FillOf(v));
}

// ---- The show: stars, bar, chest ----

bool UIVictoryView::IsShowing() const {
    return _showTask && _showTask->IsRunning() && _showTask->Handle() == _showHandle;
}

void UIVictoryView::_stopShow() {
    // Stops the task only while it still runs this view's show; otherwise it would cut off someone
    // else's routine.
    if (IsShowing()) _showTask->Stop();
    _showTask = nullptr;
    _showHandle = {};
}

eng::Routine UIVictoryView::_showRoutine(eng::Ref<UIVictoryView> self) {
    // self is tested on every pass, because the wait at the end of the loop body may outlast the
    // view.
    for (size_t i = 0; self && i < self->Stars.size(); ++i) {
        if (static_cast<int>(i) >= self->_stars) break;
        eng::Node* star = self->Stars[i].get();
        if (!star) continue;
        star->SetActive(true);
        eng::Sequence seq = tw::NewSequence();
        // Despite the name this shrinks the star, from 6 to 0.9; the next two steps overshoot to
        // 1.05 and settle at 1.
        eng::Tween grow = tw::Scale(star, 0.9f, 0.3f);
        grow.SetEase(eng::Ease::InCubic);
        eng::Tween fly = tw::LocalMove(star, {0, 0, 0}, 0.3f);
        fly.SetEase(eng::Ease::InCubic);
        eng::Tween over = tw::Scale(star, 1.05f, 0.08f);
        over.SetEase(eng::Ease::Linear);
        eng::Tween settle = tw::Scale(star, 1.0f, 0.08f);
        settle.SetEase(eng::Ease::Linear);
        eng::Ref<eng::Node> fx = i < self->_starEffects.size() ? self->_starEffects[i] : eng::Ref<eng::Node>();
        const AudioName sound = kStarSounds[std::min<size_t>(i, 2)];
        // Flight and shrinking run together for 0.3 s, then two steps of 0.08 s follow, 0.46 s in
        // all. Sound and effect start at 0.25 s, just before the star lands. The callback holds
        // the effect by Ref, since the node may be gone by then.
        seq.Append(grow).Join(fly).Append(over).Append(settle).InsertCallback(0.25f, [fx, sound] {
            SoundMgr::Instance().PlaySound(sound, 0.0f, 1.0f);
            if (eng::Node* n = fx.get()) {
                n->SetActive(true);
                n->setLocalScale(0.4f);
                eng::Tween pop = tw::Scale(n, 1.0f, 0.35f);
                pop.SetEase(eng::Ease::OutBack);
            }
        });
        self->_sequences[i] = seq;
        // Shorter than a star's 0.46 s, so the next star sets off while this one is still
        // settling. That is why stars have separate slots in _sequences.
        co_await eng::WaitSeconds(0.3f);
    }
    if (!self) co_return;

    // OnShow drew the old progress. The fill is animated first and the text changes in the
    // callback at the end. The sequence isn't awaited, so the chest below doesn't wait for the
    // bar.
    if (self->_progressGrows)
        if (auto* bar = self->Get<ui::Image>(kLevelPro)) {
            eng::Sequence seq = tw::NewSequence();
            seq.Append(tw::FillTo(bar, self->FillOf(self->_passed), 0.5f)).AppendCallback([self] {
                if (self) self->ShowProgress(self->_passed);
            });
            self->_sequences[kBarSlot] = seq;
        }

    if (self->_passed == self->_segmentEnd) {
        SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_PRO_COMPLETE, 0.01f, 1.0f);
        // The closed box's place on screen is handed to Awards, so it must be read while the box
        // is still in the layout.
        eng::Node* box = self->Find(kBox);
        const eng::Vec3 world = box ? box->position() : eng::Vec3{};
        const eng::Vec2 screen =
            ui::WorldToScreenPoint(UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr, {world.x, world.y});
        UIMgr::Instance().Open(UIId::Awards, MakeUIArgs(AwardsSource::LevelAward, self->_passed, screen,
                                                          eng::Vec3{0.25f, 0.25f, 0.25f}));
        PlayerDataMgr& data = PlayerDataMgr::Instance();
        data.RateAfterChest = true;
        data.SetLevelBoxTimes(data.GetLevelBoxTimes() + 1);
        // Released once Awards has been opened; _inputBlocked makes the later release calls
        // harmless.
        self->_unblockInput();
        // The box is swapped for the open one only after the reward and then the coin popup have
        // closed.
        co_await GameUtil::WaitUIClosed(UIId::Awards);
        co_await GameUtil::WaitUIClosed(UIId::CoinAdd);
        if (!self) co_return;
        Show(self->Find(kBoxOpen), true);
        Show(self->Find(kBox), false);
        if (MainPopupRules::Instance().ShouldShowRate()) UIMgr::Instance().Open(UIId::Rate);
    }

    // The same test as firstRef in OnShow, so a block taken for that reason alone is released
    // here, just as the prompt appears.
    if (ConfigMgr::Instance().IndexOfRefLevel(PlayerDataMgr::Instance().GetMaxLevel()) == 0) {
        self->_unblockInput();
        Show(self->Find(kGameForce), true);
    }
}

void UIVictoryView::_blockInput() {
    // Without a view root nothing is blocked and the flag stays false, so _unblockInput won't
    // release a block that was never taken.
    if (_inputBlocked || !UIViewRoot::Instance) return;
    _inputBlocked = true;
    UIViewRoot::Instance->BlockInput();
}

void UIVictoryView::_unblockInput() {
    if (!_inputBlocked) return;
    _inputBlocked = false;
    if (UIViewRoot::Instance) UIViewRoot::Instance->UnblockInput();
}

// ---- Exits ----

int UIVictoryView::_miniGameLevel() const {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int max = data.GetMaxLevel();
    const int mini = ConfigMgr::Instance().GetRefLevelId2(max);
    // 0 means no mini game to offer: either none belongs to the max level or HasGameLevel already
    // holds for it.
    return mini <= 0 || data.HasGameLevel(max) ? 0 : mini;
}

eng::Routine UIVictoryView::_goldCreditRoutine(eng::Ref<UIVictoryView> self, std::function<void()> exit) {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const int g = data.GetGoldLevelGold();
    if (g > 0 && self) {
        Show(self->Find(kMain), false);
        // Set before AddProp so the counter starts from the old stock. With 100 coins and a prize
        // of 20 it shows 100 while the stock becomes 120.
        if (auto* counter = self->Get<UIAddPropComp>(kCoinBtn)) counter->SetProp(PropType::Coin, data.GetPropCount(PropType::Coin));
        Show(self->Find(kCoin), true);
        data.AddProp(PropType::Coin, g, ResourceChangeReason::GoldLevel);
        // Credit and reset both happen before the wait, so a routine stopped during the coin
        // flight has paid once, and a later run finds 0 and goes straight to exit.
        data.SetGoldLevelGold(0);
        eng::Node* target = self->Find(kCoinBtn);
        UIMgr::Instance().Open(UIId::CoinAdd,
                               MakeUIArgs(UIViewRoot::ScreenCenter, g, eng::Ref<ui::RectTransform>(ui::RectTransform::Of(target))));
        co_await GameUtil::WaitUIClosed(UIId::CoinAdd);
    }
    // The exit callbacks capture a plain this, so they may run only while the view is alive.
    if (self && exit) exit();
}

void UIVictoryView::_runGoldCredit(std::function<void()> exit) {
    RoutineTask::Get()->Run(_goldCreditRoutine(eng::Ref<UIVictoryView>(this), std::move(exit)));
}

void UIVictoryView::OnNextClick() {
    // The show goes first, so it can't start another star sound after StopAll; the click sound
    // follows, or it would be cut off too.
    _stopShow();
    SoundMgr::Instance().StopAll();
    PlayButtonSound();
    _runGoldCredit([this] { _goNext(); });
}

void UIVictoryView::_goNext() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    MatchLogic& match = MatchLogic::Instance();
    const int max = data.GetMaxLevel();
    // A level of set 2, or a frontier level with no home popup pending, leads straight into the
    // next match. Otherwise the player returns to the main screen through _leave(true).
    if (ConfigMgr::GetLevelSet(_level) == 2 || (match.IsFrontierLevel() && !MainPopupRules::Instance().AnyPending())) {
        UIMgr::Instance().Close(UIId::Victory);
        // Marks the progress as shown, so the next opening starts its bar from here.
        data.ShownLevel = max;
        match.ClearMatch(false);
        int next = ConfigMgr::Instance().GetRefLevelId(max);
        if (next <= 0 || data.IsGoldLevelDone(max)) next = 0;
        // A positive reference level replaces the content unless the gold level for max is done.
        // The second argument stays max: with max 30 and reference 7 the call gets (7, 30),
        // without one (30, 30).
        match.CreateMatchOfLevel(next > 0 ? next : max, max, {});
        return;
    }
    _leave(true);
}

void UIVictoryView::_leave(bool openLevel) {
    UIMgr::Instance().CloseImmediately(UIId::Victory);
    MatchLogic::Instance().QuitToMain(openLevel);
}

void UIVictoryView::OnCloseClick() {
    _runGoldCredit([this] { _leave(false); });
}

void UIVictoryView::OnMiniGameClick() {
    _stopShow();
    _runGoldCredit([this] {
        // Looked up again here, since this runs after the coin popup may have been waited for.
        const int mini = _miniGameLevel();
        if (mini <= 0) return;
        PlayerDataMgr& data = PlayerDataMgr::Instance();
        const int max = data.GetMaxLevel();
        UIMgr::Instance().Close(UIId::Victory);
        data.ShownLevel = max;
        MatchLogic::Instance().ClearMatch(false);
        MatchLogic::Instance().CreateMatchOfLevel(mini, max, {});
    });
}

// ---- Controller ----

void UIVictoryCtrl::SetArgs(const UIArgs& args) {
    // A short list leaves the view's earlier values untouched rather than resetting them.
    if (args.size() < 6) return;
    if (UIVictoryView* v = View())
        v->SetInfo(UIArg<LevelDifficulty>(Id(), args, 0, LevelDifficulty::Normal), UIArg<int>(Id(), args, 1), UIArg<int>(Id(), args, 2),
                   UIArg<int>(Id(), args, 3), UIArg<bool>(Id(), args, 4), UIArg<bool>(Id(), args, 5));
}
