/*
 * Fills the star chest popup with its texts and runs its two buttons. Both buttons close the
 * popup; Play also runs a routine that waits for the close to finish and then opens the level
 * popup, with UIMgr's LockBg held in between. The number of missing stars is written on every text
 * refresh and every show, so it follows the stored star total.
 */
#include "features/UIStarBoxView.h"

#include "core/ConfigMgr.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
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
using B = UIStarBoxViewBinding;

BG_UI_COMPONENT(UIStarBoxView, "UIStarBoxView");
BG_UI_BINDING(UIStarBoxViewBinding, "KTV_UI_STAR_BOX",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kGiftDescTxt, ui::Kind<ui::Text>()},
               {B::kPlayBtn, ui::Kind<ui::Button>()},
               {B::kPlayDescTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(StarBox, UIStarBoxCtrl);

void UIStarBoxView::OnInit() {
    UIViewBase::OnInit();
    BindClick(kCloseBtn, [this] { OnCloseClick(); });
    BindClick(kPlayBtn, [this] { OnPlayClick(); });
}

void UIStarBoxView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    lang.SetText(Get<ui::Text>(kTittleTxt), "StarChest");
    lang.SetText(Get<ui::Text>(kPlayDescTxt), "Play");
    _refreshDesc();
}

void UIStarBoxView::OnShow() { _refreshDesc(); }

void UIStarBoxView::_refreshDesc() {
    // 20 minus the collected stars: 13 collected reads 7 missing. The number makes sense only
    // below 20 stars.
    LanguageMgr::Instance().SetTextFormat(Get<ui::Text>(kGiftDescTxt), "StarChestDesc",
                                          kChestStars - PlayerDataMgr::Instance().GetStarCollect());
}

eng::Routine UIStarBoxView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIStarBoxView::CloseAnim() { return EmptyAnim(); }

void UIStarBoxView::OnCloseClick() { UIMgr::Instance().Close(UIId::StarBox); }

// The routine is static and handed to RoutineTask, because it has to go on after this view has
// closed.
void UIStarBoxView::OnPlayClick() { RoutineTask::Get()->Run(_playRoutine()); }

namespace {
// Lives in the play routine's frame: a routine stopped between the two popups (a scene switch)
// still lifts the lock.
struct LockBgRelease {
    ~LockBgRelease() { UIMgr::Instance().LockBg = false; }
};
}  // namespace

eng::Routine UIStarBoxView::_playRoutine() {
    const int level = PlayerDataMgr::Instance().ShownLevel;
    const bool hasLevel = ConfigMgr::Instance().GetLevelBaseInfo(level) != nullptr;
    UIMgr& mgr = UIMgr::Instance();
    // The dim stays while the level popup replaces this one.
    if (!hasLevel) {
        mgr.Close(UIId::StarBox);
        co_return;
    }
    // Declared before the lock is set, so each way out of the routine from here on clears it. The
    // return above never took the lock.
    LockBgRelease release;
    mgr.LockBg = true;
    mgr.Close(UIId::StarBox);
    // The level popup opens only once this one is fully closed.
    co_await GameUtil::WaitUIClosed(UIId::StarBox);
    mgr.Open(UIId::Level, MakeUIArgs(level, false));
}
