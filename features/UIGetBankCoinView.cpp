/*
 * Plays the star-to-bank animation and brings the stored bank count up to date. The controller
 * hands the star count to the view, and OnShow starts _fillRoutine, which fixes the target total
 * first and then launches one _coinFlightRoutine per earned star. Flights add their coins as they
 * land, while _finish writes the target itself, so playing out and skipping lead to the same
 * total. The routines share _sequences, where a valid entry means work still running, and _epoch,
 * which they check after each wait because a hide may have happened meanwhile.
 */
#include "features/UIGetBankCoinView.h"

#include <algorithm>

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "match/MatchLogic.h"
#include "platform/AdjustMgr.h"
#include "ui/UIArgs.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UIGetBankCoinViewBinding;

BG_UI_COMPONENT(UIGetBankCoinView, "UIGetBankCoinView");
BG_UI_BINDING(UIGetBankCoinViewBinding, "KTV_UI_GET_BANK_COIN",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kStarRect, ui::Kind<ui::RectTransform>()},
               {B::kStarImg[0], ui::Kind<ui::Image>()},
               {B::kStarImg[1], ui::Kind<ui::Image>()},
               {B::kStarImg[2], ui::Kind<ui::Image>()},
               {B::kStarShowRect[0], ui::Kind<ui::RectTransform>()},
               {B::kStarShowRect[1], ui::Kind<ui::RectTransform>()},
               {B::kStarShowRect[2], ui::Kind<ui::RectTransform>()},
               {B::kPiggyRect, ui::Kind<ui::RectTransform>()},
               {B::kPiggyCoinPosRect, ui::Kind<ui::RectTransform>()},
               {B::kCoinAddTxt, ui::Kind<ui::Text>()},
               {B::kCoinBgImg, ui::Kind<ui::Image>()},
               {B::kCoinTxt, ui::Kind<ui::Text>()},
               {B::kFullTxt, ui::Kind<ui::Text>()},
               {B::kShowCoinRect, ui::Kind<ui::RectTransform>()},
               {B::kSkipBtn, ui::Kind<ui::Button>()},
               {B::kSkipTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(GetBankCoin, UIGetBankCoinCtrl);

namespace {
// Where a bounced coin of star k lands, sideways from the pig: left, middle, right.
int BounceOffset(int k) {
    // The three bands are 60 wide and do not overlap: star 0 starts at -100 and reaches about -40,
    // star 1 covers about -30 to 30, star 2 about 40 to 100. Bounced coins therefore land apart.
    static constexpr int kFrom[3] = {-100, -30, 40};
    return eng::Random::Range(kFrom[k], kFrom[k] + 60);
}
}  // namespace

void UIGetBankCoinView::DescribeFields(ui::FieldSet<UIGetBankCoinView>& f) {
    f.Field("CoinPrefab", &UIGetBankCoinView::CoinPrefab)
        .Field("CoinBgNormal", &UIGetBankCoinView::CoinBgNormal)
        .Field("CoinBgHard", &UIGetBankCoinView::CoinBgHard);
}

void UIGetBankCoinView::OnInit() {
    UIGetBankCoinViewBinding::OnInit();
    // The resting position is read once, before any animation has moved the pig. _fillRoutine puts
    // the pig back here on each opening, since a hide can kill a jump halfway.
    if (eng::Node* pig = Find(kPiggyRect)) _piggyHome = ExtensionUtil::GetAnchoredPos(pig);
    if (eng::Node* t = Find(kCoinAddTxt)) _coinAddHome = ExtensionUtil::GetAnchoredPos(t);
    eng::Node* space = Find(kShowCoinRect);
    // One coin per possible star, made once and reused by later openings. If cloning fails the
    // list stays shorter than three, which _coinFlightRoutine checks for before it uses an index.
    for (int k = 0; k < 3 && space && CoinPrefab; ++k) {
        eng::Node* coin = CoinPrefab.Instantiate(space);
        auto* rect = coin ? coin->GetComponent<ui::RectTransform>() : nullptr;
        if (!rect) {
            if (coin) eng::Node::Destroy(coin);
            ZLog::Error("UIGetBankCoinView.OnInit failed, CoinPrefab is no rect");
            break;
        }
        coin->SetActive(false);
        _coins.emplace_back(rect);
    }
    BindClick(kSkipBtn, [this] { OnSkipClick(); });
}

void UIGetBankCoinView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kSkipTxt), "TapToSkip");
    lang.SetText(Get<ui::Text>(kFullTxt), "Full");
}

