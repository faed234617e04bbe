/*
 * Draws a skeleton's current sprite into a canvas mesh and bends the vertices by the animation's
 * pose. SkeletonAnimation on the same node owns the state, the setters here pass through to it,
 * and OnPopulateMesh reads its sprite and pose at each rebuild.
 */
#include "engine/ui/SkeletonGraphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Art.h"
#include "engine/render/SpriteRenderer.h"

namespace eng::ui {

// The pose moves on inside the SkeletonAnimation without a word to this graphic, hence the
// constant rebuild.
SkeletonGraphic::SkeletonGraphic() { rebuildEveryFrame_ = true; }

void SkeletonGraphic::OnAttach() {
    Graphic::OnAttach();
    SkeletonAnimation* s = node()->GetOrAddComponent<SkeletonAnimation>();
    s->drawn = false;
    skeleton_ = s;
}

void SkeletonGraphic::SetDesc(std::shared_ptr<const SkeletonDesc> desc) {
    if (SkeletonAnimation* s = skeleton()) s->SetDesc(std::move(desc));
}
void SkeletonGraphic::SetStartAnimation(std::string_view name) {
    if (SkeletonAnimation* s = skeleton()) s->startAnimation = std::string(name);
}
void SkeletonGraphic::SetStartLoop(bool loop) {
    if (SkeletonAnimation* s = skeleton()) s->startLoop = loop;
}
void SkeletonGraphic::SetTimeScale(float scale) {
    if (SkeletonAnimation* s = skeleton()) s->timeScale = scale;
}
void SkeletonGraphic::Initialize(bool overwrite) {
    if (SkeletonAnimation* s = skeleton()) s->Initialize(overwrite);
}

void SkeletonGraphic::OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) {
    SkeletonAnimation* s = skeleton();
    const std::string& name = s ? s->currentSprite() : std::string();
    SpritePtr sprite = !name.empty() ? Art::GetSprite(name) : nullptr;
    // A missing skeleton ends here too, through the empty name, so s is not null below.
    if (!sprite || sprite->rect().w <= 0 || sprite->rect().h <= 0) return;
    // The sprite fitted into the rect, centred; k canvas units per sprite unit.
    const Vec2 size = sprite->size();
    // The smaller ratio wins: a 50x50 sprite in a 200x100 rect gets min(4, 2) = 2 and fills
    // 100x100 in the middle.
    const float k = std::min(rect.w / size.x, rect.h / size.y);
    const Rect area{rect.center().x - size.x * k * 0.5f, rect.center().y - size.y * k * 0.5f, size.x * k, size.y * k};
    Mesh& m = MeshFor(out, sprite->texture().get());
    // The mesh may already hold vertices; those before first must not be posed.
    const size_t first = m.vertices.size();
    AppendSprite(m, *sprite, area, FinalColor32());
    // The pose as the skeleton draws it, about the sprite's pivot: squash on the base, bob up,
    // spin about the pivot (pose offsets are sprite units).
    const SkeletonAnimation::Pose pose = s->pose();
    const Vec2 pivot{area.x + sprite->pivot().x * area.w, area.y + sprite->pivot().y * area.h};
    const float cs = std::cos(pose.rotation * kDeg2Rad), sn = std::sin(pose.rotation * kDeg2Rad);
    for (size_t i = first; i < m.vertices.size(); ++i) {
        Vertex& v = m.vertices[i];
        // Height scales from the bottom edge and width from the pivot: at scale.y 0.9 a 100 high
        // picture keeps its base and its top drops to 90.
        Vec2 p{(v.pos.x - pivot.x) * pose.scale.x, (v.pos.y - area.y) * pose.scale.y + area.y - pivot.y};
        v.pos = Vec2{p.x * cs - p.y * sn, p.x * sn + p.y * cs} + pivot + pose.offset * k;
    }
}

Rect SkeletonGraphic::cullBounds(Rect rect) {
    // A 200x100 rect grows by 100 on each side, to 400x300.
    const float grow = std::max(rect.w, rect.h) * 0.5f;
    return {rect.x - grow, rect.y - grow, rect.w + 2 * grow, rect.h + 2 * grow};
}

}  // namespace eng::ui
