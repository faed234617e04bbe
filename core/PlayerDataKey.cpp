/*
 * Turns a PlayerDataKey into its text name by using the enumerator's numeric value as an index
 * into a constant table. PlayerDataMgr describes these names as its store keys, with a season
 * suffix added for per-season values, so the table is part of the saved-data format as well as a
 * source of readable text.
 */
#include "core/PlayerDataKey.h"

namespace {
// Position decides the match: "None" sits at 0, "HasInit" at 1, "PropCoin" at 2. Inserting,
// removing or reordering an entry shifts the name of every later key. Spelling counts too: a
// renamed entry looks up a different store key, and the value saved under the old one is no longer
// found.
constexpr const char* kNames[] = {
    "None", "HasInit", "PropCoin", "LevelStars", "PropPreBall3", "PropPreRocket", "PropPreMove3",
    "PropMatchBomb", "PropMatchSame", "PropMatchHorizon", "PropMatchRocket", "GuideData",
    "BankCoin", "LastSignTime", "SignIndex", "SpinAdTime", "SpinAdTimes", "LastActivityResetTime",
    "VideoAward1Time", "VideoAward2Time", "VideoAward2Times", "VideoAward3Time", "VideoAward3Times",
    "VideoAward4Times", "StarCollect", "DontGiveUpUnlock", "RefuseAddMoveTimes", "PopGiftTime",
    "PopDontGiveUpTimes", "PiggyBankMax", "UnlockGift", "NotFirstGift", "CurGiftIndex",
    "GiftHideTime", "GiftShowTime", "GiftPopTimes", "CloseShopTimes", "CloseAddMoveTimes",
    "ShowInsertAdTimes", "ShowRemoveAdTime", "ShowRemoveAdTimes", "CurrentLanguage", "MuteSound",
    "MuteMusic", "AcceptPrivacyPolocy", "PopRateLevel", "HasRate", "NotFirstApp", "LastLoginTime",
    "ComebackBubble", "AppOpenTimes", "ActiveDays", "FirstOpenAppTime", "FirstOpenAppRealTime",
    "TodayGameTime", "TotalGameTime", "TodayLevelPass", "PayCount", "LevelEnter", "TotalPay",
    "MaxPay", "PayOrderTime", "PayOrderPrice", "HasRemoveAds", "AdjustEventSingle",
    "AdjustEventDaily", "HasLoggedPiggyPay", "HasLoggedLoadingTime", "LevelFailedTimes",
    "EditorLastLevel", "ShowFPS", "ShowDebugInfo", "DebugShowFunc", "UsedSeed", "AuthorName",
    "GoldLevel", "GoldLevelGold", "SpinOpenTimes", "LimitPropPreBall3", "LimitPropPreRocket",
    "LimitPropPreMove3", "LimitMatchPropBomb", "LimitMatchPropSame", "LimitMatchPropHorizon",
    "LimitMatchPropRocket", "LimitDoubleBubble", "LimitDoubleStar", "LimitRevive",
    "LimitDoubleMedal", "ReviveTicket", "ActivityCollectType", "ActivityCollectCount",
    "ActivityCollectTypeTmp", "ActivityCollectCountTmp", "ActivityCollectCycle",
    "ActivityCollectTask", "ActivityStarBoxAward", "ActivityLevelBoxAward",
    "ActivityCollectEndTime", "ActivityCollectStartTime", "ActivityCollectState",
    "ShouldCheckDoubleCollect", "HasLearnedBomb", "HasLearnedRocket", "HasOpenedVideoAward",
    "PiggyBankMaxLevel", "GetLevelBoxTimes", "FirstTimeSpin", "CollectActivityTotalCycles",
    "GameLevel", "SeasonCollectItemTmp", "SeasonCollectCountTmp", "SeasonCollectItem",
    "SeasonCollectCount", "SeasonCollectShowCount", "SeasonCycleIndex", "SeasonTaskIndex",
    "SeasonStartTime", "SeasonEndTime", "SeasonState", "SeasonAwardState", "SeasonTotalCycle",
    "SeasonPremium", "SeasonIDRecord", "SeasonPremiumBuyCount", "AbTestConfigType",
    "DebugShowSmartHint", "NewbieGiftHideTime", "ShowLogType", "PlayerGrade", "ServerPlayerGrade",
    "ChangePlayerGradeFromLevel",
};
}  // namespace

// The result points to a string literal, so it stays valid for the whole run and callers must not
// free it.
const char* ToString(PlayerDataKey v) {
    int i = static_cast<int>(v);
    // The range test runs before the table is read: 2 gives "PropCoin", while -1 or
    // kPlayerDataKeyCount itself gives empty text, not a null pointer.
    return i >= 0 && i < kPlayerDataKeyCount ? kNames[i] : "";
}
