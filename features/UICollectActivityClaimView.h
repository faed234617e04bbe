#pragma once
#include <cstdint>
#include <vector>

#include "core/RewardItem.h"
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
class UICollectActivityAwardInfo;
class UIItemPropInfo;

// The node paths of the collect activity's claim popup (KTV_UI_COLLECT_ACTIVITY_CLAIM).
class UICollectActivityClaimViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kClaimTxt = "main_rect/claim_txt";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";
    static constexpr const char* kOpenTxt = "main_rect/open_txt";
};

// The collect activity's claim popup (UIId CollectActivityClaim), opened by the home's collect
// fly-in with [true, reward] when a step is complete: the reward flies out of the home's panel,
// a box opens on "TapToOpen" and fans its contents out, and "TapToClaim" credits the step and
// sends the reward to the level button (coins through the coin flight). With [false, reward]
// the next step's reward only flies into the panel. Every routine blocks input and ends with
// the popup closing itself, except the box's opening, which waits for the claim tap.
//
// The claim tap credits through ActivityMgr::CompleteCollectStep (a box's contents in place of
// the box, the step passed, one commit), so a step is credited once whoever gets there first;
// what flies afterwards only shows it.
class UICollectActivityClaimView : public UICollectActivityClaimViewBinding {
public:
    eng::ui::TemplateRef CollectActivityAwardPrefab, ItemPropPrefab;
    static void DescribeFields(eng::ui::FieldSet<UICollectActivityClaimView>& f);

    void SetArgs(bool isStageDone, const RewardItem& award);

    void OnInit() override;
    void OnViewDestroy() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;

    void OnClaimClick();
    void OnOpenClick();

    // Where content cell k of n fans out to: 200 units from the box at -60, 0, 60 degrees (three),
    // -30, 30 (two), straight up otherwise.
    static eng::Vec2 _fanOffset(int k, int n);
    // The home's collect reward root and level button in main_rect's space; (0, 0) while the
    // home is not open.
    eng::Vec2 _getPanelPos();
    eng::Vec2 _getLevelBtnPos();

    bool IsStageDone() const { return _isStageDone; }
    const RewardItem& Award() const { return _award; }
    UICollectActivityAwardInfo* AwardCell() const { return _awardCell.get(); }
    const std::vector<eng::Ref<UIItemPropInfo>>& PropCells() const { return _propCells; }
    eng::Vec2 PanelPos() const { return _panelPos; }
    eng::Vec2 LevelBtnPos() const { return _levelBtnPos; }
    // Counts of the UI root's input block the popup's routines hold now.
    int InputHolds() const { return _inputHolds; }
    // True while a routine runs (taps are ignored then).
    bool Busy() const { return _busy; }

private:
    // A hold of the UI root's input block kept in a routine's frame: given back by Release, by
    // its destruction, or by the view's OnHide (a closed popup gives every hold back).
    class Hold {
    public:
        explicit Hold(UICollectActivityClaimView* view);
        ~Hold() { Release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        void Release();

    private:
        eng::Ref<UICollectActivityClaimView> _view;
        uint64_t _epoch = 0;
        bool _held = false;
    };

    static eng::Routine _stageDoneRoutine(eng::Ref<UICollectActivityClaimView> self, int opening);
    static eng::Routine _nextStageRoutine(eng::Ref<UICollectActivityClaimView> self, int opening);
    static eng::Routine _openBoxRoutine(eng::Ref<UICollectActivityClaimView> self, int opening);
    static eng::Routine _claimCoinRoutine(eng::Ref<UICollectActivityClaimView> self, int opening);
    static eng::Routine _claimPropRoutine(eng::Ref<UICollectActivityClaimView> self, int opening);
    static eng::Routine _claimBoxRoutine(eng::Ref<UICollectActivityClaimView> self, int opening);
    static eng::Routine _boxDownRoutine(eng::Ref<UICollectActivityClaimView> self, int opening, float delay);
    static bool _alive(const eng::Ref<UICollectActivityClaimView>& self, int opening);
    eng::Vec2 _toMainRect(eng::Node* n);
    void _releaseAllHolds();
    void _killSequence();

    bool _isStageDone = false;
    bool _hasAward = false;
    RewardItem _award{};
    int _task = -1;        // the step shown when a completed step opened the popup
    int _openedCount = 0;  // content cells filled by the last opened box
    bool _busy = false;
    bool _credited = false;  // the claim tap credited the step
    int _opening = 0;      // counts the opens; a routine of an earlier one does nothing
    int _inputHolds = 0;
    uint64_t _holdEpoch = 0;
    eng::Vec2 _panelPos{}, _levelBtnPos{};
    eng::Ref<UICollectActivityAwardInfo> _awardCell;
    std::vector<eng::Ref<UIItemPropInfo>> _propCells;
    eng::Ref<eng::ui::RectTransform> _descRect, _claimRect, _openRect;
    eng::Sequence _sequence;
};

class UICollectActivityClaimCtrl : public UICtrl<UICollectActivityClaimView> {
public:
    // [isStageDone, RewardItem]; with fewer the popup keeps the arguments of its last open.
    void SetArgs(const UIArgs& args) override;
};
