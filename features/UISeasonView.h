#pragma once
#include <vector>

#include "core/ConfigTables.h"
#include "core/SeasonType.h"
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
class UIItemPropInfo;
class UISeasonNodeInfo;

// The node paths of the season pass (KTV_UI_SEASON).
class UISeasonViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kTittleTxt = "main_rect/tittlebg/tittle_txt";
    static constexpr const char* kCollectProDescTxt = "main_rect/collect_pro_desc_txt";
    static constexpr const char* kCollectProBtn = "main_rect/collect_pro_btn";
    static constexpr const char* kCollectPro = "main_rect/collect_pro_btn/collect_pro_bg/collect_pro";
    static constexpr const char* kCollectProTxt = "main_rect/collect_pro_btn/collect_pro_bg/collect_pro_txt";
    static constexpr const char* kCollectItemImg = "main_rect/collect_pro_btn/collect_item_img";
    static constexpr const char* kTaskTxt = "main_rect/collect_pro_btn/task_bg/task_txt";
    static constexpr const char* kTasksSr = "main_rect/tasks_sr";
    static constexpr const char* kTasksRect = "main_rect/tasks_sr/viewport/tasks_rect";
    static constexpr const char* kUiAwardDetailRootRect = "main_rect/tasks_sr/viewport/tasks_rect/ui_award_detail_root_rect";
    static constexpr const char* kUiAwardDetailRect =
        "main_rect/tasks_sr/viewport/tasks_rect/ui_award_detail_root_rect/ui_award_detail_rect";
    static constexpr const char* kBubbleRect =
        "main_rect/tasks_sr/viewport/tasks_rect/ui_award_detail_root_rect/ui_award_detail_rect/bubble_rect";
    static constexpr const char* kUiAwrdDetailDescTxt =
        "main_rect/tasks_sr/viewport/tasks_rect/ui_award_detail_root_rect/ui_awrd_detail_desc_txt";
    static constexpr const char* kFreeDescTxt = "main_rect/tasks_sr/free_bg/free_desc_txt";
    static constexpr const char* kPremiumDescTxt = "main_rect/tasks_sr/premius_bg/premium_desc_txt";
    static constexpr const char* kGetPremiumBtn = "main_rect/get_premium_btn";
    static constexpr const char* kGetPremiumTxt = "main_rect/get_premium_btn/get_premium_txt";
    static constexpr const char* kIntroduceBtn = "main_rect/introduce_btn";
    static constexpr const char* kTimeLeftRect = "main_rect/time_left_rect";
    static constexpr const char* kTimeLeftTxt = "main_rect/time_left_rect/time_left_txt";
    static constexpr const char* kShowAwardRootRect = "show_award_root_rect";
};

// The season pass (UIId Season, [SeasonType]): the tasks of the track's running cycle, one row
// each with its free and premium reward. Opening counts the medals the home screen has shown
// into the track, completing tasks one after another; done tasks' rewards are claimed here and
// the premium pass is sold here. Closing asks the scheduler to check the track again.
//   UIMgr::Instance().Open(UIId::Season, MakeUIArgs(SeasonType::Normal));
class UISeasonView : public UISeasonViewBinding {
public:
    eng::ui::TemplateRef SeasonNodePrefab, NodeSeperatorPrefab, ItemPropPrefab, ItemPropPlus;
    eng::Ref<UIItemPropInfo> ShowAwardPropObj;
    static void DescribeFields(eng::ui::FieldSet<UISeasonView>& f);

    static constexpr int kInitialNodes = 25;
    static constexpr float kListPad = 20;
    static constexpr float kFloatRise = 50;

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;
    void OnUpdate() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void SetSeasonType(SeasonType type) { _type = type; }
    SeasonType GetSeasonType() const { return _type; }

    void OnCloseClick();
    void OnGetPremiumClick();
    void OnMedalInfoClick();
    void OnIntroduceClick();
    // A tap on a row's reward: claims it when it can be claimed, else explains it in the bubble.
    void OnNodeRewardClick(int index, bool free);
    void ClaimNodeReward(int index, bool free);
    // The pass was paid while the pass is open: applied at once, the claim buttons appear.
    void OnPremiumBought();

    const std::vector<eng::Ref<UISeasonNodeInfo>>& Nodes() const { return _nodes; }
    const std::vector<eng::Ref<eng::ui::RectTransform>>& Seperators() const { return _seperators; }
    const std::vector<eng::Ref<UIItemPropInfo>>& DetailProps() const { return _detailProps; }
    const std::vector<eng::Ref<eng::ui::RectTransform>>& DetailPluses() const { return _detailPluses; }
    float NodeHeight() const { return _nodeH; }
    float ViewportHeight() const { return _viewH; }
    // The content's y that centres the current task in the viewport.
    float _scrollTarget();
    float _nodeViewportRatio(int index);
    void _hideAwardDetail();
    const eng::Tween& RewardFloat() const { return _floatSeq; }

private:
    void _createNodes(int n);
    void _refreshNodes();
    void _refreshProgress();
    void _refreshTitle();
    void _refreshTimeLeft();
    void _refreshPremiumButton();
    void _refreshPrice();
    void _showAwardDetail(int index, bool free);
    void _playRewardFloat(eng::Vec3 world, PropType kind, int count);
    static float _proFill(int count, int target);
    static eng::Routine _openRoutine(eng::Ref<UISeasonView> self);
    static eng::Routine _progressRoutine(eng::Ref<UISeasonView> self);

    SeasonType _type = SeasonType::Normal;
    float _nodeW = 0, _nodeH = 0, _viewW = 0, _viewH = 0;
    std::vector<eng::Ref<UISeasonNodeInfo>> _nodes;
    std::vector<eng::Ref<eng::ui::RectTransform>> _seperators;
    std::vector<eng::Ref<UIItemPropInfo>> _detailProps;
    std::vector<eng::Ref<eng::ui::RectTransform>> _detailPluses;
    eng::Tween _bubbleTween, _floatSeq;
    double _lastTimeRefresh = -1e9;
};

// The season pass's controller: [SeasonType]; while open it takes the premium pass's purchase.
class UISeasonCtrl : public UICtrl<UISeasonView> {
public:
    void SetArgs(const UIArgs& args) override;
    void OnOpen() override;
    void OnClose() override;
    void OnPaySuccess(const EventArgs& args);
};
