// The tutorial steps of a level: the aiming demonstrations on the see-through overlay, the swap
// and gem highlights, the booster steps over the HUD's buttons and the introduction cards. The
// start sequence waits for the level's step; a full bar's booster step runs during play.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardLock.h"
#include "board/BubbleCell.h"
#include "board/BubbleCellView.h"
#include "board/BubbleGrid.h"
#include "board/Item.h"
#include "board/SceneRoots.h"
#include "core/EventType.h"
#include "core/PlayerDataMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenBuilders.h"
#include "engine/ui/RectTransform.h"
#include "match/CellGroup.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "platform/AdjustMgr.h"
#include "ui/GuideHole.h"
#include "ui/UIArgs.h"
#include "ui/UICtrlBase.h"
#include "ui/UIMatchProp.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace ui = eng::ui;
namespace tw = eng::tw;

namespace {

// What one aiming demonstration moves: the sweep's angle about the centre, or the line's
// progress from start to end. Shared by the routine and the tween that moves it.
struct GuideHand {
    // World position of the shooter, read once when the step starts; both demonstrations are laid
    // out around it.
    eng::Vec2 centre{};
    float angle = 0;
    // Used by the line demonstration alone; the sweep leaves both at zero.
    eng::Vec2 start{}, end{};
    float progress = 0;
};

// The demonstration's tween, killed with the routine's frame on every path.
struct HandTween {
    eng::Tween tween;
    ~HandTween() { Kill(); }
    // May be called repeatedly: the handle is emptied after the kill, so the destructor finds
    // nothing left to do after an explicit call.
    void Kill() {
        if (tween.valid()) tween.Kill();
        tween = {};
    }
};

// The aim and the hand get the same world point in one call, so they cannot drift apart.
void MoveHand(eng::Vec2 p) {
    ShootManager::Instance().AimAtPoint(p);
    ZEventSystem::Dispatch(EventType::OnUpdateGuideHand, p);
}

// Falls back to the origin without a shooter, which looks like a real position, so the caller
// checks Shooter() first.
eng::Vec2 ShooterPos(const MatchLogic& match) {
    eng::Node* shooter = match.Shooter();
    return shooter ? shooter->position().xy() : eng::Vec2{};
}

// For objects seen by the scene camera only. HUD elements go through the UI camera, as
// _boosterGuideRoutine does.
eng::Vec2 BoardToScreen(eng::Vec2 world) { return ui::WorldToScreenPoint(SceneRoots::Instance().GetCamera(), world); }

bool IsGem(ItemType t) {
    switch (t) {
        case ItemType::GemRed:
        case ItemType::GemYellow:
        case ItemType::GemBlue:
        case ItemType::GemGreen:
        case ItemType::GemPurple:
        case ItemType::GemPink:
        case ItemType::GemCyan: return true;
        default: return false;
    }
}

struct CardStep {
    int id;
    const char* key;
};
// The ids have gaps (43 to 45 and 47), so a card is found by its id and not by its index.
constexpr CardStep kCards[] = {
    {14, "GuideCloneBubble"}, {15, "GuideLava"},         {16, "GuideLadyBug"},       {17, "GuideLighting"},
    {18, "GuideStone"},       {19, "GuideSlate"},        {20, "GuideBubbleBomb"},    {21, "GuideRandomColor"},
    {22, "GuideBigWeb"},      {23, "GuideMonkey"},       {24, "GuideChameleon"},     {25, "GuideWoodenTribulus"},
    {26, "GuidePaintBottle"}, {27, "GuideAddMoves"},     {28, "GuideLightingPlus"},  {29, "GuideWeb"},
    {30, "GuideIceBall"},     {31, "GuideMagicLamp"},    {32, "GuideBlackHole"},     {33, "GuidePureBubble"},
    {34, "GuidePocket"},      {35, "GuideGrove"},        {36, "GuideDir"},           {37, "GuideRocketPlus"},
    {38, "GuideMagicBottle"}, {39, "GuidePiranha"},      {40, "GuideHalfBubble"},    {41, "GuidePropHorizon"},
    {42, "GuideItemHorizon"}, {46, "GuideOctopus"},      {48, "GuideTurntable"},     {49, "GuideMask"},
    {50, "GuideKey"}};

const CardStep* CardOf(int id) {
    for (const CardStep& c : kCards)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

// Ids 12 and 13 reuse the text and booster of 5 and 8 and differ from them only in the trailing
// flags. Ids without a step, such as 0, 9 to 11 and 43, fall through to the default step at the
// end.
MatchLogic::GuideStep MatchLogic::GuideStepOf(int id) {
    switch (id) {
        case 1: return {GuideKind::Sweep, UIId::GuideTransparent, "GuideBaseRule", {0, 278}};
        case 2: return {GuideKind::Line, UIId::GuideTransparent, "GuideBounce", {0, 350}};
        case 3: return {GuideKind::Swap, UIId::GuideOk, "GuideSwitch", {0, 200}};
        case 4: return {GuideKind::Gems, UIId::GuideOk, "GuideGems", {0, -200}};
        case 5: return {GuideKind::Booster, UIId::GuideOk, "GuideBomb", {}, MatchPropKind::Bomb, true};
        case 6: return {GuideKind::Booster, UIId::GuideOk, "GuideSame", {}, MatchPropKind::Same, true};
        case 7: return {GuideKind::Booster, UIId::GuideOk, "GuideHorizon", {}, MatchPropKind::Horizon, true};
        case 8: return {GuideKind::Booster, UIId::GuideOk, "GuideRocket", {}, MatchPropKind::Rocket, true};
        case 12: return {GuideKind::Booster, UIId::GuideOk, "GuideBomb", {}, MatchPropKind::Bomb, false, false};
        case 13: return {GuideKind::Booster, UIId::GuideOk, "GuideRocket", {}, MatchPropKind::Rocket, true, false};
        default: break;
    }
    // Cards up to 42 number their picture from the id: 14 gives 1 and 42 gives 29. Later cards,
    // such as 46, pass 0.
    if (const CardStep* card = CardOf(id))
        return {GuideKind::Card, UIId::GuideIntroduce, card->key, {}, MatchPropKind::None, false, true,
                id <= 42 ? id - 13 : 0};
    return {};
}

// Opens the overlay of the level's step and finishes once that overlay is closed or the board is
// gone, so whoever awaits it resumes in both cases. A replay or an id without a step finishes at
// once.
eng::Routine MatchLogic::_guideRoutine() {
    if (IsReplaying) co_return;
    const int id = _guideId;
    const GuideStep step = GuideStepOf(id);
    if (step.Kind == GuideKind::None) co_return;
    // Marked before anything opens, so the step counts even if the overlay fails to open or the
    // player leaves in the middle of it. _guideId stays set, so IsGuideProp keeps answering for
    // the rest of this match.
    if (step.Completes) PlayerDataMgr::Instance().CompleteGuide(id);
    // ClearMatch can destroy the grid while this routine is suspended; the token tells that, where
    // a raw pointer would dangle.
    const BoardToken board(_grid.get());
    UIMgr& mgr = UIMgr::Instance();
    auto openWhileBoard = [&board, &mgr](UIId view) { return board && mgr.IsUIOpen(view); };

    switch (step.Kind) {
        case GuideKind::Sweep:
        case GuideKind::Line: {
            if (!Shooter()) co_return;
            // Shared ownership, because the tween's callback keeps its own copy and must not
            // depend on this frame.
            auto hand = std::make_shared<GuideHand>();
            hand->centre = ShooterPos(*this);
            HandTween demo;
            if (step.Kind == GuideKind::Sweep) {
                hand->angle = kSweepAngle;
                demo.tween = tw::Float(kSweepAngle, -kSweepAngle, kHandSeconds, [hand](float a) {
                    hand->angle = a;
                    // Angle 0 is straight above the shooter and positive angles lie to its left:
                    // with radius R, angle 0 gives (x, y + R) and a quarter turn gives (x - R, y).
                    MoveHand({hand->centre.x - kSweepRadius * std::sin(a), hand->centre.y + kSweepRadius * std::cos(a)});
                });
                demo.tween.SetEase(eng::Ease::InOutSine);
            } else {
                hand->start = hand->centre + kLineStart;
                hand->end = hand->centre + kLineEnd;
                demo.tween = tw::Float(0.0f, 1.0f, kHandSeconds, [hand](float t) {
                    // Keeps the hand on the segment: a t of 1.2 counts as 1, and 0.5 gives the
                    // midpoint of start and end.
                    hand->progress = t < 0 ? 0 : (t > 1 ? 1 : t);
                    MoveHand(hand->start + (hand->end - hand->start) * hand->progress);
                });
                demo.tween.SetEase(eng::Ease::Linear);
            }
            // Runs back and forth without end, so only a kill stops it. If Open fails below,
            // leaving the scope does that.
            demo.tween.SetLoops(-1, eng::LoopType::Yoyo);
            if (!mgr.Open(UIId::GuideTransparent, MakeUIArgs(std::string(step.Key), step.BubblePos))) co_return;
            eng::WaitAwaiter closed = eng::WaitWhile([&] { return openWhileBoard(UIId::GuideTransparent); });
            co_await closed;
            // Must come before the aim is put back, or the tween's next update would move it away
            // again.
            demo.Kill();
            if (board) ShootManager::Instance().AimAtPoint(hand->centre);
            co_return;
        }
        case GuideKind::Swap: {
            eng::Node* shooter = Shooter();
            if (!shooter) co_return;
            GuideHole hole;
            hole.ScreenPos = BoardToScreen(shooter->position().xy());
            hole.Size = {200, 200};
            hole.Shape = GuideMaskShape::Circle;
            // The last argument of Open below hides the OK button, so this tap is what swaps the
            // bubbles, closes the overlay and lets the wait at the end finish.
            hole.OnClick = [] {
                ShootManager::Instance().Switch();
                UIMgr::Instance().Close(UIId::GuideOk);
            };
            const eng::Vec2 handAt = hole.ScreenPos;
            if (!mgr.Open(UIId::GuideOk, MakeUIArgs(std::string(step.Key), step.BubblePos, std::vector<GuideHole>{hole},
                                                    true, handAt, true)))
                co_return;
            break;
        }
        case GuideKind::Gems: {
            std::vector<GuideHole> holes;
            if (BubbleGrid* grid = board.Get()) {
                // Cells without an item are passed over. If no gem is found, the overlay still
                // opens, without holes, and its OK button closes it.
                CellGroup* gems = grid->FindCells([](BubbleCell* cell) {
                    const Item* item = cell->GetItem();
                    return item && IsGem(item->GetItemType());
                });
                for (BubbleCell* cell : gems->Cells) {
                    BubbleCellView* view = cell->GetView();
                    if (!view) continue;
                    GuideHole hole;
                    hole.ScreenPos = BoardToScreen(view->node()->position().xy());
                    hole.Size = {78, 78};
                    hole.Shape = GuideMaskShape::Circle;
                    hole.OnClick = [] { UIMgr::Instance().Close(UIId::GuideOk); };
                    holes.push_back(std::move(hole));
                }
                // The holes hold copied screen positions and no cells, so the group can go back
                // before the overlay opens.
                CellGroup::Release(gems);
            }
            if (!mgr.Open(UIId::GuideOk,
                          MakeUIArgs(std::string(step.Key), step.BubblePos, holes, false, eng::Vec2{0, 0}, false)))
                co_return;
            break;
        }
        case GuideKind::Booster: {
            // The booster routine opens its own overlay and waits for it, so this case returns
            // past the shared wait below.
            eng::Routine booster = _boosterGuideRoutine(step.Prop, std::string(step.Key), step.HideOk);
            co_await booster;
            co_return;
        }
        case GuideKind::Card:
            if (!mgr.Open(UIId::GuideIntroduce, MakeUIArgs(std::string(step.Key), step.Picture))) co_return;
            break;
        case GuideKind::None: co_return;
    }
    // Swap, gems and cards end here. step.View has to name the view the case opened, or the wait
    // would watch the wrong one.
    eng::WaitAwaiter closed = eng::WaitWhile([&] { return openWhileBoard(step.View); });
    co_await closed;
}

// Used by the level's booster steps and by the full bar step. The key is taken by value because
// the routine suspends and a reference to a caller's temporary string would not last. Without an
// open HUD or a button for this kind it ends without showing anything.
eng::Routine MatchLogic::_boosterGuideRoutine(MatchPropKind kind, std::string key, bool hideOk) {
    const BoardToken board(_grid.get());
    UIMgr& mgr = UIMgr::Instance();
    UICtrlBase* hud = mgr.GetCtrl(UIId::Match);
    auto* view = hud && hud->IsOpen ? dynamic_cast<UIMatchView*>(hud->GetView()) : nullptr;
    UIMatchProp* button = view ? view->GetMatchProp(kind) : nullptr;
    if (!button) co_return;
    const eng::Camera* uiCam = UIViewRoot::Instance ? UIViewRoot::Instance->GetUICamera() : nullptr;
    GuideHole hole;
    hole.ScreenPos = ui::WorldToScreenPoint(uiCam, button->node()->position().xy());
    // Stays zero when the HUD has no RectTransform; the arrow is then placed from the origin.
    eng::Vec2 local{};
    if (ui::RectTransform* hudRect = ui::RectTransform::Of(view->node()))
        ui::ScreenPointToLocalPointInRectangle(*hudRect, hole.ScreenPos, uiCam, local);
    ui::RectTransform* buttonRect = ui::RectTransform::Of(button->node());
    hole.Size = {150, 150};
    hole.Shape = GuideMaskShape::Circle;
    hole.HasArrow = true;
    // The arrow is given in the HUD's local space, unlike ScreenPos, and sits half the button's
    // height above its centre: a height of 160 lifts it by 80.
    hole.ArrowPos = local + eng::Vec2{0, buttonRect ? buttonRect->sizeDelta().y * 0.5f : 0};
    eng::Ref<UIMatchProp> ref(button);
    // Captures by value, since the overlay holds the callback and it must not refer to this
    // routine's frame.
    hole.OnClick = [ref, kind, board] {
        UIMatchProp* prop = ref.get();
        // A button gone with its HUD, or a board cleared meanwhile, loads nothing; the overlay
        // still goes, or a step without OK could never be left.
        if (!prop || !board) {
            UIMgr::Instance().Close(UIId::GuideOk);
            return;
        }
        // IsFull is read at the tap, not when the overlay opened, so the booster loads with the
        // bar's state at that moment.
        ShootManager::Instance().UseProp(kind, true, prop->IsFull());
        UIMgr::Instance().Close(UIId::GuideOk);
        if (kind == MatchPropKind::Rocket) AdjustMgr::Instance().LogEventOnce("1_energyrocket_item_use_act");
        if (kind == MatchPropKind::Bomb) AdjustMgr::Instance().LogEventOnce("1_energybomb_item_use_act");
    };
    if (!mgr.Open(UIId::GuideOk, MakeUIArgs(key, eng::Vec2{0, 0}, std::vector<GuideHole>{hole}, false, eng::Vec2{0, 0}, hideOk)))
        co_return;
    eng::WaitAwaiter closed = eng::WaitWhile([&board, &mgr] { return board && mgr.IsUIOpen(UIId::GuideOk); });
    co_await closed;
}

// Waits for a quiet moment in play, then runs the booster step. It marks no guide as completed
// itself.
eng::Routine MatchLogic::_fullBarGuideRoutine(MatchPropKind kind) {
    const BoardToken board(_grid.get());
    // Bars fill while a turn runs, when the shooter takes no booster.
    eng::WaitAwaiter idle = eng::WaitWhile([this, &board] {
        // Fetched anew at each check, because the board may be destroyed between two of them.
        BubbleGrid* grid = board.Get();
        // Keeps waiting before play starts, while the board holds locks and while the shooter's
        // queue is busy. A missing board or the End state stops the wait, as no quiet moment would
        // follow.
        return grid && _state != MatchState::End &&
               (_state != MatchState::Play || grid->GetLockCount() > 0 || ShootManager::Instance().IsQueueBusy());
    });
    co_await idle;
    // The wait also ends for a lost board or a finished match, and neither may show the step.
    if (!board || _state != MatchState::Play) co_return;
    // Every kind other than Bomb gets the rocket text. OK is hidden, so the step is left by
    // tapping the button.
    eng::Routine step = _boosterGuideRoutine(kind, kind == MatchPropKind::Bomb ? "GuideBombFull" : "GuideRocketFull", true);
    co_await step;
}
