#pragma once
#include <cstdint>

#include "core/PropType.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

namespace eng::ui {
class RectTransform;
}
class UIAddPropComp;
class UIItemPropInfo;

// The node paths of the props-added popup's template (KTV_UI_PROP_ADD).
class UIPropAddViewBinding : public UIViewBase {
public:
    static constexpr const char* kBg = "bg_img";
    static constexpr const char* kAward = "award_rect";
    static constexpr const char* kPropBtn = "award_rect/prop_rect/prop_btn";
    static constexpr const char* kCoinAdd = "ui_coin_add_txt";  // in the template, unused
    static constexpr const char* kDeco = "deco";                // moving decorations, on while shown
    static constexpr const char* kTitleBand = "deco/title_band";  // a BandAnim, when the art has one
};

// The props-added popup (UIId PropAdd): a booster prize that was just credited flies into a
// booster counter, which counts up from the stock before the prize, and the popup closes by
// itself 0.5 s after the flight. No buttons: it only shows what happened. A title band, when
// the template has one, unrolls as the popup shows.
//
//   UIMgr::Instance().Open(UIId::PropAdd, MakeUIArgs(PropType::MatchPropBomb, 2));
class UIPropAddView : public UIPropAddViewBinding {
public:
    static constexpr float kFlyStart = 1.0f;   // the icon waits this long before it flies
    static constexpr float kCloseAfter = 0.5f; // and the popup stays this long after
    static constexpr float kDim = 0.8203125f;

    eng::ui::TemplateRef ItemPrefab;
    static void DescribeFields(eng::ui::FieldSet<UIPropAddView>& f);

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnViewDestroy() override;

    void SetInfo(PropType kind, int count);
    PropType Kind() const { return _kind; }
    int Count() const { return _count; }
    UIItemPropInfo* Item() const { return _item.get(); }
    UIAddPropComp* Counter() const { return _counter.get(); }
    // The running flight, invalid when none runs.
    const eng::Sequence& Flight() const { return _flight; }

private:
    static eng::Routine _flyRoutine(eng::Ref<UIPropAddView> self, int opening);

    PropType _kind = PropType::None;
    int32_t _count = 0;
    eng::Ref<UIItemPropInfo> _item;
    eng::Ref<eng::ui::RectTransform> _itemRect;
    eng::Ref<UIAddPropComp> _counter;
    eng::Sequence _flight;
    int _opening = 0;  // counts the opens; a routine of an earlier one closes nothing
};

class UIPropAddCtrl : public UICtrl<UIPropAddView> {
public:
    void SetArgs(const UIArgs& args) override;
};