void UIGetBankCoinView::SetStars(int stars) {
    if (stars < 0 || stars > 3) {
        ZLog::ErrorFormat("UIGetBankCoinView.SetStars failed, {0} stars is outside 0..3", stars);
        stars = std::clamp(stars, 0, 3);
    }
    Stars = stars;
}

// Stars has to be set by the time the routine started here reads it. The routine receives the
// current _epoch by value, and that copy is what lets it notice a later hide.
void UIGetBankCoinView::OnShow() {
    UIGetBankCoinViewBinding::OnShow();
    // The skip text is moved to the spot the match screen uses for its own. Without a match view
    // it keeps its current position.
    if (UICtrlBase* match = UIMgr::Instance().GetCtrl(UIId::Match))
        if (auto* hud = dynamic_cast<UIMatchView*>(match->GetView()))
            if (eng::Node* t = Find(kSkipTxt)) ExtensionUtil::SetAnchoredPos(t, hud->GetTapToSkipPos());
    _refreshBank();
    _running = true;
    RoutineTask::Get()->Run(_fillRoutine(eng::Ref<UIGetBankCoinView>(this), _epoch));
    if (auto* bg = Get<ui::Image>(kCoinBgImg)) {
        // Every difficulty other than Normal takes the hard background, and a sprite left unset in
        // the template leaves the image as it was.
        const bool hard = MatchLogic::Instance().Difficulty() != LevelDifficulty::Normal;
        if (const eng::SpritePtr& s = hard ? CoinBgHard : CoinBgNormal) bg->setSprite(s);
    }
}

void UIGetBankCoinView::OnHide() {
    // The number changes before the sequences are killed, so a routine that resumes because of a
    // kill already finds itself outdated and leaves.
    ++_epoch;
    _running = false;
    for (eng::Sequence& s : _sequences) {
        if (s.valid()) s.Kill();
        s = {};
    }
    if (_frame.valid()) _frame.Kill();
    _frame = {};
    for (auto& c : _coins)
        if (ui::RectTransform* r = c.get()) ExtensionUtil::SetShown(r->node(), false);
    while (_blocks > 0) _unblock();
    UIGetBankCoinViewBinding::OnHide();
}

void UIGetBankCoinView::_block() {
    if (!UIViewRoot::Instance) return;
    UIViewRoot::Instance->BlockInput();
    // Counted only when the root really took the block, so that each count stands for one block to
    // give back.
    ++_blocks;
}

void UIGetBankCoinView::_unblock() {
    if (_blocks <= 0) return;
    // The count drops even if the root is gone by now; otherwise the loop in OnHide would not end.
    --_blocks;
    if (UIViewRoot::Instance) UIViewRoot::Instance->UnblockInput();
}

void UIGetBankCoinView::_refreshBank() {
    auto& pd = PlayerDataMgr::Instance();
    const int cap = pd.GetPiggyBankMax();
    // Only the shown number is limited to the cap. Exactly one of the two texts is visible: the
    // number below the cap, the full label from the cap on.
    _shownBank = std::clamp(pd.GetBankCoin(), 0, cap);
    if (auto* t = Get<ui::Text>(kCoinTxt)) t->setText(Fmt("{0}", _shownBank));
    ExtensionUtil::SetShown(Find(kCoinTxt), _shownBank < cap);
    ExtensionUtil::SetShown(Find(kFullTxt), _shownBank >= cap);
}

void UIGetBankCoinView::OnSkipClick() { _finish(); }

void UIGetBankCoinView::_finish() {
    // Every routine of this opening ends with the hide below; the bank takes its target.
    _running = false;
    auto& pd = PlayerDataMgr::Instance();
    // The total is set, not added, so coins that already landed are not counted twice. With 300 in
    // the bank and three stars the target is 750; a skip after one landing finds 450 and still
    // writes 750.
    if (pd.ShownLevel > 14) pd.SetBankCoin(std::min(_targetTotal, pd.GetPiggyBankMax()));
    for (auto& c : _coins)
        if (ui::RectTransform* r = c.get()) ExtensionUtil::SetShown(r->node(), false);
    UIMgr::Instance().CloseImmediately(UIId::GetBankCoin);
}

