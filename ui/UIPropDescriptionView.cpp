/*
 * Shows three pre-level boosters with icon, name and description, and can hand the screen back to
 * the popup that opened it. SetArgs stores a return screen and its reopen values in the view
 * through SetInfo, and nothing uses them until the player closes. Both close paths, background and
 * button, end in _onClose, which either just closes or starts _closeRoutine. That routine works on
 * copies of the stored values, because the view it came from is being closed while it runs.
 */
#include "ui/UIPropDescriptionView.h"

#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "engine/core/Node.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/PopupSkin.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIPropDescriptionViewBinding;

BG_UI_COMPONENT(UIPropDescriptionView, "UIPropDescriptionView");
BG_UI_BINDING(UIPropDescriptionViewBinding, "KTV_UI_PROP_DESCRIPTION",
              {{B::kBg, ui::Kind<ui::Image>()},
               {B::kMain, ui::Kind<ui::RectTransform>()},
               {B::kTitle, ui::Kind<ui::Text>()},
               {B::kClose, ui::Kind<ui::Button>()},
               {B::kIcon1, ui::Kind<ui::Image>()},
               {B::kTitle1, ui::Kind<ui::Text>()},
               {B::kDesc1, ui::Kind<ui::Text>()},
               {B::kIcon2, ui::Kind<ui::Image>()},
               {B::kTitle2, ui::Kind<ui::Text>()},
               {B::kDesc2, ui::Kind<ui::Text>()},
               {B::kIcon3, ui::Kind<ui::Image>()},
               {B::kTitle3, ui::Kind<ui::Text>()},
               {B::kDesc3, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(PropDescription, UIPropDescriptionCtrl);

void UIPropDescriptionCtrl::SetArgs(const UIArgs& args) {
    UIPropDescriptionView* v = View();
    if (!v) return;
    // A short argument list resets the stored values instead of leaving them alone, so a return
    // screen from an earlier SetInfo can't be reopened by mistake.
    if (args.size() < 4) {
        v->SetInfo(UIId::None, 0, false, LevelDifficulty::Normal);
        return;
    }
    v->SetInfo(UIArg<UIId>(Id(), args, 0, UIId::None), UIArg<int>(Id(), args, 1, 0), UIArg<bool>(Id(), args, 2, false),
               UIArg<LevelDifficulty>(Id(), args, 3, LevelDifficulty::Normal));
}

void UIPropDescriptionView::OnInit() {
    UIViewBase::OnInit();
    PopupSkin::BindBgClose(Find(kBg), [this] { _onClose(); });
    BindClick(kClose, [this] { _onClose(); });
    // The order must match the texts in OnRefreshText: node 1 is PropPreBall3, node 2
    // PropPreRocket, node 3 PropPreMove3. Icons and texts are set separately, so reordering one
    // without the other mislabels a booster.
    const std::pair<const char*, PropType> icons[] = {
        {kIcon1, PropType::PropPreBall3}, {kIcon2, PropType::PropPreRocket}, {kIcon3, PropType::PropPreMove3}};
    for (const auto& [path, kind] : icons)
        if (ui::Image* img = Get<ui::Image>(path)) img->setSprite(ResRef::GetPropSprite(kind));
}

void UIPropDescriptionView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTitle), "PropDescription");
    lang.SetText(Get<ui::Text>(kTitle1), "PropPreBall3Brief");
    lang.SetText(Get<ui::Text>(kDesc1), "PropPreBall3Desc");
    lang.SetText(Get<ui::Text>(kTitle2), "PropPreRocketBrief");
    lang.SetText(Get<ui::Text>(kDesc2), "PropPreRocketDesc");
    lang.SetText(Get<ui::Text>(kTitle3), "PropPreMove3Brief");
    lang.SetText(Get<ui::Text>(kDesc3), "PropPreMove3Desc");
}

// Scales main_rect alone; bg_img sits outside it and keeps its size.
eng::Routine UIPropDescriptionView::OpenAnim() { return PopScaleAnim(Find(kMain)); }
eng::Routine UIPropDescriptionView::CloseAnim() { return EmptyAnim(); }

void UIPropDescriptionView::SetInfo(UIId returnUI, int reopenArg, bool reopenFlag, LevelDifficulty difficulty) {
    _returnUI = returnUI;
    _reopenArg = reopenArg;
    _reopenFlag = reopenFlag;
    _difficulty = difficulty;
}

void UIPropDescriptionView::_onClose() {
    // Without a popup to go back to, the descriptions simply close.
    if (_returnUI == UIId::None) {
        UIMgr::Instance().Close(UIId::PropDescription);
        return;
    }
    // Runs on a RoutineTask rather than in the view, with the values passed by copy.
    RoutineTask::Get()->Run(_closeRoutine(_returnUI, _reopenArg, _reopenFlag));
}

eng::Routine UIPropDescriptionView::_closeRoutine(UIId returnUI, int reopenArg, bool reopenFlag) {
    UIMgr& mgr = UIMgr::Instance();
    // LockBg goes up before Close and comes down after Open, so it spans the gap in which neither
    // popup is on screen. Moving either line inside that gap would let the dim background go
    // between the two.
    mgr.LockBg = true;
    mgr.Close(UIId::PropDescription);
    co_await GameUtil::WaitUIClosed(UIId::PropDescription);
    // The reopened popup gets exactly two arguments, the number first and the flag second, so a
    // screen used as a return target has to read them in that order.
    mgr.Open(returnUI, MakeUIArgs(reopenArg, reopenFlag));
    mgr.LockBg = false;
}
