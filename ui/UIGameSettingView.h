/*
 * Declares a popup in three layers: a base that names the template's nodes, a view that fills them
 * and answers the buttons, and a controller that turns the opening arguments into a skin. The view
 * fetches its images in OnInit, so SetHardSkin has to come after it, while OnShow refreshes the
 * toggles.
 */
#pragma once
#include "board/LevelDifficulty.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "ui/PopupSkin.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class Image;
}

// The node paths of the pause popup's template (KTV_UI_GAME_SETTING).
class UIGameSettingViewBinding : public UIViewBase {
public:
    // Paths must match the template's node names letter by letter, tittle_txt included.
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kInnerBg = "main_rect/innerbg_img";
    static constexpr const char* kTitle = "main_rect/tittle_txt";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kCloseBg = "main_rect/close_btn/close_bg_img";
    static constexpr const char* kRetry = "main_rect/content/retry_btn";
    static constexpr const char* kRetryTxt = "main_rect/content/retry_btn/retry_txt";
    static constexpr const char* kBack = "main_rect/content/back_btn";
    static constexpr const char* kBackTxt = "main_rect/content/back_btn/back_txt";
    static constexpr const char* kResume = "main_rect/content/resume_btn";
    static constexpr const char* kResumeTxt = "main_rect/content/resume_btn/resume_txt";
    static constexpr const char* kSound = "main_rect/sound_btn";
    // One of these two child nodes is shown at a time: sound_go with the sound on, sound_mute_go
    // when it is muted. The music pair works alike.
    static constexpr const char* kSoundOn = "main_rect/sound_btn/sound_go";
    static constexpr const char* kSoundOff = "main_rect/sound_btn/sound_mute_go";
    static constexpr const char* kMusic = "main_rect/music_btn";
    static constexpr const char* kMusicOn = "main_rect/music_btn/music_go";
    static constexpr const char* kMusicOff = "main_rect/music_btn/music_mute_go";
};

// The pause popup (UIId GameSetting), opened by the HUD's pause button with the shooter paused:
// Resume, Replay (the level start popup of the same level, in its in-game mode), Quit (home), and
// the sound and music toggles, persisted at once.
class UIGameSettingView : public UIGameSettingViewBinding {
public:
    // Shared by the sound and music buttons; DescribeFields registers them by name.
    eng::SpritePtr ButtonNormalSp, ButtonMuteSp;
    PopupSkin::Sprites Skin;
    static void DescribeFields(eng::ui::FieldSet<UIGameSettingView>& f);

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void SetHardSkin(int difficulty);

    void _onResumeClick();
    void _onQuitClick();
    void _onReplayClick();
    void _onSoundClick();
    void _onMusicClick();

private:
    void _refreshToggles();
    // Static, because the routines outlast the tap that starts them and must not depend on the
    // view once the popup closes.
    static eng::Routine _resumeRoutine();
    static eng::Routine _replayRoutine();

    // Filled in OnInit and empty before it.
    eng::Ref<eng::ui::Image> _musicBtnImage, _soundBtnImage, _bodyImage;
};

class UIGameSettingCtrl : public UICtrl<UIGameSettingView> {
public:
    void SetArgs(const UIArgs& args) override;
};
