#pragma once
#include <array>
#include <span>
#include <string_view>

#include "core/EnumNames.h"
#include "core/Singleton.h"
#include "engine/core/Ref.h"

namespace eng {
class Node;
}

// The three walls the shooter's trace reflects off.
enum class WallSide : int {
    Left = 0,
    Right = 1,
    Top = 2,
};

const char* ToString(WallSide value);
bool TryParse(std::string_view name, WallSide& out);
std::span<const EnumName<WallSide>> WallSideNames();

// The side and top walls of the board: plain box colliders on the "Game" layer under the wall
// root, tagged "Wall". The side walls stand half a cell into the board's outer columns and reach
// 200 units down; the top wall lies along the top edge between them. Each side wall carries a
// backdrop (KTV_ITEM_WALL_BG) outside the board.
//
// The match builds them once per scene and keeps them over restarts:
//   MatchWalls::Instance().Create(grid->GetWidth());   // CreateMatch
//   MatchWalls::Instance().Forget();                   // the full ClearMatch
class MatchWalls : public Singleton<MatchWalls> {
public:
    static constexpr float kThickness = 0.3925f;
    static constexpr float kSideHeight = 200.0f;
    static constexpr float kBackdropWidth = 10.0f;
    static constexpr const char* kTag = "Wall";

    // Builds the walls for a board of that width; walls that stand already are kept, and only
    // moved to the new width when it differs (the next level may be wider).
    void Create(float boardWidth);
    // Forgets the walls; their objects go with the scene.
    void Forget();
    // Null before Create, or once the scene took the object.
    eng::Node* Get(WallSide side) const;
    bool Exist() const;
    float Width() const { return _width; }

private:
    friend class Singleton<MatchWalls>;
    MatchWalls() = default;

    eng::Node* _build(WallSide side, eng::Node* root);
    void _place(WallSide side, float boardWidth);

    std::array<eng::Ref<eng::Node>, 3> _walls;
    float _width = 0;
};
