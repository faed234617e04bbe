/*
 * Runs a popup of four coin gifts: it shows each slot by the state ActivityMgr reports and counts
 * down those that wait. A claim click does not pay by itself. The free slot records its claim and
 * dispatches OnVideoAdOver, while the other slots ask the SDK for a video. The controller passes
 * that event to the view while the popup is open, and the view maps the reason back to a slot,
 * adds the coins, opens the coin effect and refreshes. Slot indexes 0 to 3 must mean the same gift
 * in kAwardRects, SlotOf and Slots().
 */
#include "features/UIVideoAwardView.h"

#include <algorithm>
#include <cmath>

#include "core/ExtensionUtil.h"
#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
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
#include "core/GameUtil.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
using B = UIVideoAwardViewBinding;

BG_UI_COMPONENT(UIVideoAwardView, "UIVideoAwardView");
BG_UI_BINDING(UIVideoAwardViewBinding, "KTV_UI_VIDEO_AWARD",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kGift1WaitGo, ui::Kind<eng::Node>()},
               {B::kGift1TimeTxt, ui::Kind<ui::Text>()},
               {B::kGift1ClaimBtn, ui::Kind<ui::Button>()},
               {B::kGift1CliamTxt, ui::Kind<ui::Text>()},
               {B::kAward1Rect, ui::Kind<ui::RectTransform>()},
               {B::kGift2ClaimBtn, ui::Kind<ui::Button>()},
               {B::kGift2CliamTxt, ui::Kind<ui::Text>()},
               {B::kGift2CompleteGo, ui::Kind<eng::Node>()},
               {B::kAward2Rect, ui::Kind<ui::RectTransform>()},
               {B::kGift3WaitGo, ui::Kind<eng::Node>()},
               {B::kGift3TimeTxt, ui::Kind<ui::Text>()},
               {B::kGift3ClaimBtn, ui::Kind<ui::Button>()},
               {B::kGift3CliamTxt, ui::Kind<ui::Text>()},
               {B::kGift3ClaimLockGo, ui::Kind<eng::Node>()},
               {B::kGift3CliamLockTxt, ui::Kind<ui::Text>()},
               {B::kGift3CompleteGo, ui::Kind<eng::Node>()},
               {B::kAward3Rect, ui::Kind<ui::RectTransform>()},
               {B::kGift4WaitGo, ui::Kind<eng::Node>()},
               {B::kGift4TimeTxt, ui::Kind<ui::Text>()},
               {B::kGift4ClaimBtn, ui::Kind<ui::Button>()},
               {B::kGift4CliamTxt, ui::Kind<ui::Text>()},
               {B::kGift4ClaimLockGo, ui::Kind<eng::Node>()},
               {B::kGift4CliamLockTxt, ui::Kind<ui::Text>()},
               {B::kGift4CompleteGo, ui::Kind<eng::Node>()},
               {B::kAward41Rect, ui::Kind<ui::RectTransform>()},
               {B::kAward42Rect, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(VideoAward, UIVideoAwardCtrl);

namespace {
// Indexed by slot. The fourth gift has two reward rects, and its label and coin effect use the
// first.
constexpr const char* kAwardRects[UIVideoAwardView::kSlots] = {B::kAward1Rect, B::kAward2Rect, B::kAward3Rect, B::kAward41Rect};

void Show(eng::Node* n, bool on) { ExtensionUtil::SetShown(n, on); }

// The inverse of the video reasons in Slots(): a reason added there needs a case here, or its
// completion credits nothing. Other reasons give -1, which OnVideoAdOver takes as no credit.
int SlotOf(VideoAdReason reason) {
    switch (reason) {
        case VideoAdReason::VideoAward1: return 0;
        case VideoAdReason::VideoAward2: return 1;
        case VideoAdReason::VideoAward3: return 2;
        case VideoAdReason::VideoAward4: return 3;
        default: return -1;
    }
}
}  // namespace

// The label, the video request and the credit all read this one table, so the amount shown is the
// amount paid. It is built on the first call and lives until the program ends, so the reference
// stays valid.
const std::array<UIVideoAwardView::Slot, UIVideoAwardView::kSlots>& UIVideoAwardView::Slots() {
    static const std::array<Slot, kSlots> slots{{
        {{PropType::Coin, 100}, VideoAdReason::VideoAward1, ResourceChangeReason::VideoAward1Get},
        {{PropType::Coin, 200}, VideoAdReason::VideoAward2, ResourceChangeReason::VideoAward2Get},
        {{PropType::Coin, 400}, VideoAdReason::VideoAward3, ResourceChangeReason::VideoAward3Get},
        {{PropType::Coin, 500}, VideoAdReason::VideoAward4, ResourceChangeReason::VideoAward4Get},
    }};
    return slots;
}

void UIVideoAwardView::DescribeFields(ui::FieldSet<UIVideoAwardView>& f) {
    f.Field("ItemPropPrefab", &UIVideoAwardView::ItemPropPrefab);
}

void UIVideoAwardView::OnInit() {
    UIViewBase::OnInit();
    for (int i = 0; i < kSlots; ++i) {
        eng::Node* rect = Find(kAwardRects[i]);
        // An unset template or a missing rect gives a null label, which is logged below with slots
        // counted from 1.
        eng::Node* label = ItemPropPrefab && rect ? ItemPropPrefab.Instantiate(rect) : nullptr;
        UIItemPropInfo* info = label ? label->GetComponentInChildren<UIItemPropInfo>(true) : nullptr;
        if (!info) {
            ZLog::ErrorFormat("UIVideoAwardView.OnInit failed, no reward label for slot {0}", i + 1);
            // Only this slot goes without a label; the others are still made, and AwardLabel
            // returns null for this one.
            continue;
        }
        info->SetAward(Slots()[static_cast<size_t>(i)].Award);
        _labels[static_cast<size_t>(i)] = info;
    }
    BindClick(kGift1ClaimBtn, [this] { OnFreeSlotClick(); });
    BindClick(kGift2ClaimBtn, [this] { OnVideoSlot2Click(); });
    BindClick(kGift3ClaimBtn, [this] { OnVideoSlot3Click(); });
    BindClick(kGift4ClaimBtn, [this] { OnVideoSlot4Click(); });
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
}

void UIVideoAwardView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "VideoGift");
    lang.SetText(Get<ui::Text>(kDescTxt), "VideoGiftDesc");
    lang.SetText(Get<ui::Text>(kGift1CliamTxt), "Free");
    lang.SetText(Get<ui::Text>(kGift3CliamTxt), "Free");
    lang.SetText(Get<ui::Text>(kGift3CliamLockTxt), "Free");
    lang.SetText(Get<ui::Text>(kGift4CliamTxt), "Free");
    lang.SetText(Get<ui::Text>(kGift4CliamLockTxt), "Free");
    // Slot 2's button carries a counter instead of a word. RefreshSlots writes the same text while
    // the slot is claimable.
    if (ui::Text* t = Get<ui::Text>(kGift2CliamTxt))
        t->setText(Fmt("{0}/{1}", PlayerDataMgr::Instance().GetVideoAward2Times(), ActivityMgr::kVideoAward2MaxTimes));
}

