#include "ui/UIAwardsView.h"

#include <algorithm>

#include "core/EventType.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIArgs.h"
#include "ui/UIItemPropInfo.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;

void UIAwardsView::AppendFlyToTargets(eng::Sequence& seq, float start, const std::vector<UIItemPropInfo*>& cells,
                                      ui::RectTransform* coinTarget, ui::RectTransform* boosterTarget, int multiplier) {
    float at = start;
    const eng::Ref<ui::RectTransform> coin(coinTarget), booster(boosterTarget);
    for (UIItemPropInfo* cell : cells) {
        if (!cell) continue;
        eng::Node* icon = cell->node();
        const eng::Ref<UIItemPropInfo> held(cell);
        const int amount = cell->Count * multiplier;
        if (cell->Kind != PropType::Coin) {
            // The counter's place now: the tween keeps it, as the icon flies in world space.
            const eng::Vec3 to = boosterTarget ? boosterTarget->node()->position() : icon->position();
            eng::Tween fly = eng::tw::Move(icon, to, kBoosterFly);
            fly.SetEase(eng::Ease::InBack);
            fly.OnComplete([held, booster, amount] {
                if (held) held->node()->SetActive(false);
                if (!booster) return;
                if (auto* counter = booster->node()->GetComponent<UIAddPropComp>())
                    counter->AddCount(amount);
                else
                    ZEventSystem::Dispatch(EventType::OnLevelBtnShake);
            });
            seq.Insert(at, fly);
        } else {
            eng::Tween shrink = eng::tw::Scale(icon, kCoinScale, kCoinShrink);
            shrink.SetEase(eng::Ease::InBack);
            shrink.OnComplete([held, coin, amount] {
                if (!held) return;
                eng::Node* n = held->node();
                n->setLocalScale(0.0f);
                const eng::Vec3 world = n->position();
                const eng::Vec2 screen = ui::WorldToScreenPoint(
                    UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr, {world.x, world.y});
                UIMgr::Instance().Open(UIId::CoinAdd, MakeUIArgs(eng::Vec3{screen.x, screen.y, 0}, amount, coin));
            });
            seq.Insert(std::max(0.0f, at - kCoinLead), shrink);
        }
        at += kCellGap;
    }
}
