#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class RectTransform;
}

// The node paths of the piggy bank fill (KTV_UI_GET_BANK_COIN).
class UIGetBankCoinViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kStarRect = "main_rect/star_rect";
    static constexpr const char* kStarImg[3] = {"main_rect/star_rect/star1_img", "main_rect/star_rect/star2_img",
                                                "main_rect/star_rect/star3_img"};
    static constexpr const char* kStarShowRect[3] = {"main_rect/star_rect/star1_img/starpos/star1_show_rect",
                                                     "main_rect/star_rect/star2_img/starpos/star2_show_rect",
                                                     "main_rect/star_rect/star3_img/starpos/star3_show_rect"};
    static constexpr const char* kPiggyRect = "main_rect/piggy_rect";
    static constexpr const char* kPiggyCoinPosRect = "main_rect/piggy_rect/piggy_coin_pos_rect";
    static constexpr const char* kCoinAddTxt = "main_rect/coin_add_txt";
    static constexpr const char* kCoinBgImg = "main_rect/coinbg_img";
    static constexpr const char* kCoinTxt = "main_rect/coinbg_img/coin_txt";
    static constexpr const char* kFullTxt = "main_rect/coinbg_img/full_txt";
    static constexpr const char* kShowCoinRect = "show_coin_rect";
    static constexpr const char* kSkipBtn = "skip_btn";
    static constexpr const char* kSkipTxt = "skip_btn/skip_txt";
};

// The piggy bank fill after a first win (UIId GetBankCoin, argument: the stars earned): each star
// pulses and sends a coin into the pig, 150 bank coins per coin up to the cap; a full bank shakes
// and its coins bounce off. However it ends (played out or skipped), the bank is left at exactly
// the target, and nothing is credited after the view closed.
class UIGetBankCoinView : public UIGetBankCoinViewBinding {
public:
    static constexpr int kCoinsPerStar = 150;
    static constexpr int kBuyFrom = 5000;
    static constexpr float kMinShowTime = 1.0f;

    // Set in the template: the coin that flies, and the counter's backgrounds by difficulty.
    eng::ui::TemplateRef CoinPrefab;
    eng::SpritePtr CoinBgNormal, CoinBgHard;
    static void DescribeFields(eng::ui::FieldSet<UIGetBankCoinView>& f);

    int Stars = 0;

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;

    // Stars outside 0..3 are clamped with an error line.
    void SetStars(int stars);
    void OnSkipClick();

    // For tests and pictures.
    int TargetTotal() const { return _targetTotal; }
    int ShownBank() const { return _shownBank; }
    const std::vector<eng::Ref<eng::ui::RectTransform>>& Coins() const { return _coins; }

private:
    static eng::Routine _fillRoutine(eng::Ref<UIGetBankCoinView> self, uint64_t epoch);
    static eng::Routine _coinFlightRoutine(eng::Ref<UIGetBankCoinView> self, uint64_t epoch, int k);
    void _finish();
    void _refreshBank();
    void _block();
    void _unblock();
    bool _live(uint64_t epoch) const { return _epoch == epoch; }

    int _targetTotal = 0;
    int _shownBank = 0;
    // Slots 0..2 the star pulses, 3..5 the coin flights, 6 the gain show.
    std::array<eng::Sequence, 7> _sequences{};
    // The open and close scales and the full shake, killed with the slots.
    eng::Sequence _frame{};
    double _openTime = 0;
    eng::Vec2 _piggyHome{}, _coinAddHome{};
    std::vector<eng::Ref<eng::ui::RectTransform>> _coins;
    // Input blocks this opening holds: given back on every way out.
    int _blocks = 0;
    // Bumped on every hide: routines of an earlier opening touch nothing more.
    uint64_t _epoch = 0;
    bool _running = false;
};

// The fill's controller: [stars].
class UIGetBankCoinCtrl : public UICtrl<UIGetBankCoinView> {
public:
    void SetArgs(const UIArgs& args) override;
};