void UIVideoAwardView::OnShow() {
    RefreshSlots();
    // The slots were refreshed just now, so the next refresh by OnUpdate comes a full second
    // later.
    _lastRefresh = eng::Time::unscaledTime();
    AdjustMgr& adjust = AdjustMgr::Instance();
    adjust.LogEvent("2_freerewards_page_imp");
    ActivityMgr& activity = ActivityMgr::Instance();
    // True includes the video check that RefreshSlots leaves out, so a button impression is logged
    // only when the slot is Normal with that check. The event numbers 1 to 3 belong to slots 2 to
    // 4.
    if (activity.GetVideoAward2State(true) == VideoAwardState::Normal) adjust.LogEvent("2_freerewards1_video_button_imp");
    if (activity.GetVideoAward3State(true) == VideoAwardState::Normal) adjust.LogEvent("2_freerewards2_video_button_imp");
    if (activity.GetVideoAward4State(true) == VideoAwardState::Normal) adjust.LogEvent("2_freerewards3_video_button_imp");
}

void UIVideoAwardView::OnUpdate() {
    const double now = eng::Time::unscaledTime();
    // Refreshes at most once a second. Each refresh computes the countdown from stored times
    // instead of subtracting a second, so a late tick does not make it drift.
    if (now - _lastRefresh < 1.0) return;
    _lastRefresh = now;
    RefreshSlots();
}

