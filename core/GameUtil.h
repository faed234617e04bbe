#pragma once
#include "board/HexDir.h"

// Small helpers shared by the board, the item kinds, the match and the views.
class GameUtil {
public:
    // LeftUp <-> RightDown, RightUp <-> LeftDown, Right <-> Left; anything else gives None.
    static constexpr HexDir OppositeDir(HexDir dir) {
        switch (dir) {
            case HexDir::LeftUp: return HexDir::RightDown;
            case HexDir::RightDown: return HexDir::LeftUp;
            case HexDir::RightUp: return HexDir::LeftDown;
            case HexDir::LeftDown: return HexDir::RightUp;
            case HexDir::Right: return HexDir::Left;
            case HexDir::Left: return HexDir::Right;
            default: return HexDir::None;
        }
    }
};
