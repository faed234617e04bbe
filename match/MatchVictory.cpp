// After a won level: the celebration, the moves bonus, the stars and the victory screen.
#include <algorithm>

#include "board/BoardLock.h"
#include "board/BubbleGrid.h"
#include "core/GameUtil.h"
#include "core/SoundMgr.h"
#include "match/MatchLogic.h"
#include "ui/UIMgr.h"

eng::Routine MatchLogic::_victoryRoutine() {
    // SEAM (victory): the celebration, the board's drop, the moves bonus (gold flights in gold
    // levels, the drill character's show in drill levels), the stars and their records. Until
    // then the level's screen opens once the board has settled.
    SoundMgr::Instance().PauseMusic(true);
    SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_WIN, 0.01f, 1.0f);
    _playBirdAnim(1);
    BoardToken board(_grid.get());
    co_await eng::WaitWhile([board] {
        BubbleGrid* grid = board.Get();
        return grid && (grid->GetLockCount() > 0 || grid->GetFallCount() > 0 || grid->GetCollectFlyCount() > 0);
    });
    if (!board) co_return;
    if (_mode == LevelMode::Drill) {
        UIMgr::Instance().Open(UIId::GameVictory, MakeUIArgs(30));
        co_return;
    }
    const int stars = GameUtil::GetStarsOfRatio(static_cast<float>(_score) / std::max(1, _maxScore));
    const bool gold = _goalKind == CollectType::Gold;
    UIMgr::Instance().Open(UIId::Victory, MakeUIArgs(_difficulty, _level, stars, gold ? _targetLeft : _score, false, gold));
}
