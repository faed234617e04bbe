#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/UICtrlBase.h"
#include "ui/UIViewBase.h"

// The node paths of the congratulation (KTV_UI_SHOW_CONGRATULATION).
class ShowCongratulationViewBinding : public UIViewBase {
public:
    static constexpr const char* kEffectPosRect = "effect_pos_rect";
};

// The congratulation (UIId ShowCongratulation): a burst of rays, confetti and stars with its
// sound after a purchase or a big win; it takes no input and closes itself 2.2 s after it
// showed. That close is never cancelled: closed earlier, its request finds the view closed.
//   UIMgr::Instance().Open(UIId::ShowCongratulation);
class ShowCongratulationView : public ShowCongratulationViewBinding {
public:
    static constexpr float kCloseAfter = 2.2f;
    // The effect is mirrored (x negative), as its art was made.
    static constexpr eng::Vec3 kEffectScale{-100, 100, 100};

    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

    eng::Node* Effect() const { return _effect.get(); }

private:
    static eng::Routine _closeLater();

    eng::Ref<eng::Node> _effect;
};

class ShowCongratulationCtrl : public UICtrl<ShowCongratulationView> {};
