#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

class UISignNodeView;

// The node paths of the daily sign-in (KTV_UI_SIGN).
class UISignViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittlebg/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kNode1Rect = "main_rect/nodes/node1_rect";
    static constexpr const char* kNode2Rect = "main_rect/nodes/node2_rect";
    static constexpr const char* kNode3Rect = "main_rect/nodes/node3_rect";
    static constexpr const char* kNode4Rect = "main_rect/nodes/node4_rect";
    static constexpr const char* kNode5Rect = "main_rect/nodes/node5_rect";
    static constexpr const char* kNode6Rect = "main_rect/nodes/node6_rect";
    static constexpr const char* kNode7Rect = "main_rect/nodes/node7_rect";
    static constexpr const char* kClaimBtn = "main_rect/claim_btn";
    static constexpr const char* kClaimTxt = "main_rect/claim_btn/claim_txt";
};

// The daily sign-in (UIId Sign): a seven-day calendar, one claim per calendar day. A claim
// credits the day's reward together with the day's mark and the calendar's step, then the
// reward popup shows it and offers the double when a sign-in video is ready. Missed days never
// reset the calendar; after day 7 it starts again.
//   UIMgr::Instance().Open(UIId::Sign);
class UISignView : public UISignViewBinding {
public:
    eng::ui::TemplateRef NormalNode;
    eng::ui::TemplateRef SevenNode;
    static void DescribeFields(eng::ui::FieldSet<UISignView>& f);

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    // Claims today's reward; nothing when claimed today already.
    void Claim();
    void OnCloseClick();
    void OnClaimClick();

    const std::vector<eng::Ref<UISignNodeView>>& Cells() const { return _cells; }

private:
    static eng::Routine _openRoutine(eng::Ref<UISignView> self);
    void _createNode(const eng::ui::TemplateRef& prefab, const char* parent);

    std::vector<eng::Ref<UISignNodeView>> _cells;
};

// The sign-in's controller: no arguments, no events.
class UISignCtrl : public UICtrl<UISignView> {};
