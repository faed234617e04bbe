/*
 * Defines the numeric ids of the game's events and declares the conversions between an id and its
 * name, which are generated from one table.
 */
#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The ids of the game's events (ZEventSystem); the values are fixed.
enum class EventType : int {
    // Each value is written out so that inserting or moving a line cannot renumber the others. The
    // first must match the first row of the name table, from which the direct lookup counts its
    // slots.
    OnInitCollect = 0,
    OnChangeCollectCount = 1,
    OnScoreChange = 2,
    OnAddScore = 3,
    OnShowCombo = 4,
    OnUseProp = 5,
    OnAddMatchPropPro = 6,
    OnUsePropOver = 7,
    OnGameReset = 8,
    OnGameDifficultyChange = 9,
    OnEnterEditor = 10,
    OnCalculateCollect = 11,
    OnEditorDeleteConfig = 12,
    OnHandlePreProp = 13,
    OnStartPlayMoves = 14,
    OnStopPlayMoves = 15,
    OnRefreshMatchProp = 16,
    OnUpdateGuideHand = 17,
    OnRefreshMain = 18,
    OnVideoAdOver = 19,
    OnRefreshCoin = 20,
    OnRefreshStarCollect = 21,
    OnPaySuccess = 22,
    OnDebugUnlockLv = 23,
    OnDebugLocateLv = 24,
    OnMatchPropFull = 25,
    ShowMoveLeft = 26,
    OnHandleComeback = 27,
    OnHandleGameAd = 28,
    OnDebugInfoRefreshState = 29,
    OnRemoveAd = 30,
    OnCreateMatch = 31,
    OnEditorCollectTypeChange = 32,
    OnEditorSave = 33,
    PlayGoldMoves = 34,
    OnEditorRefreshSeeds = 35,
    OnRefreshCollectActivityShowState = 36,
    OnCollectActivityShowAward = 37,
    CheckCollectActivityClaimAward = 38,
    ShowMatchPropArrow = 39,
    OnUIDrillOffset = 40,
    OnShowStopDrillHint = 41,
    OnDrillGameOver = 42,
    RefreshSeasonEntryState = 43,
    CheckMainCollect = 44,
    OnDebugTestTypeChange = 45,
    OnShooterAim = 46,
    OnDebugDrawLine = 47,
    OnLevelBtnShake = 48,
    // Continuing from here with 50, and adding the row at the end of the name table, keeps the
    // direct lookup working.
    OnMatchCheckBanner = 49,
};

const char* ToString(EventType value);
// Matches the exact spelling, so "onusepROP" fails and leaves out as it was.
bool TryParse(std::string_view name, EventType& out);
std::span<const EnumName<EventType>> EventTypeNames();
