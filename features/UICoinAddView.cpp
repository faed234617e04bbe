/*
 * Flies coins from a screen point into a coin counter and then closes its own view. SetArgs
 * unpacks the open arguments and Play starts the _flight routine, which borrows the counter from
 * its screen, builds one tween sequence for the coins and waits for it. Each landing coin adds its
 * share to the counter. Whichever way the flight ends, by itself, by hiding or by destruction, the
 * counter has to be given back and the spin tweens killed, so those steps can be run more than
 * once.
 */
#include "features/UICoinAddView.h"

#include <algorithm>

#include "core/GameUtil.h"
#include "core/ResRef.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiTweens.h"
#include "features/UIShopView.h"
#include "home/UIMainView.h"
#include "ui/UIAddPropComp.h"
#include "ui/UIMgr.h"
#include "ui/UIScreens.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;
using B = UICoinAddViewBinding;

BG_UI_COMPONENT(UICoinAddView, "UICoinAddView");
BG_UI_BINDING(UICoinAddViewBinding, "KTV_UI_COIN_ADD",
              {{B::kUiRect, ui::Kind<ui::RectTransform>()},
               {B::kUiCoinAddTxt, ui::Kind<ui::Text>()},
               {B::kCoinRect, ui::Kind<ui::RectTransform>()}});
BG_UI_SCREEN(CoinAdd, UICoinAddCtrl);

namespace {

// Answers the zero point when there is no space to convert into.
eng::Vec2 ToLocal(ui::RectTransform* space, eng::Vec2 screen) {
    eng::Vec2 local{};
    const eng::Camera* cam = UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr;
    if (space) ui::ScreenPointToLocalPointInRectangle(*space, screen, cam, local);
    return local;
}

eng::Vec2 ScreenOf(eng::Node* n) {
    const eng::Camera* cam = UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr;
    const eng::Vec3 w = n ? n->position() : eng::Vec3{};
    return ui::WorldToScreenPoint(cam, {w.x, w.y});
}

// A rect moved under another parent where it stands on screen: its anchored position is
// corrected once the new parent's layout has placed it.
void MoveKeepingPlace(eng::Node* n, eng::Node* parent) {
    // Positions are read only after a layout flush, here and after the move, so neither is left
    // over from an earlier layout.
    ui::UISystem::FlushLayout();
    const eng::Vec3 before = n->position();
    n->SetParent(parent, true);
    ui::UISystem::FlushLayout();
    const eng::Vec3 after = n->position();
    if (auto* rt = ui::RectTransform::Of(n)) {
        const eng::Vec2 at = rt->anchoredPosition();
        // Takes back the shift the new parent caused: with x at 100 before and 130 after, an
        // anchored x of 10 becomes -20.
        rt->setAnchoredPosition({at.x + before.x - after.x, at.y + before.y - after.y});
    }
}

// Answers nullptr for a screen that is not open, so coins never aim at a counter nobody sees.
UIAddPropComp* CounterOn(UIId id, const char* path) {
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(id);
    if (!ctrl || !ctrl->IsOpen) return nullptr;
    UIViewBase* view = ctrl->GetView();
    eng::Node* n = view ? view->node()->Find(path) : nullptr;
    return n ? n->GetComponent<UIAddPropComp>() : nullptr;
}
}  // namespace

void UICoinAddView::DescribeFields(ui::FieldSet<UICoinAddView>& f) {
    f.Field("CoinPrefab", &UICoinAddView::CoinPrefab).Field("AnimatedCoinPrefab", &UICoinAddView::AnimatedCoinPrefab);
}

// Splits the amount so that the shares add up to it exactly, the first coins taking the remainder.
// If kMaxCoins were 10, an amount of 23 would give three coins 3 and seven coins 2, and an amount
// of 4 would give four coins 1 each and the others 0.
int UICoinAddView::CoinShare(int amount, int k) {
    if (amount <= 0 || k < 0 || k >= std::min(amount, kMaxCoins)) return 0;
    return amount / kMaxCoins + (k < amount % kMaxCoins ? 1 : 0);
}

// An open shop comes first; the main screen's counter is used if the shop is closed or has none.
UIAddPropComp* UICoinAddView::FindDefaultCounter() {
    if (UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Shop); ctrl && ctrl->IsOpen)
        if (auto* shop = dynamic_cast<UIShopViewBinding*>(ctrl->GetView()))
            if (UIAddPropComp* counter = shop->CoinBtn()) return counter;
    return CounterOn(UIId::Main, UIMainViewBinding::kCoinBtn);
}