eng::Routine UIVideoAwardView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIVideoAwardView::CloseAnim() { return EmptyAnim(); }

// Takes the difference to the device clock, clamps it, then rounds up: 59.2 seconds left become 60
// and read 00:01:00. The 1e-6 taken off before rounding absorbs floating-point noise, so
// 60.0000001 still gives 60 and zero stays 0.
std::string UIVideoAwardView::CountdownText(const eng::DateTime& readyAt, double periodMinutes) {
    double left = readyAt.SecondsSince(eng::DeviceClock::Now());
    // With a 15-minute period and a clock set back one hour, the text reads at most 00:15:00
    // instead of more than an hour.
    left = std::clamp(left, 0.0, periodMinutes * 60.0);
    // Whole seconds rounded up: the last second reads 00:00:01 until the slot is ready.
    const long long s = static_cast<long long>(std::ceil(left - 1e-6));
    // Hours, minutes and seconds by integer division: 3725 gives 01:02:05.
    return Fmt("{0:D2}:{1:D2}:{2:D2}", s / 3600, s / 60 % 60, s % 60);
}

// Derives every node's visibility from the current state and remembers nothing of the former one,
// so it can be called again at any time.
void UIVideoAwardView::RefreshSlots() {
    ActivityMgr& activity = ActivityMgr::Instance();
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    using S = VideoAwardState;

    const S s1 = activity.GetVideoAward1State(false);
    Show(Find(kGift1WaitGo), s1 == S::Wait);
    Show(Find(kGift1ClaimBtn), s1 == S::Normal);
    // Slot 1 waits from its own stored time, unlike slots 3 and 4 below.
    if (s1 == S::Wait)
        if (ui::Text* t = Get<ui::Text>(kGift1TimeTxt))
            t->setText(CountdownText(data.GetVideoAward1Time().AddMinutes(ActivityMgr::kVideoAward1WaitMinutes),
                                     ActivityMgr::kVideoAward1WaitMinutes));

    // Slot 2 has no countdown, only a claim button with its counter or a complete mark. As the
    // video check is left out, the button can show while no video is ready; the click handler
    // deals with that.
    const S s2 = activity.GetVideoAward2State(false);
    Show(Find(kGift2ClaimBtn), s2 == S::Normal);
    Show(Find(kGift2CompleteGo), s2 == S::Complete);
    if (s2 == S::Normal)
        if (ui::Text* t = Get<ui::Text>(kGift2CliamTxt))
            t->setText(Fmt("{0}/{1}", data.GetVideoAward2Times(), ActivityMgr::kVideoAward2MaxTimes));

    // The rows below fill these members by position, and the five paths share one type, so a
    // swapped pair would still compile and show the wrong node.
    struct Later {
        S state;
        const char *wait, *time, *claim, *lock, *complete;
        eng::DateTime since;
        double minutes;
    };
    // Each row counts from the stored time of the slot before it: slot 3 from slot 2's, slot 4
    // from slot 3's, each plus its own wait.
    const Later later[] = {
        {activity.GetVideoAward3State(false), kGift3WaitGo, kGift3TimeTxt, kGift3ClaimBtn, kGift3ClaimLockGo, kGift3CompleteGo,
         data.GetVideoAward2Time(), ActivityMgr::kVideoAward3WaitMinutes},
        {activity.GetVideoAward4State(false), kGift4WaitGo, kGift4TimeTxt, kGift4ClaimBtn, kGift4ClaimLockGo, kGift4CompleteGo,
         data.GetVideoAward3Time(), ActivityMgr::kVideoAward4WaitMinutes},
    };
    for (const Later& l : later) {
        Show(Find(l.wait), l.state == S::Wait);
        Show(Find(l.claim), l.state == S::Normal);
        Show(Find(l.lock), l.state == S::Closed);
        Show(Find(l.complete), l.state == S::Complete);
        if (l.state == S::Wait)
            if (ui::Text* t = Get<ui::Text>(l.time)) t->setText(CountdownText(l.since.AddMinutes(l.minutes), l.minutes));
    }
}

