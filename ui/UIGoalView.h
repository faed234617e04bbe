#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the goal banner's template (KTV_UI_GOAL).
class UIGoalViewBinding : public UIViewBase {
public:
    static constexpr const char* kSkipBtn = "skip_btn";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kMainBg = "main_rect/main_bg_img";
    static constexpr const char* kGoalDesc = "main_rect/goal_desc_txt";
    static constexpr const char* kIcon = "main_rect/icon_img";
    static constexpr const char* kBtnBg = "main_rect/btn_bg_img";
    static constexpr const char* kAdBtn = "main_rect/btn_bg_img/ad_btn";
    static constexpr const char* kAdDesc = "main_rect/btn_bg_img/ad_btn/ad_desc_txt";
    static constexpr const char* kTitle = "main_rect/title_img/title_txt";
    static constexpr const char* kOffer = "main_rect/btn_bg_img/offer_txt";
};

// The banner with the level's goal that slides in from the left when a level starts, stays
// two seconds and slides out to the right, then closes itself. While it is up the shooter is
// paused. With a rewarded video ready (and outside the mini-game levels) it offers three extra
// moves for watching one; a tap anywhere else sends it away at once.
class UIGoalView : public UIGoalViewBinding {
public:
    eng::SpritePtr NormalBg, HardBg, NormalBtnBg, HardBtnBg;
    static void DescribeFields(eng::ui::FieldSet<UIGoalView>& f);

    static constexpr float kSlideInSeconds = 0.6f;
    static constexpr float kStaySeconds = 2.0f;
    static constexpr float kSlideOutSeconds = 0.5f;

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;

    // 0 (Normal) the normal sprites, any other difficulty the hard ones.
    void SetHardSkin(int difficulty);
    // The video's reward: three more moves join the pre-level boosters, and the banner leaves.
    void OnVideoReward();
    // Leaves to the right at once (skip, reward).
    void SlideOut();
    bool IsOfferShown();
    float SlideWidth() const { return _width; }

private:
    void _slideIn();
    void _onVideo();
    void _killSlides();

    float _width = 0;
    float _baseY = 0;
    eng::Sequence _sequence;
    eng::Tween _slideOut;
};

// The goal banner's controller (UIId Goal): the difficulty from the open arguments, and the
// extra-moves video's reward while the banner is open.
class UIGoalCtrl : public UICtrl<UIGoalView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;
};
