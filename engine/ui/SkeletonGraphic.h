#pragma once
#include <memory>
#include <string>

#include "engine/fx/Skeleton.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

// A skeleton on a canvas (a character on a screen): the SkeletonAnimation on the same node keeps
// the animation state (set, queue, clear, completion) and is advanced with every skeleton; this
// graphic draws its sprite fitted into the rect (aspect kept) and moved by the animation's pose,
// so it sorts, fades and clips with its canvas like any graphic. The skeleton does not draw
// itself while the graphic is there.
//   {"comps": [{"type": "SkeletonGraphic", "desc": {...}, "startAnimation": "idle"}]}
class SkeletonGraphic : public Graphic {
public:
    static void DescribeFields(FieldSet<SkeletonGraphic>& f);
    SkeletonGraphic();

    // The animation state; null only before the graphic is attached.
    SkeletonAnimation* skeleton() const { return skeleton_.get(); }
    // Forwarded to the animation state (template fields).
    void SetDesc(std::shared_ptr<const SkeletonDesc> desc);
    void SetStartAnimation(std::string_view name);
    void SetStartLoop(bool loop);
    void SetTimeScale(float scale);
    // Back to the set-up pose with empty tracks, then the start animation (the animation state's
    // Initialize).
    void Initialize(bool overwrite = true);

protected:
    void OnAttach() override;
    void OnPopulateMesh(std::vector<UiMesh>& out, Rect rect) override;
    // The pose may lean the picture past its rect.
    Rect cullBounds(Rect rect) override;

private:
    Ref<SkeletonAnimation> skeleton_;
};

}  // namespace eng::ui
