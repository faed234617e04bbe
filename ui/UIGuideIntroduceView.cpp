/*
 * Shows a card with a picture and a text, and closes it again from either of its two buttons. The
 * controller passes a text key and a picture index to the view's SetArgs, which stores the key and
 * sets the picture at once. The text itself is written by OnRefreshText from the stored key.
 */
#include "ui/UIGuideIntroduceView.h"

#include "core/Fmt.h"
#include "core/LanguageMgr.h"
#include "core/ResRef.h"
#include "engine/render/Art.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIGuideIntroduceViewBinding;

BG_UI_COMPONENT(UIGuideIntroduceView, "UIGuideIntroduceView");
BG_UI_BINDING(UIGuideIntroduceViewBinding, "KTV_UI_GUIDE_INTRODUCE",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kMain, ui::Kind<ui::RectTransform>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kPicture, ui::Kind<ui::RawImage>()},
               {B::kText, ui::Kind<ui::Text>()},
               {B::kPlay, ui::Kind<ui::Button>()},
               {B::kPlayTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(GuideIntroduce, UIGuideIntroduceCtrl);

void UIGuideIntroduceView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kPlay, [this] { _onPlayClick(); });
    // The close button and Play do the same thing: both just close the card.
    BindClick(kClose, [this] { _onPlayClick(); });
}

void UIGuideIntroduceView::OnRefreshText() {
    LanguageMgr& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTitle), "CheckIt");
    lang.SetText(Get<ui::Text>(kText), _textKey);
    lang.SetText(Get<ui::Text>(kPlayTxt), "Play");
}

// Only the main rect pops; the background lies outside it and is not scaled.
eng::Routine UIGuideIntroduceView::OpenAnim() { return PopScaleAnim(Find(kMain)); }

eng::Routine UIGuideIntroduceView::CloseAnim() { return EmptyAnim(); }

// Builds the name from the index, so 3 gives "ktv_Guide3", and looks it up in the texture list.
// The first entry with that name decides: it needs a loaded resource or a drawing, otherwise the
// result is null, as it is for a name not listed.
eng::TexturePtr UIGuideIntroduceView::CardTexture(int index) {
    const std::string name = Fmt("ktv_Guide{0}", index);
    // A listed name without a drawing would show the art's marked placeholder: no picture then.
    for (const TextureInfo& info : ResRef::Instance().AllTextures)
        if (info.Name == name) return info.Res || eng::Art::Has(name) ? ResRef::GetTextureByName(name) : nullptr;
    return nullptr;
}

void UIGuideIntroduceView::SetArgs(const std::string& key, int index) {
    _textKey = key;
    if (auto* picture = Get<ui::RawImage>(kPicture)) {
        eng::TexturePtr texture = CardTexture(index);
        picture->setTexture(texture);
        // Switching the image off keeps a card without a picture from showing a blank rectangle; a
        // later card with one switches it on again.
        picture->setEnabled(texture != nullptr);
    }
}

void UIGuideIntroduceView::_onPlayClick() { UIMgr::Instance().Close(UIId::GuideIntroduce); }

void UIGuideIntroduceCtrl::SetArgs(const UIArgs& args) {
    if (args.size() < 2) return;
    if (UIGuideIntroduceView* v = View()) v->SetArgs(UIArg<std::string>(Id(), args, 0), UIArg<int>(Id(), args, 1));
}
