#pragma once
#include <array>
#include <climits>

// The ids of the game's sorting layers, each looked up by name on first use and cached. The
// drawing order of the layers is the engine's (engine/render/SortingLayer.h).
class SortingLayers {
public:
    // The id of no layer: what an index outside a layer array gives.
    static constexpr int kNoLayer = INT_MIN;
    static constexpr int kItemParticleCount = 6;
    static constexpr int kUILayerCount = 11;

    static int GetBaseItem();  // "BaseItem"
    static int GetItem1();     // "Item1" .. "Item5"
    static int GetItem2();
    static int GetItem3();
    static int GetItem4();
    static int GetItem5();
    // "ItemParticle0" .. "ItemParticle5"; kNoLayer for any other index, without a lookup.
    static int GetItemParticle(int index);
    static int GetDrop();             // "Drop"
    // "UI1" .. "UI10" at 0..9 and "Overlay" at 10; the same array on every call.
    static const std::array<int, kUILayerCount>& GetUILayers();
    static int GetShooter();          // "Shooter"
    static int GetShooterParticle();  // "ShooterParticle"
    static int GetParticle();         // "Particle"
    static int GetEliminate();        // "Eliminate"
    // "Game": also the collision layer the shooter casts against (ExtensionUtil::LayerOfName).
    static int GetGame();
};
