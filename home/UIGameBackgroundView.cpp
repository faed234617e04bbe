/*
 * Chooses, loads and fits the picture behind the board. The controller feeds SetLevel from two
 * sources, the open arguments and each OnCreateMatch event, and SetLevel turns the level into a
 * picture number through the home view's map. A texture that is found replaces the plain backdrop
 * and is then fitted to the front root's width.
 */
#include "home/UIGameBackgroundView.h"

#include <algorithm>

#include "core/Fmt.h"
#include "core/ResRef.h"
#include "core/ZEventSystem.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "home/UIMainView.h"
#include "match/MatchLogic.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
using B = UIGameBackgroundViewBinding;

BG_UI_COMPONENT(UIGameBackgroundView, "UIGameBackgroundView");
BG_UI_BINDING(UIGameBackgroundViewBinding, "KTV_UI_GAME_BACKGROUD",
              {{B::kBgRaw, ui::Kind<ui::RawImage>()}, {B::kPlainImg, ui::Kind<ui::Image>()}});
BG_UI_SCREEN(GameBackGround, UIGameBackgroundCtrl);

void UIGameBackgroundView::OnInit() {
    UIViewBase::OnInit();
    _bgRect = ui::RectTransform::Of(Find(kBgRaw));
}

void UIGameBackgroundView::OnShow() { FitWidth(); }

// The map numbers its nodes from 0 (level L is index L - 1) and this takes L itself, so the
// pictures change one level after the map's sections do.
int UIGameBackgroundView::PictureNumber(int level) {
    // Either the controller or its view may be absent, and the picture is then number 1. With a
    // home view, a section index of 2 gives picture 3.
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Main);
    auto* home = ctrl ? dynamic_cast<UIMainView*>(ctrl->GetView()) : nullptr;
    return home ? home->GetMapSectionIndex(level) + 1 : 1;
}

void UIGameBackgroundView::SetLevel(int level) {
    _picture = PictureNumber(level);
    const std::string name = Fmt("ktv_Game{0}", _picture);
    // Exactly one of the two backdrops is active afterwards, depending on whether this texture was
    // found. _picture keeps the wanted number even when it was not.
    eng::TexturePtr texture = ResRef::GetTextureByName(name);
    // Without its picture the level keeps the board's plain backdrop and stays readable.
    if (!texture && _reportedMissing.insert(_picture).second)
        ZLog::ErrorFormat("UIGameBackgroundView.SetLevel failed, no texture {0} for level {1}", name, level);
    if (eng::Node* plain = Find(kPlainImg)) plain->SetActive(!texture);
    if (eng::Node* raw = Find(kBgRaw)) raw->SetActive(texture != nullptr);
    // An unchanged texture is left alone, which spares the resize. For a new one SetNativeSize
    // changes the width, so the scale has to be worked out again after it.
    if (auto* img = Get<ui::RawImage>(kBgRaw); img && texture && img->texture() != texture) {
        img->setTexture(texture);
        img->SetNativeSize();
        FitWidth();
    }
}

void UIGameBackgroundView::FitWidth() {
    ui::RectTransform* rect = _bgRect.get();
    ui::RectTransform* front = UIViewRoot::Instance ? UIViewRoot::Instance->GetFrontRoot() : nullptr;
    if (!rect || !front) return;
    // A front root 1080 wide and a picture 720 wide give 1.5; a picture 1440 wide gives 0.75,
    // raised to 1. A zero width also gives 1, which avoids the division.
    const float w = rect->size().x;
    const float s = w > 0 ? std::max(1.0f, front->size().x / w) : 1.0f;
    rect->node()->setLocalScale(s);
}

void UIGameBackgroundCtrl::SetArgs(const UIArgs& args) {
    if (UIGameBackgroundView* v = View()) v->SetLevel(UIArg<int>(Id(), args, 0, 1));
}

void UIGameBackgroundCtrl::OnOpen() {
    // The handler captures this and is registered under it, so OnClose must unregister with the
    // same event and owner.
    ZEventSystem::Regist(EventType::OnCreateMatch, this, ZeventHandler(this, [this](const EventArgs&) {
                             if (UIGameBackgroundView* v = View()) v->SetLevel(MatchLogic::Instance().RealLevel());
                         }));
}

void UIGameBackgroundCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnCreateMatch, this); }
