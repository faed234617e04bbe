/*
 * Moves a texture's offset a little per frame while scrolling is on. The first enable writes the
 * tiling, each enable restarts the ticking, and LateTick adds to _scrolled and writes the start
 * offset plus _scrolled to the TextureWrap. Switching off takes effect in the next LateTick, which
 * disables the component.
 */
#include "match/TextureScroller.h"

#include <cmath>

#include "core/ZLog.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/TextureWrap.h"
#include "engine/ui/ComponentRegistry.h"

BG_UI_COMPONENT(TextureScroller, "TextureScroller");

void TextureScroller::DescribeFields(eng::ui::FieldSet<TextureScroller>& f) {
    // The template writes _scrolling directly, so a component set off there disables itself in its
    // first LateTick.
    f.Field("fTilingX", &TextureScroller::fTilingX)
        .Field("fTilingY", &TextureScroller::fTilingY)
        .Field("fStartOffsetX", &TextureScroller::fStartOffsetX)
        .Field("fStartOffsetY", &TextureScroller::fStartOffsetY)
        .Field("fScrollSpeedX", &TextureScroller::fScrollSpeedX)
        .Field("fScrollSpeedY", &TextureScroller::fScrollSpeedY)
        .Field("fDurationTime", &TextureScroller::fDurationTime)
        .Field("scrollCurve", &TextureScroller::scrollCurve)
        .Field("scrolling", &TextureScroller::_scrolling);
}

void TextureScroller::SetScrolling(bool on) {
    _scrolling = on;
    // LateTick disables the component once the flag is off, so the flag alone would not bring the
    // ticks back.
    if (on) setEnabled(true);
}

float TextureScroller::Evaluate(float time) const {
    if (scrollCurve.empty()) return 0;
    if (time <= scrollCurve.front().x) return scrollCurve.front().y;
    // Finds the first key at or after time, so the keys must stand in rising time order. With keys
    // (0, 0) and (1, 1), time 0.25 gives 0.25.
    for (size_t i = 1; i < scrollCurve.size(); ++i) {
        const eng::Vec2 a = scrollCurve[i - 1], b = scrollCurve[i];
        if (time > b.x) continue;
        return b.x > a.x ? eng::Lerp(a.y, b.y, (time - a.x) / (b.x - a.x)) : b.y;
    }
    return scrollCurve.back().y;
}

void TextureScroller::OnEnable() {
    eng::ui::UIBehaviour::OnEnable();
    SetTicking(true);
    if (_started) return;
    _started = true;
    if (auto* wrap = node()->GetComponent<eng::TextureWrap>()) {
        wrap->textureTiling = eng::Vec2{fTilingX, fTilingY};
    } else {
        ZLog::ErrorFormat("TextureScroller.Start failed, node {0} has no sprite or line renderer", node()->name());
    }
}

void TextureScroller::LateTick(float) {
    if (!_scrolling) {
        setEnabled(false);
        return;
    }
    if (fDurationTime < 0) {
        // Said once: the template stays broken every frame after.
        if (!_durationReported) eng::Log::Error("'fDurationTime' is wrong!");
        _durationReported = true;
        return;
    }
    const eng::Vec2 speed{fScrollSpeedX, fScrollSpeedY};
    // With fDurationTime 10 and the default curve, game time 5 adds half the speed in this frame,
    // and from time 10 on each frame adds the full speed.
    if (fDurationTime == 0)
        _scrolled += speed * eng::Time::deltaTime();
    else
        _scrolled += speed * Evaluate(static_cast<float>(eng::Time::time() / fDurationTime));
    // Whole repeats look the same; dropping them keeps the offset exact over a long run.
    _scrolled = {_scrolled.x - std::floor(_scrolled.x), _scrolled.y - std::floor(_scrolled.y)};
    if (auto* wrap = node()->GetComponent<eng::TextureWrap>())
        wrap->textureOffset = eng::Vec2{fStartOffsetX + _scrolled.x, fStartOffsetY + _scrolled.y};
}