void UIVideoAwardView::OnFreeSlotClick() {
    // The record and the credit of OnVideoAdOver commit as one.
    PlayerDataMgr::Batch batch;
    // Recorded before the event goes out, so the refresh that ends OnVideoAdOver reads the data
    // with this claim in it.
    PlayerDataMgr::Instance().OnVideoWatched(VideoAdReason::VideoAward1);
    ZEventSystem::Dispatch(EventType::OnVideoAdOver, VideoAdReason::VideoAward1);
}

void UIVideoAwardView::OnVideoSlot2Click() { _onVideoSlotClick(1); }
void UIVideoAwardView::OnVideoSlot3Click() { _onVideoSlotClick(2); }
void UIVideoAwardView::OnVideoSlot4Click() { _onVideoSlotClick(3); }

// Shared by the three video slots. The index serves as the event number because slot 0 plays no
// video: the third gift's button passes 2 and logs 2_freerewards2_video_button_click.
void UIVideoAwardView::_onVideoSlotClick(int slot) {
    // The attribution events number the video slots 1 to 3.
    const int n = slot;
    AdjustMgr& adjust = AdjustMgr::Instance();
    adjust.LogEvent(Fmt("2_freerewards{0}_video_button_click", n));
    const VideoAdReason reason = Slots()[static_cast<size_t>(slot)].Video;
    // The click is already logged here, so one without a ready video counts as a click but not as
    // an ad impression.
    if (!SDKInterface::IsVideoReady(reason)) {
        if (UIViewRoot* root = UIViewRoot::Instance) root->ShowNotice("NoVideo", true);
        return;
    }
    adjust.LogEvent(Fmt("2_freerewards{0}_video_ad_imp", n));
    SDKInterface::TrackTA("ad_click_button", {{"view_reason", GameUtil::GetVideoReasonName(reason)}});
    // Nothing is credited at this point; the coins come through OnVideoAdOver with this same
    // reason.
    SDKInterface::PlayVideo(reason);
}

void UIVideoAwardView::OnCloseClick() { UIMgr::Instance().Close(UIId::VideoAward); }

void UIVideoAwardView::OnVideoAdOver(VideoAdReason reason) {
    const int slot = SlotOf(reason);
    if (slot >= 0) {
        const Slot& s = Slots()[static_cast<size_t>(slot)];
        // The balance changes before the coin effect opens, so the credit does not depend on the
        // effect.
        PlayerDataMgr::Instance().AddProp(s.Award.Kind, s.Award.Count, s.Change);
        if (s.Award.Count > 0) {
            // The coins start from the screen centre unless the slot's reward rect is found; then
            // its world position is converted to a screen point.
            eng::Vec3 start = UIViewRoot::ScreenCenter;
            if (eng::Node* rect = Find(kAwardRects[slot])) {
                const eng::Vec3 w = rect->position();
                const eng::Vec2 p = ui::WorldToScreenPoint(UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr, {w.x, w.y});
                start = {p.x, p.y, 0};
            }
            UIMgr::Instance().Open(UIId::CoinAdd, MakeUIArgs(start, s.Award.Count, eng::Ref<ui::RectTransform>{}, false));
        }
    }
    // Refreshes at once, so the claimed slot does not keep its old look until the next tick.
    RefreshSlots();
}

UIItemPropInfo* UIVideoAwardView::AwardLabel(int slot) const {
    // Null for an index outside 0 to 3, and for a slot whose label could not be made in OnInit.
    return slot >= 0 && slot < kSlots ? _labels[static_cast<size_t>(slot)].get() : nullptr;
}

// ---- Controller

void UIVideoAwardCtrl::OnOpen() {
    // Registered with this controller as the key that OnClose removes it by. An event without
    // arguments is ignored, and so is one that finds no view.
    ZEventSystem::Regist(EventType::OnVideoAdOver, this, ZeventHandler(this, [this](const EventArgs& a) {
                             if (a.empty()) return;
                             if (UIVideoAwardView* v = View()) v->OnVideoAdOver(EventArg<VideoAdReason>(a, 0));
                         }));
}

// Uses the same key as OnOpen. The handler captures this controller, so it must not stay
// registered beyond the close.
void UIVideoAwardCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnVideoAdOver, this); }
