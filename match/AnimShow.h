#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"

namespace eng::ui {
class Graphic;
}  // namespace eng::ui

// A decoration set in templates: while its object is enabled it pulses, from From to To and
// back in Time seconds each way, for ever (Loop) or once. AnimType 0 pulses the object's
// scale, 1 the alpha of its UI graphic; other types do nothing. Disabled, the object shows its
// neutral look (scale 1, white) again, and the next enable starts over from From. Nothing in
// the game calls it: its settings come from the template. A Time of 0 or less is a broken
// template: logged with the node's name, no pulse.
//
//   "comps": [{"type": "AnimShow", "AnimType": 1, "From": 1, "To": 0.5, "Time": 0.4, "EaseType": "InOutSine"}]
class AnimShow : public eng::Component {
public:
    int AnimType = 0;
    float From = 0;
    float To = 0;
    float Time = 0;
    std::string EaseType = "Linear";  // a name of eng::Ease
    bool Loop = true;
    static void DescribeFields(eng::ui::FieldSet<AnimShow>& f);

    // The running (or, without Loop, finished) pulse; invalid while disabled.
    const eng::Sequence& Pulse() const { return _seq; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void _resetLook();

    eng::Ref<eng::ui::Graphic> _graphic;
    bool _lookedUp = false;
    eng::Sequence _seq;
};
