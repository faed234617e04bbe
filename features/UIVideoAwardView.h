#pragma once
#include <array>
#include <string>

#include "core/ResourceChangeReason.h"
#include "core/RewardItem.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/ui/Fields.h"
#include "engine/ui/Template.h"
#include "features/VideoAwardState.h"
#include "platform/VideoAdReason.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

class UIItemPropInfo;

// The node paths of the free rewards (KTV_UI_VIDEO_AWARD).
class UIVideoAwardViewBinding : public UIViewBase {
public:
#define BG_GIFT(n) "main_rect/gifts/gift" #n "/"
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kDescTxt = "main_rect/desc_txt";

    static constexpr const char* kGift1WaitGo = BG_GIFT(1) "gift1_wait_go";
    static constexpr const char* kGift1TimeTxt = BG_GIFT(1) "gift1_wait_go/gift1_time_txt";
    static constexpr const char* kGift1ClaimBtn = BG_GIFT(1) "gift1_claim_btn";
    static constexpr const char* kGift1CliamTxt = BG_GIFT(1) "gift1_claim_btn/gift1_cliam_txt";
    static constexpr const char* kAward1Rect = BG_GIFT(1) "award1_rect";

    static constexpr const char* kGift2ClaimBtn = BG_GIFT(2) "gift2_claim_btn";
    static constexpr const char* kGift2CliamTxt = BG_GIFT(2) "gift2_claim_btn/gift2_cliam_txt";
    static constexpr const char* kGift2CompleteGo = BG_GIFT(2) "gift2_complete_go";
    static constexpr const char* kAward2Rect = BG_GIFT(2) "award2_rect";

    static constexpr const char* kGift3WaitGo = BG_GIFT(3) "gift3_wait_go";
    static constexpr const char* kGift3TimeTxt = BG_GIFT(3) "gift3_wait_go/gift3_time_txt";
    static constexpr const char* kGift3ClaimBtn = BG_GIFT(3) "gift3_claim_btn";
    static constexpr const char* kGift3CliamTxt = BG_GIFT(3) "gift3_claim_btn/gift3_cliam_txt";
    static constexpr const char* kGift3ClaimLockGo = BG_GIFT(3) "gift3_claim_lock_go";
    static constexpr const char* kGift3CliamLockTxt = BG_GIFT(3) "gift3_claim_lock_go/gift3_cliam_lock_txt";
    static constexpr const char* kGift3CompleteGo = BG_GIFT(3) "gift3_complete_go";
    static constexpr const char* kAward3Rect = BG_GIFT(3) "award3_rect";

    static constexpr const char* kGift4WaitGo = BG_GIFT(4) "gift4_wait_go";
    static constexpr const char* kGift4TimeTxt = BG_GIFT(4) "gift4_wait_go/gift4_time_txt";
    static constexpr const char* kGift4ClaimBtn = BG_GIFT(4) "gift4_claim_btn";
    static constexpr const char* kGift4CliamTxt = BG_GIFT(4) "gift4_claim_btn/gift4_cliam_txt";
    static constexpr const char* kGift4ClaimLockGo = BG_GIFT(4) "gift4_claim_lock_go";
    static constexpr const char* kGift4CliamLockTxt = BG_GIFT(4) "gift4_claim_lock_go/gift4_cliam_lock_txt";
    static constexpr const char* kGift4CompleteGo = BG_GIFT(4) "gift4_complete_go";
    static constexpr const char* kAward41Rect = BG_GIFT(4) "award4_1_rect";
    static constexpr const char* kAward42Rect = BG_GIFT(4) "award4_2_rect";
#undef BG_GIFT
};

// The free rewards (UIId VideoAward): four coin slots on a ladder of timers. Slot 1 is free
// (it records itself as watched and announces its own OnVideoAdOver), slots 2 to 4 play a
// rewarded video. The states and their timers come from ActivityMgr; the screen keeps nothing
// but the time of its last refresh, so every refresh reads the stored times again.
class UIVideoAwardView : public UIVideoAwardViewBinding {
public:
    static constexpr int kSlots = 4;
    // The reward label made under each slot's reward rect.
    eng::ui::TemplateRef ItemPropPrefab;
    static void DescribeFields(eng::ui::FieldSet<UIVideoAwardView>& f);

    // What each slot gives, with its video reason and the reason of the credit.
    struct Slot {
        RewardItem Award;
        VideoAdReason Video;
        ResourceChangeReason Change;
    };
    static const std::array<Slot, kSlots>& Slots();

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    void OnUpdate() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    // Shows the four slots by state (without the video check) with their countdowns.
    void RefreshSlots();
    // A slot's video (or the free slot) completed: credits it and flies its coins; any reason
    // refreshes the slots.
    void OnVideoAdOver(VideoAdReason reason);

    void OnFreeSlotClick();
    void OnVideoSlot2Click();
    void OnVideoSlot3Click();
    void OnVideoSlot4Click();
    void OnCloseClick();

    // "HH:MM:SS" of the time left until `readyAt`, never more than `period` minutes (a clock
    // turned back) and never below zero.
    static std::string CountdownText(const eng::DateTime& readyAt, double periodMinutes);

    // For tests and pictures.
    UIItemPropInfo* AwardLabel(int slot) const;

private:
    void _onVideoSlotClick(int slot);

    std::array<eng::Ref<UIItemPropInfo>, kSlots> _labels;
    // Unscaled time of the last refresh by the tick; starts 10 s back so the first tick refreshes.
    double _lastRefresh = -10;
};

// The free rewards' controller: hands every OnVideoAdOver to the view while it is open.
class UIVideoAwardCtrl : public UICtrl<UIVideoAwardView> {
public:
    void OnOpen() override;
    void OnClose() override;
};
