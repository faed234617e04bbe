#pragma once
#include <cstdint>
#include <vector>

#include "core/RewardItem.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng {
class Node;
}
namespace eng::ui {
class Image;
}

// The node paths of the spin wheel (KTV_UI_SPIN).
class UISpinViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTitleTxt = "main_rect/title_img/title_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kSpinRect = "main_rect/spinbg/spin_rect";
    static constexpr const char* kLightsRect = "main_rect/spinbg/lights_rect";
    static constexpr const char* kAdBtn = "main_rect/ad_btn";
    static constexpr const char* kAdDescTxt = "main_rect/ad_btn/ad_desc_txt";
    static constexpr const char* kAdTimeTxt = "main_rect/ad_btn/ad_time_txt";
    static constexpr const char* kPlayBtn = "main_rect/play_btn";
    static constexpr const char* kPlayDescTxt = "main_rect/play_btn/play_desc_txt";
    static constexpr const char* kPriceTxt = "main_rect/play_btn/price_txt";
    static constexpr const char* kFreeBtn = "main_rect/free_btn";
    static constexpr const char* kFreeDescTxt = "main_rect/free_btn/free_desc_txt";
};

// The spin wheel (UIId Spin): eight slots picked by weight, spun for 500 coins, once for free
// (always the 600-coin slot) or for a spin video (three a day, fifteen minutes apart). The prize
// is credited when its slot is picked, in the same batch as the coins spent or the free spin's
// flag; the rotation only shows it, so a spin cut short never loses a paid prize.
//   UIMgr::Instance().Open(UIId::Spin);
class UISpinView : public UISpinViewBinding {
public:
    static constexpr int kSpinPrice = 500;
    static constexpr double kVideoGapMinutes = 15;

    eng::ui::TemplateRef ItemPropPrefab;
    eng::ui::TemplateRef LightPrefab;
    eng::SpritePtr CoinSmall, CoinMiddle, CoinBig;
    eng::SpritePtr LightOn, LightOff;
    static void DescribeFields(eng::ui::FieldSet<UISpinView>& f);

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;
    void OnViewDestroy() override;
    void OnUpdate() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    // Picks the slot, credits its prize (inside the caller's batch, if any) and starts the
    // rotation that shows it. Nothing while a spin runs.
    void StartSpin(bool free, bool forceFirst);
    static int PickSlot(bool forceFirst);
    // The weighted walk over a draw r of 0 to the weights' sum - 1.
    static int SlotOfDraw(int r);
    static float SlotAngle(int slot) { return -45.0f * static_cast<float>(slot) - 22.5f; }
    void OnVideoAdOver();

    void OnCloseClick();
    void OnCoinSpinClick();
    void OnVideoSpinClick();
    void OnFreeSpinClick();
    void RefreshButtons();
    void RefreshLights();
    // The video button's countdown, from the stored time of the last spin video.
    void RefreshAdTime();

    bool Spinning() const { return _spinning; }
    int LastSlot() const { return _lastSlot; }
    bool BlinkPhase() const { return _blinkPhase; }
    eng::Node* Wheel() { return Find(kSpinRect); }
    const std::vector<eng::Ref<eng::ui::Image>>& Lights() const { return _lights; }
    const std::vector<eng::Ref<eng::ui::Image>>& Icons() const { return _icons; }

private:
    // Everything after the pick: rotation, then the prize's popups.
    static eng::Routine _spinRoutine(eng::Ref<UISpinView> self, int slot, bool free, uint64_t spin);
    static eng::Routine _rotate(eng::Ref<UISpinView> self, float target, uint64_t spin);
    static eng::Routine _blink(eng::Ref<UISpinView> self, uint64_t spin);
    // Ends a spin's rotation: the bulbs stop blinking and the wheel's sound stops.
    void _stopRotation();
    void _show(const char* path, bool on);

    std::vector<eng::Ref<eng::ui::Image>> _icons;
    std::vector<eng::Ref<eng::ui::Image>> _lights;
    bool _blinkPhase = false;
    eng::Ref<eng::Node> _spinBgEffect, _spinEffect;
    double _lastAdRefresh = -1e9;
    bool _spinning = false;
    int _lastSlot = -1;
    // Each spin's number: the routines of an earlier spin (or of a closed view) stop.
    uint64_t _spin = 0;
    // The spin whose bulbs stopped blinking.
    uint64_t _blinkStop = 0;
};

// The spin wheel's controller: starts a video spin when a spin video completes while open.
class UISpinCtrl : public UICtrl<UISpinView> {
public:
    void OnOpen() override;
    void OnClose() override;
};
