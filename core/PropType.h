#pragma once
#include <span>
#include <string_view>

#include "core/EnumNames.h"

// Inventory and reward kinds. 0..8 are counted; 101..111 are timed grants counted in minutes
// of validity (the markers 100 and 199 bound that range); 901..904 are chests that their
// callers expand into other kinds. The names are part of the analytics output.
enum class PropType : int {
    None = -1,
    Coin = 0,
    PropPreBall3 = 1,
    PropPreRocket = 2,
    PropPreMove3 = 3,
    MatchPropBomb = 4,
    MatchPropSame = 5,
    MatchPropHorizon = 6,
    MatchPropRocket = 7,
    ReviveTicket = 8,
    LimitPropBegin = 100,
    LimitPropPreBall3 = 101,
    LimitPropPreRocket = 102,
    LimitPropPreMove3 = 103,
    LimitMatchPropBomb = 104,
    LimitMatchPropSame = 105,
    LimitMatchPropHorizon = 106,
    LimitMatchPropRocket = 107,
    LimitDoubleBubble = 108,
    LimitDoubleStar = 109,
    LimitRevive = 110,
    LimitDoubleMedal = 111,
    LimitPropOver = 199,
    BoxPropStart = 900,
    StarBox = 901,
    LevelBox = 902,
    ExtendBox = 903,
    ExtendBox2 = 904,
    BoxPropEnd = 999,
};

const char* ToString(PropType kind);
bool TryParse(std::string_view name, PropType& out);
std::span<const EnumName<PropType>> PropTypeNames();
