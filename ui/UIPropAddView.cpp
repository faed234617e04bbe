/*
 * Shows a won prop, flies its icon to the stock counter and then closes the screen by itself. The
 * controller passes kind and count to SetInfo, OnShow reads them to set up the item and counter,
 * and a routine runs the flight and the closing delay. Since the view is reused, _opening numbers
 * the openings, so a routine left from an earlier one can tell that it is outdated.
 */
#include "ui/UIPropAddView.h"

#include <algorithm>

#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/ZLog.h"
#include "match/BandAnim.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIAwardsView.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIPropAddViewBinding;

BG_UI_COMPONENT(UIPropAddView, "UIPropAddView");
BG_UI_BINDING(UIPropAddViewBinding, "KTV_UI_PROP_ADD",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kAward, ui::Kind<ui::RectTransform>()},
               {B::kPropBtn, ui::Kind<UIAddPropComp>()},
               {B::kCoinAdd, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(PropAdd, UIPropAddCtrl);

// Argument 0 is the prop and argument 1 the amount, with 0 as the fallback for both. Without a
// view the arguments are dropped.
void UIPropAddCtrl::SetArgs(const UIArgs& args) {
    if (UIPropAddView* v = View())
        v->SetInfo(UIArg<PropType>(Id(), args, 0, static_cast<PropType>(0)), UIArg<int>(Id(), args, 1, 0));
}

void UIPropAddView::DescribeFields(eng::ui::FieldSet<UIPropAddView>& f) { f.Field("ItemPrefab", &UIPropAddView::ItemPrefab); }

void UIPropAddView::OnInit() {
    UIViewBase::OnInit();
    eng::Node* award = Find(kAward);
    // The item is made once here and reused by later openings; it goes under the view's own node
    // if the award node is missing.
    if (eng::Node* n = ItemPrefab.Instantiate(award ? award : node())) {
        _item.Reset(n->GetComponent<UIItemPropInfo>());
        _itemRect.Reset(ui::RectTransform::Of(n));
    }
    if (!_item) ZLog::Error("UIPropAddView.OnInit failed, ItemPrefab has no UIItemPropInfo");
    _counter.Reset(Get<UIAddPropComp>(kPropBtn));
    if (auto* bg = Get<ui::Image>(kBg)) bg->setColor(eng::Color{0, 0, 0, kDim});
}

void UIPropAddView::SetInfo(PropType kind, int count) {
    _kind = kind;
    _count = count;
}

void UIPropAddView::OnShow() {
    UIViewBase::OnShow();
    if (_item) _item->SetInfo(_kind, _count);
    // The stock before the prize (the caller credits first); never a negative count.
    const int before = std::max(0, PlayerDataMgr::Instance().GetPropCount(_kind) - _count);
    // With 5 in stock after a prize of 2, the counter starts at 3.
    if (_counter) _counter->SetProp(_kind, before);
    if (_itemRect) {
        // The same item object serves every opening, so position, scale and active state are put
        // back whatever an earlier flight left.
        _itemRect->setAnchoredPosition({0, 0});
        _itemRect->node()->setLocalScale(1.0f);
        _itemRect->node()->SetActive(true);
    }
    // A hidden view stays alive off screen: its moving decorations run only while it shows.
    if (eng::Node* deco = Find(kDeco)) deco->SetActive(true);
    eng::Node* bandNode = Find(kTitleBand);
    if (auto* band = bandNode ? bandNode->GetComponent<BandAnim>() : nullptr) {
        // Closing the band first lets the opening movement start from the closed state on a
        // reopened view too.
        band->SetOpen(false, true);
        band->SetOpen(true, false);
    }
    if (_flight.valid()) _flight.Kill();
    // The routine gets a Ref instead of a bare pointer because the view can be destroyed while it
    // waits, and the raised number outdates routines of earlier openings.
    RoutineTask::Get()->Run(_flyRoutine(eng::Ref<UIPropAddView>(this), ++_opening));
}

void UIPropAddView::OnHide() {
    if (_flight.valid()) _flight.Kill();
    _flight = {};
    if (eng::Node* deco = Find(kDeco)) deco->SetActive(false);
    UIViewBase::OnHide();
}

void UIPropAddView::OnViewDestroy() {
    // Kills the flight here as well, so that no tween goes on moving destroyed nodes if the view
    // goes away while shown.
    if (_flight.valid()) _flight.Kill();
    _flight = {};
    UIViewBase::OnViewDestroy();
}

eng::Routine UIPropAddView::_flyRoutine(eng::Ref<UIPropAddView> self, int opening) {
    eng::Sequence seq = eng::tw::NewSequence();
    UIItemPropInfo* item = self->_item.get();
    ui::RectTransform* target = self->_counter ? ui::RectTransform::Of(self->_counter->node()) : nullptr;
    UIAwardsView::AppendFlyToTargets(seq, kFlyStart, {item}, nullptr, target, 1);
    self->_flight = seq;
    co_await eng::WaitForCompletion(seq);
    // After a wait the view may be gone or reopened. If opening 1 was followed by opening 2, the
    // old routine must leave here, before it clears a _flight that now belongs to opening 2.
    if (!self || self->_opening != opening) co_return;
    self->_flight = {};
    co_await eng::WaitSeconds(kCloseAfter);
    // Closed meanwhile, or opened again (that opening closes itself): nothing to do.
    if (!self || self->_opening != opening || !UIMgr::Instance().IsUIOpen(UIId::PropAdd)) co_return;
    UIMgr::Instance().Close(UIId::PropAdd);
}
