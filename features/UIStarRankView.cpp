/*
 * Fills the star rank popup with its texts and gives its scroll list a fixed row count each time
 * the popup shows. The rows are not built here: the list receives only their number. Both buttons
 * share one handler, which closes the popup.
 */
#include "features/UIStarRankView.h"

#include "core/LanguageMgr.h"
#include "core/ZLog.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/ScrollRectView.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIStarRankViewBinding;

BG_UI_COMPONENT(UIStarRankView, "UIStarRankView");
BG_UI_BINDING(UIStarRankViewBinding, "KTV_UI_STAR_RANK",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kRankSrv, ui::Kind<ScrollRectView>()},
               {B::kContinueBtn, ui::Kind<ui::Button>()},
               {B::kContinueTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(StarRank, UIStarRankCtrl);

void UIStarRankView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    BindClick(kContinueBtn, [this] { OnCloseClick(); });
}

void UIStarRankView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "StarRank");
    lang.SetText(Get<ui::Text>(kDescTxt), "StarRankDesc");
    lang.SetText(Get<ui::Text>(kContinueTxt), "Continue");
}

// Looks the list up by its bound path instead of keeping a pointer. The result can be null, so
// callers check it.
ScrollRectView* UIStarRankView::List() { return Get<ScrollRectView>(kRankSrv); }

void UIStarRankView::OnShow() {
    // Runs on every show, not once in OnInit. Without a list the error is logged and the popup
    // still shows its texts and buttons.
    if (ScrollRectView* list = List()) list->Init(kRows);
    else ZLog::Error("UIStarRankView.OnShow failed, no rank list");
}

// Only the main rect is animated; the background image lies outside it.
eng::Routine UIStarRankView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIStarRankView::CloseAnim() { return EmptyAnim(); }

void UIStarRankView::OnCloseClick() { UIMgr::Instance().Close(UIId::StarRank); }
