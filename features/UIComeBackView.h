#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

class CombackBubbleInfo;

// The node paths of the welcome-back popup (KTV_UI_COME_BACK).
class UIComeBackViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittlebg/tittle_txt";
    static constexpr const char* kAwardRect = "main_rect/award/award_rect";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";
    static constexpr const char* kClaimBtn = "main_rect/claim_btn";
    static constexpr const char* kClaimTxt = "main_rect/claim_btn/claim_txt";
};

// The welcome-back popup (UIId ComeBack): greets a player back after days away with as many
// comeback bubbles as days (1 to 9). Claim closes it and opens the bubble's flight to the home
// portrait (GetCombackBubble), which stores the count; nothing is stored here.
//   UIMgr::Instance().Open(UIId::ComeBack, MakeUIArgs(3));
class UIComeBackView : public UIComeBackViewBinding {
public:
    // The bubble badge shown on the award.
    eng::ui::TemplateRef CombackBubblePreafab;
    static void DescribeFields(eng::ui::FieldSet<UIComeBackView>& f);

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void SetCount(int count) { _count = count; }
    int Count() const { return _count; }
    CombackBubbleInfo* Bubble() const { return _bubble.get(); }
    void OnClaimClick();

private:
    int _count = 0;
    eng::Ref<CombackBubbleInfo> _bubble;
};

// The welcome-back controller: [bubble count]; an empty list keeps the previous count.
class UIComeBackCtrl : public UICtrl<UIComeBackView> {
public:
    void SetArgs(const UIArgs& args) override;
};
