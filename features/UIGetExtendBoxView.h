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

namespace eng {
class Node;
class SkeletonAnimation;
}  // namespace eng
class UIItemPropInfo;

// The node paths of the reward box opening (KTV_UI_GET_EXTEND_BOX).
class UIGetExtendBoxViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kDescTxt = "desc_txt";
    static constexpr const char* kBoxPosRect = "main_rect/box_pos_rect";
    static constexpr const char* kBoxAwardRect = "main_rect/box_award_rect";
    static constexpr const char* kClaimBtn = "claim_btn";
    static constexpr const char* kClaimDescTxt = "claim_btn/claim_desc_txt";
};

// The reward box opening (UIId GetExtendBox, [box kind, contents]): a season box drops in,
// opens and fans its contents out on an arc; the claim gathers them back, closes, and the coins
// among them fly to the counter. It only shows: the opener has credited the contents.
//   UIMgr::Instance().Open(UIId::GetExtendBox, MakeUIArgs(PropType::ExtendBox, items));
class UIGetExtendBoxView : public UIGetExtendBoxViewBinding {
public:
    eng::ui::TemplateRef ItemPropPrefab, star_box_sg, level_box_sg;
    static void DescribeFields(eng::ui::FieldSet<UIGetExtendBoxView>& f);

    static constexpr float kFanRadius = 350;
    static constexpr float kFanStep = 40;  // degrees between two items
    static constexpr float kBoxScale = 0.7f;
    static constexpr float kBgAlpha = 0.82f;

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnHide() override;

    void SetBox(PropType kind, std::vector<RewardItem> items);
    void OnClaimClick();

    // Where item k of n lands: on the arc above the box, 40 degrees apart, centred on the vertical.
    static eng::Vec2 FanPosition(int k, int n);

    PropType Kind() const { return _kind; }
    const std::vector<RewardItem>& Items() const { return _items; }
    eng::Node* Box() const { return _box.get(); }
    eng::SkeletonAnimation* BoxAnimation() const;
    const std::vector<eng::Ref<UIItemPropInfo>>& Widgets() const { return _widgets; }
    int InputHolds() const { return _inputHolds; }

private:
    // One count of the UI root's input block, given back on every path of the routine, or by
    // the view as it hides (a closed box's routine may wait a while before it sees it is over).
    class InputHold {
    public:
        explicit InputHold(UIGetExtendBoxView* view);
        ~InputHold() { Release(); }
        InputHold(const InputHold&) = delete;
        InputHold& operator=(const InputHold&) = delete;
        void Release();

    private:
        eng::Ref<UIGetExtendBoxView> _view;
        uint64_t _epoch = 0;
        bool _held = false;
    };

    static eng::Routine _openRoutine(eng::Ref<UIGetExtendBoxView> self, uint64_t opening);
    static eng::Routine _claimRoutine(eng::Ref<UIGetExtendBoxView> self, uint64_t opening);
    static bool _live(const eng::Ref<UIGetExtendBoxView>& self, uint64_t opening);
    void _makeWidgets(size_t n);

    PropType _kind = PropType::ExtendBox;
    std::vector<RewardItem> _items;
    eng::Ref<eng::Node> _box;
    std::vector<eng::Ref<UIItemPropInfo>> _widgets;
    eng::Tween _running;
    uint64_t _opening = 0;
    bool _claiming = false;
    int _inputHolds = 0;
    uint64_t _inputEpoch = 0;
};

// The reward box's controller: [PropType box kind, list of RewardItem]; a shorter list keeps the
// box shown last.
class UIGetExtendBoxCtrl : public UICtrl<UIGetExtendBoxView> {
public:
    void SetArgs(const UIArgs& args) override;
};
