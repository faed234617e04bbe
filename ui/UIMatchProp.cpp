/*
 * Runs one booster button of the match HUD: what it shows and what a tap on it does. A use is
 * covered either by the player's stock or by a charge bar that events fill during play. Refresh
 * turns stock, charge and the match's grants into what is visible, and it caches the count that
 * Use reads, so a change of stock takes hold at the next Refresh. A tap hands the booster to
 * ShootManager; a full bar is emptied later, when the event for the finished use arrives. SetKind
 * must come first, as it binds the click listener.
 */
#include "ui/UIMatchProp.h"

#include "core/ExtensionUtil.h"
#include "core/EventType.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "core/ZEventListener.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "match/AnimShow.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "ui/UIArgs.h"
#include "ui/UIMgr.h"
#include "ui/UIViewBase.h"

namespace ui = eng::ui;
namespace tw = eng::tw;

BG_UI_COMPONENT(UIMatchProp, "UIMatchProp");

// The quoted names need not equal the member names: prop_num_bg goes with PropNumBg and
// limit_free_go with LimitFreeGo, so a renamed member keeps its string.
void UIMatchProp::DescribeFields(ui::FieldSet<UIMatchProp>& f) {
    f.Field("Btn", &UIMatchProp::Btn)
        .Field("Normal", &UIMatchProp::Normal)
        .Field("Pro", &UIMatchProp::Pro)
        .Field("PropImg", &UIMatchProp::PropImg)
        .Field("NumText", &UIMatchProp::NumText)
        .Field("NumInfiniteGo", &UIMatchProp::NumInfiniteGo)
        .Field("prop_num_bg", &UIMatchProp::PropNumBg)
        .Field("AddBtn", &UIMatchProp::AddBtn)
        .Field("limit_free_go", &UIMatchProp::LimitFreeGo)
        .Field("ArrowRect", &UIMatchProp::ArrowRect)
        .Field("LockGo", &UIMatchProp::LockGo)
        .Field("NormalBg", &UIMatchProp::NormalBg)
        .Field("HardBg", &UIMatchProp::HardBg)
        .Field("NormalPro", &UIMatchProp::NormalPro)
        .Field("HardPro", &UIMatchProp::HardPro);
}

namespace {
void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }
// The player's shown level above which each booster is unlocked.
int UnlockAbove(MatchPropKind kind) {
    switch (kind) {
        case MatchPropKind::Bomb: return 3;
        case MatchPropKind::Same: return 13;
        case MatchPropKind::Horizon: return 18;
        case MatchPropKind::Rocket: return 10;
        // Kinds without a gate get -1, which IsUnlocked takes as open from the start.
        default: return -1;
    }
}
SpriteName IconOf(MatchPropKind kind) {
    switch (kind) {
        case MatchPropKind::Bomb: return SpriteName::KTV_ITEM_PROP_BOMB;
        case MatchPropKind::Same: return SpriteName::KTV_ITEM_PROP_SAME;
        case MatchPropKind::Horizon: return SpriteName::KTV_ITEM_PROP_HORIZON;
        case MatchPropKind::Rocket: return SpriteName::KTV_ITEM_PROP_ROCKET;
        default: return SpriteName::None;
    }
}
}  // namespace

// Zero means the booster does not charge; Refresh then hides its bar and uses a fill of 0 in place
// of dividing by the maximum.
int UIMatchProp::MaxEnergyOf(MatchPropKind kind) {
    return kind == MatchPropKind::Bomb ? 25 : kind == MatchPropKind::Rocket ? 7 : 0;
}

PropType UIMatchProp::StockOf(MatchPropKind kind) {
    switch (kind) {
        case MatchPropKind::Bomb: return PropType::MatchPropBomb;
        case MatchPropKind::Same: return PropType::MatchPropSame;
        case MatchPropKind::Horizon: return PropType::MatchPropHorizon;
        case MatchPropKind::Rocket: return PropType::MatchPropRocket;
        // Coin stands for no stock here; Refresh tests for it and counts 0 in place of the
        // player's coins.
        default: return PropType::Coin;
    }
}

MatchPropKind UIMatchProp::KindOfStock(PropType stock) {
    switch (stock) {
        case PropType::MatchPropBomb: return MatchPropKind::Bomb;
        case PropType::MatchPropSame: return MatchPropKind::Same;
        case PropType::MatchPropHorizon: return MatchPropKind::Horizon;
        case PropType::MatchPropRocket: return MatchPropKind::Rocket;
        default: return MatchPropKind::None;
    }
}

void UIMatchProp::OnAttach() {
    // The template's fields come after attach: the listener, the bob and the pulse wait for
    // first use (_bind); the events need none of them.
    ZEventSystem::Regist(EventType::OnAddMatchPropPro, this, ZeventHandler::Of(this, &UIMatchProp::_onAddEnergy));
    ZEventSystem::Regist(EventType::OnUsePropOver, this, ZeventHandler::Of(this, &UIMatchProp::_onUsePropOver));
    ZEventSystem::Regist(EventType::ShowMatchPropArrow, this, ZeventHandler::Of(this, &UIMatchProp::_onShowArrow));
}

