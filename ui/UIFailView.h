#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/PrePropPanel.h"
#include "ui/PopupSkin.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the fail screen's template (KTV_UI_FAIL).
class UIFailViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kLimitRect = "limit_prop_rect";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kMainBg = "main_rect/main_bg_img";
    static constexpr const char* kInnerBg = "main_rect/main_bg_img/innerbg_img";
    static constexpr const char* kTitleBg = "main_rect/tittlebg_img";
    static constexpr const char* kTitle = "main_rect/tittlebg_img/tittle_txt";
    static constexpr const char* kFailDesc = "main_rect/content/fail_desc_txt";
    static constexpr const char* kDesc = "main_rect/content/desc_txt";
    static constexpr const char* kIntroduce = "main_rect/introduce_btn";
    static constexpr const char* kProp1 = "main_rect/prop1_rect";
    static constexpr const char* kProp2 = "main_rect/prop2_rect";
    static constexpr const char* kProp3 = "main_rect/prop3_rect";
    static constexpr const char* kReplay = "main_rect/replay_btn";
    static constexpr const char* kReplayTxt = "main_rect/replay_btn/replay_txt";
    static constexpr const char* kBoostersTxt = "main_rect/boosters_txt";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kCloseBg = "main_rect/close_btn/close_bg_img";
};

// The fail screen (UIId Fail) of a lost level: the goal reminder, the three pre-level boosters
// for the retry with their timed free periods, the running timed boosters, Replay, home and the
// booster descriptions.
class UIFailView : public UIFailViewBinding {
public:
    eng::ui::TemplateRef SelectorPrefab, LimitPropPrefab;
    PopupSkin::Sprites Skin;
    static void DescribeFields(eng::ui::FieldSet<UIFailView>& f);

    void OnInit() override;
    void OnViewDestroy() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;
    void OnUpdate() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void SetHardSkin(int difficulty);
    PrePropPanel& Panel() { return _panel; }

    void _onReplayClick();
    void _onCloseClick();
    void _onIntroduceClick();

private:
    void _showGoal();
    static eng::Routine _introduceRoutine(int difficulty);

    PrePropPanel _panel;
    int _difficulty = 0;
};

class UIFailCtrl : public UICtrl<UIFailView> {
public:
    void SetArgs(const UIArgs& args) override;
};

// The node paths of the drill fail screen's template (KTV_UI_GAME_FAILED).
class UIGameFailedViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kRetry = "main_rect/retry_btn";
    static constexpr const char* kRetryTxt = "main_rect/retry_btn/retry_txt";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kExitTxt = "main_rect/close_btn/exit_txt";
    static constexpr const char* kLogo = "main_rect/fail_logo_rect";
};

// The drill fail screen (UIId GameFailed): the fail logo drops in, then Replay and Quit.
class UIGameFailedView : public UIGameFailedViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;
    void _onRetryClick();
    void _onQuitClick();
};

class UIGameFailedCtrl : public UICtrl<UIGameFailedView> {};
