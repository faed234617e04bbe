#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "board/ParticleObject.h"
#include "core/PoolStack.h"
#include "core/ResIds.h"
#include "core/Singleton.h"
#include "engine/core/Math.h"

class BubbleCell;

// The owner of every board effect: one pool of ParticleObject per effect id.
//   Fire and forget:  ParticleMgr::Instance().PlayAtCell(cell, PrefabName::KTV_EFFECT_ITEM_BUBBLE_RED, 1);
//   Owned:            ParticleObject* glow = ParticleMgr::Instance().Get(id, {0, 0}, 0, false);
//                     ... re-parent it, then ParticleMgr::Instance().Recycle(glow);
class ParticleMgr : public Singleton<ParticleMgr> {
public:
    // A started instance of the id (its pool made on first request), or null when it could not
    // be built.
    ParticleObject* Get(PrefabName id, eng::Vec2 position, float lifetime, bool underParticleRoot);
    // Under the particle root at a local position, for `lifetime` seconds.
    ParticleObject* PlayAtPos(eng::Vec3 position, PrefabName id, float lifetime);
    ParticleObject* PlayAtCell(BubbleCell* cell, PrefabName id, float lifetime);
    // Back to the pool of its id; ignored for null, an unknown id or an instance already there.
    void Recycle(ParticleObject* effect);
    // Leaves at least `count` built, inactive instances in the id's pool.
    void Prewarm(PrefabName id, int count);
    // Resets every instance played at a position and drops all pools (the match is leaving).
    // Instances lent to owners are freed with their pools: an owner keeps Epoch() with its
    // instance and takes a new one once it has changed.
    void ClearAll();
    uint64_t Epoch() const { return _epoch; }

    // Free instances of an id (0 without a pool).
    int FreeCount(PrefabName id) const;
    bool HasPool(PrefabName id) const { return _pools.count(id) > 0; }

private:
    friend class Singleton<ParticleMgr>;
    ParticleMgr();
    PoolStack<ParticleObject>& _pool(PrefabName id);

    std::vector<ParticleObject*> _playing;
    std::map<PrefabName, std::unique_ptr<PoolStack<ParticleObject>>> _pools;
    std::vector<ParticleObject*> _prewarmScratch;
    uint64_t _epoch = 0;  // unique for the run: a new manager never repeats an old one's
};
