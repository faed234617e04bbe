/*
 * Runs the lucky wheel: it draws a prize slot, credits the prize at once, and only then turns the
 * wheel to that slot and shows the result. The coin, video and free buttons all end in StartSpin,
 * the video one by way of the controller's OnVideoAdOver. StartSpin launches _spinRoutine, which
 * waits for _rotate, while _blink flashes the lights alongside. The counter _spin identifies the
 * current spin: each routine keeps the number it was started with and quits when the two differ,
 * so raising the counter cancels them all. _spinning blocks a second start during a turn.
 */
#include "features/UISpinView.h"

#include <algorithm>
#include <cmath>

#include "core/ConfigMgr.h"
#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventListener.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/DateTime.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "features/ActivityMgr.h"
#include "platform/AdjustMgr.h"
#include "platform/SDKInterface.h"
#include "platform/VideoAdReason.h"
#include "ui/UIArgs.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UISpinViewBinding;

BG_UI_COMPONENT(UISpinView, "UISpinView");
BG_UI_BINDING(UISpinViewBinding, "KTV_UI_SPIN",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTitleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kSpinRect, ui::Kind<ui::RectTransform>()},
               {B::kLightsRect, ui::Kind<ui::RectTransform>()},
               {B::kAdBtn, ui::Kind<ui::Button>()},
               {B::kAdDescTxt, ui::Kind<ui::Text>()},
               {B::kAdTimeTxt, ui::Kind<ui::Text>()},
               {B::kPlayBtn, ui::Kind<ui::Button>()},
               {B::kPlayDescTxt, ui::Kind<ui::Text>()},
               {B::kPriceTxt, ui::Kind<ui::Text>()},
               {B::kFreeBtn, ui::Kind<ui::Button>()},
               {B::kFreeDescTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(Spin, UISpinCtrl);

namespace {
// fmod keeps the sign of its input, so negatives are lifted by a full turn: -30 becomes 330, and
// 370 becomes 10.
float Normalized(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

// ---- the controller

void UISpinCtrl::OnOpen() {
    // The event is shared by all video placements, so other reasons and empty arguments are
    // dropped here. The registration is keyed by this controller, and OnClose must pass the same
    // owner to remove it.
    ZEventSystem::Regist(EventType::OnVideoAdOver, this, ZeventHandler(this, [this](const EventArgs& a) {
                             if (a.empty() || EventArg<VideoAdReason>(a, 0) != VideoAdReason::Spin) return;
                             if (UISpinView* v = View()) v->OnVideoAdOver();
                         }));
}

void UISpinCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnVideoAdOver, this); }

// ---- the view

void UISpinView::DescribeFields(ui::FieldSet<UISpinView>& f) {
    f.Field("ItemPropPrefab", &UISpinView::ItemPropPrefab)
        .Field("LightPrefab", &UISpinView::LightPrefab)
        .Field("CoinSmall", &UISpinView::CoinSmall)
        .Field("CoinMiddle", &UISpinView::CoinMiddle)
        .Field("CoinBig", &UISpinView::CoinBig)
        .Field("LightOn", &UISpinView::LightOn)
        .Field("LightOff", &UISpinView::LightOff);
}

void UISpinView::OnInit() {
    UISpinViewBinding::OnInit();
    if (auto* t = Get<ui::Text>(kPriceTxt)) t->setText(Fmt("{0}", kSpinPrice));
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    BindClick(kPlayBtn, [this] { OnCoinSpinClick(); });
    // The video button sounds only once it is interactable (OnVideoSpinClick).
    if (ZEventListener* l = ZEventListener::Get(Find(kAdBtn))) l->OnClick = [this] { OnVideoSpinClick(); };
    // No click sound: the wheel's own sound starts at once.
    if (ZEventListener* l = ZEventListener::Get(Find(kFreeBtn))) l->OnClick = [this] { OnFreeSpinClick(); };

    eng::Node* wheel = Find(kSpinRect);
    const auto& slots = ConfigMgr::Instance().GetSpinSlots();
    for (size_t k = 0; k < slots.size(); ++k) {
        // An empty entry goes in first, so _icons[k] stays the icon of slot k even when one of the
        // checks below skips the slot.
        _icons.emplace_back();
        eng::Node* holder = wheel ? wheel->Find(Fmt("award{0}", k)) : nullptr;
        if (!holder || !ItemPropPrefab) continue;
        eng::Node* made = ItemPropPrefab.Instantiate(holder);
        UIItemPropInfo* info = made ? made->GetComponentInChildren<UIItemPropInfo>(true) : nullptr;
        if (!info) {
            if (made) eng::Node::Destroy(made);
            ZLog::Error("UISpinView.OnInit failed, ItemPropPrefab has no UIItemPropInfo");
            continue;
        }
        info->SetInfo(slots[k].Kind, slots[k].Count);
        ui::Image* icon = info->PropIconImg.get();
        _icons.back() = eng::Ref<ui::Image>(icon);
        if (!icon || slots[k].Kind != PropType::Coin) continue;
        // Only coin prizes of exactly 200, 600 or 2000 get pile art. Any other amount keeps the
        // sprite that SetInfo chose, as does a pile whose sprite field is unset.
        const eng::SpritePtr* pile = slots[k].Count == 2000 ? &CoinBig : slots[k].Count == 600 ? &CoinMiddle
                                                                     : slots[k].Count == 200  ? &CoinSmall
                                                                                              : nullptr;
        if (pile && *pile) {
            icon->setSprite(*pile);
            icon->SetNativeSize();
        }
    }

    if (eng::Node* main = Find(kMainRect)) {
        if (eng::Node* bg = ResRef::GetPrefab(PrefabName::KTV_EFFECT_SPIN_BG).Instantiate(main)) {
            // Behind the wheel, over the panel.
            const auto& kids = main->children();
            // Taking the index of "spinbg" pushes that node one place back, so it draws over the
            // effect. The loop has to stop there, because kids refers to the live child list that
            // the move has just reordered.
            for (size_t i = 0; i < kids.size(); ++i)
                if (kids[i]->name() == "spinbg") {
                    bg->SetSiblingIndex(static_cast<int>(i));
                    break;
                }
            bg->SetActive(false);
            _spinBgEffect = eng::Ref<eng::Node>(bg);
        }
        if (eng::Node* fx = ResRef::GetPrefab(PrefabName::KTV_EFFECT_SPIN).Instantiate(main)) {
            fx->setLocalPosition({0, 62, 0});
            fx->SetActive(false);
            _spinEffect = eng::Ref<eng::Node>(fx);
        }
    }

    // The order of the holders becomes the order in _lights, whose odd and even positions light up
    // in turn.
    if (eng::Node* lights = Find(kLightsRect))
        for (const auto& holder : lights->children()) {
            eng::Node* made = LightPrefab ? LightPrefab.Instantiate(holder.get()) : nullptr;
            auto* img = made ? made->GetComponent<ui::Image>() : nullptr;
            if (!img) continue;
            img->SetNativeSize();
            _lights.emplace_back(img);
        }
}

void UISpinView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTitleTxt), "Spin");
    lang.SetText(Get<ui::Text>(kAdDescTxt), "Free");
    lang.SetText(Get<ui::Text>(kPlayDescTxt), "Play");
    lang.SetText(Get<ui::Text>(kFreeDescTxt), "Free");
}

