#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "core/ZeventHandler.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class RectTransform;
}

// The node paths of the aiming demonstration's template (KTV_UI_GUIDE_TRANSPARENT).
class UIGuideTransparentViewBinding : public UIViewBase {
public:
    static constexpr const char* kCancel = "cancle_btn";
    static constexpr const char* kShow = "show_rect";
    static constexpr const char* kGuideTxt = "show_rect/guide_txt";
    static constexpr const char* kHand = "hand_rect";
};

// The see-through overlay of the aiming demonstrations: a hand that follows a point on the
// board and a text bubble. The first finger-down anywhere closes it.
class UIGuideTransparentView : public UIGuideTransparentViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;

    void SetArgs(const std::string& key, eng::Vec2 bubblePos);
    // Puts the hand over a board point (shown from the first point on); stays put without the
    // board camera.
    void SetHandWorldPos(eng::Vec3 world);
    bool IsHandShown();
    eng::Vec2 HandPos();

private:
    void _onCancel();

    eng::Ref<eng::ui::RectTransform> _root;
    std::string _textKey;
};

// The demonstration overlay's controller (UIId GuideTransparent): [text key, bubble position];
// it moves the hand on OnUpdateGuideHand while open.
class UIGuideTransparentCtrl : public UICtrl<UIGuideTransparentView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;

private:
    void _onUpdateGuideHand(const EventArgs& args);
};
