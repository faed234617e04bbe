/*
 * Pairs each ResourceChangeReason value with its name in one hand-written table, which
 * BG_DEFINE_ENUM_NAMES turns into the lookups declared in the header. A value added to the enum
 * needs a row here too, since nothing in this code derives the rows from it.
 */
#include "core/ResourceChangeReason.h"

#define ROW(member) BG_ENUM_NAME(ResourceChangeReason, member)

namespace {
const EnumName<ResourceChangeReason> kNames[] = {
    ROW(None),           ROW(InitGet),          ROW(PiggyBankGet),   ROW(SpinCost),
    ROW(SpinGet),        ROW(BuyPropCost),      ROW(BuyPropGet),     ROW(UseMatchPropCost),
    ROW(CoinReviveCost), ROW(BoxAwardGet),      ROW(UsePrePropCost), ROW(GameAdGet),
    ROW(VideoAward1Get), ROW(VideoAward2Get),   ROW(VideoAward3Get), ROW(VideoAward4Get),
    ROW(ShopGet),        ROW(ReviveGiftGet),    ROW(MainGiftGet),    ROW(DifficultGiftGet),
    ROW(DontGiveUpGiftGet), ROW(SignGet),       ROW(GoldLevel),      ROW(CollectActivity),
    ROW(NormalSeason),   ROW(SeasonLegacy),     ROW(MiniGame),
};
}  // namespace

#undef ROW

BG_DEFINE_ENUM_NAMES(ResourceChangeReason, kNames)