eng::Routine UIGetBankCoinView::_fillRoutine(eng::Ref<UIGetBankCoinView> self, uint64_t epoch) {
    UIGetBankCoinView* v = self.get();
    auto& pd = PlayerDataMgr::Instance();
    eng::Node* main = v->Find(kMainRect);
    eng::Node* pig = v->Find(kPiggyRect);
    v->_openTime = eng::Time::time();
    if (main) main->setLocalScale(0.0f);
    if (pig) {
        pig->setLocalScale(1.0f);
        ExtensionUtil::SetAnchoredPos(pig, v->_piggyHome);
    }
    if (auto* t = v->Get<ui::Text>(kCoinAddTxt)) t->setText("");
    for (int k = 0; k < 3; ++k) {
        ExtensionUtil::SetShown(v->Find(kStarShowRect[k]), k < v->Stars);
        // Only the image component is switched off for an earned star. The show rect is a child of
        // the same node and would vanish if the node itself were hidden.
        if (auto* img = v->Get<ui::Image>(kStarImg[k])) img->setEnabled(k >= v->Stars);
    }

    // The old count is taken before any coin lands, because the target and the gain shown later
    // both depend on it. From 4800 with two stars the target is 5100 if the cap allows, which
    // passes kBuyFrom and logs that event once.
    const int old = std::max(pd.GetBankCoin(), 0);
    const int cap = pd.GetPiggyBankMax();
    v->_targetTotal = std::min(old + kCoinsPerStar * v->Stars, cap);
    // Separates reaching the cap now from having been there already: the first logs the event and
    // stores the level, the second plays the jump below.
    const bool wasFull = old >= cap;
    if (v->_targetTotal >= cap && !wasFull) {
        AdjustMgr::Instance().LogEvent("2_piggybank_full_act");
        pd.SetPiggyBankMaxLevel(pd.GetMaxLevel());
    }
    if (v->_targetTotal >= kBuyFrom && !pd.HasLoggedPiggyPay()) {
        AdjustMgr::Instance().LogEvent("1_piggybank_topay_act");
        pd.SetHasLoggedPiggyPay(true);
    }
    if (auto* t = v->Get<ui::Text>(kCoinTxt)) t->setText(Fmt("{0}", std::min(old, cap)));

    // Input stays blocked through the opening scale and the jump, and is released before the stars
    // so that the skip button can be used while coins fly.
    v->_block();
    if (main) {
        v->_frame = tw::NewSequence();
        v->_frame.Append(tw::Scale(main, 1.0f, 0.25f).SetEase(eng::Ease::OutBack));
        co_await v->_frame;
        if (!self || !self->_live(epoch)) co_return;
    }
    if (wasFull && pig) {
        auto* pigRect = v->Get<ui::RectTransform>(kPiggyRect);
        const eng::Vec2 home = v->_piggyHome;
        v->_frame = tw::NewSequence();
        v->_frame.Append(tw::ScaleY(pig, 0.85f, 0.25f).SetEase(eng::Ease::OutSine));
        v->_frame.Append(tw::AnchorMoveY(pigRect, home.y + 30, 0.16f).SetEase(eng::Ease::OutSine));
        v->_frame.Join(tw::ScaleY(pig, 1.0f, 0.16f).SetEase(eng::Ease::OutSine));
        // Mirrors the pig at the top of its jump. The later pig tweens touch only the Y scale, so
        // it stays mirrored until the next opening resets the scale.
        v->_frame.AppendCallback([pig] { pig->setLocalScale({-1, 1, 1}); });
        v->_frame.Append(tw::AnchorMove(pigRect, home, 0.16f).SetEase(eng::Ease::InSine));
        co_await v->_frame;
        if (!self || !self->_live(epoch)) co_return;
    }
    v->_unblock();

    for (int k = 0; k < 3 && k < v->Stars; ++k) {
        eng::Node* star = v->Find(kStarShowRect[k]);
        if (!star) continue;
        ExtensionUtil::SetShown(star, true);
        star->setLocalScale(1.0f);
        eng::Sequence pulse = tw::NewSequence();
        pulse.Append(tw::Scale(star, 1.2f, 0.05f).SetEase(eng::Ease::OutSine));
        // The coin leaves at the peak of the pulse. Pulses last 0.3 s and a flight 0.5 s, so
        // flights overlap, which is why each has its own coin and slot.
        pulse.InsertCallback(0.05f, [self, epoch, k] {
            if (self && self->_live(epoch)) RoutineTask::Get()->Run(_coinFlightRoutine(self, epoch, k));
        });
        pulse.Append(tw::Scale(star, 1.0f, 0.25f).SetEase(eng::Ease::InSine));
        v->_sequences[static_cast<size_t>(k)] = pulse;
        co_await pulse;
        if (!self || !self->_live(epoch)) co_return;
        v->_sequences[static_cast<size_t>(k)] = {};
    }

    // Waits until all slots are empty, meaning every started coin has been credited. It also
    // answers true after a hide, so the routine can wake up and end.
    eng::WaitAwaiter landed = eng::WaitUntil([self, epoch] {
        if (!self || !self->_live(epoch)) return true;
        return std::none_of(self->_sequences.begin(), self->_sequences.end(), [](const eng::Sequence& s) { return s.valid(); });
    });
    co_await landed;
    if (!self || !self->_live(epoch)) co_return;

    // The gain is what fits, not what was earned: 100 below the cap, three stars show +100 and not
    // +450. A bank that was full gains 0 and skips this part.
    const int gain = v->_targetTotal - old;
    auto* addTxt = v->Get<ui::Text>(kCoinAddTxt);
    if (gain > 0 && addTxt && pig) {
        eng::Node* t = addTxt->node();
        auto* pigRect = v->Get<ui::RectTransform>(kPiggyRect);
        eng::Node* slot = v->Find(kPiggyCoinPosRect);
        const eng::Vec2 home = v->_piggyHome;
        // The slot's position is relative to the pig, while the text is the pig's sibling, so the
        // pig's home is added to it.
        const eng::Vec2 at = home + (slot ? ExtensionUtil::GetAnchoredPos(slot) : eng::Vec2{}) + eng::Vec2{0, 30};
        addTxt->setText(Fmt("+{0}", gain));
        t->setLocalScale(0.0f);
        ExtensionUtil::SetAnchoredPos(t, at);
        addTxt->setAlpha(1.0f);
        eng::Sequence show = tw::NewSequence();
        show.Insert(0.1f, tw::ScaleY(pig, 0.9f, 0.1f).SetEase(eng::Ease::OutSine));
        show.Insert(0.2f, tw::ScaleY(pig, 1.0f, 0.1f).SetEase(eng::Ease::OutSine));
        show.Insert(0.2f, tw::AnchorMove(pigRect, {home.x, home.y + 30}, 0.1f).SetEase(eng::Ease::OutSine));
        show.Insert(0.3f, tw::AnchorMove(pigRect, home, 0.1f).SetEase(eng::Ease::InSine));
        show.Insert(0.3f, tw::Scale(t, 0.7f, 0.16f).SetEase(eng::Ease::OutSine));
        show.Insert(1.06f, tw::FadeTo(addTxt, 0.0f, 0.1f).SetEase(eng::Ease::InSine));
        // The empty callback only lengthens the sequence: the fade ends at 1.16 s and this holds
        // the view until 1.26 s.
        show.InsertCallback(1.26f, [] {});
        v->_sequences[6] = show;
        co_await show;
        if (!self || !self->_live(epoch)) co_return;
        v->_sequences[6] = {};
    }

    // Matters most with no stars, where nothing else delays the close after the 0.25 s opening.
    eng::WaitAwaiter shown = eng::WaitUntil([self, epoch] {
        return !self || !self->_live(epoch) || eng::Time::time() - self->_openTime >= kMinShowTime;
    });
    co_await shown;
    if (!self || !self->_live(epoch)) co_return;

    // Blocks taps again so that a skip cannot run _finish during the closing scale.
    v->_block();
    if (main) {
        v->_frame = tw::NewSequence();
        v->_frame.Append(tw::Scale(main, 0.0f, 0.25f).SetEase(eng::Ease::InBack));
        co_await v->_frame;
        if (!self || !self->_live(epoch)) co_return;
    }
    v->_unblock();
    v->_finish();
}

