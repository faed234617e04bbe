/*
 * Ties the KTV_UI_VIDEO_GIFT nodes to typed components and gives the popup its clicks, texts and
 * opening animation. OnInit attaches the click handlers, while OnRefreshText holds the wording
 * apart from them, so the texts can be set again without binding the buttons twice.
 */
#include "features/UIVideoGiftView.h"

#include "core/LanguageMgr.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIVideoGiftViewBinding;

BG_UI_COMPONENT(UIVideoGiftView, "UIVideoGiftView");
// Each kind must match the type asked for at that path below: OnRefreshText fetches the three
// texts as ui::Text.
BG_UI_BINDING(UIVideoGiftViewBinding, "KTV_UI_VIDEO_GIFT",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kClaimBtn, ui::Kind<ui::Button>()},
               {B::kClaimTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(VideoGift, UIVideoGiftCtrl);

void UIVideoGiftView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kCloseBtn, [] { UIMgr::Instance().Close(UIId::VideoGift); });
    // The gift defines nothing to grant: the press only sounds.
    BindClick(kClaimBtn, [] {});
}

void UIVideoGiftView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "VideoGift");
    lang.SetText(Get<ui::Text>(kDescTxt), "VideoGiftDesc");
    lang.SetText(Get<ui::Text>(kClaimTxt), "Claim");
}

// The title, texts and buttons are children of main_rect and move with it; bg_img lies outside it.
eng::Routine UIVideoGiftView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIVideoGiftView::CloseAnim() { return EmptyAnim(); }
