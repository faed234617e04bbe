// After a won level: the celebration, the board's drop, the moves left thrown as bonus bubbles
// (gold flights in a gold level, the drill character's show in a drill level), the stars and
// their records, and the victory screen.
#include <algorithm>
#include <cmath>
#include <memory>

#include "board/BoardLock.h"
#include "board/BubbleGrid.h"
#include "board/ItemMgr.h"
#include "board/ItemPool.h"
#include "board/ItemScope.h"
#include "board/ItemType.h"
#include "board/ParticleMgr.h"
#include "core/FpsCounter.h"
#include "core/GameUtil.h"
#include "core/PlayerDataMgr.h"
#include "core/RandomUtil.h"
#include "core/ResRef.h"
#include "core/SortingLayers.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenBuilders.h"
#include "items/AlienItem.h"
#include "items/BubbleItem.h"
#include "match/MatchLogic.h"
#include "match/ShootManager.h"
#include "platform/AdjustMgr.h"
#include "platform/SDKInterface.h"
#include "ui/UIMatchView.h"
#include "ui/UIMgr.h"

// The moves bonus's shared record: bubbles in the air and where they are thrown from.
struct MatchLogic::BonusThrows {
    // Rises by one for each throw and falls once per flight, landed or killed. The bonus routine
    // waits for zero, so an uneven count would hold up the victory.
    int inAir = 0;
    // Thrown bubbles whose move still shows: each lands as one move less and 500 points more.
    int movesInAir = 0;
    // Taken once when the bonus starts, so every bubble leaves from the same point even if the
    // shooter moves meanwhile.
    eng::Vec3 launch{};
};

namespace {

// The board of the match while it is neither cleared nor restarted.
bool Alive(const BoardToken& board) { return static_cast<bool>(board); }

}  // namespace

// Runs exactly one of three endings. The mode is tested before the goal, so a drill level takes
// the drill ending whatever its goal is. Each branch sits in a named local, which keeps it alive
// in this coroutine's frame while it is awaited.
eng::Routine MatchLogic::_victoryRoutine() {
    SoundMgr::Instance().PauseMusic(true);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_WIN, 0.01f, 1.0f);
    _playBirdAnim(1);
    if (_mode == LevelMode::Drill) {
        eng::Routine branch = _drillVictoryRoutine();
        co_await branch;
    } else if (_goalKind == CollectType::Gold) {
        eng::Routine branch = _goldVictoryRoutine();
        co_await branch;
    } else {
        eng::Routine branch = _levelVictoryRoutine();
        co_await branch;
    }
}

void MatchLogic::_recordLevelWin(int stars) {
    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // What a win records commits as one: a kill leaves the level won or not yet won.
    PlayerDataMgr::Batch batch;
    // Compared before the stars are stored, so the answer cannot depend on what storing them
    // changes. With a max level of 12, winning level 12 counts as first, while replaying level 5
    // only stores its stars.
    const bool first = _level == player.GetMaxLevel();
    if (first) {
        _addCollectActivityProgress();
        _addSeasonMedals();
    }
    player.SetLevelStars(_level, stars);
    if (first) AdjustMgr::Instance().LogCoinBracket(_level);
}

