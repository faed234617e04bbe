#pragma once
#include "core/ZeventHandler.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the drill victory screen's template (KTV_UI_GAME_VICTORY).
class UIGameVictoryViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kCoin = "coin_rect";
    static constexpr const char* kCoinBtn = "coin_rect/coin_btn";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kTitle = "main_rect/tittle_bg/tittle_txt";
    static constexpr const char* kDesc = "main_rect/desc_txt";
    static constexpr const char* kCoinTxt = "main_rect/coin_txt";
    static constexpr const char* kClaim = "main_rect/claim_btn";
    static constexpr const char* kClaimTxt = "main_rect/claim_btn/claim_txt";
    static constexpr const char* kDouble = "main_rect/double_btn";
    static constexpr const char* kDoubleTxt = "main_rect/double_btn/double_txt";
};

// The popup that closes a won drill level (UIId GameVictory): the coins won ("x30"), Claim, and
// Double for a rewarded video when one is ready. Claiming credits the coins (MiniGame), flies
// them into the counter above the popup, then goes home (a drill level entered from the map) or
// plays on in this scene (one reached from an earlier victory). One claim per opening.
class UIGameVictoryView : public UIGameVictoryViewBinding {
public:
    void SetCoins(int n);
    // The GameDouble video was watched: the doubled claim.
    void OnVideoReward();

    void OnInit() override;
    void OnShow() override;
    void OnRefreshText() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    // ---- State, for tests ----
    int Coins() const { return _coins; }
    bool Claimed() const { return _claimed; }
    eng::Vec2 ClaimButtonPos() const { return _claimBtnPos; }

    // The buttons' actions (what a tap runs after its sound).
    void _onClaimClick();
    void _onDoubleClick();

private:
    void _claim(int amount);
    static eng::Routine _claimRoutine(eng::Ref<UIGameVictoryView> self, int amount);

    int _coins = 0;
    eng::Vec2 _claimBtnPos{};
    bool _claimed = false;
};

// The drill victory screen's controller: its one open argument (the coins) and, while open, the
// GameDouble video's completion.
class UIGameVictoryCtrl : public UICtrl<UIGameVictoryView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;

private:
    void _onVideoAdOver(const EventArgs& args);
};