void UICoinAddView::OnInit() {
    UICoinAddViewBinding::OnInit();
    _spreadX.clear();
    // Gives pairs of offsets either side of the middle: 0, 0, -10, 10, -20, 20 and so on, one for
    // each possible coin.
    for (int i = 0; i < kMaxCoins; ++i) _spreadX.push_back((i % 2 == 1 ? 10.0f : -10.0f) * static_cast<float>(i / 2));
    eng::Node* space = Find(kCoinRect);
    auto make = [space](const ui::TemplateRef& tpl, std::vector<eng::Ref<ui::RectTransform>>& into) {
        for (int i = 0; i < kMaxCoins; ++i) {
            eng::Node* coin = tpl ? tpl.Instantiate(space) : nullptr;
            // A missing template leaves the pool short or empty, which is why the flight loops
            // test the pool's size as well as the coin count.
            if (!coin) break;
            coin->SetActive(false);
            into.emplace_back(ui::RectTransform::Of(coin));
        }
    };
    make(CoinPrefab, _plainCoins);
    make(AnimatedCoinPrefab, _animatedCoins);
    _labelRect = Get<ui::RectTransform>(kUiCoinAddTxt);
    if (ui::RectTransform* label = _labelRect.get()) label->node()->setLocalScale(0.0f);
}

// Passes references rather than pointers, because the view or the counter can be destroyed while
// the routine waits.
void UICoinAddView::Play(eng::Vec3 start, int amount, ui::RectTransform* counter, bool animated) {
    if (ui::RectTransform* label = _labelRect.get()) label->node()->setLocalScale(0.0f);
    RoutineTask::Get()->Run(_flight(eng::Ref<UICoinAddView>(this), start, amount, eng::Ref<ui::RectTransform>(counter), animated));
}

