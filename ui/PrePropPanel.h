#pragma once
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Template.h"
#include "match/MatchState.h"

namespace eng {
class Node;
}
class UIPrePropSelector;
class UILimitPropInfo;

// What the level start popup and the fail screen share: the three pre-level booster
// selectors and the row of running timed grants that slides in, counts down once a second and
// slides its ended entries out of sight.
class PrePropPanel {
public:
    static constexpr std::array<PreGameProp, 3> kSelectorKinds{PreGameProp::Ball3, PreGameProp::Rocket, PreGameProp::Move3};

    // Once, when the view is made: one selector from the template under each parent, in order.
    void MakeSelectors(const eng::ui::TemplateRef& tpl, const std::array<eng::Node*, 3>& parents);
    // Each selector's Init for a level with that tutorial step (a free booster when it is the
    // step's). With skipDoneGuide a completed step grants nothing (the level start popup).
    void InitSelectors(bool hard, int guide, bool skipDoneGuide);
    // Fills the timed-grant row and starts its slide in, then refreshes the countdowns.
    void BuildLimitRow(const eng::ui::TemplateRef& tpl, eng::Node* parent);
    // Once a second while open: countdowns, the selectors' timed state, then ended entries out.
    void Tick();
    // The row's slide jumps to its end.
    void KillTween();

    const std::vector<UIPrePropSelector*>& Selectors() const { return _selectorsView; }
    UIPrePropSelector* Selector(PreGameProp kind) const;
    const std::vector<UILimitPropInfo*> ShownLimits() const;
    // The kinds of the selected selectors, in order.
    std::vector<PreGameProp> SelectedKinds() const;
    bool TweenRunning() const;

    // The timed kinds of the row: 100..198 but the pre-level ones, still running.
    static std::vector<int> RunningLimitKinds();
    static constexpr float kEntryX0 = 30, kEntryDx = 130, kEntryHiddenY = 200;

private:
    void _refreshTimes();
    void _hideExpired();

    std::vector<eng::Ref<UIPrePropSelector>> _selectors;
    std::vector<UIPrePropSelector*> _selectorsView;
    std::vector<eng::Ref<UILimitPropInfo>> _limitInfos;
    int _shownLimits = 0;
    eng::Sequence _limitTween;
    double _lastTick = 0;
};
