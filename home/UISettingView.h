#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class Image;
}

// The node paths of the settings popup's template (KTV_UI_SETTING).
class UISettingViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kLanguageBtn = "main_rect/language_btn";
    static constexpr const char* kLanguageDescTxt = "main_rect/language_btn/language_desc_txt";
    static constexpr const char* kContactBtn = "main_rect/contact_btn";
    static constexpr const char* kContactDescTxt = "main_rect/contact_btn/contact_desc_txt";
    static constexpr const char* kRateBtn = "main_rect/rate_btn";
    static constexpr const char* kRateDescTxt = "main_rect/rate_btn/rate_desc_txt";
    static constexpr const char* kPrivacyBtn = "main_rect/privacy_btn";
    static constexpr const char* kPrivacyDescTxt = "main_rect/privacy_btn/privacy_desc_txt";
    static constexpr const char* kRestoreBtn = "main_rect/restore_btn";
    static constexpr const char* kRestoreDescTxt = "main_rect/restore_btn/restore_desc_txt";
    static constexpr const char* kMusicBtn = "main_rect/music_btn";
    static constexpr const char* kMusicFlagImg = "main_rect/music_btn/music_flag_img";
    static constexpr const char* kSoundBtn = "main_rect/sound_btn";
    static constexpr const char* kSoundFlagImg = "main_rect/sound_btn/sound_flag_img";
    static constexpr const char* kDebugBtn = "debug_btn";
};

// The settings popup of the home screen (UIId Setting): the sound and music switches, the
// language screen, a contact mail and the store rating through the native layer, the privacy
// page in the browser, restore (nothing yet) and, after eight quick taps on its hidden
// debug_btn, the developers' debug panel.
class UISettingView : public UISettingViewBinding {
public:
    // Taps on debug_btn at most this far apart (seconds) count on towards the opener.
    static constexpr float kDebugTapWindow = 0.5f;
    static constexpr int kDebugTaps = 8;

    eng::SpritePtr NormalButton, MuteButton, SoundNormalFlag, SoundMuteFlag, MusicNormalFlag, MusicMuteFlag;
    static void DescribeFields(eng::ui::FieldSet<UISettingView>& f);

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnUpdate() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnSoundClick();
    void OnMusicClick();
    void OnLanguageClick();
    void OnContactClick();
    void OnRateClick();
    void OnPrivacyClick();
    void OnRestoreClick();
    void OnCloseClick();
    void OnDebugTap();

    int DebugTapCount() const { return _debugTapCount; }

private:
    void _refreshSoundLook();
    void _refreshMusicLook();
    void _openDebugPanel();

    int _debugTapCount = 0;
    double _lastDebugTapTime = 0;
    eng::Ref<eng::ui::Image> _soundBtnImage, _musicBtnImage;
};

class UISettingCtrl : public UICtrl<UISettingView> {};
