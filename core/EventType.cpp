/*
 * Holds the name table of the event ids and generates from it the functions that turn an id into
 * its name and a name into its id.
 */
#include "core/EventType.h"

#define ROW(member) BG_ENUM_NAME(EventType, member)

namespace {
// The rows run from 0 to 49 in value order without a gap, so ToString finds a name by index:
// ShowMoveLeft is 26 and sits in slot 26. Nothing forces a new member to get a row; without one,
// ToString returns "" for it and TryParse does not know its name.
const EnumName<EventType> kNames[] = {
    ROW(OnInitCollect),
    ROW(OnChangeCollectCount),
    ROW(OnScoreChange),
    ROW(OnAddScore),
    ROW(OnShowCombo),
    ROW(OnUseProp),
    ROW(OnAddMatchPropPro),
    ROW(OnUsePropOver),
    ROW(OnGameReset),
    ROW(OnGameDifficultyChange),
    ROW(OnEnterEditor),
    ROW(OnCalculateCollect),
    ROW(OnEditorDeleteConfig),
    ROW(OnHandlePreProp),
    ROW(OnStartPlayMoves),
    ROW(OnStopPlayMoves),
    ROW(OnRefreshMatchProp),
    ROW(OnUpdateGuideHand),
    ROW(OnRefreshMain),
    ROW(OnVideoAdOver),
    ROW(OnRefreshCoin),
    ROW(OnRefreshStarCollect),
    ROW(OnPaySuccess),
    ROW(OnDebugUnlockLv),
    ROW(OnDebugLocateLv),
    ROW(OnMatchPropFull),
    ROW(ShowMoveLeft),
    ROW(OnHandleComeback),
    ROW(OnHandleGameAd),
    ROW(OnDebugInfoRefreshState),
    ROW(OnRemoveAd),
    ROW(OnCreateMatch),
    ROW(OnEditorCollectTypeChange),
    ROW(OnEditorSave),
    ROW(PlayGoldMoves),
    ROW(OnEditorRefreshSeeds),
    ROW(OnRefreshCollectActivityShowState),
    ROW(OnCollectActivityShowAward),
    ROW(CheckCollectActivityClaimAward),
    ROW(ShowMatchPropArrow),
    ROW(OnUIDrillOffset),
    ROW(OnShowStopDrillHint),
    ROW(OnDrillGameOver),
    ROW(RefreshSeasonEntryState),
    ROW(CheckMainCollect),
    ROW(OnDebugTestTypeChange),
    ROW(OnShooterAim),
    ROW(OnDebugDrawLine),
    ROW(OnLevelBtnShake),
    ROW(OnMatchCheckBanner),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(EventType, kNames)
