#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the logo screen's template (KTV_UI_SHOW_LOGO).
class UIShowLogoViewBinding : public UIViewBase {
public:
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kLogoSg = "main_rect/logo_sg";
    static constexpr const char* kAnimation = "animation";
};

// The studio's logo over the whole screen (UIId ShowLogo): each opening plays the logo's
// "animation" once from its start and closes the screen 2.3 s later. Nothing in the game opens
// it yet.
class UIShowLogoView : public UIShowLogoViewBinding {
public:
    static constexpr float kShowSeconds = 2.3f;

    void OnShow() override;
    void OnHide() override;

private:
    static eng::Routine _playLogo(eng::Ref<UIShowLogoView> self, uint64_t showing);

    // Which opening a running routine belongs to: a routine of an earlier opening never closes
    // a later one.
    uint64_t _showing = 0;
};

class UIShowLogoCtrl : public UICtrl<UIShowLogoView> {};