eng::Routine UISpinView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UISpinView::CloseAnim() { return EmptyAnim(); }

// Skips nodes already in the wanted state, which matters for the timer labels that are refreshed
// every second. A path that is not found is ignored.
void UISpinView::_show(const char* path, bool on) {
    if (eng::Node* n = Find(path); n && n->activeSelf() != on) n->SetActive(on);
}

void UISpinView::OnShow() {
    UISpinViewBinding::OnShow();
    _show(kCloseBtn, true);
    RefreshButtons();
    _lastAdRefresh = -1e9;
    RefreshAdTime();
    AdjustMgr& adjust = AdjustMgr::Instance();
    adjust.LogEvent("2_spin_page_imp");
    if (ActivityMgr::Instance().CanSpinVideo()) {
        adjust.LogEvent("2_spin_video_button_imp");
        SDKInterface::TrackTA("ad_show_button", TAProperties{{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::Spin)}});
    }
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    // The count includes this opening, so the very first one is tracked as 1 if the stored value
    // starts at 0.
    const int opened = data.GetSpinOpenTimes() + 1;
    data.SetSpinOpenTimes(opened);
    SDKInterface::TrackTA("lucky_wheel", TAProperties{{"enter", opened}});
    RefreshLights();
    if (eng::Node* fx = _spinEffect.get()) fx->SetActive(true);
}

void UISpinView::OnHide() {
    if (eng::Node* fx = _spinEffect.get()) fx->SetActive(false);
    // A spin cut short (a scene switch): its prize is credited already; the rest stops here.
    ++_spin;
    // Only a turning wheel has a sound to stop. The blink routine ends either way, since the
    // counter has just moved past its number.
    if (_spinning) _stopRotation();
    _spinning = false;
    // Hidden here because the cancelled _spinRoutine returns before it reaches its own clean-up.
    // The buttons it had hidden come back with the next OnShow.
    if (eng::Node* bg = _spinBgEffect.get()) bg->SetActive(false);
    UISpinViewBinding::OnHide();
}