eng::Routine UICoinAddView::_flight(eng::Ref<UICoinAddView> self, eng::Vec3 start, int amount,
                                    eng::Ref<ui::RectTransform> counterRect, bool animated) {
    // Started from the open arguments: the view manager finishes the open before anything moves.
    co_await eng::NextFrame();
    UICoinAddView* v = self.get();
    if (!v) co_return;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_COIN_ADD, 0.01f, 1.0f);
    // One coin per unit up to kMaxCoins; zero or a negative amount gives no coins.
    const int m = std::min(std::max(amount, 0), kMaxCoins);
    UIAddPropComp* counter = nullptr;
    // The default counter is looked up only when no rect was given or it has gone. A given rect
    // without the component means no flight.
    if (ui::RectTransform* given = counterRect.get()) counter = given->node()->GetComponent<UIAddPropComp>();
    else counter = FindDefaultCounter();
    ui::RectTransform* space = v->Get<ui::RectTransform>(kCoinRect);
    eng::Node* self_rect = counter && counter->SelfRect ? counter->SelfRect->node() : nullptr;
    // If anything needed is missing, the flight is skipped, but the view still closes and the
    // refresh event is still sent.
    if (m > 0 && counter && space && self_rect) {
        v->_flying = true;
        const eng::Vec2 s = ToLocal(space, {start.x, start.y});
        // The counter is drawn with this view while the coins fly into it.
        v->_borrowed = self_rect;
        // Parent and sibling index have to be noted before the move, which changes both.
        v->_borrowedParent = self_rect->parent();
        v->_borrowedIndex = self_rect->siblingIndex();
        MoveKeepingPlace(self_rect, v->Find(kUiRect));
        // Measured after the move, in the same space as the coins, so that they end on the counter
        // where it is now drawn.
        const eng::Vec2 t = ToLocal(space, ScreenOf(self_rect));
        eng::Ref<UIAddPropComp> target(counter);

        eng::Sequence seq = tw::NewSequence();
        if (ui::RectTransform* label = v->_labelRect.get()) {
            label->setAnchoredPosition({t.x, t.y - 60});
            // The label shows the full amount at once, while the counter climbs coin by coin.
            if (auto* txt = label->node()->GetComponent<ui::Text>()) txt->setText("+" + std::to_string(amount));
            eng::Tween pop = tw::Scale(label->node(), 0.444f, 0.25f);
            pop.SetEase(eng::Ease::OutBack);
            seq.Insert(0, pop);
        }
        if (animated && !v->_animatedCoins.empty()) {
            // Shuffled for each flight, so coins leave from different offsets in turn.
            GameUtil::ShuffleFloat(v->_spreadX, false);
            for (int k = 0; k < m && k < static_cast<int>(v->_animatedCoins.size()); ++k) {
                ui::RectTransform* coin = v->_animatedCoins[static_cast<size_t>(k)].get();
                if (!coin) continue;
                const eng::Vec2 p{s.x + v->_spreadX[static_cast<size_t>(k)] + static_cast<float>(eng::Random::Range(-10, 10)),
                                  s.y + static_cast<float>(eng::Random::Range(-20, 20))};
                // The control point of the curve: 35% of the way to the counter in x, and 200
                // units less than the start in y, so the coin swings aside before it heads for the
                // counter.
                const eng::Vec2 c{p.x + (t.x - p.x) * 0.35f, s.y - 200};
                coin->setAnchoredPosition(p);
                eng::Node* face = coin->node()->Find("coin");
                ui::Image* img = face ? face->GetComponent<ui::Image>() : nullptr;
                if (img) img->setAlpha(0);
                coin->node()->setLocalScale(0.0f);
                coin->node()->SetActive(true);
                // Coins follow each other by 0.1 s. Coin 3 appears at 0.3 s, grows for 0.4 s,
                // takes off at 0.8 s and lands at 1.6 s.
                const float t0 = 0.1f * static_cast<float>(k);
                eng::Ref<eng::Node> faceRef(face);
                eng::Ref<UICoinAddView> owner = self;
                seq.InsertCallback(t0, [owner, faceRef] {
                    // The coin's spin loop ("vfx_coin_loop"), from its beginning.
                    UICoinAddView* view = owner.get();
                    eng::Node* f = faceRef.get();
                    if (!view || !f) return;
                    f->setLocalScale(1.0f);
                    eng::Tween spin = tw::ScaleX(f, 0.25f, 0.3f);
                    // Loops without end, so it is kept in _spins for _stopCoins to kill; the
                    // sequence does not stop it.
                    spin.SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo).SetTarget(eng::TweenTarget(f));
                    view->_spins.push_back(spin);
                });
                if (img) {
                    eng::Tween fade = tw::FadeTo(img, 1.0f, 0.4f);
                    fade.SetEase(eng::Ease::Linear);
                    seq.Insert(t0, fade);
                }
                eng::Tween grow = tw::Scale(coin->node(), 1.0f, 0.4f);
                grow.SetEase(eng::Ease::Linear);
                seq.Insert(t0, grow);
                eng::Ref<ui::RectTransform> coinRef(coin);
                const int share = CoinShare(amount, k);
                eng::Tween fly = tw::Float(eng::TweenTarget(coin->node()), 0.0f, 1.0f, 0.8f, [coinRef, p, c, t](float u) {
                    if (ui::RectTransform* r = coinRef.get()) r->setAnchoredPosition(GameUtil::BezierPoint(u, p, c, t));
                });
                // The counter is raised on landing and not on take-off. Both references are tested
                // because either object may have gone during the flight.
                fly.SetEase(eng::Ease::InCubic).OnComplete([coinRef, target, share] {
                    if (ui::RectTransform* r = coinRef.get()) r->node()->SetActive(false);
                    if (UIAddPropComp* to = target.get()) to->AddCount(share);
                });
                seq.Insert(t0 + 0.5f, fly);
            }
        } else {
            const eng::Vec2 d{(t.x - s.x) * 0.3f, (t.y - s.y) * 0.3f};
            // Bends the path by stepping 30% along it and the same distance to one side: from (0,
            // 0) to (0, 100), d is (0, 30) and the control point is (30, 30).
            const eng::Vec2 c{s.x + d.x + d.y, s.y + d.y - d.x};
            for (int k = 0; k < m && k < static_cast<int>(v->_plainCoins.size()); ++k) {
                ui::RectTransform* coin = v->_plainCoins[static_cast<size_t>(k)].get();
                if (!coin) continue;
                coin->setAnchoredPosition(s);
                coin->node()->setLocalScale(1.0f);
                eng::Ref<ui::RectTransform> coinRef(coin);
                const int share = CoinShare(amount, k);
                eng::Tween fly = tw::Float(eng::TweenTarget(coin->node()), 0.0f, 1.0f, 0.8f, [coinRef, s, c, t](float u) {
                    if (ui::RectTransform* r = coinRef.get()) {
                        // Switched on by its first step, so a coin still waiting for its turn does
                        // not lie visible at the start point.
                        if (!r->node()->activeSelf()) r->node()->SetActive(true);
                        r->setAnchoredPosition(GameUtil::BezierPoint(u, s, c, t));
                    }
                });
                fly.SetEase(eng::Ease::Linear).OnComplete([coinRef, target, share] {
                    if (ui::RectTransform* r = coinRef.get()) r->node()->SetActive(false);
                    if (UIAddPropComp* to = target.get()) to->AddCount(share);
                });
                seq.Insert(0.1f * static_cast<float>(k), fly);
            }
        }
        v->_sequence = seq;
        co_await seq;
        // The view may have been destroyed during the wait, so the pointer is fetched again before
        // it is used.
        v = self.get();
        if (!v) co_return;
        v->_stopCoins();
        v->_giveCounterBack();
        v->_flying = false;
    }
    // A close waits until the controller is no longer busy, and is skipped if the view was closed
    // in the meantime.
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::CoinAdd);
    while (ctrl && ctrl->IsBusy) co_await eng::NextFrame();
    if (ctrl && ctrl->IsOpen) UIMgr::Instance().Close(UIId::CoinAdd);
    // Sent after flights without coins too, so listeners can bring their coin display up to date.
    ZEventSystem::Dispatch(EventType::OnRefreshCoin);
}

