#pragma once
#include <deque>
#include <vector>

#include "core/ResourceChangeReason.h"
#include "core/RewardItem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

class UIItemPropInfo;

// The node paths of the reward popup (KTV_UI_GET_AWARDS).
class UIGetAwardsViewBinding : public UIViewBase {
public:
    static constexpr const char* kCloseBtn = "close_btn";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kAwardsRect = "main_rect/awards_rect";
    static constexpr const char* kDoubleBtn = "main_rect/double_btn";
    static constexpr const char* kAdDescTxt = "main_rect/double_btn/ad_desc_txt";
    static constexpr const char* kRefuseTxt = "main_rect/refuse_txt";
    static constexpr const char* kHintTxt = "main_rect/hint_txt";
    static constexpr const char* kCoinFlyPosRect = "coin_fly_pos_rect";
    static constexpr const char* kTitleTxt = "main_rect/ribbon_img/title_txt";
};

// The reward popup every feature that grants a list opens: the rewards pop in one by one, a tap
// claims them (or a sign-in video doubles them first), they are credited with the caller's
// reason and the coins fly to the counter. A list of coins only, without the double offer, is
// claimed as it shows. In the already-credited mode (fourth argument) the popup only shows and
// flies: the caller has credited the list; with the double offer there (the sign-in) its video
// credits the second half.
//   UIMgr::Instance().Open(UIId::GetAward, MakeUIArgs(list, ResourceChangeReason::SignGet, true));
class UIGetAwardsView : public UIGetAwardsViewBinding {
public:
    // The reward cell cloned for each reward.
    eng::ui::TemplateRef PropPrefab;
    static void DescribeFields(eng::ui::FieldSet<UIGetAwardsView>& f);

    void SetArgs(std::vector<RewardItem> rewards, bool hasList, ResourceChangeReason reason, bool canDouble, bool credited);
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnViewDestroy() override;
    void OnRefreshText() override;

    void OnVideoReward();
    // Closes the popup and credits the list (each count doubled first when asked) once per
    // opening; the coins fly from "coin_fly_pos_rect".
    void Claim(bool doubled);

    // For tests and pictures.
    const std::vector<eng::Ref<UIItemPropInfo>>& Cells() const { return _cells; }
    const std::vector<RewardItem>& Rewards() const { return _rewards; }
    ResourceChangeReason Reason() const { return _reason; }
    bool CanDouble() const { return _canDouble; }
    bool Credited() const { return _credited; }
    bool HoldsInputBlock() const { return _inputHeld; }
    eng::Vec3 CoinFlyStart() const { return _coinFlyStart; }

    void _onDoubleClick();
    void _onClaimClick();

private:
    static eng::Routine _popIn(eng::Ref<UIGetAwardsView> self, uint64_t opening);
    static eng::Routine _closeAndFly(eng::Ref<UIGetAwardsView> self, uint64_t opening, long long coins);
    // Credits the list (unless credited already); answers the coins among it.
    long long _credit(bool doubled);
    // The refresh of the boosters and the flight of the coins.
    void _afterCredit(long long coins);
    UIItemPropInfo* _makeCell();
    void _fitRow(size_t shown);
    float _rowRoom = 0;  // the row's width in the template
    void _holdInput();
    void _releaseInput();
    void _stopTweens();
    void _twinkle(size_t cells);

    std::vector<eng::Ref<UIItemPropInfo>> _cells;
    std::vector<RewardItem> _rewards;
    bool _hasList = false;
    ResourceChangeReason _reason = ResourceChangeReason::None;
    bool _canDouble = false;
    bool _credited = false;
    bool _claimed = false;
    eng::Vec3 _coinFlyStart{};
    // Each opening's number: routines of an earlier opening stop at their next step.
    uint64_t _opening = 0;
    bool _inputHeld = false;
    std::vector<eng::Tween> _tweens, _twinkles;
};

// The reward popup's controller (UIId GetAward): [list, reason, double offer, already credited].
// A list that arrives while the popup is open waits here and opens once it has closed, so no
// reward list is ever dropped.
class UIGetAwardsCtrl : public UICtrl<UIGetAwardsView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;
    void OnOpenRefused(const UIArgs& args) override;
    bool HasQueuedRequests() const override { return !_queue.empty(); }
    bool TakeQueuedRequest(UIArgs& args) override;
    size_t QueuedCount() const { return _queue.size(); }

private:
    std::deque<UIArgs> _queue;
};