eng::Routine UIGetBankCoinView::_coinFlightRoutine(eng::Ref<UIGetBankCoinView> self, uint64_t epoch, int k) {
    UIGetBankCoinView* v = self.get();
    const size_t slot = static_cast<size_t>(3 + k);
    auto* space = v->Get<ui::RectTransform>(kShowCoinRect);
    eng::Node* star = v->Find(kStarShowRect[k]);
    eng::Node* target = v->Find(kPiggyCoinPosRect);
    ui::RectTransform* coin = static_cast<size_t>(k) < v->_coins.size() ? v->_coins[static_cast<size_t>(k)].get() : nullptr;
    if (!space || !star || !target || !coin || !UIViewRoot::Instance) co_return;
    const eng::Camera* cam = UIViewRoot::Instance->GetUICamera();
    // Star and pig slot live under other parents than the coin, so both points go through screen
    // space into the coin's own parent rect.
    auto local = [space, cam](eng::Vec3 world) {
        eng::Vec2 p{};
        ui::ScreenPointToLocalPointInRectangle(*space, ui::WorldToScreenPoint(cam, {world.x, world.y}), cam, p);
        return p;
    };
    const eng::Vec2 from = local(star->position()), to = local(target->position());

    coin->setAnchoredPosition(from);
    coin->node()->setLocalScale(1.0f);
    ExtensionUtil::SetShown(coin->node(), true);
    eng::Sequence fly = tw::NewSequence();
    fly.Append(tw::AnchorMoveX(coin, to.x, 0.5f).SetEase(eng::Ease::Linear));
    // Steady X movement combined with an eased Y bends the path into a curve.
    fly.Join(tw::AnchorMoveY(coin, to.y, 0.5f).SetEase(eng::Ease::InBack));
    v->_sequences[slot] = fly;
    co_await fly;
    if (!self || !self->_live(epoch)) co_return;
    v = self.get();

    auto& pd = PlayerDataMgr::Instance();
    // Judged per coin by the count the previous landing left. With 300 to the cap, the first two
    // coins go in and the third bounces. The squash takes 0.22 s, less than the 0.3 s between
    // coins, so the count is up to date when the next one arrives.
    if (v->_shownBank < pd.GetPiggyBankMax()) {
        SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_COIN_ADD, 0.0f, 1.0f);
        ExtensionUtil::SetShown(coin->node(), false);
        if (eng::Node* pig = v->Find(kPiggyRect)) {
            eng::Sequence squash = tw::NewSequence();
            squash.Append(tw::ScaleY(pig, 0.9f, 0.05f));
            squash.Append(tw::ScaleY(pig, 1.0f, 0.17f).SetEase(eng::Ease::InSine));
            v->_sequences[slot] = squash;
            co_await squash;
            if (!self || !self->_live(epoch)) co_return;
        }
    } else {
        SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_COIN_FULL, 0.0f, 1.0f);
        eng::Sequence bounce = tw::NewSequence();
        bounce.Append(tw::AnchorMoveX(coin, to.x + static_cast<float>(BounceOffset(k)), 0.5f).SetEase(eng::Ease::Linear));
        bounce.Join(tw::AnchorMoveY(coin, to.y - 220, 0.5f).SetEase(eng::Ease::InBack));
        v->_sequences[slot] = bounce;
        co_await bounce;
        if (!self || !self->_live(epoch)) co_return;
        ExtensionUtil::SetShown(coin->node(), false);
    }
    v = self.get();
    // Credited only after the last check that the view is still open. The slot is cleared after
    // the credit, because an empty slot lets _fillRoutine move on.
    pd.AddBankCoin(kCoinsPerStar);
    v->_refreshBank();
    v->_sequences[slot] = {};
}

void UIGetBankCoinCtrl::SetArgs(const UIArgs& args) {
    if (UIGetBankCoinView* v = View()) v->SetStars(UIArg<int>(Id(), args, 0, 0));
}
