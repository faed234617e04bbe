#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the rate prompt's template (KTV_UI_RATE). Every child of stargroup_rect is a
// star, in order, with its filled look in a child "starshow".
class UIRateViewBinding : public UIViewBase {
public:
    static constexpr const char* kBgImg = "bg_img";
    static constexpr const char* kMainRect = "main_rect";
    static constexpr const char* kTittleTxt = "main_rect/tittle_txt";
    static constexpr const char* kCloseBtn = "main_rect/close_btn";
    static constexpr const char* kStargroupRect = "main_rect/stargroup_rect";
    static constexpr const char* kRateBtn = "main_rect/rate_btn";
    static constexpr const char* kRateTxt = "main_rect/rate_btn/rate_txt";
    static constexpr const char* kRateDescTxt = "main_rect/rate_desc_txt";
    static constexpr const char* kStarShow = "starshow";
};

// The rate prompt (UIId Rate): the player picks one to five stars. Four or more go to the store's
// rating page and the prompt is not asked again (HasRate); fewer ask for a contact mail and the
// prompt stays open, so the rating can still be changed.
class UIRateView : public UIRateViewBinding {
public:
    // From this many stars the rating goes to the store.
    static constexpr int kStoreRating = 4;

    void OnInit() override;
    void OnRefreshText() override;
    void OnShow() override;
    eng::Routine OpenAnim() override;
    eng::Routine CloseAnim() override;

    void SetRating(int n);
    int Rating() const { return _rating; }
    int StarCount() const { return static_cast<int>(_starShows.size()); }
    void OnStarClick(int k);
    void OnCloseClick();
    void OnRateClick();

private:
    std::vector<eng::Ref<eng::Node>> _starShows;
    int _rating = 0;
};

class UIRateCtrl : public UICtrl<UIRateView> {};
