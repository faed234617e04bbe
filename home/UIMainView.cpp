#include "home/UIMainView.h"

#include <algorithm>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/SceneMgr.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/MatchState.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(UIMainView, "UIMainView");
BG_UI_BINDING(UIMainViewBinding, "KTV_UI_MAIN",
              {{UIMainViewBinding::kBg, ui::Kind<ui::Image>()},
               {UIMainViewBinding::kLevelBtn, ui::Kind<ui::Button>()},
               {UIMainViewBinding::kLevelTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(Main, UIMainCtrl);

namespace {
bool IsPendingGoldLevel(int level) {
    return ConfigMgr::Instance().GetRefLevelId(level) > 0 && !PlayerDataMgr::Instance().IsGoldLevelDone(level);
}
}  // namespace

UIMainView::LevelLabel UIMainView::LevelLabelOf(int level) {
    if (level > ConfigMgr::Instance().GetLevelCount()) return {"ComingSoon", false};
    if (IsPendingGoldLevel(level)) return {"GoldLevel", false};
    return {"Level", true};
}

int UIMainView::LevelFileOf(int level) {
    return IsPendingGoldLevel(level) ? ConfigMgr::Instance().GetRefLevelId(level) : level;
}

void UIMainView::OnInit() {
    UIMainViewBinding::OnInit();
    BindClick(kLevelBtn, [this] { _onLevelClick(); });
}

void UIMainView::SetShownLevel(int level) {
    _shownLevel = std::max(1, level);
    OnRefreshText();
}

void UIMainView::OnRefreshText() {
    auto* text = Get<ui::Text>(kLevelTxt);
    if (!text) return;
    auto& lang = LanguageMgr::Instance();
    const LevelLabel label = LevelLabelOf(_shownLevel);
    if (label.withNumber) lang.SetTextFormat(text, "Level", _shownLevel);
    else if (label.key == std::string_view("GoldLevel")) lang.SetText(text, "GoldLevel");
    else lang.SetText(text, "ComingSoon");
}

void UIMainView::_onLevelClick() {
    if (LevelLabelOf(_shownLevel).key == std::string_view("ComingSoon")) {
        if (UIViewRoot::Instance) UIViewRoot::Instance->ShowNotice("ComingSoon", true);
        return;
    }
    // The level start popup shows the goal and boosters; its Play switches to the game.
    UIMgr::Instance().Open(UIId::Level, MakeUIArgs(_shownLevel, false));
}

void UIMainCtrl::SetArgs(const UIArgs& args) {
    _openLevel = UIArg<bool>(Id(), args, 0, false);
    _bannerShown = UIArg<bool>(Id(), args, 1, false);
}

void UIMainCtrl::OnOpen() {
    // SEAM (home popups): the queued popups open one after another, the level popup first
    // when _openLevel is set.
    if (UIMainView* view = View()) view->SetShownLevel(PlayerDataMgr::Instance().ShownLevel);
    if (_openLevel) UIMgr::Instance().Open(UIId::Level, MakeUIArgs(PlayerDataMgr::Instance().ShownLevel, false));
}
