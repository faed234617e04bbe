#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Fields.h"
#include "engine/ui/UISystem.h"

// A decoration set in templates: scrolls the texture of its object's sprite or line renderer
// (a moving background, a flowing band). When the object first goes live it sets the texture
// tiling; then every frame the offset moves on by the scroll speed times the frame time or,
// with a duration, by the speed times the scroll curve at game time / duration (no frame
// time). The offset is the start offset plus what has scrolled (kept modulo whole repeats,
// which look the same). A negative duration is a broken template: one error line, no scroll.
// Switched off (Scrolling = false) it stops ticking and disables itself.
//
//   "comps": [{"type": "TextureScroller", "fTilingX": 3, "fScrollSpeedX": 0.05}]
class TextureScroller : public eng::ui::UIBehaviour {
public:
    float fTilingX = 1, fTilingY = 1;
    float fStartOffsetX = 0, fStartOffsetY = 0;
    float fScrollSpeedX = 0, fScrollSpeedY = 0;
    float fDurationTime = 0;
    // Keys (time, speed factor), straight between them and held beyond the ends.
    std::vector<eng::Vec2> scrollCurve = {{0, 0}, {1, 1}};
    static void DescribeFields(eng::ui::FieldSet<TextureScroller>& f);

    bool Scrolling() const { return _scrolling; }
    // Writing true also enables the component again.
    void SetScrolling(bool on);
    // The curve at a time.
    float Evaluate(float time) const;
    // What has scrolled so far (whole repeats taken out).
    eng::Vec2 Scrolled() const { return _scrolled; }

protected:
    void OnEnable() override;
    void LateTick(float dt) override;

private:
    bool _scrolling = true;
    bool _started = false;
    bool _durationReported = false;
    eng::Vec2 _scrolled{};
};
