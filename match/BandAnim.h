#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"

namespace eng {
class SpriteRenderer;
}

// A decoration set in templates: a band (its child "sp", a sliced sprite renderer) that opens
// to its full width and closes to nothing, keeping its height. It starts open. SetOpen is for
// the templates' owners and animations: a band already in that state is left alone; otherwise
// the width goes at once, or over 0.3 s, from 0 to 1.66 (opening) or from 1.66 to 0 (closing).
// A later call replaces a running change. Without "sp" it logs once and stays still.
//
//   band->SetOpen(false, true);   // shut at once
//   band->SetOpen(true, false);   // and unroll
class BandAnim : public eng::Component {
public:
    static constexpr float kOpenWidth = 1.66f;
    static constexpr float kHeight = 0.19f;
    static constexpr float kSeconds = 0.3f;
    static constexpr const char* kBand = "sp";
    static void DescribeFields(eng::ui::FieldSet<BandAnim>& f);

    void SetOpen(bool open, bool immediate);
    bool IsOpen() const { return _open; }
    // The running change, invalid when none runs.
    const eng::Tween& Change() const { return _change; }

protected:
    void OnDestroy() override;

private:
    eng::SpriteRenderer* _band();

    bool _open = true;
    eng::Ref<eng::SpriteRenderer> _sp;
    bool _lookedUp = false;
    eng::Tween _change;
};
