#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

class BoardTextMesh;

// The floating score label (root of the effect KTV_EFFECT_SCORE_TM): its texts are the label
// and its shadow copies, every BoardTextMesh under the root. Show pops the label from half
// size to full in 0.15 s, then lifts it by 0.5 in 0.4 s while it fades out.
class ShowScoreTxt : public eng::Component {
public:
    static constexpr float kPopSeconds = 0.15f;
    static constexpr float kRiseSeconds = 0.4f;
    static constexpr float kRise = 0.5f;

    void Show(const std::string& text);
    const std::vector<eng::Ref<BoardTextMesh>>& Texts();

private:
    std::vector<eng::Ref<BoardTextMesh>> _texts;
    std::vector<float> _alphas;  // each text's alpha in the template
    eng::Sequence _anim;
    bool _lookedUp = false;
};
