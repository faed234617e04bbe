/*
 * Keeps an open or shut flag and brings the width of a child sprite in line with it. SetOpen flips
 * the flag first, drops the running tween and then either writes the final width or starts a new
 * tween to it.
 */
#include "match/BandAnim.h"

#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/ComponentRegistry.h"

BG_UI_COMPONENT(BandAnim, "BandAnim");

// The field sets the flag alone. Nothing here sizes the band from it, so a template that starts
// shut must also author its band shut.
void BandAnim::DescribeFields(eng::ui::FieldSet<BandAnim>& f) { f.Field("open", &BandAnim::_open); }

eng::SpriteRenderer* BandAnim::_band() {
    if (!_lookedUp) {
        _lookedUp = true;
        eng::Node* sp = node()->Find(kBand);
        _sp.Reset(sp ? sp->GetComponent<eng::SpriteRenderer>() : nullptr);
        if (!_sp) ZLog::ErrorFormat("BandAnim.SetOpen failed, node {0} has no band \"{1}\"", node()->name(), kBand);
    }
    return _sp.get();
}

void BandAnim::SetOpen(bool open, bool immediate) {
    if (open == _open) return;
    // Changed before the band is looked up, so IsOpen follows the calls even when the template has
    // no band.
    _open = open;
    if (_change.valid()) _change.Kill();
    _change = {};
    eng::SpriteRenderer* sp = _band();
    if (!sp) return;
    // A change starts from the full or the zero width, not from the current one: reopening halfway
    // through a close, at 0.83, goes back to 0 first.
    const float from = open ? 0.0f : kOpenWidth, to = open ? kOpenWidth : 0.0f;
    if (immediate) {
        sp->size = eng::Vec2{to, kHeight};
        return;
    }
    sp->size = eng::Vec2{from, kHeight};
    // The callback outlives this call, so it holds a Ref and tests it before each write.
    eng::Ref<eng::SpriteRenderer> band(sp);
    _change = eng::tw::Float(eng::TweenTarget(sp), 0.0f, 1.0f, kSeconds, [band, from, to](float progress) {
        if (band) band->size = eng::Vec2{eng::Lerp(from, to, progress), kHeight};
    });
    _change.SetEase(eng::Ease::Linear);
}

void BandAnim::OnDestroy() {
    if (_change.valid()) _change.Kill();
    _change = {};
    eng::Component::OnDestroy();
}
