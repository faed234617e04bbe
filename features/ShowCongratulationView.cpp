/*
 * Builds a particle effect once when the view is initialised, then switches it on and off as the
 * view shows and hides. Showing also plays the sound and starts a timed routine that closes the
 * view through UIMgr.
 */
#include "features/ShowCongratulationView.h"

#include <vector>

#include "core/ExtensionUtil.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"

namespace ui = eng::ui;

BG_UI_COMPONENT(ShowCongratulationView, "ShowCongratulationView");
BG_UI_BINDING(ShowCongratulationViewBinding, "KTV_UI_SHOW_CONGRATULATION",
              {{ShowCongratulationViewBinding::kEffectPosRect, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(ShowCongratulation, ShowCongratulationCtrl);

void ShowCongratulationView::OnInit() {
    ShowCongratulationViewBinding::OnInit();
    eng::Node* pos = Find(kEffectPosRect);
    eng::Node* fx = pos ? ResRef::GetPrefab(PrefabName::KTV_EFFECT_CONGRATULATION).Instantiate(pos) : nullptr;
    // Without the anchor node or the prefab the view still opens, sounds and closes itself, just
    // with no effect.
    if (!fx) return;
    fx->setLocalPosition({0, 0, 0});
    fx->setLocalScale(kEffectScale);
    // Its particles draw in canvas units on the view's layer, just above the view.
    ui::Canvas* canvas = GetCanvas();
    if (canvas) ExtensionUtil::SetLayerIndex(fx, canvas->sortingLayerID);
    std::vector<eng::ParticleSystem*> systems;
    // The true also collects systems on inactive children, which need the same layer and order.
    fx->GetComponentsInChildren(systems, true);
    for (eng::ParticleSystem* p : systems) {
        p->designSpace = true;
        if (!canvas) continue;
        p->sortingLayerID = canvas->sortingLayerID;
        p->sortingOrder = canvas->sortingOrder + 1;
    }
    // Kept off until OnShow, so the burst does not play before the view is seen.
    fx->SetActive(false);
    _effect = fx;
}

void ShowCongratulationView::OnShow() {
    ShowCongratulationViewBinding::OnShow();
    if (eng::Node* fx = _effect.get()) fx->SetActive(true);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_CONGRATULATION, 0.0f, 1.0f);
    RoutineTask::Get()->Run(_closeLater());
}

void ShowCongratulationView::OnHide() {
    if (eng::Node* fx = _effect.get()) fx->SetActive(false);
    ShowCongratulationViewBinding::OnHide();
}

// Static and closing by id, so the wait holds no pointer to a view that may go meanwhile.
eng::Routine ShowCongratulationView::_closeLater() {
    co_await eng::WaitSeconds(kCloseAfter);
    UIMgr::Instance().Close(UIId::ShowCongratulation);
}