// Each step waits for the one before: the alien's flight, the falling board, the bonus, then
// stars, records and screen. The board can go during any wait, so the token is tested again before
// the match is touched.
eng::Routine MatchLogic::_levelVictoryRoutine() {
    const BoardToken board(_grid.get());
    if (auto* alien = static_cast<AlienItem*>(Alien())) {
        alien->FlyToGoal();
        // The flight is followed through the board's lock count. A board that disappears ends the
        // wait too, otherwise the routine would hang on a count nobody lowers.
        eng::WaitAwaiter flight = eng::WaitWhile([board] { return Alive(board) && board.Get()->GetLockCount() > 0; });
        co_await flight;
    }
    if (BubbleGrid* grid = board.Get()) {
        int16_t counter = 0;
        grid->ForEachItem([&counter](Item* item) { item->Drop(counter, 0, 1); }, ItemScope::JustCurItem);
    }
    eng::WaitAwaiter falls = eng::WaitWhile([board] { return Alive(board) && board.Get()->GetFallCount() > 0; });
    co_await falls;
    if (!Alive(board)) co_return;
    const float logoDelay = ResRef::GetConfigFloat("ShowLogoDelay");
    // The configured delay comes on top of the fixed second below: a ShowLogoDelay of 0.5 gives
    // 1.5 seconds in all, while HideLogo set or a delay of zero leaves just the one.
    if (ResRef::GetConfigInt("HideLogo") == 0 && logoDelay > 0) co_await eng::WaitSeconds(logoDelay);
    co_await eng::WaitSeconds(1.0f);
    if (!Alive(board)) co_return;
    eng::Routine bonus = _movesBonusRoutine();
    co_await bonus;
    if (!Alive(board)) co_return;

    PlayerDataMgr& player = PlayerDataMgr::Instance();
    // Must come after the bonus, whose points are part of _score. A score of 4500 against a
    // maximum of 6000 gives the ratio 0.75; the floor of 1 keeps a zero maximum from dividing by
    // zero.
    const int stars = GameUtil::GetStarsOfRatio(static_cast<float>(_score) / static_cast<float>(std::max(1, _maxScore)));
    // Read before _recordLevelWin stores the new stars; afterwards the old count could no longer
    // be told from the new one.
    const int before = player.GetLevelStars(_level);
    // Recorded and tracked before the star animation, so a player who leaves while the stars play
    // has already been credited.
    _recordLevelWin(stars);
    SDKInterface::TrackTA("dungeon_completed", _completedPayload(stars));
    // Holds from level 15 on, and only when the level had no star yet: 0 before and 2 now makes
    // the offer, 1 before and 3 now does not.
    const bool bankOffer = _level > 14 && before < 1 && stars - before >= 1;
    eng::Routine starAnim = _waitStarAnim();
    co_await starAnim;
    if (bankOffer) {
        UIMgr::Instance().Open(UIId::GetBankCoin, MakeUIArgs(stars));
        eng::Routine bank = GameUtil::WaitUIClosed(UIId::GetBankCoin);
        co_await bank;
    }
    if (!Alive(board)) co_return;
    UIMgr::Instance().Open(UIId::Victory, MakeUIArgs(_difficulty, _level, stars, _score, false, false));
}

eng::Routine MatchLogic::_goldVictoryRoutine() {
    const BoardToken board(_grid.get());
    // Falling bubbles and collected gold may still be under way when the level is won; the moves
    // are thrown only after both counts are zero.
    eng::WaitAwaiter settle = eng::WaitWhile([board] {
        BubbleGrid* grid = board.Get();
        return grid && (grid->GetFallCount() > 0 || grid->GetCollectFlyCount() > 0);
    });
    co_await settle;
    if (!Alive(board)) co_return;
    eng::Routine moves = _goldMovesRoutine();
    co_await moves;
    // The gold thrown for the moves may still be flying. _targetLeft is read for the record below
    // only once these flights are over.
    eng::WaitAwaiter flights = eng::WaitWhile([board] { return Alive(board) && board.Get()->GetCollectFlyCount() > 0; });
    co_await flights;
    if (!Alive(board)) co_return;
    {
        // The block ends the batch's life before the star animation, so it is not held open across
        // a co_await.
        PlayerDataMgr::Batch batch;  // the coins waiting and the level done, as one
        PlayerDataMgr::Instance().MarkGoldLevel(_realLevel, _targetLeft);
    }
    const int stars = GameUtil::GetStarsOfRatio(static_cast<float>(_score) / static_cast<float>(std::max(1, _maxScore)));
    eng::Routine starAnim = _waitStarAnim();
    co_await starAnim;
    if (!Alive(board)) co_return;
    SDKInterface::TrackTA("dungeon_completed", _completedPayload(stars));
    // Gold levels pass _targetLeft where a normal level passes its score, and true as the last
    // argument. Both endings open the same screen, so the two argument lists must keep the same
    // order.
    UIMgr::Instance().Open(UIId::Victory, MakeUIArgs(_difficulty, _level, stars, _targetLeft, false, true));
}

