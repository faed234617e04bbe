/*
 * Sets one text on the label and its shadows and plays pop, rise and fade as a single sequence,
 * using alphas remembered from the first lookup.
 */
#include "match/ShowScoreTxt.h"

#include "board/BoardTextMesh.h"
#include "engine/core/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/ComponentRegistry.h"

BG_UI_COMPONENT(ShowScoreTxt, "ShowScoreTxt");

const std::vector<eng::Ref<BoardTextMesh>>& ShowScoreTxt::Texts() {
    // Runs once, before a fade has changed the colours, so _alphas holds the template's values;
    // both lists share the index.
    if (!_lookedUp) {
        _lookedUp = true;
        std::vector<BoardTextMesh*> found;
        node()->GetComponentsInChildren(found, true);
        for (BoardTextMesh* t : found) {
            _texts.emplace_back(t);
            _alphas.push_back(t->style->color.a);
        }
    }
    return _texts;
}

void ShowScoreTxt::Show(const std::string& text) {
    Texts();
    for (size_t i = 0; i < _texts.size(); ++i)
        if (BoardTextMesh* t = _texts[i].get()) {
            t->text = text;
            t->style.edit().color.a = _alphas[i];
        }
    eng::Node* root = node();
    // An earlier run still going would move the same root, so it is stopped first.
    if (_anim.valid()) _anim.Kill(false);
    // Every use starts from where the pool put the instance.
    const eng::Vec3 start = root->localPosition();
    root->setLocalScale(0.5f);
    // k runs from 1 to 0 and scales each text's own alpha: a shadow at 0.5 has 0.2 when k is 0.4.
    auto fade = [this](float k) {
        for (size_t i = 0; i < _texts.size(); ++i)
            if (BoardTextMesh* t = _texts[i].get()) t->style.edit().color.a = _alphas[i] * k;
    };
    // The fade is joined to the move, so both start after the pop and the whole takes 0.55 s.
    _anim = eng::tw::NewSequence();
    _anim.Append(eng::tw::Scale(root, 1.0f, kPopSeconds).SetEase(eng::Ease::OutBack))
        .Append(eng::tw::LocalMove(root, {start.x, start.y + kRise, start.z}, kRiseSeconds).SetEase(eng::Ease::OutQuad))
        .Join(eng::tw::Float(eng::TweenTarget(this), 1.0f, 0.0f, kRiseSeconds, fade).SetEase(eng::Ease::InQuad));
    _anim.SetTarget(eng::TweenTarget(root));
}
