/*
 * Explains what stars are worth in bank coins and leads back to the piggy bank screen. OnInit
 * wires both buttons to the same way out and writes the fixed number, while OnRefreshText fills
 * the translated words. Leaving runs _backRoutine on RoutineTask, which closes this screen, waits
 * until it is closed and then opens the piggy bank.
 */
#include "features/UIPiggyBankIntroduceView.h"

#include "core/Fmt.h"
#include "core/GameUtil.h"
#include "core/LanguageMgr.h"
#include "core/RoutineTask.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;
using B = UIPiggyBankIntroduceViewBinding;

BG_UI_COMPONENT(UIPiggyBankIntroduceView, "UIPiggyBankIntroduceView");
BG_UI_BINDING(UIPiggyBankIntroduceViewBinding, "KTV_UI_PIGGY_BANK_INTRODUCE",
              {{B::kBgImg, ui::Kind<ui::Image>()},
               {B::kMainRect, ui::Kind<ui::RectTransform>()},
               {B::kTittleTxt, ui::Kind<ui::Text>()},
               {B::kCloseBtn, ui::Kind<ui::Button>()},
               {B::kDescTxt, ui::Kind<ui::Text>()},
               {B::kEachTxt, ui::Kind<ui::Text>()},
               {B::kEqualTxt, ui::Kind<ui::Text>()},
               {B::kCoinTxt, ui::Kind<ui::Text>()},
               {B::kOkBtn, ui::Kind<ui::Button>()},
               {B::kOkTxt, ui::Kind<ui::Text>()}});
BG_UI_SCREEN(PiggyBankIntroduce, UIPiggyBankIntroduceCtrl);

void UIPiggyBankIntroduceView::OnInit() {
    UIPiggyBankIntroduceViewBinding::OnInit();
    BindClick(kCloseBtn, [this] { OnBackClick(); });
    BindClick(kOkBtn, [this] { OnBackClick(); });
    // The number needs no translation, so it is written once, from the constant: 150 shows as
    // "150".
    if (auto* t = Get<ui::Text>(kCoinTxt)) t->setText(Fmt("{0}", kCoinsPerStar));
}

void UIPiggyBankIntroduceView::OnRefreshText() {
    auto& lang = LanguageMgr::Instance();
    if (auto* t = Get<ui::Text>(kEqualTxt)) t->setText("=");
    lang.SetText(Get<ui::Text>(kTittleTxt), "PiggyBank");
    lang.SetText(Get<ui::Text>(kDescTxt), "PiggyBankIntroduce");
    lang.SetText(Get<ui::Text>(kEachTxt), "Each");
    lang.SetText(Get<ui::Text>(kOkTxt), "OK");
}

eng::Routine UIPiggyBankIntroduceView::OpenAnim() { return PopScaleAnim(Find(kMainRect)); }
eng::Routine UIPiggyBankIntroduceView::CloseAnim() { return EmptyAnim(); }

void UIPiggyBankIntroduceView::OnBackClick() { RoutineTask::Get()->Run(_backRoutine()); }

// Static and free of view members, because it goes on after the view it was started from has
// closed.
eng::Routine UIPiggyBankIntroduceView::_backRoutine() {
    UIMgr& mgr = UIMgr::Instance();
    // The lock spans the gap between the two screens, so the dim background stays; it must be set
    // before Close and released only after Open.
    mgr.LockBg = true;
    mgr.Close(UIId::PiggyBankIntroduce);
    eng::Routine closed = GameUtil::WaitUIClosed(UIId::PiggyBankIntroduce);
    co_await closed;
    mgr.Open(UIId::PiggyBank);
    mgr.LockBg = false;
}
