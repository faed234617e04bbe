/*
 * Turns layer names into engine ids and remembers them, so that a name is normally looked up once.
 * The single layers share CachedSlot, the item particle layers use Cached directly, and the UI
 * layers are filled together on the first request. All ids sit in one resettable LayerCache, where
 * kNoLayer marks an entry that has not been looked up.
 */
#include "core/SortingLayers.h"

#include <string>

#include "core/Fmt.h"
#include "engine/core/ResetHooks.h"
#include "engine/render/SortingLayer.h"

namespace {
// The values index both kSlotNames and LayerCache::slots, so a new layer goes at the same position
// in the enum and in the name list, before kSlotCount.
enum Slot { BaseItem, Item1, Item2, Item3, Item4, Item5, Drop, Shooter, ShooterParticle, Particle, Eliminate, Game, kSlotCount };

const char* const kSlotNames[kSlotCount] = {"BaseItem", "Item1",   "Item2",           "Item3",    "Item4",     "Item5",
                                            "Drop",     "Shooter", "ShooterParticle", "Particle", "Eliminate", "Game"};

struct LayerCache {
    LayerCache() {
        slots.fill(SortingLayers::kNoLayer);
        itemParticles.fill(SortingLayers::kNoLayer);
    }
    std::array<int, kSlotCount> slots;
    std::array<int, SortingLayers::kItemParticleCount> itemParticles;
    std::array<int, SortingLayers::kUILayerCount> uiLayers{};
    bool uiBuilt = false;
};

LayerCache& C() { return eng::ResettableState<LayerCache>(); }

int Cached(int& slot, const std::string& name) {
    if (slot == SortingLayers::kNoLayer) slot = eng::SortingLayer::NameToID(name);
    return slot;
}

int CachedSlot(Slot slot) { return Cached(C().slots[slot], kSlotNames[slot]); }
}  // namespace

int SortingLayers::GetBaseItem() { return CachedSlot(BaseItem); }
int SortingLayers::GetItem1() { return CachedSlot(Item1); }
int SortingLayers::GetItem2() { return CachedSlot(Item2); }
int SortingLayers::GetItem3() { return CachedSlot(Item3); }
int SortingLayers::GetItem4() { return CachedSlot(Item4); }
int SortingLayers::GetItem5() { return CachedSlot(Item5); }
int SortingLayers::GetDrop() { return CachedSlot(Drop); }
int SortingLayers::GetShooter() { return CachedSlot(Shooter); }
int SortingLayers::GetShooterParticle() { return CachedSlot(ShooterParticle); }
int SortingLayers::GetParticle() { return CachedSlot(Particle); }
int SortingLayers::GetEliminate() { return CachedSlot(Eliminate); }
int SortingLayers::GetGame() { return CachedSlot(Game); }

int SortingLayers::GetItemParticle(int index) {
    // The range is tested first because the index goes straight into the array.
    if (index < 0 || index >= kItemParticleCount) return kNoLayer;
    return Cached(C().itemParticles[static_cast<size_t>(index)], Fmt("ItemParticle{0}", index));
}

const std::array<int, SortingLayers::kUILayerCount>& SortingLayers::GetUILayers() {
    LayerCache& c = C();
    // This array starts as zeros, not kNoLayer, so a flag of its own tells whether it is filled.
    // Of the 11 entries the loop fills 10, and the last is the overlay.
    if (!c.uiBuilt) {
        for (int i = 0; i < kUILayerCount - 1; ++i) c.uiLayers[static_cast<size_t>(i)] = eng::SortingLayer::NameToID(Fmt("UI{0}", i + 1));
        c.uiLayers[kUILayerCount - 1] = eng::SortingLayer::NameToID("Overlay");
        c.uiBuilt = true;
    }
    return c.uiLayers;
}