void UISpinView::OnViewDestroy() {
    // Cancels the routines as OnHide does, but leaves the child nodes alone.
    ++_spin;
    if (_spinning) SoundMgr::Instance().StopSound(AudioName::KTV_SOUND_SPIN);
    _spinning = false;
    UISpinViewBinding::OnViewDestroy();
}

void UISpinView::OnUpdate() {
    // Refreshes about once a second on unscaled time, so a changed time scale does not slow the
    // countdown.
    if (eng::Time::unscaledTime() - _lastAdRefresh < 1.0) return;
    RefreshAdTime();
}

void UISpinView::RefreshAdTime() {
    _lastAdRefresh = eng::Time::unscaledTime();
    const double gap = kVideoGapMinutes * 60.0;
    // Seconds from now until the stored video time plus the gap; zero or less means the wait is
    // over.
    double remaining = PlayerDataMgr::Instance().GetSpinAdTime().AddMinutes(kVideoGapMinutes).SecondsSince(eng::DeviceClock::Now());
    // A stored time ahead of the clock (the clock was turned back) waits no longer than one gap.
    remaining = std::min(remaining, gap);
    // Rounded down, so the button unlocks once less than a full second is left: 95.7 shows as
    // 01:35, and 0.4 counts as ready.
    const int whole = static_cast<int>(std::floor(remaining));
    const bool ready = whole <= 0;
    if (auto* btn = Get<ui::Button>(kAdBtn)) btn->setInteractable(ready);
    _show(kAdDescTxt, ready);
    _show(kAdTimeTxt, !ready);
    if (!ready)
        if (auto* t = Get<ui::Text>(kAdTimeTxt)) t->setText(Fmt("{0:D2}:{1:D2}", whole / 60, whole % 60));
}

void UISpinView::RefreshButtons() {
    // The first spin offers the free button alone. After that the coin button is always shown, and
    // the video button joins it while the activity allows a video spin.
    const bool first = PlayerDataMgr::Instance().FirstTimeSpin();
    const bool video = ActivityMgr::Instance().CanSpinVideo();
    _show(kFreeBtn, first);
    _show(kAdBtn, video && !first);
    _show(kPlayBtn, !first);
}

void UISpinView::RefreshLights() {
    for (size_t k = 0; k < _lights.size(); ++k) {
        ui::Image* img = _lights[k].get();
        if (!img) continue;
        // Lights alternate by position: the odd ones are lit while the phase is true, the even
        // ones while it is false. The size is set again afterwards because the two sprites may
        // differ in size.
        img->setSprite((k % 2 == 1) == _blinkPhase ? LightOn : LightOff);
        img->SetNativeSize();
    }
}

void UISpinView::OnCloseClick() { UIMgr::Instance().Close(UIId::Spin); }

void UISpinView::OnCoinSpinClick() {
    if (_spinning) return;
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    {
        // The spend and the prize commit together.
        PlayerDataMgr::Batch batch;
        // The spend comes first and decides whether there is a spin at all. If it is refused, the
        // shop opens and no prize is drawn.
        if (!data.AddProp(PropType::Coin, -kSpinPrice, ResourceChangeReason::SpinCost)) {
            UIMgr::Instance().Open(UIId::Shop, MakeUIArgs(std::string("L4"), std::string("Spin")));
            return;
        }
        StartSpin(false, false);
    }
    AdjustMgr& adjust = AdjustMgr::Instance();
    adjust.LogEventOnce("1_spin_usecoin_buy");
    adjust.LogEvent("2_spin_usecoin_buy");
    // Sent after the batch has closed, so listeners read the final coin balance.
    ZEventSystem::Dispatch(EventType::OnRefreshCoin);
}

void UISpinView::OnVideoSpinClick() {
    auto* btn = Get<ui::Button>(kAdBtn);
    // This handler is attached directly to the listener, so it checks the button's state itself;
    // during the countdown a tap does nothing and makes no sound.
    if (!btn || !btn->interactable() || _spinning) return;
    PlayButtonSound();
    AdjustMgr::Instance().LogEvent("2_spin_video_button_click");
    SDKInterface::TrackTA("ad_click_button", TAProperties{{"view_reason", GameUtil::GetVideoReasonName(VideoAdReason::Spin)}});
    // Only starts the video. The spin follows when the controller receives OnVideoAdOver with the
    // Spin reason.
    SDKInterface::PlayVideo(VideoAdReason::Spin);
}

