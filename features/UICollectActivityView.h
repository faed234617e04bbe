#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

class UICollectActivityAwardInfo;

// The node paths of the collect activity's detail popup (KTV_UI_COLLECT_ACTIVITY_DETAIL).
class UICollectActivityViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittlebg/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kCollectActivityTimeLeftGo = "main_rect/collect_activity_time_left_go";
    static constexpr const char* kCollectActivityTimeLeftTxt =
        "main_rect/collect_activity_time_left_go/collect_activity_time_left_txt";
    static constexpr const char* kCollectActivityRect = "main_rect/collect_activity_rect";
    static constexpr const char* kCollectActivityPro =
        "main_rect/collect_activity_rect/collect_activity_pro_bg/collect_activity_pro";
    static constexpr const char* kCollecrtActivityProTxt = "main_rect/collect_activity_rect/collecrt_activity_pro_txt";
    static constexpr const char* kCollectActivityItemImg = "main_rect/collect_activity_rect/collect_activity_item_img";
    static constexpr const char* kCollectAwardRootRect = "main_rect/collect_activity_rect/collect_award_root_rect";
    static constexpr const char* kUiCollectActivityAwardRootRect =
        "main_rect/collect_activity_rect/collect_award_root_rect/ui_collect_activity_award_root_rect";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";
    static constexpr const char* kContinueBtn = "main_rect/continue_btn";
    static constexpr const char* kContinueTxt = "main_rect/continue_btn/continue_txt";
};

// The collect activity's detail popup (UIId CollectActivityDetail): the goal picture, the
// current step's progress and reward, the time left and how many items are still missing.
// Everything is read again at each open; the time left once a second.
class UICollectActivityView : public UICollectActivityViewBinding {
public:
    eng::ui::TemplateRef CollectActivityAwardPrefab;
    static void DescribeFields(eng::ui::FieldSet<UICollectActivityView>& f);

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnUpdate() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void OnCloseClick();
    UICollectActivityAwardInfo* AwardCell() const;

private:
    void _refresh();
    eng::Ref<UICollectActivityAwardInfo> _awardCell;
    double _lastTimeRefresh = 0;
};

class UICollectActivityCtrl : public UICtrl<UICollectActivityView> {};
