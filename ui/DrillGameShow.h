#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "ui/MiniGameShow.h"

namespace eng {
class Node;
namespace ui {
class RectTransform;
class SkeletonGraphic;
}  // namespace ui
}  // namespace eng

// The drill level's character (template KTV_DRILL_GAME_OBJECT): a digger with a drill that
// travels from its start point (all the time left) to its end point (time up) with the drill's
// dust at its tip, nervous while it goes, then cheering and sliding back to the start on a win
// or slumping where it stands on a loss.
class DrillGameShow : public MiniGameShow {
public:
    // ---- Template fields ----
    eng::Ref<eng::ui::SkeletonGraphic> drill_role_sg;      // the character, "nervous", "win", "fail"
    eng::Ref<eng::ui::RectTransform> drill_start_pos_rect;  // where it stands at fraction 1
    eng::Ref<eng::ui::RectTransform> drill_end_pos_rect;    // where it stands at fraction 0
    eng::Ref<eng::ui::RectTransform> drill_root_rect;       // the moving root of character and dust
    static void DescribeFields(eng::ui::FieldSet<DrillGameShow>& f);

    void Begin() override;
    void SetProgress(float fraction) override;
    void End(bool win, std::function<void()> done) override;

    // ---- State, for tests ----
    float Progress() const { return _progress; }
    eng::Node* DrillEffect() const;
    // True while the win's slide back to the start runs.
    bool IsSliding() const { return _sliding; }

private:
    // The root's place for a fraction (clamped to 0..1).
    void _place(float fraction);
    void _play(const char* animation);
    static eng::Routine _winSlide(eng::Ref<DrillGameShow> self, uint64_t epoch, float from, std::function<void()> done);

    eng::Ref<eng::Node> _drillEffect;
    float _progress = 0;
    // Bumped by Begin and End: a slide of an earlier show ends without its callback.
    uint64_t _epoch = 0;
    eng::Tween _slide;
    bool _sliding = false;
};
