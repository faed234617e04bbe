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
#include "ui/AwardsSource.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng {
class SkeletonAnimation;
}
namespace eng::ui {
class RectTransform;
}
class UIAddPropComp;
class UIItemPropInfo;

// The node paths of the award chest (KTV_UI_AWARDS).
class UIAwardsViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kDoubleBtn = "main_rect/double_btn";
    static constexpr const char* kDoubleTxt = "main_rect/double_btn/double_txt";
    static constexpr const char* kClaimBtn = "main_rect/claim_btn";
    static constexpr const char* kClaimTxt = "main_rect/claim_btn/claim_txt";
    static constexpr const char* kOpenBtn = "main_rect/open_btn";
    static constexpr const char* kOpenTxt = "main_rect/open_btn/open_txt";
    static constexpr const char* kBoxPosRect = "main_rect/box_pos_rect";
    static constexpr const char* kCoinRect = "main_rect/coin_rect";
    static constexpr const char* kCoinBtn = "main_rect/coin_rect/coin_btn";
    static constexpr const char* kCoinTxt = "main_rect/coin_rect/coin_btn/coin_txt";
    static constexpr const char* kPropRect = "main_rect/prop_rect";
    static constexpr const char* kPropBtn = "main_rect/prop_rect/prop_btn";
    static constexpr const char* kPropImg = "main_rect/prop_rect/prop_btn/prop_img";
    static constexpr const char* kPropTxt = "main_rect/prop_rect/prop_btn/prop_txt";
};

// The award chest (UIId Awards): the star box of the home screen (20 stars) or the level chest
// of the victory screen drops or flies in, opens on a tap and fans out two rewards drawn then
// (one in-level booster, 50 to 195 coins); a claim, or a double by video, credits them with
// BoxAwardGet and flies them to their counters. Input is blocked while any of it moves.
//   UIMgr::Instance().Open(UIId::Awards, MakeUIArgs(AwardsSource::StarCollect));
class UIAwardsView : public UIAwardsViewBinding {
public:
    using AwardsSource = ::AwardsSource;

    static constexpr float kCellGap = 0.1f;       // between one icon's start and the next's
    static constexpr float kBoosterFly = 0.8f;    // a booster icon's flight to its counter
    static constexpr float kCoinLead = 0.1f;      // a coin icon starts this much earlier
    static constexpr float kCoinShrink = 0.3f;    // and shrinks to kCoinScale in this time
    static constexpr float kCoinScale = 0.4f;
    static constexpr float kDim = 0.82f;          // the backdrop's alpha while the chest shows
    static constexpr float kSpreadRadius = 350;   // the fan-out's distance from the chest
    static constexpr float kSpreadDegrees = 40;   // between two neighbouring rewards
    static constexpr int kMinCoinSteps = 10, kMaxCoinSteps = 40, kCoinStep = 5;  // 50..195

    // The reward cell cloned for each reward, and the two chests (animations "idle", "open").
    eng::ui::TemplateRef PropPrefab, star_box_sg, level_box_sg;
    static void DescribeFields(eng::ui::FieldSet<UIAwardsView>& f);

    // The boosters a chest can hold, one of them drawn uniformly.
    static const std::vector<PropType> _boosterKinds;

    void SetArgs(AwardsSource source, int level, eng::Vec2 startPoint, eng::Vec3 startScale);
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnViewDestroy() override;
    void OnRefreshText() override;

    // Draws the contents: one booster x1, then 5 x [10, 40) coins; nothing for an unknown source.
    void RollBoxContent();
    // The star box empties the stars it was opened with.
    void ResetStarCollect();
    // The double video was watched: the doubled claim, once per opening.
    void OnVideoReward();

    // AppendFlyToTargets, with the home's coin button and level button as targets while the
    // home screen is open.
    static void AppendFlyToMain(eng::Sequence& seq, float start, const std::vector<UIItemPropInfo*>& cells,
                                eng::ui::RectTransform* coinTarget, eng::ui::RectTransform* boosterTarget, int factor);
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

    // For tests and pictures.
    AwardsSource Source() const { return _source; }
    int Level() const { return _level; }
    const std::vector<RewardItem>& Content() const { return _content; }
    const std::vector<eng::Ref<UIItemPropInfo>>& Cells() const { return _cells; }
    eng::SkeletonAnimation* Box() const;
    UIAddPropComp* CoinCounter() const { return _coinCounter.get(); }
    UIAddPropComp* PropCounter() const { return _propCounter.get(); }
    bool HoldsInputBlock() const { return _inputHeld; }
    bool HidBanner() const { return _hidBanner; }
    eng::Vec2 ClaimHome() const { return _claimHome; }
    eng::Vec2 DoubleHome() const { return _doubleHome; }

    void _onOpenClick();
    void _onDoubleClick();
    void _onClaimClick();

private:
    static eng::Routine _entry(eng::Ref<UIAwardsView> self, uint64_t opening);
    static eng::Routine _openRoutine(eng::Ref<UIAwardsView> self, uint64_t opening);
    static eng::Routine _claimRoutine(eng::Ref<UIAwardsView> self, uint64_t opening, bool doubled);
    eng::Sequence _dropBox();
    UIItemPropInfo* _makeCell();
    float AppendSpread(eng::Sequence& seq);
    void _holdInput();
    void _releaseInput();
    // The routine of this opening may go on (the view lives and was not opened again).
    static bool _live(const eng::Ref<UIAwardsView>& self, uint64_t opening) { return self && self->_opening == opening; }

    eng::Ref<eng::Node> _box;
    std::vector<RewardItem> _content;
    std::vector<eng::Ref<UIItemPropInfo>> _cells;
    eng::Vec2 _claimHome{}, _doubleHome{};
    AwardsSource _source = AwardsSource::LevelAward;
    int _level = 0;
    eng::Vec2 _startPoint{};
    eng::Vec3 _startScale{1, 1, 1};
    eng::Ref<UIAddPropComp> _coinCounter, _propCounter;
    bool _hidBanner = false;
    bool _opened = false;   // the open button was pressed this opening
    bool _claimed = false;  // a claim started this opening
    bool _inputHeld = false;
    uint64_t _opening = 0;
    eng::Tween _running;  // the tween or sequence a routine waits on, killed when the view hides
};

// The chest's controller: [source, level, start point, start scale]; the doubled claim on its
// own video's completion.
class UIAwardsCtrl : public UICtrl<UIAwardsView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;
};