eng::Routine MatchLogic::_drillVictoryRoutine() {
    const BoardToken board(_grid.get());
    // A match cleared or restarted meanwhile ends the branch without touching the next one.
    auto gone = [board, had = static_cast<bool>(board)] { return had && !Alive(board); };
    // With no board at the start, had stays false and gone() never turns true; the two waits below
    // then end through their flags alone.
    if (board) {
        eng::WaitAwaiter flights = eng::WaitWhile([board] { return Alive(board) && board.Get()->GetCollectFlyCount() > 0; });
        co_await flights;
    }
    // The HUD's stop button sets DrillStopPressed; its character's win show calls DrillOverDone.
    DrillStopPressed = false;
    // Sent after the flag is cleared: an old press cannot end the wait, and a press made in answer
    // to this event is not lost.
    ZEventSystem::Dispatch(EventType::OnShowStopDrillHint, true);
    eng::WaitAwaiter stop = eng::WaitUntil([this, gone] { return DrillStopPressed || gone(); });
    co_await stop;
    if (gone()) co_return;
    PlayerDataMgr::Instance().AddGameLevel(_realLevel);
    ZEventSystem::Dispatch(EventType::OnShowStopDrillHint, false);
    // Set before the event goes out. If a listener finished the show inside the dispatch, setting
    // the flag afterwards would undo that and the wait would not end.
    _drillOverWait = true;
    ZEventSystem::Dispatch(EventType::OnDrillGameOver, true);
    eng::WaitAwaiter show = eng::WaitWhile([this, gone] { return _drillOverWait && !gone(); });
    co_await show;
    if (gone()) co_return;
    // A drill win always reports 3 stars; no score ratio is worked out here.
    SDKInterface::TrackTA("dungeon_completed", _completedPayload(3));
    UIMgr::Instance().Open(UIId::GameVictory, MakeUIArgs(30));
}

eng::Routine MatchLogic::_movesBonusRoutine() {
    const BoardToken board(_grid.get());
    ShootManager::Instance().ClearQueue();
    // Cleared at the start so that a skip from an earlier bonus does not convert these moves at
    // once.
    _skipBonus = false;
    ZEventSystem::Dispatch(EventType::OnStartPlayMoves);
    // Fixed before the loop because _moves falls as bubbles land. Testing i against the live value
    // would stop the throwing early.
    const int n = _moves;
    auto throws = std::make_shared<BonusThrows>();
    eng::Node* shooter = _shooter.get();
    throws->launch = (shooter ? shooter->position() : eng::Vec3{}) + ShootManager::Instance().GetLaunchOffset();
    // A skip converts what is left at once: the moves of the bubbles in the air go with it, their
    // points still come as they land.
    auto skipped = [this, throws] {
        if (!_skipBonus || throws->movesInAir == 0) return;
        // With 10 moves, 8 thrown and 4 landed, 6 moves show and 4 bubbles fly. A skip drops the
        // count to 2 here, and the loop's last two rounds bring it to 0.
        SetMoves(std::max(0, _moves - throws->movesInAir));
        throws->movesInAir = 0;
    };
    for (int i = 0; i < n; ++i) {
        if (!Alive(board)) co_return;
        // This path has no wait, so after a skip all remaining moves turn into points within one
        // frame.
        if (_skipBonus) {
            skipped();
            SetMoves(_moves - 1);
            AddScore(kBonusScore);
            continue;
        }
        // The move counts down when its bubble lands, with the bubble's points, so the moves
        // shown and the score follow the landings together.
        _throwBonusBubble(throws);
        // The yield on even rounds gives one bubble in the first frame and two in each later one:
        // 5 moves go out as 1, 2 and 2.
        if (i % 2 == 0) co_await eng::NextFrame();
    }
    while (Alive(board) && throws->inAir > 0) {
        // Called here as well, since the player may skip after the last throw, when the loop above
        // no longer looks at the flag.
        skipped();
        co_await eng::NextFrame();
    }
    co_await eng::WaitSeconds(0.35f);
    ZEventSystem::Dispatch(EventType::OnStopPlayMoves);
}

