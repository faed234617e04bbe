/*
 * Declares the revive offer in three layers: the binding names the template's nodes, the view
 * shows the choices and acts on taps, and the controller brings in arguments and outside events.
 * The arguments must reach the view before it is shown, since its buttons, price and award icons
 * depend on the revive count. Rewards that arrive late come back through the view's two public
 * reward methods.
 */
#pragma once
#include <vector>

#include "board/LevelDifficulty.h"
#include "core/ZeventHandler.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/PopupSkin.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the revive offer's template (KTV_UI_ADDMOVES).
class UIAddMovesViewBinding : public UIViewBase {
public:
    // Paths run from the template's root, with a slash before each child, so renaming or moving a
    // node in the template breaks the paths of everything below it too.
    static constexpr const char* kUiBg = "ui_bg_img";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kBg = "main_rect/bg_img";
    static constexpr const char* kInnerBg = "main_rect/bg_img/innerbg_img";
    static constexpr const char* kTitleBg = "main_rect/bg_img/tittle_img";
    static constexpr const char* kTitle = "main_rect/bg_img/tittle_img/tittle_txt";
    static constexpr const char* kClose = "main_rect/bg_img/tittle_img/close_btn";
    static constexpr const char* kCloseBg = "main_rect/bg_img/tittle_img/close_btn/close_bg_img";
    static constexpr const char* kNormalContent = "main_rect/bg_img/content/normal_content_rect";
    static constexpr const char* kGoalDesc = "main_rect/bg_img/content/normal_content_rect/goal_desc_txt";
    static constexpr const char* kKill = "main_rect/bg_img/content/normal_content_rect/kill_rect";
    static constexpr const char* kCollectContent = "main_rect/bg_img/content/collect_content_rect";
    static constexpr const char* kCollectDesc = "main_rect/bg_img/content/collect_content_rect/collect_desc_desc_txt";
    static constexpr const char* kCollectImg = "main_rect/bg_img/content/collect_content_rect/collect_item_img";
    static constexpr const char* kCollectCount =
        "main_rect/bg_img/content/collect_content_rect/collect_item_img/collect_count_txt";
    // Each of the four buttons has its own award node, under which _buildAwardNodes places a copy
    // of the prefab.
    static constexpr const char* kFreeBtn = "main_rect/bg_img/free_addmove_btn";
    static constexpr const char* kFreeAward = "main_rect/bg_img/free_addmove_btn/free_addmove_award_pos_rect";
    static constexpr const char* kFreeTxt = "main_rect/bg_img/free_addmove_btn/free_addmove_txt";
    static constexpr const char* kCoinBtn = "main_rect/bg_img/addmove_btn";
    static constexpr const char* kCoinAward = "main_rect/bg_img/addmove_btn/addmove_award_pos_rect";
    static constexpr const char* kCoinTxt = "main_rect/bg_img/addmove_btn/addmove_txt";
    static constexpr const char* kPrice = "main_rect/bg_img/addmove_btn/price_txt";
    static constexpr const char* kAdBtn = "main_rect/bg_img/ad_btn";
    static constexpr const char* kAdAward = "main_rect/bg_img/ad_btn/ad_btn_award_pos_rect";
    static constexpr const char* kAdTxt = "main_rect/bg_img/ad_btn/ad_txt";
    static constexpr const char* kAdFreeTxt = "main_rect/bg_img/ad_btn/ad_free_txt";
    static constexpr const char* kPayBtn = "main_rect/bg_img/pay_btn";
    static constexpr const char* kPayAward = "main_rect/bg_img/pay_btn/pay_btn_award_pos_rect";
    static constexpr const char* kPayTxt = "main_rect/bg_img/pay_btn/pay_txt";
    static constexpr const char* kBottom = "bottom_rect";
};

// The revive offer (UIId AddMoves): the moves ran out with the goal unfinished. Five more moves
// for coins; at the first revive five free ones for a ticket or a running revive grant, or else
// three for a rewarded video (free for new players); the revive pack whenever neither of those
// shows; from the second revive a free Bomb too. Closing declines: a warning about collected
// activity items once, then the don't-give-up offer or the end of the level.
class UIAddMovesView : public UIAddMovesViewBinding {
public:
    eng::ui::TemplateRef PropPrefab;
    // Ordered by revive: entry 0 serves the first revive, and the last entry serves all revives
    // beyond the list.
    std::vector<eng::ui::TemplateRef> AwardPrefab;
    eng::SpritePtr Gift1Bg, Gift2Bg, Gift3Bg, Gift1CoinBg, Gift2CoinBg, Gift3CoinBg;
    PopupSkin::Sprites Skin;
    static void DescribeFields(eng::ui::FieldSet<UIAddMovesView>& f);

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void SetTheme(LevelDifficulty difficulty);
    // Only stores the number; price, buttons and award icons follow at the next OnShow.
    void SetReviveCount(int n) { _reviveCount = n; }
    int ReviveCount() const { return _reviveCount; }
    int CoinPrice() const { return _coinPrice; }
    bool WarningShown() const { return _warningShown; }

    // Called by the controller when the matching event arrives, not by a tap; each sets its
    // counter in the match and continues the game.
    void OnVideoReward();
    void OnRevivePaid();

    // Bound to the buttons in OnInit.
    void _onCloseClick();
    void _onFreeContinueClick();
    void _onCoinContinueClick();
    void _onVideoClick();
    void _onPayClick();

private:
    void _refreshGoalAndPrice();
    void _buildAwardNodes();
    // 1 for a running grant, 0 for a ticket, -1 when this revive is not free.
    int _getFreeReviveState() const;
    // Adds the moves and closes the offer; amount and kind are passed on for tracking only.
    void _continueGame(int moves, int amount, int kind);
    // Takes all it needs by value, because it goes on after the view has closed.
    static eng::Routine _continueRoutine(int moves, int amount, int kind, int reviveCount);
    static eng::Routine _loseWarningRoutine(eng::Ref<UIAddMovesView> self);
    static eng::Routine _declineRoutine();
    static eng::Routine _gameOverRoutine();

    // The copies made for the current showing; they are kept so the next build can destroy them.
    std::vector<eng::Ref<eng::Node>> _awardNodes;
    // Counts from 1 for the first revive, the only one that can be free or offer a video.
    int _reviveCount = 0;
    // Worked out in OnShow from the revive count and 0 before that.
    int _coinPrice = 0;
    bool _giftPanelShown = false;
    bool _giftBought = false;
    // True when a grant, not a ticket, pays for the free button; decided in OnShow and read at the
    // tap.
    bool _freeRevive = false;
    // Lets the warning about collected items appear once per showing; OnShow clears it.
    bool _warningShown = false;
};

// Holds no state of its own: it turns open arguments and events into calls on the view, and
// listens only between OnOpen and OnClose.
class UIAddMovesCtrl : public UICtrl<UIAddMovesView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;

private:
    void _onPaySuccess(const EventArgs& args);
    void _onVideoAdOver(const EventArgs& args);
};
