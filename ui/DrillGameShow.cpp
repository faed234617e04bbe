#include "ui/DrillGameShow.h"

#include <algorithm>

#include "core/ExtensionUtil.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SkeletonGraphic.h"

namespace ui = eng::ui;
namespace tw = eng::tw;

BG_UI_COMPONENT(DrillGameShow, "DrillGameShow");

void DrillGameShow::DescribeFields(ui::FieldSet<DrillGameShow>& f) {
    f.Field("drill_role_sg", &DrillGameShow::drill_role_sg)
        .Field("drill_start_pos_rect", &DrillGameShow::drill_start_pos_rect)
        .Field("drill_end_pos_rect", &DrillGameShow::drill_end_pos_rect)
        .Field("drill_root_rect", &DrillGameShow::drill_root_rect);
}

namespace {
// Where the drill's dust sits on the moving root, and its size (the effect is drawn in
// particle units, a hundred canvas units each).
constexpr eng::Vec3 kEffectPos{100, 200, 0};
constexpr float kEffectScale = 100;
}  // namespace

eng::Node* DrillGameShow::DrillEffect() const { return _drillEffect.get(); }

void DrillGameShow::Begin() {
    ++_epoch;
    if (_slide.valid()) _slide.Kill();
    _slide = {};
    _sliding = false;
    ui::RectTransform* root = drill_root_rect.get();
    if (!_drillEffect && root) {
        eng::Node* effect = ResRef::GetPrefab(PrefabName::KTV_EFFECT_DRILL).Instantiate(root->node());
        if (effect) {
            effect->setLocalScale(kEffectScale);
            effect->setLocalPosition(kEffectPos);
            _drillEffect = effect;
        }
    }
    // The dust is on the UI's layer (that of the character's canvas) and draws just above the
    // character, in canvas units; the canvas may have moved since the last level.
    ui::SkeletonGraphic* role = drill_role_sg.get();
    ui::Canvas* canvas = role ? role->canvas() : nullptr;
    if (eng::Node* effect = _drillEffect.get()) {
        if (canvas) ExtensionUtil::SetLayerIndex(effect, canvas->sortingLayerID);
        std::vector<eng::ParticleSystem*> systems;
        effect->GetComponentsInChildren(systems, true);
        for (eng::ParticleSystem* p : systems) {
            p->designSpace = true;
            if (!canvas) continue;
            p->sortingLayerID = canvas->sortingLayerID;
            p->sortingOrder = canvas->sortingOrder + 1;
        }
    }
    if (role) role->Initialize(true);
    _play("nervous");
    SetProgress(0);
}

void DrillGameShow::SetProgress(float fraction) {
    _progress = fraction;
    _place(fraction);
}

void DrillGameShow::_place(float fraction) {
    ui::RectTransform* root = drill_root_rect.get();
    ui::RectTransform* start = drill_start_pos_rect.get();
    ui::RectTransform* end = drill_end_pos_rect.get();
    if (!root || !start || !end) return;
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    // The points' local positions once the layout has placed them.
    (void)start->rect();
    (void)end->rect();
    (void)root->rect();
    const eng::Vec3 a = end->node()->localPosition(), b = start->node()->localPosition();
    root->node()->setLocalPosition({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), 0});
}

void DrillGameShow::_play(const char* animation) {
    ui::SkeletonGraphic* role = drill_role_sg.get();
    eng::SkeletonAnimation* skeleton = role ? role->skeleton() : nullptr;
    if (!skeleton) return;
    skeleton->ClearTracks();
    skeleton->AddAnimation(0, animation, true, 0);
}

void DrillGameShow::End(bool win, std::function<void()> done) {
    ++_epoch;
    if (_slide.valid()) _slide.Kill();
    _slide = {};
    _sliding = false;
    _play(win ? "win" : "fail");
    if (!win) return;
    RoutineTask::Get()->Run(_winSlide(eng::Ref<DrillGameShow>(this), _epoch, _progress, std::move(done)));
}

eng::Routine DrillGameShow::_winSlide(eng::Ref<DrillGameShow> self, uint64_t epoch, float from, std::function<void()> done) {
    DrillGameShow* show = self.get();
    if (!show) co_return;
    // Back to the start point in a second; the fraction the clock last set stays as it was.
    eng::Tween slide = tw::Float(eng::TweenTarget(show->node()), from, 1.0f, 1.0f, [self, epoch](float v) {
        if (DrillGameShow* s = self.get(); s && s->_epoch == epoch) s->_place(v);
    });
    slide.SetEase(eng::Ease::Linear);
    show->_slide = slide;
    show->_sliding = true;
    co_await slide;
    // A destroyed show, or a new Begin or End meanwhile, ends the slide without its callback.
    DrillGameShow* live = self.get();
    if (!live || live->_epoch != epoch || !slide.IsComplete()) co_return;
    live->_slide = {};
    live->_sliding = false;
    if (done) done();
}
