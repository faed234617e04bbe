#pragma once
#include <vector>

#include "engine/tween/Tween.h"

namespace eng::ui {
class RectTransform;
}
class UIItemPropInfo;

// The rewards screen's share with the other screens that credit rewards: the flight of reward
// icons into their counters (the props-added popup uses it as the rewards screen does).
class UIAwardsView {
public:
    static constexpr float kCellGap = 0.1f;       // between one icon's start and the next's
    static constexpr float kBoosterFly = 0.8f;    // a booster icon's flight to its counter
    static constexpr float kCoinLead = 0.1f;      // a coin icon starts this much earlier
    static constexpr float kCoinShrink = 0.3f;    // and shrinks to kCoinScale in this time
    static constexpr float kCoinScale = 0.4f;

    // Adds to `seq` one tween per icon (null ones skipped), the first at `start` and each next
    // one 0.1 s later. A booster icon flies to the booster counter in 0.8 s (InBack), then
    // hides and the counter adds its count x multiplier (UIAddPropComp.AddCount; a target
    // without a counter, the home level button, gets an OnLevelBtnShake event). A coin icon
    // shrinks to 0.4 in 0.3 s (InBack), starting 0.1 s earlier (never before 0), then vanishes
    // and the coin flight (CoinAdd) carries its count x multiplier from its place to the coin
    // counter. Counters and icons are held weakly: one destroyed meanwhile is left out.
    static void AppendFlyToTargets(eng::Sequence& seq, float start, const std::vector<UIItemPropInfo*>& cells,
                                   eng::ui::RectTransform* coinTarget, eng::ui::RectTransform* boosterTarget,
                                   int multiplier);
};
