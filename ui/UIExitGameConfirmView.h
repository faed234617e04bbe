#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the in-level quit confirmation's template (KTV_UI_EXIT_GAME_CONFIRM).
class UIExitGameConfirmViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kMainBg = "main_rect/main_bg_img";
    static constexpr const char* kTitle = "main_rect/tittle_txt";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kLifeBg = "main_rect/lifebg_img";
    static constexpr const char* kDesc = "main_rect/lifebg_img/desc_txt";
    static constexpr const char* kReplay = "main_rect/replay_btn";
    static constexpr const char* kReplayTxt = "main_rect/replay_btn/replay_txt";
    static constexpr const char* kQuit = "main_rect/quit_btn";
    static constexpr const char* kQuitTxt = "main_rect/quit_btn/quit_txt";
};

// The in-level quit confirmation (UIId ExitGameConfirm): Replay goes back to the level start
// popup of the same level, Quit to the home screen, the close button back to the level.
class UIExitGameConfirmView : public UIExitGameConfirmViewBinding {
public:
    eng::SpritePtr NormalMainBg, HardMainBg, NormalLifeBg, HardLifeBg;
    static void DescribeFields(eng::ui::FieldSet<UIExitGameConfirmView>& f);

    void OnInit() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void SetHardSkin(int difficulty);
    void _onReplayClick();
    void _onQuitClick();
    void _onCloseClick();

private:
    static eng::Routine _replayRoutine();
};

class UIExitGameConfirmCtrl : public UICtrl<UIExitGameConfirmView> {
public:
    void SetArgs(const UIArgs& args) override;
};
