/*
 * Shows how far the player is in the current collect step. OnInit binds both buttons to the same
 * close and creates the reward cell; _refresh then takes cycle, step and count from PlayerDataMgr,
 * looks the step up in the config table and writes picture, reward, bar and texts. It runs from
 * OnShow and from OnRefreshText, and stores no progress itself. OnUpdate handles the time left and
 * nothing else.
 */
#include "features/UICollectActivityView.h"

#include "core/ConfigMgr.h"
#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "features/ActivityMgr.h"
#include "features/UICollectActivityAwardInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UICollectActivityViewBinding;

BG_UI_COMPONENT(UICollectActivityView, "UICollectActivityView");
BG_UI_BINDING(UICollectActivityViewBinding, "KTV_UI_COLLECT_ACTIVITY_DETAIL",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kCollectActivityTimeLeftGo, ui::Kind<ui::RectTransform>()},
               {B::kCollectActivityTimeLeftTxt, ui::Kind<ui::Text>()},
               {B::kCollectActivityRect, ui::Kind<ui::RectTransform>()},
               {B::kCollectActivityPro, ui::Kind<ui::Image>()},
               {B::kCollecrtActivityProTxt, ui::Kind<ui::Text>()},
               {B::kCollectActivityItemImg, ui::Kind<ui::Image>()},
               {B::kCollectAwardRootRect, ui::Kind<ui::RectTransform>()},
               {B::kUiCollectActivityAwardRootRect, ui::Kind<ui::RectTransform>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kContinueBtn, ui::Kind<ui::Button>()},
               {B::kContinueTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(CollectActivityDetail, UICollectActivityCtrl);

void UICollectActivityView::DescribeFields(ui::FieldSet<UICollectActivityView>& f) {
    f.Field("CollectActivityAwardPrefab", &UICollectActivityView::CollectActivityAwardPrefab);
}

void UICollectActivityView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    BindClick(kContinueBtn, [this] { OnCloseClick(); });
    // The check on _awardCell keeps a repeated OnInit from adding a second cell. Without a
    // template or its component the cell stays null, and _refresh leaves out the reward.
    if (!_awardCell && CollectActivityAwardPrefab)
        if (eng::Node* cell = CollectActivityAwardPrefab.Instantiate(Find(kUiCollectActivityAwardRootRect))) {
            _awardCell = cell->GetComponent<UICollectActivityAwardInfo>();
            if (UICollectActivityAwardInfo* info = _awardCell.get())
                if (ui::Canvas* canvas = GetCanvas()) info->SetSorting(canvas->sortingLayerID, canvas->sortingOrder);
        }
}

UICollectActivityAwardInfo* UICollectActivityView::AwardCell() const { return _awardCell.get(); }

void UICollectActivityView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "CollectDetailTittle");
    lang.SetText(Get<ui::Text>(kDescTxt), "CollectDetailDesc");
    lang.SetText(Get<ui::Text>(kContinueTxt), "Continue");
    // Has to come after the labels: the description was just set without its number, and _refresh
    // writes the same key again with the missing count filled in. In the other order the bare text
    // would stay.
    _refresh();
}

void UICollectActivityView::OnShow() { _refresh(); }

void UICollectActivityView::_refresh() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const auto& cycles = ConfigMgr::Instance().GetCollectActivityTable().Cycles;
    // Cycles count from 1 and steps from 0, so cycle 1 with step 0 reads cycles[0].Tasks[0]. A
    // cycle outside the table leaves the whole popup as it was.
    const int c = data.GetActivityCollectCycle();
    if (c < 1 || c > static_cast<int>(cycles.size())) return;
    const CollectCycleConfig& cycle = cycles[static_cast<size_t>(c - 1)];
    if (auto* img = Get<ui::Image>(kCollectActivityItemImg)) img->setSprite(ResRef::GetCollectGoalSprite(cycle.GoalKind));
    const int t = data.GetActivityCollectTask();
    // The goal picture belongs to the cycle and is already set here. With 5 tasks a step of 5
    // stops at this line, and reward, bar and texts keep their last content.
    if (t < 0 || t >= static_cast<int>(cycle.Tasks.size())) return;
    const CollectTaskConfig& task = cycle.Tasks[static_cast<size_t>(t)];
    if (UICollectActivityAwardInfo* cell = _awardCell.get()) cell->SetAward(task.Reward);
    // With 12 items of a target of 20 the bar fills to 0.6, the text reads "12/20" and the
    // description gets 8.
    const int n = data.GetActivityCollectCount();
    // A table with a target of 0 is refused when it is set, so the target is above 0 here.
    if (auto* pro = Get<ui::Image>(kCollectActivityPro))
        pro->setFillAmount(task.Target > 0 ? static_cast<float>(n) / static_cast<float>(task.Target) : 1.0f);
    if (auto* txt = Get<ui::Text>(kCollecrtActivityProTxt)) txt->setText(Fmt("{0}/{1}", n, task.Target));
    LanguageMgr::Instance().SetTextFormat(Get<ui::Text>(kDescTxt), "CollectDetailDesc", task.Target - n);
}

void UICollectActivityView::OnUpdate() {
    const double now = eng::Time::time();
    // Limits the text rebuild to once a second instead of once a frame. The stamp is not reset by
    // OnShow, so it runs on from one open to the next.
    if (now - _lastTimeRefresh < 1.0) return;
    _lastTimeRefresh = now;
    if (auto* t = Get<ui::Text>(kCollectActivityTimeLeftTxt)) t->setText(ActivityMgr::Instance().GetCollectRemainText());
}

eng::Routine UICollectActivityView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UICollectActivityView::CloseAnim() { return EmptyAnim(); }

void UICollectActivityView::OnCloseClick() { UIMgr::Instance().Close(UIId::CollectActivityDetail); }
