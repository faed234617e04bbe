/*
 * Flies up to three stars to a target and raises the shown star total as each one lands. SetFlight
 * stores the arguments, OnShow starts _flight, and that routine starts one _starRoutine per flying
 * star. They share _remaining, which each landing lowers and _flight polls every frame until it
 * reaches 0 and the view can close. OnHide raises _epoch, so routines still waiting from that
 * showing end without counting.
 */
#include "features/UIGetStarView.h"

#include <algorithm>

#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;

BG_UI_COMPONENT(UIGetStarView, "UIGetStarView");
BG_UI_BINDING(UIGetStarViewBinding, "KTV_UI_GET_STAR", {{UIGetStarViewBinding::kStarsRect, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(GetStar, UIGetStarCtrl);

void UIGetStarView::DescribeFields(ui::FieldSet<UIGetStarView>& f) { f.Field("Stars", &UIGetStarView::Stars); }

void UIGetStarView::OnInit() {
    UIViewBase::OnInit();
    for (auto& s : Stars)
        if (ui::RectTransform* r = s.get()) r->node()->SetActive(false);
}

eng::Vec2 UIGetStarView::SpreadOffset(int k, int count) {
    // One star goes straight up, two stop 80 to either side, and three or more use -160, 0 and
    // 160. The caller passes the full count, so a count of 5 still gets the three-star spread.
    if (count <= 1) return {0, 150};
    if (count == 2) return {k == 0 ? -80.0f : 80.0f, 150};
    return {-160.0f + 160.0f * static_cast<float>(std::clamp(k, 0, 2)), 150};
}

void UIGetStarView::SetFlight(eng::Vec3 start, eng::Vec3 target, int count) {
    if (count < 0) {
        ZLog::ErrorFormat("UIGetStarView.SetFlight failed, star count {0} is below 0", count);
        count = 0;
    }
    _start = start;
    _target = target;
    _count = count;
}

void UIGetStarView::OnShow() {
    _remaining = 0;
    // The arguments are passed by value, so a later SetFlight does not change a flight already
    // under way.
    RoutineTask::Get()->Run(_flight(eng::Ref<UIGetStarView>(this), _epoch, _start, _target, _count));
}

void UIGetStarView::OnHide() {
    // Raised first, so a routine that resumes after its sequence is killed sees a stale epoch and
    // adds no stars.
    ++_epoch;
    _remaining = 0;
    for (auto& s : Stars)
        if (ui::RectTransform* r = s.get()) r->node()->SetActive(false);
    for (eng::Sequence& seq : _sequences)
        if (seq.valid()) seq.Kill();
    _sequences.clear();
}

eng::Routine UIGetStarView::_flight(eng::Ref<UIGetStarView> self, uint64_t epoch, eng::Vec3 start, eng::Vec3 target, int count) {
    // Started from the show: the view manager finishes the open first.
    co_await eng::NextFrame();
    UIGetStarView* v = self.get();
    if (!v || v->_epoch != epoch) co_return;
    ui::RectTransform* space = v->Get<ui::RectTransform>(kStarsRect);
    if (count > 0 && space && UIViewRoot::Instance) {
        const eng::Camera* cam = UIViewRoot::Instance->GetUICamera();
        // Anchored positions are local to stars_rect, so both world points go through the screen
        // to reach that space.
        auto local = [space, cam](eng::Vec3 world) {
            eng::Vec2 p{};
            ui::ScreenPointToLocalPointInRectangle(*space, ui::WorldToScreenPoint(cam, {world.x, world.y}), cam, p);
            return p;
        };
        const eng::Vec2 from = local(start), to = local(target);
        const int flying = std::min(count, kMaxStars);
        // Set before any star starts, since each landing subtracts from it.
        v->_remaining = flying;
        for (int k = 0; k < static_cast<int>(v->Stars.size()); ++k) {
            ui::RectTransform* star = v->Stars[static_cast<size_t>(k)].get();
            if (!star) {
                // A slot without a star will never land, so its share is removed here; otherwise
                // the wait below would not end.
                if (k < flying) --v->_remaining;
                continue;
            }
            star->node()->SetActive(false);
            if (k >= flying) continue;
            star->setAnchoredPosition(from);
            // The last star also counts the stars that have no picture of their own.
            const int counts = k == flying - 1 ? count - flying + 1 : 1;
            // For a count of 5, three stars start at 0, 0.2 and 0.4 seconds and add 1, 1 and 3 to
            // the total.
            RoutineTask::Get()->Run(_starRoutine(self, epoch, k, kStarDelay * static_cast<float>(k), from,
                                                 from + SpreadOffset(k, count), to, counts));
        }
        while (true) {
            v = self.get();
            if (!v || v->_epoch != epoch) co_return;
            if (v->_remaining <= 0) break;
            co_await eng::NextFrame();
        }
    }
    UIMgr::Instance().Close(UIId::GetStar);
}

eng::Routine UIGetStarView::_starRoutine(eng::Ref<UIGetStarView> self, uint64_t epoch, int k, float delay, eng::Vec2 from,
                                         eng::Vec2 stop, eng::Vec2 to, int counts) {
    if (delay > 0) co_await eng::WaitSeconds(delay);
    UIGetStarView* v = self.get();
    if (!v || v->_epoch != epoch) co_return;
    ui::RectTransform* star = v->Stars[static_cast<size_t>(k)].get();
    if (!star) co_return;
    eng::Node* n = star->node();
    // The last flight left this star at scale 0.3 on the target, so it is put back at the start
    // before it is switched on.
    n->setLocalScale(0.1f);
    n->setLocalRotationZ(0);
    star->setAnchoredPosition(from);
    n->SetActive(true);

    eng::Sequence seq = tw::NewSequence();
    // The steps last 0.4 (rise), 0.2 (pause), 0.4 (dip by 100) and 0.6 seconds (flight), 1.6 in
    // all, so a third star delayed by 0.4 lands at 2.0. The relative turns of -90, 90 and 360
    // degrees bring it in upright.
    seq.Append(tw::AnchorMove(star, stop, 0.4f).SetEase(eng::Ease::InOutSine));
    seq.Join(tw::Scale(n, 1.0f, 0.4f).SetEase(eng::Ease::OutBack));
    seq.Join(tw::LocalRotateZ(n, -90, 0.4f, eng::RotateMode::FastBeyond360).SetRelative().SetEase(eng::Ease::Linear));
    seq.AppendInterval(0.2f);
    seq.Append(tw::AnchorMove(star, {stop.x, stop.y - 100}, 0.4f).SetEase(eng::Ease::OutSine));
    seq.Join(tw::LocalRotateZ(n, 90, 0.4f, eng::RotateMode::FastBeyond360).SetRelative().SetEase(eng::Ease::Linear));
    seq.Append(tw::AnchorMove(star, to, 0.6f).SetEase(eng::Ease::OutSine));
    seq.Join(tw::LocalRotateZ(n, 360, 0.6f, eng::RotateMode::FastBeyond360).SetRelative().SetEase(eng::Ease::Linear));
    seq.Join(tw::Scale(n, 0.3f, 0.6f).SetEase(eng::Ease::OutSine));
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_STAR_MOVE);
    // Kept so that OnHide can kill the sequence in mid-flight.
    v->_sequences.push_back(seq);
    co_await seq;

    v = self.get();
    if (!v || v->_epoch != epoch) co_return;
    if (ui::RectTransform* s = v->Stars[static_cast<size_t>(k)].get()) s->node()->SetActive(false);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_STAR_ARRIVE);
    // Raised before the event, so listeners that read the total find this star already in it.
    PlayerDataMgr::Instance().ShownStarCollect += counts;
    --v->_remaining;
    ZEventSystem::Dispatch(EventType::OnRefreshStarCollect);
}

void UIGetStarCtrl::SetArgs(const UIArgs& args) {
    if (UIGetStarView* v = View())
        v->SetFlight(UIArg<eng::Vec3>(Id(), args, 0, {}), UIArg<eng::Vec3>(Id(), args, 1, {}), UIArg<int>(Id(), args, 2, 0));
}
