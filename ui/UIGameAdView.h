#pragma once
#include <array>

#include "core/PropType.h"
#include "core/ZeventHandler.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class RectTransform;
}

// The node paths of the in-level video offer's template (KTV_UI_GAME_AD).
class UIGameAdViewBinding : public UIViewBase {
public:
    static constexpr const char* kGift = "gift_rect";
    static constexpr const char* kHor = "gift_rect/prop_hor_rect";
    static constexpr const char* kRocket = "gift_rect/prop_rocket_rect";
    static constexpr const char* kSame = "gift_rect/prop_same_rect";
    static constexpr const char* kBomb = "gift_rect/prop_bomb_rect";
    static constexpr const char* kDesc = "gift_rect/desc_txt";
    static constexpr const char* kWatch = "watch_btn";
    static constexpr const char* kWatchTxt = "watch_btn/watch_txt";
    static constexpr const char* kNoWatch = "nowatch_btn";
    static constexpr const char* kNoWatchTxt = "nowatch_btn/nowatch_txt";
};

// The in-level video offer (UIId GameAd), made by the level start sequence: a rewarded video for
// a free in-level booster. The panel of four floating booster icons pops in, then the watch
// button, and the decline button a second later. A watched video stores the booster in
// MatchLogic::GameAdProp, which the start sequence hands to the HUD once the offer has closed.
class UIGameAdView : public UIGameAdViewBinding {
public:
    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;
    void OnViewDestroy() override;

    void SetPropKind(PropType kind) { _propKind = kind; }
    PropType PropKind() const { return _propKind; }
    void OnVideoReward();

    void _onWatchClick();
    void _onNoThanksClick();

private:
    void _playShowAnim();
    void _startFloatLoop();
    void _killTweens();

    eng::Sequence _showSeq;
    eng::Sequence _floatSeq;
    eng::Ref<eng::ui::RectTransform> _watchBtnRect;
    eng::Ref<eng::ui::RectTransform> _noWatchBtnRect;
    // The template places of the icons: horizontal line, rocket, same colour, bomb.
    std::array<eng::Vec2, 4> _iconPositions{};
    PropType _propKind = PropType::MatchPropBomb;
};

class UIGameAdCtrl : public UICtrl<UIGameAdView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;

private:
    void _onVideoAdOver(const EventArgs& args);
};
