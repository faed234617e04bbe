/*
 * Asks for a star rating and sends the player either to the store or to a contact mail. OnInit
 * collects the filled look of each star and gives the star a handler that knows its index. A tap
 * goes through OnStarClick into SetRating, which repaints the stars and swaps the description for
 * the rate button; OnRateClick then picks the route from the stored rating. Each show starts again
 * from zero stars.
 */
#include "home/UIRateView.h"

#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventListener.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/AndroidBridge.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIRateViewBinding;

BG_UI_COMPONENT(UIRateView, "UIRateView");
BG_UI_BINDING(UIRateViewBinding, "KTV_UI_RATE",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kStargroupRect, ui::Kind<ui::RectTransform>()},
               {B::kRateBtn, ui::Kind<ui::Button>()},
               {B::kRateTxt, ui::Kind<ui::Text>()},
               {B::kRateDescTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(Rate, UIRateCtrl);

void UIRateView::OnInit() {
    UIViewBase::OnInit();
    if (eng::Node* group = Find(kStargroupRect)) {
        for (size_t i = 0; i < group->childCount(); ++i) {
            eng::Node* star = group->child(i);
            const int k = static_cast<int>(i);
            eng::Node* show = star->Find(kStarShow);
            if (!show) ZLog::ErrorFormat("UIRateView.OnInit failed, star {0} has no {1}", k, kStarShow);
            // A star without the filled look still takes a slot, as a null reference, so that
            // _starShows[k] stays matched to star k; SetRating skips the null.
            _starShows.emplace_back(show);
            // The handler plays the click itself.
            if (ZEventListener* l = ZEventListener::Get(star)) l->OnClick = [this, k] { OnStarClick(k); };
        }
    }
    // With three stars, for example, the highest rating is 3, and OnRateClick could only take the
    // mail route.
    if (_starShows.size() < static_cast<size_t>(kStoreRating))
        ZLog::ErrorFormat("UIRateView.OnInit failed, {0} stars cannot reach a rating of {1}", _starShows.size(), kStoreRating);
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    BindClick(kRateBtn, [this] { OnRateClick(); });
}

void UIRateView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "Rate");
    lang.SetText(Get<ui::Text>(kRateTxt), "Rate");
    lang.SetText(Get<ui::Text>(kRateDescTxt), "RateDesc");
}

void UIRateView::OnShow() { SetRating(0); }

eng::Routine UIRateView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIRateView::CloseAnim() { return EmptyAnim(); }

// The description shows until the first star is tapped, the rate button after.
void UIRateView::SetRating(int n) {
    _rating = n;
    for (size_t k = 0; k < _starShows.size(); ++k)
        if (eng::Node* show = _starShows[k].get()) show->SetActive(static_cast<int>(k) < n);
    if (eng::Node* btn = Find(kRateBtn)) btn->SetActive(n > 0);
    if (eng::Node* desc = Find(kRateDescTxt)) desc->SetActive(n <= 0);
}

void UIRateView::OnStarClick(int k) {
    PlayButtonSound();
    // Indexes count from 0 and ratings from 1: the third star has k = 2, which gives a rating of 3
    // and lights stars 0 to 2.
    SetRating(k + 1);
}

void UIRateView::OnCloseClick() { UIMgr::Instance().Close(UIId::Rate); }

void UIRateView::OnRateClick() {
    if (_rating < kStoreRating) {
        AndroidBridge::OnSendMail();
        return;
    }
    AndroidBridge::OnRate();
    // The mark is set once the store call was made; no result of that call is checked.
    PlayerDataMgr::Instance().SetHasRate(true);
    UIMgr::Instance().Close(UIId::Rate);
}
