/*
 * Builds three box colliders around the board and moves them when the board's width changes.
 * Create fills the empty slots through _build, then lets _place set position and size from the
 * width. The slots hold references that become null when the scene destroys a wall, so a later
 * Create builds just what is gone.
 */
#include "match/MatchWalls.h"

#include "board/BoardTemplates.h"
#include "board/SceneRoots.h"
#include "core/ExtensionUtil.h"
#include "core/SortingLayers.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"

namespace {
const EnumName<WallSide> kNames[] = {
    BG_ENUM_NAME(WallSide, Left),
    BG_ENUM_NAME(WallSide, Right),
    BG_ENUM_NAME(WallSide, Top),
};
// Indexed by the value of WallSide, so the order must follow the enum.
const char* const kWallNames[] = {"left", "right", "top"};
}  // namespace

BG_DEFINE_ENUM_NAMES(WallSide, kNames)

void MatchWalls::Create(float boardWidth) {
    bool built = false;
    for (WallSide side : {WallSide::Left, WallSide::Right, WallSide::Top}) {
        if (Get(side)) continue;
        eng::Node* root = SceneRoots::Instance().GetWallRoot();
        // Leaves before _width is stored, so a later Create still builds and places the walls.
        if (!root) return;
        _walls[static_cast<int>(side)].Reset(_build(side, root));
        built = true;
    }
    // A freshly built wall has no size or position yet, so one new wall is enough to place all
    // three again, even at an unchanged width.
    if (!built && boardWidth == _width) return;
    _width = boardWidth;
    for (WallSide side : {WallSide::Left, WallSide::Right, WallSide::Top}) _place(side, boardWidth);
}

eng::Node* MatchWalls::_build(WallSide side, eng::Node* root) {
    eng::Node* wall = eng::Node::Create(kWallNames[static_cast<int>(side)], root);
    wall->AddComponent<eng::BoxCollider>();
    wall->setTag(kTag);
    if (side != WallSide::Top) {
        // The backdrop dresses the space beside the board; it lies outside the play field.
        if (eng::Node* bg = InstantiateBoardTemplate(PrefabName::KTV_ITEM_WALL_BG, wall)) {
            // The backdrop's inner edge meets the wall's outer face: 0.19625 + 5 puts its centre
            // 5.19625 from the wall's.
            const float x = kThickness * 0.5f + kBackdropWidth * 0.5f;
            bg->setLocalPosition({side == WallSide::Right ? x : -x, 0, 0});
            bg->setLocalScale({kBackdropWidth, kSideHeight, 1});
        }
    }
    ExtensionUtil::SetLayerIndex(wall, SortingLayers::GetGame());
    return wall;
}

void MatchWalls::_place(WallSide side, float boardWidth) {
    eng::Node* wall = Get(side);
    if (!wall) return;
    auto* box = wall->GetComponent<eng::BoxCollider>();
    // For a width of 8 the side walls centre at 3.80375 either way, with their outer faces exactly
    // on the board's edge at 4.
    const float half = boardWidth * 0.5f, inset = kThickness * 0.5f;
    switch (side) {
        case WallSide::Left:
            wall->setLocalPosition({-half + inset, -kSideHeight * 0.5f, 0});
            box->setSize({kThickness, kSideHeight});
            break;
        case WallSide::Right:
            wall->setLocalPosition({half - inset, -kSideHeight * 0.5f, 0});
            box->setSize({kThickness, kSideHeight});
            break;
        case WallSide::Top:
            // A side wall's box turned to lie along the top edge, between the side walls.
            wall->setLocalPosition({0, -inset, 0});
            wall->setLocalRotationZ(-90);
            // After the quarter turn the box's height runs along x. A width of 8 leaves 8 - 0.785
            // = 7.215 between the side walls.
            box->setSize({kThickness, boardWidth - 2 * kThickness});
            break;
    }
}

void MatchWalls::Forget() {
    for (auto& wall : _walls) wall = nullptr;
    // A zero width matches no real board, so the next Create places its walls afresh.
    _width = 0;
}

eng::Node* MatchWalls::Get(WallSide side) const {
    int i = static_cast<int>(side);
    return i >= 0 && i < 3 ? _walls[i].get() : nullptr;
}

bool MatchWalls::Exist() const {
    for (const auto& wall : _walls)
        if (wall) return true;
    return false;
}