void UISpinView::OnFreeSpinClick() {
    if (_spinning) return;
    // The flag and the prize commit together.
    PlayerDataMgr::Batch batch;
    // The second argument asks for the 600-coin slot. The flag is cleared right away, so when the
    // turn ends RefreshButtons already shows the regular buttons.
    StartSpin(true, true);
    PlayerDataMgr::Instance().SetFirstTimeSpin(false);
}

// StartSpin ignores the call if a spin is already running.
void UISpinView::OnVideoAdOver() { StartSpin(true, false); }

int UISpinView::PickSlot(bool forceFirst) {
    const auto& slots = ConfigMgr::Instance().GetSpinSlots();
    // If the table has no 600-coin slot, the forced spin falls through to the ordinary weighted
    // draw.
    if (forceFirst)
        for (size_t k = 0; k < slots.size(); ++k)
            if (slots[k].Kind == PropType::Coin && slots[k].Count == 600) return static_cast<int>(k);
    int sum = 0;
    for (const auto& s : slots) sum += s.Weight;
    return SlotOfDraw(eng::Random::Range(0, sum));
}

int UISpinView::SlotOfDraw(int r) {
    const auto& slots = ConfigMgr::Instance().GetSpinSlots();
    for (size_t k = 0; k < slots.size(); ++k) {
        // Subtracts weights until the draw is used up, and a draw equal to a running total belongs
        // to the earlier slot. With weights 10, 20 and 70, a draw of 10 gives slot 0, 11 and 30
        // give slot 1, and 31 gives slot 2.
        r -= slots[k].Weight;
        if (r <= 0) return static_cast<int>(k);
    }
    // Reached only when the draw exceeds the sum of the weights or the table is empty.
    return 0;
}

void UISpinView::StartSpin(bool free, bool forceFirst) {
    const auto& slots = ConfigMgr::Instance().GetSpinSlots();
    // The empty check must come before the pick, as PickSlot would return 0 for an empty table and
    // the lookup below would read past its end.
    if (_spinning || slots.empty()) return;
    const int slot = PickSlot(forceFirst);
    const SpinSlotConfig& prize = slots[static_cast<size_t>(slot)];
    // Credited now (inside the caller's batch with the spend or the free flag); the rotation
    // and the popups only show it.
    if (!PlayerDataMgr::Instance().AddProp(prize.Kind, prize.Count, ResourceChangeReason::SpinGet))
        ZLog::ErrorFormat("UISpinView.StartSpin failed, {0} x {1} was not credited", ToString(prize.Kind), prize.Count);
    _spinning = true;
    _lastSlot = slot;
    // Raises the counter and hands the new value to the routine, which makes this spin the current
    // one and outdates any earlier routine.
    RoutineTask::Get()->Run(_spinRoutine(eng::Ref<UISpinView>(this), slot, free, ++_spin));
}

eng::Routine UISpinView::_spinRoutine(eng::Ref<UISpinView> self, int slot, bool free, uint64_t spin) {
    UISpinView* v = self.get();
    if (!v) co_return;
    // All buttons, including close, stay hidden until the prize has been shown.
    for (const char* path : {kAdBtn, kPlayBtn, kCloseBtn, kFreeBtn}) v->_show(path, false);
    if (eng::Node* bg = v->_spinBgEffect.get()) bg->SetActive(true);
    {
        eng::Routine turn = _rotate(self, SlotAngle(slot), spin);
        co_await turn;
    }
    v = self.get();
    // The turn lasts several seconds, in which the view may have been destroyed or hidden. The
    // prize is already credited by then, so leaving here skips only the tracking and the popups.
    if (!v || v->_spin != spin) co_return;
    v->_spinning = false;
    const auto& slots = ConfigMgr::Instance().GetSpinSlots();
    const SpinSlotConfig& config = slots[static_cast<size_t>(slot)];
    const RewardItem reward{config.Kind, config.Count};
    if (eng::Node* bg = v->_spinBgEffect.get()) bg->SetActive(false);
    SDKInterface::TrackTA("lucky_wheel", TAProperties{{"item_id", std::string(ToString(reward.Kind))}, {"item_num", reward.Count}, {"is_free", free}});
    UIMgr& mgr = UIMgr::Instance();
    // Coins use the reward popup, with false in the place where the sign-in passes its double
    // offer; other props have a popup of their own.
    if (reward.Kind == PropType::Coin)
        mgr.Open(UIId::GetAward, MakeUIArgs(std::vector<RewardItem>{reward}, ResourceChangeReason::SpinGet, false, true));
    else
        mgr.Open(UIId::PropAdd, MakeUIArgs(reward.Kind, reward.Count));
    if (config.Congratulate) mgr.Open(UIId::ShowCongratulation);
    v->RefreshButtons();
    v->_show(kCloseBtn, true);
}