void UIMatchProp::OnDestroy() {
    ZEventSystem::Unregist(EventType::OnAddMatchPropPro, this);
    ZEventSystem::Unregist(EventType::OnUsePropOver, this);
    ZEventSystem::Unregist(EventType::ShowMatchPropArrow, this);
    // Both tweens could go on without the button: the arrow's loops forever and the fill's
    // callback uses this object. Killing with false stops them where they are, without finishing
    // the fill.
    if (_arrowTween.valid()) _arrowTween.Kill(false);
    if (_fillTween.valid()) _fillTween.Kill(false);
}

void UIMatchProp::_bind() {
    // SetKind may run again, and a second pass would start another endless arrow tween while the
    // first could no longer be killed.
    if (_bound) return;
    _bound = true;
    if (ui::Button* b = Btn.get()) ZEventListener::Get(b->node())->OnClick = [this] { Use(); };
    if (ui::RectTransform* arrow = ArrowRect.get())
        _arrowTween = tw::AnchorMove(arrow, {0, 115}, 0.5f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
    if (ui::Image* bar = Pro.get()) _fullAnim.Reset(bar->node()->GetComponent<AnimShow>());
}

AnimShow* UIMatchProp::FullAnim() const { return _fullAnim.get(); }

void UIMatchProp::SetKind(MatchPropKind kind) {
    _bind();
    _kind = kind;
    // Stays 0 unless the icon image exists and the kind has a sprite, so None ends up without a
    // bar. The energy is left alone here; Init clears it.
    _maxEnergy = 0;
    if (ui::Image* icon = PropImg.get()) {
        SpriteName id = IconOf(kind);
        if (id == SpriteName::None) return;
        icon->setSprite(ResRef::GetSprite(id));
        _maxEnergy = MaxEnergyOf(kind);
    }
}

void UIMatchProp::Init(MatchPropKind kind) {
    SetKind(kind);
    _energy = 0;
    Refresh(true);
}

bool UIMatchProp::IsUnlocked() const {
    const int above = UnlockAbove(_kind);
    // The level has to be greater than the number: with 3 for Bomb, level 3 is still locked and
    // level 4 is open.
    return above < 0 || PlayerDataMgr::Instance().ShownLevel > above;
}

void UIMatchProp::Refresh(bool immediate) {
    const bool unlocked = IsUnlocked();
    const bool full = IsFull();
    // The level's tutorial booster is unlimited; a timed grant's unspent free use is free.
    MatchLogic& match = MatchLogic::Instance();
    const bool tutorial = match.IsGuideProp(_kind);
    const bool free = match.HasFreeProp(_kind);
    const PropType stock = StockOf(_kind);
    // -1 marks a use that is not counted. The number is then hidden, the unlimited or the free
    // badge is shown, the buy mark stays away, and Use does not open the purchase window.
    if (tutorial || free)
        _count = -1;
    else
        _count = stock == PropType::Coin ? 0 : PlayerDataMgr::Instance().GetPropCount(stock);
    if (ui::Image* icon = PropImg.get()) Show(icon->node(), unlocked);
    Show(LockGo.get(), !unlocked);
    Show(PropNumBg.get(), unlocked && !full && !free);
    if (ui::Text* num = NumText.get()) {
        num->setText(std::to_string(_count));
        num->node()->setLocalScale(_count >= 100 ? 0.245f : 0.3f);
        num->node()->SetActive(_count >= 0);
    }
    Show(NumInfiniteGo.get(), _count < 0 && !free);
    Show(LimitFreeGo.get(), _count < 0 && free);
    Show(AddBtn.get(), unlocked && _count == 0);
    // With nothing to own, the count badge gives way to the buy mark.
    if (unlocked && _count == 0) Show(PropNumBg.get(), false);
    ui::Image* bar = Pro.get();
    if (!bar) return;
    // A bar exists only for the boosters that charge.
    if (eng::Node* track = bar->node()->parent()) Show(track, _maxEnergy > 0 && unlocked);
    // Killing with true first finishes the old fill, which moves the bar to its end and runs its
    // callback, so the comparison below starts from a settled bar and two tweens never pull at it
    // together.
    if (_fillTween.valid() && _fillTween.IsActive()) _fillTween.Kill(true);
    _fillTween = {};
    const float target = _maxEnergy > 0 ? static_cast<float>(_energy) / static_cast<float>(_maxEnergy) : 0.0f;
    const float shown = bar->fillAmount();
    if (immediate || shown == (target > 1 ? 1.0f : target)) {
        bar->setFillAmount(target);
        _completeFill(unlocked, full);
        return;
    }
    // With a speed base the 2.0 is a rate, not a time: a rise from 0.4 to 0.8 takes 0.2 seconds.
    // The pulse waits for the bar to arrive and uses the flags as they were when this fill began.
    _fillTween = tw::FillTo(bar, target > 1 ? 1.0f : target, 2.0f).SetSpeedBased().OnComplete([this, unlocked, full] {
        _completeFill(unlocked, full);
    });
}

void UIMatchProp::_completeFill(bool unlocked, bool full) {
    if (AnimShow* pulse = _fullAnim.get()) pulse->setEnabled(unlocked && full);
}

void UIMatchProp::AddEnergy(int n) {
    SetEnergy(_energy + n);
    Refresh(false);
}

// Lets the bar run down visibly, while ResetEnergy sets it to empty at once.
void UIMatchProp::ClearEnergy() {
    _energy = 0;
    Refresh(false);
}

void UIMatchProp::ResetEnergy() {
    _energy = 0;
    Refresh(true);
}

void UIMatchProp::ShowArrow(bool show) {
    if (ui::RectTransform* arrow = ArrowRect.get()) arrow->node()->SetActive(show);
}

void UIMatchProp::SetHardSkin(bool hard) {
    if (ui::Image* bg = Normal.get()) bg->setSprite(hard ? HardBg : NormalBg);
    if (ui::Image* bar = Pro.get()) bar->setSprite(hard ? HardPro : NormalPro);
}

void UIMatchProp::RefreshText() {
    eng::Node* badge = LimitFreeGo.get();
    if (!badge) return;
    // Passing true also finds a text that is inactive, which matters because Refresh hides the
    // badge unless a free use is on offer.
    ui::Text* text = badge->GetComponentInChildren<ui::Text>(true);
    if (text) LanguageMgr::Instance().SetText(text, "Free");
}

void UIMatchProp::Use() {
    if (!IsUnlocked()) return;
    // A replay fires its recorded boosters itself and spends nothing.
    if (MatchLogic::Instance().IsReplaying) return;
    UIViewBase::PlayButtonSound();
    ShowArrow(false);
    if (_kind == MatchPropKind::None) return;
    MatchLogic& match = MatchLogic::Instance();
    bool free = false;
    if (!IsFull()) {
        // The bar is not full here, so the booster has to come from stock: 0 offers the purchase,
        // while a positive count or -1 goes on to fire with free left false.
        if (_count == 0) {
            UIMgr::Instance().Open(UIId::BuyProp, MakeUIArgs(StockOf(_kind), match.Difficulty()));
            return;
        }
    } else {
        // A full bar's use ends the arrow hints of its booster.
        PlayerDataMgr& player = PlayerDataMgr::Instance();
        if (_kind == MatchPropKind::Rocket) player.SetHasLearnedRocket(true);
        if (_kind == MatchPropKind::Bomb) player.SetHasLearnedBomb(true);
        free = true;
    }
    // A full bar's booster is not paid and costs a move; a stock one is paid when fired and
    // costs none. The energy goes when the shot is over.
    if (match.State() == MatchState::Play) ShootManager::Instance().UseProp(_kind, free, free);
}

void UIMatchProp::_onAddEnergy(const EventArgs& args) {
    if (args.size() < 2 || EventArg<MatchPropKind>(args, 0) != _kind || !IsUnlocked()) return;
    const int amount = EventArg<int>(args, 1);
    if (amount <= 0) {
        // A dry turn empties a bar on its way; a full one stays full.
        if (_energy < _maxEnergy) ClearEnergy();
        return;
    }
    const int before = _energy;
    AddEnergy(amount);
    // Holds just for the addition that crosses the maximum. A Bomb at 23 that gains 3 passes, as
    // 23 is below 25 and the result reaches it; the next addition starts from a full bar and
    // fails, so the event, the sound and the counter come once per charge.
    if (!(before < _maxEnergy && _maxEnergy <= _energy) || !IsUnlocked()) return;
    ZEventSystem::Dispatch(EventType::OnMatchPropFull, _kind);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_PROP_FULL, 0.01f, 1.0f);
    MatchLogic& match = MatchLogic::Instance();
    match.OnMatchPropFull(_kind);
    if (_kind == MatchPropKind::Rocket) ++match.Counters.RocketCharged;
    if (_kind == MatchPropKind::Bomb) ++match.Counters.BombCharged;
}

void UIMatchProp::_onUsePropOver(const EventArgs& args) {
    if (args.empty()) return;
    // A bar below its maximum is left alone: a Bomb used from stock at 10 of 25 keeps its 10.
    if (EventArg<MatchPropKind>(args, 0) == _kind && _energy >= _maxEnergy) {
        _energy = 0;
        MatchLogic& match = MatchLogic::Instance();
        if (_kind == MatchPropKind::Rocket) ++match.Counters.RocketChargedUses;
        if (_kind == MatchPropKind::Bomb) ++match.Counters.BombChargedUses;
    }
    // The stock may have changed too.
    Refresh(false);
}

void UIMatchProp::_onShowArrow(const EventArgs& args) {
    // The event reaches the buttons of the other boosters too, so a button that is not named
    // ignores it.
    if (args.size() >= 2 && EventArg<MatchPropKind>(args, 0) == _kind) ShowArrow(EventArg<bool>(args, 1));
}