// Coins are hidden and not destroyed, as the pools serve the next flight.
void UICoinAddView::_stopCoins() {
    for (eng::Tween& spin : _spins)
        if (spin.valid()) spin.Kill();
    _spins.clear();
    for (auto* list : {&_plainCoins, &_animatedCoins})
        for (auto& coin : *list)
            if (ui::RectTransform* r = coin.get()) r->node()->SetActive(false);
}

// Does nothing when no counter is borrowed, and clears both references at the end, so the routine,
// OnHide and OnViewDestroy can each call it.
void UICoinAddView::_giveCounterBack() {
    eng::Node* counter = _borrowed.get();
    eng::Node* parent = _borrowedParent.get();
    if (counter && parent) {
        MoveKeepingPlace(counter, parent);
        // Reparenting does not restore the place among the siblings, on which the drawing order
        // depends.
        counter->SetSiblingIndex(_borrowedIndex);
    } else if (counter) {
        // Its screen went while the coins flew: the counter goes with it.
        eng::Node::Destroy(counter);
    }
    _borrowed = nullptr;
    _borrowedParent = nullptr;
}

void UICoinAddView::OnHide() {
    // Closed mid-flight (a scene switch): the coins stop and the counter goes home.
    if (_sequence.valid() && _sequence.IsActive()) _sequence.Kill();
    _sequence = {};
    // Comes after the sequence is killed, since a plain coin's flight step would switch the coin
    // on again.
    _stopCoins();
    _giveCounterBack();
    _flying = false;
    UICoinAddViewBinding::OnHide();
}

void UICoinAddView::OnViewDestroy() {
    if (_sequence.valid() && _sequence.IsActive()) _sequence.Kill();
    for (eng::Tween& spin : _spins)
        if (spin.valid()) spin.Kill();
    _spins.clear();
    // The borrowed counter is a child of this view, so it has to leave before the view is torn
    // down.
    _giveCounterBack();
    UICoinAddViewBinding::OnViewDestroy();
}

// Reads by position: start point on screen, amount, counter rect, animated or plain coins. Left
// out, they mean the screen centre, 0, the default counter and animated; an amount of 0 moves
// nothing and the view closes again.
void UICoinAddCtrl::SetArgs(const UIArgs& args) {
    UICoinAddView* v = View();
    if (!v) return;
    const eng::Vec3 start = UIArg<eng::Vec3>(Id(), args, 0, UIViewRoot::ScreenCenter);
    const int amount = UIArg<int>(Id(), args, 1, 0);
    eng::Ref<ui::RectTransform> counter = UIArg<eng::Ref<ui::RectTransform>>(Id(), args, 2, {});
    const bool animated = UIArg<bool>(Id(), args, 3, true);
    v->Play(start, amount, counter.get(), animated);
}
