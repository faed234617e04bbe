/*
 * Runs a two-leg tween on its own node for as long as the component is enabled. OnEnable checks
 * the template's settings, puts the node in its neutral look and builds the sequence; OnDisable
 * undoes both. A valid _seq marks a pulse as present, so it has to be cleared before the next
 * OnEnable can build one.
 */
#include "match/AnimShow.h"

#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTweens.h"

BG_UI_COMPONENT(AnimShow, "AnimShow");

void AnimShow::DescribeFields(eng::ui::FieldSet<AnimShow>& f) {
    f.Field("AnimType", &AnimShow::AnimType)
        .Field("From", &AnimShow::From)
        .Field("To", &AnimShow::To)
        .Field("Time", &AnimShow::Time)
        .Field("EaseType", &AnimShow::EaseType)
        .Field("Loop", &AnimShow::Loop);
}

void AnimShow::_resetLook() {
    node()->setLocalScale(1.0f);
    if (eng::ui::Graphic* g = _graphic.get()) g->setColor(eng::Color::White());
}

void AnimShow::OnEnable() {
    // The graphic is looked up once, and a missing one is remembered as missing.
    if (!_lookedUp) {
        _lookedUp = true;
        _graphic.Reset(node()->GetComponent<eng::ui::Graphic>());
    }
    if (_seq.valid()) return;
    if (Time <= 0) {
        ZLog::ErrorFormat("AnimShow.OnEnable failed, node {0} has Time {1}", node()->name(), Time);
        return;
    }
    eng::Ease ease = eng::Ease::Linear;
    // On an unknown name the pulse still runs, with the Linear set above.
    if (!eng::EaseFromString(EaseType.c_str(), ease))
        ZLog::ErrorFormat("AnimShow.OnEnable failed, node {0} has no ease {1}, Linear used", node()->name(), EaseType);
    eng::ui::Graphic* graphic = _graphic.get();
    if (AnimType != 0 && !(AnimType == 1 && graphic)) return;
    _resetLook();
    eng::Sequence seq = eng::tw::NewSequence();
    if (AnimType == 0) {
        node()->setLocalScale(From);
        seq.Append(eng::tw::Scale(node(), To, Time).SetEase(ease));
        seq.Append(eng::tw::Scale(node(), From, Time).SetEase(ease));
    } else {
        seq.Append(eng::tw::FadeTo(graphic, To, Time).SetEase(ease));
        seq.Append(eng::tw::FadeTo(graphic, From, Time).SetEase(ease));
    }
    // Both legs make up one loop: with Time 0.4 it lasts 0.8 s. The scale ends on From, where it
    // began, so a restart does not jump.
    if (Loop) seq.SetLoops(-1, eng::LoopType::Restart);
    seq.SetTarget(eng::TweenTarget(node()));
    _seq = seq;
}

void AnimShow::OnDisable() {
    // An object whose pulse never started keeps the look its template gave it.
    if (!_seq.valid()) return;
    _resetLook();
    _seq.Kill(false);
    _seq = {};
}

void AnimShow::OnDestroy() {
    // No look is restored here, as the node is going away.
    if (_seq.valid()) _seq.Kill(false);
    _seq = {};
}
