#pragma once
#include <vector>

#include "board/LevelDifficulty.h"
#include "core/RewardItem.h"
#include "core/ZeventHandler.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/PopupSkin.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the don't-give-up offer's template (KTV_UI_DONT_GIVE_UP).
class UIDontGiveUpViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kMain = "main_rect";
    static constexpr const char* kInnerBg = "main_rect/innerbg_img";
    static constexpr const char* kTitleBg = "main_rect/tittlebg";
    static constexpr const char* kTitle = "main_rect/tittlebg/tittle_txt";
    static constexpr const char* kClose = "main_rect/close_btn";
    static constexpr const char* kCloseBg = "main_rect/close_btn/close_bg_img";
    static constexpr const char* kAwards = "main_rect/awards_img";
    static constexpr const char* kCoin = "main_rect/awards_img/coin_txt";
    static constexpr const char* kCoinOrigin = "main_rect/awards_img/coin_origin_txt";
    static constexpr const char* kProps = "main_rect/awards_img/props_rect";
    static constexpr const char* kCoinAdd = "main_rect/awards_img/coin_add_txt";
    static constexpr const char* kDesc = "main_rect/desc_txt";
    static constexpr const char* kBuy = "main_rect/buy_btn";
    static constexpr const char* kFlag = "main_rect/buy_btn/flag/flag_txt";
    static constexpr const char* kMore = "main_rect/buy_btn/flag/more_txt";
    static constexpr const char* kPrice = "main_rect/buy_btn/price_txt";
};

// The don't-give-up offer (UIId DontGiveUp): the store pack offered above the revive offer to a
// player who declined it. Buying credits 2000 coins and one of each in-level booster at once and
// returns the player to the revive offer, which can then be paid with coins; closing it ends the
// level. Its title bar and close button follow the level's normal or hard look.
class UIDontGiveUpView : public UIDontGiveUpViewBinding {
public:
    eng::ui::TemplateRef PropPrefab;
    PopupSkin::Sprites Skin;
    static void DescribeFields(eng::ui::FieldSet<UIDontGiveUpView>& f);

    UIDontGiveUpView();
    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void SetTheme(LevelDifficulty difficulty);
    // The pack's purchase, claimed by the controller: credited here, then shown.
    void OnPaid();
    const std::vector<RewardItem>& Rewards() const { return _rewards; }

    void _onBuyClick();
    void _onCloseClick();

private:
    static eng::Routine _closeRoutine();

    std::vector<RewardItem> _rewards;
};

class UIDontGiveUpCtrl : public UICtrl<UIDontGiveUpView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;

private:
    void _onPaySuccess(const EventArgs& args);
};