// The callbacks hold the shared record, so it outlives the bonus routine if that ends while
// bubbles still fly.
void MatchLogic::_throwBonusBubble(const std::shared_ptr<BonusThrows>& throws) {
    const ItemType type = PlainBubbleOf(static_cast<BubbleColor>(eng::Random::Range(1, 8)));  // Red..Cyan
    Item* item = ItemMgr::CreateItemInCell(type, nullptr);
    eng::Node* view = item ? item->GetView() : nullptr;
    if (!view) {
        // Nothing to throw: the move turns into its points at once.
        if (item) ItemPool::Recycle(item);
        SetMoves(std::max(0, _moves - 1));
        AddScore(kBonusScore);
        return;
    }
    const eng::Vec3 l = throws->launch;
    item->SetSortingLayer(SortingLayers::GetDrop());
    view->setPosition(l);
    const float vx = eng::Random::Range(-3.0f, 3.0f);
    const float vy = eng::Random::Range(11.0f, 13.0f);
    const float tu = vy / 9.8f;
    // Time to the peak and its height under gravity 9.8. For vy = 11.76, tu is 1.2 s and h is
    // 14.112 - 7.056 = 7.056.
    const float h = vy * tu - tu * (tu * 4.9f);
    const float xu = vx * tu;
    // The end point stays at or below 80 percent of the peak, so the bubble visibly falls and the
    // square root below gets a positive value. With h = 7.056 the cap is about 5.64.
    const float e = std::min(eng::Random::Range(2.0f, 6.0f), 0.8f * h);
    // Time to fall from h to e: with h = 7.056 and e = 2.156 the drop is 4.9, which takes 1
    // second.
    const float td = std::sqrt((h - e) / 4.9f);
    // Sideways speed is limited to 1 on the way down. For vx = 2 and the times above, xu is 2.4
    // and xe is 3.4.
    const float xe = xu + std::clamp(vx, -1.0f, 1.0f) * td;
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_SHOOT_BUBBLE, 0.1f, 1.0f);
    ++throws->inAir;
    ++throws->movesInAir;

    // The flight takes half the time of the physical arc.
    eng::Tween rise = eng::tw::MoveY(view, l.y + h, tu * 0.5f);
    rise.SetEase(eng::Ease::OutQuad);
    eng::Tween riseX = eng::tw::MoveX(view, l.x + xu, tu * 0.5f);
    riseX.SetEase(eng::Ease::Linear);
    eng::Tween fall = eng::tw::MoveY(view, l.y + e, td * 0.5f);
    fall.SetEase(eng::Ease::InQuad);
    eng::Tween fallX = eng::tw::MoveX(view, l.x + xe, td * 0.5f);
    fallX.SetEase(eng::Ease::Linear);
    eng::Sequence seq = eng::tw::NewSequence();
    // Each Join runs beside the Append before it, so height and sideways motion share a leg. Eased
    // height over linear x draws the arc: slowing up to the peak, speeding up after it.
    seq.Append(rise).Join(riseX).Append(fall).Join(fallX);
    // The flight outlasts this call and the item may be gone when it ends, so the callback asks
    // the token instead of keeping the bare pointer.
    const ItemToken token(item);
    const eng::Vec3 end{l.x + xe, l.y + e, l.z};
    // Whatever happens to the bubble, it leaves the air once: a match cleared meanwhile kills
    // the flight without completing it.
    auto landed = std::make_shared<bool>(false);
    auto land = [throws, landed] {
        if (*landed) return false;
        *landed = true;
        --throws->inAir;
        return true;
    };
    seq.OnComplete([land, token, end, throws] {
        if (!land()) return;
        MatchLogic& match = MatchLogic::Instance();
        // A skip has already taken these moves and zeroed the count; lowering the moves again
        // would take them twice.
        if (throws->movesInAir > 0) {
            --throws->movesInAir;
            match.SetMoves(std::max(0, match.Moves() - 1));
        }
        Item* bubble = token.Get();
        if (!bubble) {
            // The points belong to the move, so they are paid even when the bubble itself no
            // longer exists.
            match.AddScore(kBonusScore);
            return;
        }
        // The effect is read while the bubble is still ours; after Recycle it belongs to the pool,
        // which is why the effect also plays at the stored end point.
        const auto* colored = dynamic_cast<const BubbleItem*>(bubble);
        const PrefabName effect = colored ? colored->GetColorEffect() : PrefabName::None;
        bubble->AddScore(kBonusScore);
        ItemPool::Recycle(bubble);
        if (effect != PrefabName::None) ParticleMgr::Instance().PlayAtPos(end, effect, 1);
        SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_BUBBLE_ELIMINATE, 0.05f, 1.0f);
    });
    // A killed flight leaves the air without points or a move. After a normal landing the shared
    // flag makes this call do nothing.
    seq.OnKill([land] { land(); });
}

