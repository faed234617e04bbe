/*
 * Turns a fixed list of rows into the lookup from screen id to its layer, sorting order, flags and
 * view template. The constructor copies the rows into a map, and after that the table is only
 * read, through GetUI or All. To change how a screen is stacked or framed, edit its row; no other
 * code here needs to change.
 */
#include "ui/UITable.h"

namespace {
// A plain aggregate, so rows are filled by position. Layer and sort are neighbouring ints and the
// two flags neighbouring bools, so swapping either pair still compiles and silently misplaces the
// screen.
struct UIRow {
    UIId id;
    // Decides before sort does: GuideOk on layer 9 with sort 100 belongs to a higher layer than
    // Shop on layer 7 with sort 320.
    int layer;
    // Compared among screens of one layer. On layer 7 the full screens Match and Main use 0, Level
    // uses 110 and PropDescription 150, so the descriptions lie over the level popup. Screens may
    // share a value, as Fail and Victory do with 120.
    int sort;
    bool hasSafeArea;
    bool hasBg;
    // Listed explicitly because it can't be derived from the id: GetAward, for example, uses
    // KTV_UI_GET_AWARDS.
    PrefabName resName;
};

// In id order: id, layer, sort, safe area, dim background, template.
const UIRow kRows[] = {
        {UIId::GameBackGround, 1, 0, false, false, PrefabName::KTV_UI_GAME_BACKGROUD},
        {UIId::Match, 7, 0, false, false, PrefabName::KTV_UI_MATCH},
        {UIId::Editor, 7, 0, false, false, PrefabName::KTV_UI_EDITOR},
        {UIId::AddMoves, 7, 110, false, true, PrefabName::KTV_UI_ADDMOVES},
        {UIId::Fail, 7, 120, false, true, PrefabName::KTV_UI_FAIL},
        {UIId::Victory, 7, 120, true, true, PrefabName::KTV_UI_VICTORY},
        {UIId::GameSetting, 7, 110, false, true, PrefabName::KTV_UI_GAME_SETTING},
        {UIId::ExitGameConfirm, 7, 130, false, true, PrefabName::KTV_UI_EXIT_GAME_CONFIRM},
        {UIId::Main, 7, 0, true, false, PrefabName::KTV_UI_MAIN},
        {UIId::Level, 7, 110, false, true, PrefabName::KTV_UI_LEVEL},
        {UIId::Goal, 7, 50, false, false, PrefabName::KTV_UI_GOAL},
        {UIId::Setting, 7, 150, false, true, PrefabName::KTV_UI_SETTING},
        {UIId::Spin, 7, 160, false, true, PrefabName::KTV_UI_SPIN},
        {UIId::StarBox, 7, 130, false, true, PrefabName::KTV_UI_STAR_BOX},
        {UIId::Everyday, 7, 130, false, true, PrefabName::KTV_UI_EVERYDAY},
        {UIId::PiggyBank, 7, 130, false, true, PrefabName::KTV_UI_PIGGY_BANK},
        {UIId::VideoAward, 7, 130, false, true, PrefabName::KTV_UI_VIDEO_AWARD},
        {UIId::StarRank, 7, 130, false, true, PrefabName::KTV_UI_STAR_RANK},
        {UIId::LevelBox, 7, 130, false, true, PrefabName::KTV_UI_LEVELBOX},
        {UIId::PropDescription, 7, 150, false, true, PrefabName::KTV_UI_PROP_DESCRIPTION},
        {UIId::Language, 7, 160, false, true, PrefabName::KTV_UI_LANGUAGE},
        {UIId::ComeBack, 7, 160, false, true, PrefabName::KTV_UI_COME_BACK},
        {UIId::GameAd, 7, 10, false, false, PrefabName::KTV_UI_GAME_AD},
        {UIId::Sign, 7, 160, false, true, PrefabName::KTV_UI_SIGN},
        {UIId::Shop, 7, 320, true, false, PrefabName::KTV_UI_SHOP},
        {UIId::PiggyBankIntroduce, 7, 140, false, true, PrefabName::KTV_UI_PIGGY_BANK_INTRODUCE},
        {UIId::VideoGift, 7, 130, false, true, PrefabName::KTV_UI_VIDEO_GIFT},
        {UIId::Gift, 7, 130, false, true, PrefabName::KTV_UI_GIFT},
        {UIId::Awards, 7, 200, true, false, PrefabName::KTV_UI_AWARDS},
        {UIId::GuideTransparent, 9, 100, false, false, PrefabName::KTV_UI_GUIDE_TRANSPARENT},
        {UIId::GuideOk, 9, 100, false, false, PrefabName::KTV_UI_GUIDE_OK},
        {UIId::GuideIntroduce, 9, 100, false, false, PrefabName::KTV_UI_GUIDE_INTRODUCE},
        {UIId::CoinAdd, 9, 200, false, false, PrefabName::KTV_UI_COIN_ADD},
        {UIId::GetAward, 9, 190, false, false, PrefabName::KTV_UI_GET_AWARDS},
        {UIId::GetStar, 9, 210, false, false, PrefabName::KTV_UI_GET_STAR},
        {UIId::DontGiveUp, 7, 130, false, true, PrefabName::KTV_UI_DONT_GIVE_UP},
        {UIId::DifficultGift, 7, 130, false, true, PrefabName::KTV_UI_DIFFICULT_GIFT},
        {UIId::RemoveAds, 9, 0, false, true, PrefabName::KTV_UI_REMOVE_ADS},
        {UIId::ShowLogo, 9, 100, false, false, PrefabName::KTV_UI_SHOW_LOGO},
        {UIId::Debug, 7, 200, false, false, PrefabName::KTV_UI_DEBUG},
        {UIId::DebugInfo, 9, 9999, false, false, PrefabName::KTV_UI_DEBUG_INFO},
        {UIId::BuyProp, 7, 300, false, false, PrefabName::KTV_UI_BUY_PROP},
        {UIId::PrivacyPolocy, 11, 500, false, true, PrefabName::KTV_UI_PRIVACY_POLOCY},
        {UIId::Rate, 7, 140, false, true, PrefabName::KTV_UI_RATE},
        {UIId::ExitAppConfirm, 7, 140, false, true, PrefabName::KTV_UI_EXIT_APP_CONFIRM},
        {UIId::GetCombackBubble, 8, 0, false, false, PrefabName::KTV_UI_GET_COMBACK_BUBBLE},
        {UIId::CollectActivityDetail, 7, 150, false, true, PrefabName::KTV_UI_COLLECT_ACTIVITY_DETAIL},
        {UIId::CollectActivityClaim, 7, 200, false, false, PrefabName::KTV_UI_COLLECT_ACTIVITY_CLAIM},
        {UIId::GameVictory, 7, 120, true, false, PrefabName::KTV_UI_GAME_VICTORY},
        {UIId::GameFailed, 7, 120, false, false, PrefabName::KTV_UI_GAME_FAILED},
        {UIId::Season, 7, 200, false, true, PrefabName::KTV_UI_SEASON},
        {UIId::MedalIntroduce, 7, 250, false, true, PrefabName::KTV_UI_MEDAL_INTRODUCE},
        {UIId::SeasonIntroduce, 7, 250, false, false, PrefabName::KTV_UI_SEASON_INTRODUCE},
        {UIId::MainCollect, 9, 200, false, false, PrefabName::KTV_UI_MAIN_COLLECT},
        {UIId::GetExtendBox, 7, 210, false, false, PrefabName::KTV_UI_GET_EXTEND_BOX},
        {UIId::GetBankCoin, 7, 120, false, true, PrefabName::KTV_UI_GET_BANK_COIN},
        {UIId::ShowCongratulation, 9, 200, true, false, PrefabName::KTV_UI_SHOW_CONGRATULATION},
        {UIId::PropAdd, 9, 200, false, true, PrefabName::KTV_UI_PROP_ADD},
};
}  // namespace

UITable::UITable() {
    // emplace keeps the first entry for a key, so a second row with the same id would be dropped
    // without an error. Row order doesn't matter to the map.
    for (const UIRow& r : kRows)
        _table.emplace(r.id, UI(r.id, r.layer, r.sort, r.hasSafeArea, r.hasBg, r.resName));
}

// The pointer refers to the map's own element. Nothing is inserted or erased after construction,
// so it stays valid as long as the table does; callers must not delete it.
const UI* UITable::GetUI(UIId id) const {
    // Uses find, so asking for an unknown id adds no entry.
    auto it = _table.find(id);
    return it == _table.end() ? nullptr : &it->second;
}
