#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class RectTransform;
}
class UIAddPropComp;

// The node paths of the coin flight (KTV_UI_COIN_ADD).
class UICoinAddViewBinding : public UIViewBase {
public:
    static constexpr const char* kUiRect = "ui_rect";
    static constexpr const char* kUiCoinAddTxt = "ui_coin_add_txt";
    static constexpr const char* kCoinRect = "coin_rect";
};

// Coins that were just credited fly from a point into a coin counter (the given one, else the
// shop's, else the home's), at most 12 of them carrying the amount between them; the counter
// counts up as they land and every coin display refreshes at the end. It credits nothing and
// closes itself.
//   UIMgr::Instance().Open(UIId::CoinAdd, MakeUIArgs(screenPoint, 500));
class UICoinAddView : public UICoinAddViewBinding {
public:
    static constexpr int kMaxCoins = 12;
    // The coin templates: a plain coin, and one with the child image "coin" that spins.
    eng::ui::TemplateRef CoinPrefab, AnimatedCoinPrefab;
    static void DescribeFields(eng::ui::FieldSet<UICoinAddView>& f);

    void OnInit() override;
    void OnHide() override;
    void OnViewDestroy() override;

    // Starts the flight of an amount from a screen point into the counter (null: the shop's or
    // the home's). An amount of 0 or less flies nothing and closes at once.
    void Play(eng::Vec3 start, int amount, eng::ui::RectTransform* counter, bool animated);

    // The share of coin k (0-based) of an amount split over min(amount, 12) coins.
    static int CoinShare(int amount, int k);
    // The counter a flight without a given one lands on: the shop's coin button while the shop
    // is open, else the home's while the home is open; null otherwise.
    static UIAddPropComp* FindDefaultCounter();

    // For tests and pictures.
    const std::vector<eng::Ref<eng::ui::RectTransform>>& PlainCoins() const { return _plainCoins; }
    const std::vector<eng::Ref<eng::ui::RectTransform>>& AnimatedCoins() const { return _animatedCoins; }
    const std::vector<float>& SpreadX() const { return _spreadX; }
    bool IsFlying() const { return _flying; }

private:
    static eng::Routine _flight(eng::Ref<UICoinAddView> self, eng::Vec3 start, int amount,
                                eng::Ref<eng::ui::RectTransform> counter, bool animated);
    void _giveCounterBack();
    void _stopCoins();

    std::vector<eng::Ref<eng::ui::RectTransform>> _plainCoins, _animatedCoins;
    std::vector<float> _spreadX;
    eng::Ref<eng::ui::RectTransform> _labelRect;
    eng::Sequence _sequence;
    std::vector<eng::Tween> _spins;
    // The counter moved under "ui_rect" for the flight and where it came from.
    eng::Ref<eng::Node> _borrowed, _borrowedParent;
    int _borrowedIndex = 0;
    bool _flying = false;
};

// The coin flight's controller (UIId CoinAdd): [start point, amount, counter rect, animated].
class UICoinAddCtrl : public UICtrl<UICoinAddView> {
public:
    void SetArgs(const UIArgs& args) override;
};
