#include "core/EventType.h"

namespace {
constexpr const char* kNames[] = {
    "OnInitCollect", "OnChangeCollectCount", "OnScoreChange", "OnAddScore", "OnShowCombo",
    "OnUseProp", "OnAddMatchPropPro", "OnUsePropOver", "OnGameReset", "OnGameDifficultyChange",
    "OnEnterEditor", "OnCalculateCollect", "OnEditorDeleteConfig", "OnHandlePreProp",
    "OnStartPlayMoves", "OnStopPlayMoves", "OnRefreshMatchProp", "OnUpdateGuideHand",
    "OnRefreshMain", "OnVideoAdOver", "OnRefreshCoin", "OnRefreshStarCollect", "OnPaySuccess",
    "OnDebugUnlockLv", "OnDebugLocateLv", "OnMatchPropFull", "ShowMoveLeft", "OnHandleComeback",
    "OnHandleGameAd", "OnDebugInfoRefreshState", "OnRemoveAd", "OnCreateMatch",
    "OnEditorCollectTypeChange", "OnEditorSave", "PlayGoldMoves", "OnEditorRefreshSeeds",
    "OnRefreshCollectActivityShowState", "OnCollectActivityShowAward",
    "CheckCollectActivityClaimAward", "ShowMatchPropArrow", "OnUIDrillOffset",
    "OnShowStopDrillHint", "OnDrillGameOver", "RefreshSeasonEntryState", "CheckMainCollect",
    "OnDebugTestTypeChange", "OnShooterAim", "OnDebugDrawLine", "OnLevelBtnShake",
    "OnMatchCheckBanner",
};
}  // namespace

const char* ToString(EventType v) {
    int i = static_cast<int>(v);
    return i >= 0 && i < kEventTypeCount ? kNames[i] : "";
}
