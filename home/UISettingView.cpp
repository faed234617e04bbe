/*
 * Runs the settings popup: toggles for sound and music, and buttons that lead to other screens, a
 * mail, the store or the privacy page. The mute state is not kept here; a click flips it through
 * SoundToggles, and the matching refresh method reads it back from PlayerDataMgr to choose the
 * sprites, as OnShow does for both. Taps on the debug button are counted by OnDebugTap and expired
 * by OnUpdate, and enough of them swap the popup for the debug panel.
 */
#include "home/UISettingView.h"

#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventListener.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "home/PolicyPages.h"
#include "platform/AndroidBridge.h"
#include "ui/SoundToggles.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UISettingViewBinding;

BG_UI_COMPONENT(UISettingView, "UISettingView");
BG_UI_BINDING(UISettingViewBinding, "KTV_UI_SETTING",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kLanguageBtn, ui::Kind<ui::Button>()},
               {B::kLanguageDescTxt, ui::Kind<ui::Text>()},
               {B::kContactBtn, ui::Kind<ui::Button>()},
               {B::kContactDescTxt, ui::Kind<ui::Text>()},
               {B::kRateBtn, ui::Kind<ui::Button>()},
               {B::kRateDescTxt, ui::Kind<ui::Text>()},
               {B::kPrivacyBtn, ui::Kind<ui::Button>()},
               {B::kPrivacyDescTxt, ui::Kind<ui::Text>()},
               {B::kRestoreBtn, ui::Kind<ui::Button>()},
               {B::kRestoreDescTxt, ui::Kind<ui::Text>()},
               {B::kMusicBtn, ui::Kind<ui::Image>()},
               {B::kMusicFlagImg, ui::Kind<ui::Image>()},
               {B::kSoundBtn, ui::Kind<ui::Image>()},
               {B::kSoundFlagImg, ui::Kind<ui::Image>()},
               {B::kDebugBtn, ui::Kind<ui::Button>()}});
BG_UI_SCREEN(Setting, UISettingCtrl);

// The sprites are filled in from outside under these names, so renaming one here has to be matched
// where the values are set.
void UISettingView::DescribeFields(ui::FieldSet<UISettingView>& f) {
    f.Field("NormalButton", &UISettingView::NormalButton)
        .Field("MuteButton", &UISettingView::MuteButton)
        .Field("SoundNormalFlag", &UISettingView::SoundNormalFlag)
        .Field("SoundMuteFlag", &UISettingView::SoundMuteFlag)
        .Field("MusicNormalFlag", &UISettingView::MusicNormalFlag)
        .Field("MusicMuteFlag", &UISettingView::MusicMuteFlag);
}

void UISettingView::OnInit() {
    UIViewBase::OnInit();
    // These images are both click targets and the pictures the refresh methods change; the flag
    // images are looked up on each refresh instead.
    _soundBtnImage = Get<ui::Image>(kSoundBtn);
    _musicBtnImage = Get<ui::Image>(kMusicBtn);
    BindClick(kSoundBtn, [this] { OnSoundClick(); });
    BindClick(kMusicBtn, [this] { OnMusicClick(); });
    BindClick(kLanguageBtn, [this] { OnLanguageClick(); });
    BindClick(kContactBtn, [this] { OnContactClick(); });
    BindClick(kRateBtn, [this] { OnRateClick(); });
    BindClick(kPrivacyBtn, [this] { OnPrivacyClick(); });
    BindClick(kRestoreBtn, [this] { OnRestoreClick(); });
    // The close handler plays its own click: the debug opener runs it too.
    if (ZEventListener* l = ZEventListener::Get(Find(kCloseBtn))) l->OnClick = [this] { OnCloseClick(); };
    // The hidden opener makes no sound.
    if (ZEventListener* l = ZEventListener::Get(Find(kDebugBtn))) l->OnClick = [this] { OnDebugTap(); };
}

void UISettingView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "Setting");
    lang.SetText(Get<ui::Text>(kLanguageDescTxt), "Language");
    lang.SetText(Get<ui::Text>(kContactDescTxt), "ContactUs");
    lang.SetText(Get<ui::Text>(kRateDescTxt), "Rate");
    lang.SetText(Get<ui::Text>(kPrivacyDescTxt), "PrivacyPolocy");
    lang.SetText(Get<ui::Text>(kRestoreDescTxt), "Restore");
}

// The mute flags are read anew on each show, so a change made while the popup was closed is picked
// up.
void UISettingView::OnShow() {
    _refreshSoundLook();
    _refreshMusicLook();
}

void UISettingView::OnUpdate() {
    // The window runs from the last tap, not the first, since each tap renews the time: a slow
    // series still counts as long as no single gap is longer than kDebugTapWindow. A gap of
    // exactly that length is accepted.
    if (_debugTapCount >= 1 && eng::Time::time() - _lastDebugTapTime > kDebugTapWindow) _debugTapCount = 0;
}

eng::Routine UISettingView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UISettingView::CloseAnim() { return EmptyAnim(); }

void UISettingView::OnSoundClick() {
    // The flip has to come first: the refresh reads the stored state, and in the other order the
    // button would show the setting from before the click.
    SoundToggles::FlipSound();
    _refreshSoundLook();
}

void UISettingView::OnMusicClick() {
    SoundToggles::FlipMusic();
    _refreshMusicLook();
}

void UISettingView::OnLanguageClick() { UIMgr::Instance().Open(UIId::Language); }

void UISettingView::OnContactClick() { AndroidBridge::OnSendMail(); }

// Rating from here leaves HasRate alone: the rate prompt may still come.
void UISettingView::OnRateClick() { AndroidBridge::OnRate(); }

void UISettingView::OnPrivacyClick() { PolicyPages::OpenPrivacyPolicy(); }

void UISettingView::OnRestoreClick() {}

void UISettingView::OnCloseClick() {
    PlayButtonSound();
    UIMgr::Instance().Close(UIId::Setting);
}

void UISettingView::OnDebugTap() {
    ++_debugTapCount;
    _lastDebugTapTime = eng::Time::time();
    // The check runs on the tap itself, so the tap that reaches kDebugTaps opens the panel without
    // waiting for OnUpdate.
    if (_debugTapCount >= kDebugTaps) _openDebugPanel();
}

// The count stays: the next opening of the popup clears it on its first frame.
void UISettingView::_openDebugPanel() {
    // The settings popup is asked to close before the debug panel is asked to open.
    OnCloseClick();
    UIMgr::Instance().Open(UIId::Debug);
}

void UISettingView::_refreshSoundLook() {
    const bool muted = PlayerDataMgr::Instance().GetMuteSound();
    // Both toggles share NormalButton and MuteButton; only the flag sprites differ between sound
    // and music. A missing image is skipped and the other one still updates.
    if (ui::Image* img = _soundBtnImage.get()) img->setSprite(muted ? MuteButton : NormalButton);
    if (ui::Image* flag = Get<ui::Image>(kSoundFlagImg)) flag->setSprite(muted ? SoundMuteFlag : SoundNormalFlag);
}

void UISettingView::_refreshMusicLook() {
    const bool muted = PlayerDataMgr::Instance().GetMuteMusic();
    if (ui::Image* img = _musicBtnImage.get()) img->setSprite(muted ? MuteButton : NormalButton);
    if (ui::Image* flag = Get<ui::Image>(kMusicFlagImg)) flag->setSprite(muted ? MusicMuteFlag : MusicNormalFlag);
}
