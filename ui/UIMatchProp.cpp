#include "ui/UIMatchProp.h"

#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "ui/UIViewBase.h"

namespace ui = eng::ui;
namespace tw = eng::tw;

BG_UI_COMPONENT(UIMatchProp, "UIMatchProp");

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
void Show(eng::Node* n, bool on) {
    if (n) n->SetActive(on);
}
// The player's shown level above which each booster is unlocked.
int UnlockAbove(MatchPropKind kind) {
    switch (kind) {
        case MatchPropKind::Bomb: return 3;
        case MatchPropKind::Same: return 13;
        case MatchPropKind::Horizon: return 18;
        case MatchPropKind::Rocket: return 10;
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

int UIMatchProp::MaxEnergyOf(MatchPropKind kind) {
    return kind == MatchPropKind::Bomb ? 25 : kind == MatchPropKind::Rocket ? 7 : 0;
}

PropType UIMatchProp::StockOf(MatchPropKind kind) {
    switch (kind) {
        case MatchPropKind::Bomb: return PropType::MatchPropBomb;
        case MatchPropKind::Same: return PropType::MatchPropSame;
        case MatchPropKind::Horizon: return PropType::MatchPropHorizon;
        case MatchPropKind::Rocket: return PropType::MatchPropRocket;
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
    // Fields are applied after attach; the listener and the arrow bob are set up on first use.
}

void UIMatchProp::OnDestroy() {
    if (_arrowTween.valid()) _arrowTween.Kill(false);
    if (_fillTween.valid()) _fillTween.Kill(false);
}

void UIMatchProp::SetKind(MatchPropKind kind) {
    if (!_bound) {
        _bound = true;
        if (ui::Button* b = Btn.get()) ZEventListener::Get(b->node())->OnClick = [this] { Use(); };
        if (ui::RectTransform* arrow = ArrowRect.get())
            _arrowTween = tw::AnchorMove(arrow, {0, 115}, 0.5f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
    }
    _kind = kind;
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
    return above < 0 || PlayerDataMgr::Instance().ShownLevel > above;
}

void UIMatchProp::Refresh(bool immediate) {
    const bool unlocked = IsUnlocked();
    const bool full = IsFull();
    // SEAM (booster buttons): the level's tutorial booster and an unspent timed free use show -1.
    const bool free = false;
    const PropType stock = StockOf(_kind);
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
    if (_fillTween.valid() && _fillTween.IsActive()) _fillTween.Kill(true);
    _fillTween = {};
    const float target = _maxEnergy > 0 ? static_cast<float>(_energy) / static_cast<float>(_maxEnergy) : 0.0f;
    const float shown = bar->fillAmount();
    if (immediate || shown == (target > 1 ? 1.0f : target)) {
        bar->setFillAmount(target);
        _completeFill(unlocked, full);
        return;
    }
    _fillTween = tw::FillTo(bar, target > 1 ? 1.0f : target, 2.0f).SetSpeedBased().OnComplete([this, unlocked, full] {
        _completeFill(unlocked, full);
    });
}

void UIMatchProp::_completeFill(bool unlocked, bool full) {
    // SEAM (booster buttons): the pulse of a full bar (AnimShow on Pro) runs while unlocked and full.
    (void)unlocked, (void)full;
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
    ui::Text* text = badge->GetComponentInChildren<ui::Text>(true);
    if (text) LanguageMgr::Instance().SetText(text, "Free");
}

void UIMatchProp::Use() {
    if (!IsUnlocked()) return;
    UIViewBase::PlayButtonSound();
    ShowArrow(false);
    // SEAM (booster buttons): a full bar loads the booster for free, a stock loads it paid, no
    // stock opens BuyProp; only in Play (ShootManager::UseProp).
}