eng::Routine MatchLogic::_goldMovesRoutine() {
    const BoardToken board(_grid.get());
    ShootManager::Instance().ClearQueue();
    _skipBonus = false;
    ZEventSystem::Dispatch(EventType::OnStartPlayMoves);
    const int n = _moves;
    for (int i = 0; i < n; ++i) {
        if (!Alive(board)) co_return;
        if (_skipBonus) {
            // A skipped move is settled here by hand: one move less and one gold more. Gold
            // already sent is left to its own landing.
            SetMoves(_moves - 1);
            ++_targetLeft;
            continue;
        }
        eng::Node* shooter = _shooter.get();
        // Only announces the throw; neither _moves nor _targetLeft changes here, unlike on the
        // skip path.
        ZEventSystem::Dispatch(EventType::PlayGoldMoves, shooter ? shooter->position() : eng::Vec3{});
        co_await eng::WaitSeconds(0.13f);
    }
    // The HUD lowers the moves as each gold lands.
    eng::WaitAwaiter landing = eng::WaitWhile([this, board] { return Alive(board) && _moves > 0; });
    co_await landing;
    if (!Alive(board)) co_return;
    ZEventSystem::Dispatch(EventType::OnStopPlayMoves);
}

eng::Routine MatchLogic::_waitStarAnim() {
    UICtrlBase* ctrl = UIMgr::Instance().GetCtrl(UIId::Match);
    auto* view = ctrl ? dynamic_cast<UIMatchView*>(ctrl->GetView()) : nullptr;
    if (!view) co_return;
    // The reference turns null if the view is destroyed during the wait, which ends the wait
    // instead of reading a dead view. Without a match view the routine returns at once.
    const eng::Ref<UIMatchView> hud(view);
    eng::WaitAwaiter stars = eng::WaitWhile([hud] { return hud && hud->HasPendingStars(); });
    co_await stars;
}

TAProperties MatchLogic::_resultPayload() const {
    TAProperties props = _enterPayload();
    props.Set("item_in_1", Counters.BombShots)
        .Set("item_in_2", Counters.SameShots)
        .Set("item_in_3", Counters.HorizonShots)
        .Set("item_in_4", Counters.RocketShots)
        .Set("item_in_1_create", Counters.BombCharged)
        .Set("item_in_4_create", Counters.RocketCharged)
        .Set("item_in_1_use", Counters.BombChargedUses)
        .Set("item_in_4_use", Counters.RocketChargedUses);
    // Shares are whole percents rounded down: 3 swaps in 8 shots give 37. Without a shot the swap
    // share is 0 and the clean share 100, and nothing is divided by zero.
    const int shots = Counters.ShotsTaken;
    props.Set("exchanges_count", shots > 0 ? Counters.SwapShots * 100 / shots : 0)
        .Set("clean_ratio", shots > 0 ? Counters.CleanShots * 100 / shots : 100)
        .Set("cost_step", shots)
        .Set("remain_step", Counters.MovesLeftAtWin)
        .Set("score", _score)
        .Set("dungeon_time", static_cast<int>(eng::Time::time() - StartTime));
    // Although the method is const, building the payload stops the FPS record, so call it only
    // when the match is over.
    const FpsCounter::Record fps = FpsCounter::Instance().StopRecord();
    props.Set("min_fps", fps.min).Set("max_fps", fps.max).Set("avg_fps", fps.average).Set("best_ball_count", Counters.AdvisorPicks);
    return props;
}

TAProperties MatchLogic::_completedPayload(int stars) const {
    TAProperties props = _resultPayload();
    props.Set("star_num", stars);
    return props;
}
