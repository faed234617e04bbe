/*
 * Shows a hint bubble and a hand that follows positions sent by event, and closes as soon as a
 * finger goes down on the cancel area. SetArgs sets the bubble when the screen opens. While it is
 * open, the controller listens for OnUpdateGuideHand and passes each point to SetHandWorldPos,
 * which converts it from the board's world to this view's coordinates. The hand stays hidden from
 * OnShow until the first point that can be converted arrives.
 */
#include "ui/UIGuideTransparentView.h"

#include "board/SceneRoots.h"
#include "core/ExtensionUtil.h"
#include "core/LanguageMgr.h"
#include "core/ZEventListener.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
using B = UIGuideTransparentViewBinding;

BG_UI_COMPONENT(UIGuideTransparentView, "UIGuideTransparentView");
BG_UI_BINDING(UIGuideTransparentViewBinding, "KTV_UI_GUIDE_TRANSPARENT",
              {{B::kCancel, ui::Kind<ui::Button>()},
               {B::kShow, ui::Kind<ui::RectTransform>()},
               {B::kGuideTxt, ui::Kind<ui::Text>()},
               {B::kHand, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(GuideTransparent, UIGuideTransparentCtrl);

void UIGuideTransparentView::OnInit() {
    UIViewBase::OnInit();
    _root = ui::RectTransform::Of(node());
    // The finger going down is enough: the player is about to aim. No button sound.
    if (ZEventListener* cancel = ZEventListener::Get(Find(kCancel))) cancel->OnMouseDown = [this] { _onCancel(); };
}

void UIGuideTransparentView::OnRefreshText() { LanguageMgr::Instance().SetText(Get<ui::Text>(kGuideTxt), _textKey); }

void UIGuideTransparentView::OnShow() {
    // Hides a hand left visible by an earlier showing, which would otherwise stand at its old
    // place until the next update.
    if (eng::Node* hand = Find(kHand)) hand->SetActive(false);
}

void UIGuideTransparentView::SetArgs(const std::string& key, eng::Vec2 bubblePos) {
    // Only stored here; OnRefreshText turns the key into the visible text.
    _textKey = key;
    if (auto* bubble = Get<ui::RectTransform>(kShow)) {
        bubble->setAnchoredPosition(bubblePos);
        // The demonstrations pass texts the player needs: the bubble shows whenever there is one.
        bubble->node()->SetActive(!key.empty());
    }
}

// Goes from the board camera's world to a screen point, then to a point local to the view's root.
// If the board camera, the hand or the root is missing, the call changes nothing.
void UIGuideTransparentView::SetHandWorldPos(eng::Vec3 world) {
    const eng::Camera* board = SceneRoots::Instance().GetCamera();
    if (!board) return;
    const eng::Vec2 screen = ui::WorldToScreenPoint(board, world.xy());
    // The UI camera of this desktop build is the design space itself (null).
    const eng::Camera* uiCam = UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr;
    auto* hand = Get<ui::RectTransform>(kHand);
    ui::RectTransform* root = _root.get();
    if (!hand || !root) return;
    eng::Vec2 local{};
    // A point that cannot be converted leaves the hand where it was, hidden or shown.
    if (!ui::ScreenPointToLocalPointInRectangle(*root, screen, uiCam, local)) return;
    // Shown only now, when there is a valid place for it, so it never appears at a stale position.
    if (!hand->node()->activeSelf()) hand->node()->SetActive(true);
    hand->setAnchoredPosition(local);
}

bool UIGuideTransparentView::IsHandShown() {
    eng::Node* hand = Find(kHand);
    return hand && hand->activeSelf();
}

eng::Vec2 UIGuideTransparentView::HandPos() { return ExtensionUtil::GetAnchoredPos(Find(kHand)); }

void UIGuideTransparentView::_onCancel() { UIMgr::Instance().Close(UIId::GuideTransparent); }

// Missing arguments fall back to an empty key and a zero position. An opening without arguments
// therefore hides the bubble instead of keeping the previous text.
void UIGuideTransparentCtrl::SetArgs(const UIArgs& args) {
    if (UIGuideTransparentView* v = View())
        v->SetArgs(UIArg<std::string>(Id(), args, 0, std::string()), UIArg<eng::Vec2>(Id(), args, 1, eng::Vec2{}));
}

void UIGuideTransparentCtrl::OnOpen() {
    // Registered under this controller, the same key OnClose uses to remove it, so hand updates
    // arrive only while the screen is open.
    ZEventSystem::Regist(EventType::OnUpdateGuideHand, this,
                         ZeventHandler(this, [this](const EventArgs& args) { _onUpdateGuideHand(args); }));
}

void UIGuideTransparentCtrl::OnClose() { ZEventSystem::Unregist(EventType::OnUpdateGuideHand, this); }

void UIGuideTransparentCtrl::_onUpdateGuideHand(const EventArgs& args) {
    if (args.empty()) return;
    const eng::Vec2 p = EventArg<eng::Vec2>(args, 0);
    // The event brings a flat board position; z is filled with 0 and plays no part, as the
    // conversion uses only x and y.
    if (UIGuideTransparentView* v = View()) v->SetHandWorldPos({p.x, p.y, 0});
}
