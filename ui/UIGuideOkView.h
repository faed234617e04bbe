#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/GuideHole.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class RectTransform;
}

// The node paths of the tutorial highlight's template (KTV_UI_GUIDE_OK).
class UIGuideOkViewBinding : public UIViewBase {
public:
    static constexpr const char* kReverseMask = "reverse_mask_rect";
    static constexpr const char* kArrowRect = "arrow_rect";
    static constexpr const char* kShow = "show_rect";
    static constexpr const char* kGuideTxt = "show_rect/guide_txt";
    static constexpr const char* kOkBtn = "show_rect/ok_btn";
    static constexpr const char* kOkTxt = "show_rect/ok_btn/ok_txt";
    static constexpr const char* kRoleImg = "show_rect/role_img";
    static constexpr const char* kHand = "hand_rect";
};

// The tutorial highlight: a dark veil with holes over the things to tap (each hole runs its own
// action), an optional bouncing arrow per hole, a text bubble, an optional pulsing hand and an
// optional OK button. The shooter stands still while it shows.
class UIGuideOkView : public UIGuideOkViewBinding {
public:
    eng::ui::TemplateRef GuideMaskPrefab, GuideMaskQuadPrefab, ArrowPrefab;
    static void DescribeFields(eng::ui::FieldSet<UIGuideOkView>& f);

    static constexpr float kArrowBounce = 15.0f;
    static constexpr float kArrowSeconds = 0.5f;
    static constexpr float kHandPulseScale = 0.8f;
    static constexpr float kHandPulseSeconds = 0.5f;

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;

    // Builds the holes and arrows of one opening (they live until the hide).
    void SetArgs(const std::string& key, eng::Vec2 bubblePos, const std::vector<GuideHole>& holes, bool showHand,
                 eng::Vec2 handPos, bool hideOk);

    size_t MaskCount() const { return _masks.size(); }
    size_t ArrowCount() const { return _arrows.size(); }
    size_t ArrowTweenCount() const { return _arrowTweens.size(); }
    const std::string& TextKey() const { return _textKey; }
    bool IsHandPulsing() const { return _handTween.valid() && _handTween.IsActive(); }

private:
    void _onOkClick();
    void _startHandPulse();
    void _clearHoles();
    void _keepBubbleOffHoles();
    // The room kept between the bubble and a hole (its halo is drawn around it).
    static constexpr float kHoleMargin = 24.0f;

    std::vector<eng::Ref<eng::ui::RectTransform>> _masks;
    std::vector<eng::Ref<eng::ui::RectTransform>> _arrows;
    std::vector<eng::Tween> _arrowTweens;
    eng::Ref<eng::ui::RectTransform> _root;
    eng::Tween _handTween;
    std::string _textKey;
};

// The highlight's controller (UIId GuideOk): [text key, bubble position, holes, show hand, hand
// position, hide OK]. A shorter list changes nothing but leaves the overlay without holes.
class UIGuideOkCtrl : public UICtrl<UIGuideOkView> {
public:
    void SetArgs(const UIArgs& args) override;
};
