#pragma once
#include <cstdint>

#include "core/GameUtil.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

class CombackBubbleInfo;
namespace eng::ui {
class RectTransform;
}

// The node paths of the comeback bubble award (KTV_UI_GET_COMBACK_BUBBLE).
class UIGetComebackBubbleViewBinding : public UIViewBase {
public:
    static constexpr const char* kBubbleRootRect = "bubble_root_rect";
};

// The comeback bubble award (UIId GetCombackBubble): the welcome-back bubble flies on a curve to
// the home portrait's badge anchor, then its count is stored as the player's comeback bubbles
// (replacing the stored count) and the home refreshes. Without a home view the count is stored
// at once. A view hidden before its flight ends (a scene switch) stores the count as it hides,
// so the award is stored once either way.
//   UIMgr::Instance().Open(UIId::GetCombackBubble, MakeUIArgs(screenPoint, 3));
class UIGetComebackBubbleView : public UIGetComebackBubbleViewBinding {
public:
    static constexpr float kFlightSeconds = 1.0f;
    // Share of the distance the curve bows out to the right of the flight.
    static constexpr float kCurveShare = 0.2f;
    eng::ui::TemplateRef CombackBubblePrefab;
    static void DescribeFields(eng::ui::FieldSet<UIGetComebackBubbleView>& f);

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

    // Screen point (pixels) of the start and the count; stored until the next opening.
    void SetAward(eng::Vec3 screenStart, int count);
    // The curve of a flight from one local point of "bubble_root_rect" to another.
    static BezierMoveData FlightData(eng::Node* widget, eng::Vec2 from, eng::Vec2 to);

    CombackBubbleInfo* Bubble() const { return _bubble.get(); }
    eng::ui::RectTransform* BubbleRect() const { return _bubbleRect.get(); }
    bool IsFlying() const { return _sequence.valid() && _sequence.IsActive(); }

private:
    static eng::Routine _flyRoutine(eng::Ref<UIGetComebackBubbleView> self, uint64_t epoch);
    // Stores the count and refreshes the home, once per opening.
    void _store();

    eng::Vec3 _start{};
    int _count = 0;
    bool _pending = false;
    uint64_t _epoch = 0;
    eng::Ref<CombackBubbleInfo> _bubble;
    eng::Ref<eng::ui::RectTransform> _bubbleRect;
    eng::Sequence _sequence;
};

// The award's controller: [screen point, bubble count]; a shorter list is ignored.
class UIGetComebackBubbleCtrl : public UICtrl<UIGetComebackBubbleView> {
public:
    void SetArgs(const UIArgs& args) override;
};