eng::Routine UISpinView::_rotate(eng::Ref<UISpinView> self, float target, uint64_t spin) {
    UISpinView* v = self.get();
    if (!v) co_return;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_SPIN);
    RoutineTask::Get()->Run(_blink(self, spin));
    eng::Ref<eng::Node> wheelRef(v->Wheel());
    // Gives the wheel only while the view exists and this spin is still current. Each loop below
    // asks again every frame, since either can change during a wait.
    auto live = [&]() -> eng::Node* {
        UISpinView* view = self.get();
        return view && view->_spin == spin ? wheelRef.get() : nullptr;
    };
    // Turning lowers the z angle, and wrapping it each time keeps it comparable with the slot's
    // angle at the landing.
    auto turn = [](eng::Node* wheel, float degrees) { wheel->setLocalRotationZ(Normalized(wheel->localRotationZ() - degrees)); };
    float speed = 0;
    const float top = eng::Random::Range(600.0f, 800.0f);
    // Speed-up.
    while (speed < top) {
        eng::Node* wheel = live();
        if (!wheel) co_return;
        const float dt = eng::Time::deltaTime();
        // Gains 1200 degrees per second each second, so a top speed of 700 is reached in about 0.6
        // s.
        speed += 1200.0f * dt;
        turn(wheel, speed * dt);
        co_await eng::NextFrame();
    }
    // Run for a second.
    for (float run = 0; run < 1.0f;) {
        eng::Node* wheel = live();
        if (!wheel) co_return;
        const float dt = eng::Time::deltaTime();
        run += dt;
        turn(wheel, top * dt);
        co_await eng::NextFrame();
    }
    // Slow-down.
    while (speed > 150.0f) {
        eng::Node* wheel = live();
        if (!wheel) co_return;
        const float dt = eng::Time::deltaTime();
        // Loses 200 degrees per second each second: from 700 down to 150 takes about 2.75 s. The
        // landing then starts from a known low speed.
        speed -= 200.0f * dt;
        turn(wheel, speed * dt);
        co_await eng::NextFrame();
    }
    // Landing: an even deceleration that ends on the slot (never snapped).
    eng::Node* wheel = live();
    if (!wheel) co_return;
    // The angle still to fall before the wheel stands on the slot.
    float left = Normalized(wheel->localRotationZ()) - target;
    // From v² = 2·a·d, the braking that uses up the speed over exactly that angle. At speed 150
    // with 300 degrees left it is 22500 / 600 = 37.5, a landing of about 4 s.
    const float brake = speed * speed / (2.0f * left);
    while (left > 0) {
        wheel = live();
        if (!wheel) co_return;
        const float dt = eng::Time::deltaTime();
        // The floor of 10 keeps the wheel moving: with uneven frame times the speed could
        // otherwise hit zero before the slot is reached. The wheel stops at most one frame's step
        // past the target.
        speed = std::max(10.0f, speed - brake * dt);
        turn(wheel, speed * dt);
        left -= speed * dt;
        // No wait after the last step, so the sound and the lights stop in the same frame as the
        // wheel.
        if (left > 0) co_await eng::NextFrame();
    }
    if (UISpinView* view = self.get(); view && view->_spin == spin) view->_stopRotation();
}

void UISpinView::_stopRotation() {
    // The blink routine ends at its next step once the spin number moved on or this flag drops.
    _blinkStop = _spin;
    SoundMgr::Instance().StopSound(AudioName::KTV_SOUND_SPIN);
}

eng::Routine UISpinView::_blink(eng::Ref<UISpinView> self, uint64_t spin) {
    float timer = 0;
    for (;;) {
        co_await eng::NextFrame();
        UISpinView* v = self.get();
        // Three ways to end: the view is gone, another spin or a hide raised the counter, or
        // _stopRotation marked this spin as done.
        if (!v || v->_spin != spin || v->_blinkStop == spin) co_return;
        timer += eng::Time::deltaTime();
        if (timer > 0.5f) {
            v->_blinkPhase = !v->_blinkPhase;
            v->RefreshLights();
            // Subtracting instead of zeroing carries the excess over, so the half-second rhythm
            // does not drift: a timer of 0.52 continues from 0.02.
            timer -= 0.5f;
        }
    }
}
