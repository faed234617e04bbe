#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// The screens of the game. Each value keys one record of the screen table and one controller
// of the view manager; the names are printed in the view manager's log lines.
enum class UIId : int {
    None = 0,
    GameBackGround = 1,
    Match = 2,
    Editor = 3,
    AddMoves = 4,
    Fail = 5,
    Victory = 6,
    GameSetting = 7,
    ExitGameConfirm = 8,
    Main = 9,
    Level = 10,
    Goal = 11,
    Setting = 12,
    Spin = 13,
    StarBox = 14,
    Everyday = 15,
    PiggyBank = 16,
    VideoAward = 17,
    StarRank = 18,
    LevelBox = 19,
    PropDescription = 20,
    Language = 21,
    ComeBack = 22,
    GameAd = 23,
    Sign = 24,
    Shop = 25,
    PiggyBankIntroduce = 26,
    VideoGift = 27,
    Gift = 28,
    Awards = 29,
    GuideTransparent = 30,
    GuideOk = 31,
    GuideIntroduce = 32,
    CoinAdd = 33,
    GetAward = 34,
    GetStar = 35,
    DontGiveUp = 36,
    DifficultGift = 37,
    RemoveAds = 38,
    ShowLogo = 39,
    Debug = 40,
    DebugInfo = 41,
    BuyProp = 42,
    PrivacyPolocy = 43,
    Rate = 44,
    ExitAppConfirm = 45,
    GetCombackBubble = 46,
    CollectActivityDetail = 47,
    CollectActivityClaim = 48,
    GameVictory = 49,
    GameFailed = 50,
    Season = 51,
    MedalIntroduce = 52,
    SeasonIntroduce = 53,
    MainCollect = 54,
    GetExtendBox = 55,
    GetBankCoin = 56,
    ShowCongratulation = 57,
    PropAdd = 58,
};

const char* ToString(UIId id);
bool TryParse(std::string_view name, UIId& out);
std::span<const EnumName<UIId>> UIIdNames();
