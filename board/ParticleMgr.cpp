/*
 * Lends out pooled board effects and takes them back. A request pops an instance from the pool of
 * its effect id and starts it with Init; the instance returns through Recycle, called by its owner
 * or by its own OnUpdate when its lifetime is over. Instances played at a position are also noted
 * in _playing, so that ClearAll can reset them before it destroys the pools.
 */
#include "board/ParticleMgr.h"

#include <algorithm>

#include "board/BubbleCell.h"
#include "board/ParticleObject.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"

namespace {
// Shared by successive managers instead of kept in one. The increment comes first, so the first
// epoch is 1 and 0 never equals a live one.
uint64_t g_lastEpoch = 0;
}  // namespace

ParticleMgr::ParticleMgr() : _epoch(++g_lastEpoch) { _prewarmScratch.reserve(10); }

PoolStack<ParticleObject>& ParticleMgr::_pool(PrefabName id) {
    auto& pool = _pools[id];
    if (!pool) pool = std::make_unique<PoolStack<ParticleObject>>(10);
    return *pool;
}

ParticleObject* ParticleMgr::Get(PrefabName id, eng::Vec2 position, float lifetime, bool underParticleRoot) {
    PoolStack<ParticleObject>& pool = _pool(id);
    ParticleObject* effect = pool.Pop();
    if (!effect) return nullptr;
    if (!effect->Init(id, position, lifetime, underParticleRoot)) {
        // Dropped, not pooled: a half-built instance must not be handed out again. The pool
        // still owns the object and frees it with the pool.
        return nullptr;
    }
    return effect;
}

ParticleObject* ParticleMgr::PlayAtPos(eng::Vec3 position, PrefabName id, float lifetime) {
    ParticleObject* effect = Get(id, {position.x, position.y}, lifetime, true);
    if (!effect) {
        ZLog::ErrorFormat("ParticleMgr.PlayAtPos, invalid resName {0}", NameOrNumber(id));
        return nullptr;
    }
    if (eng::Node* root = effect->Root()) root->setLocalPosition(position);
    // ClearAll resets every instance played here once; a list without repeats stays as short
    // as the pools, however long the match runs.
    if (std::find(_playing.begin(), _playing.end(), effect) == _playing.end()) _playing.push_back(effect);
    return effect;
}

ParticleObject* ParticleMgr::PlayAtCell(BubbleCell* cell, PrefabName id, float lifetime) {
    if (!cell) {
        ZLog::Error("ParticleMgr.PlayAtCell, cell is null");
        return nullptr;
    }
    eng::Vec2 p = cell->GetPosition();
    return PlayAtPos({p.x, p.y, 0}, id, lifetime);
}

void ParticleMgr::Recycle(ParticleObject* effect) {
    if (!effect) return;
    // A plain find, not _pool, so that returning an instance never creates a pool.
    auto it = _pools.find(effect->EffectId());
    if (it == _pools.end() || !it->second) return;
    it->second->Push(effect);
}

void ParticleMgr::Prewarm(PrefabName id, int count) {
    // Instances are collected first and recycled only after the last Get. Recycling each at once
    // could make the next Get pop the same one, leaving fewer than `count` built.
    _prewarmScratch.clear();
    for (int i = 0; i < count; ++i)
        if (ParticleObject* effect = Get(id, {0, 0}, 0, true)) _prewarmScratch.push_back(effect);
    for (ParticleObject* effect : _prewarmScratch) Recycle(effect);
    _prewarmScratch.clear();
}

void ParticleMgr::ClearAll() {
    // The reset must come before the pools go, since _playing holds bare pointers to objects they
    // own.
    for (ParticleObject* effect : _playing)
        if (effect) effect->OnClear();
    _playing.clear();
    _pools.clear();
    _epoch = ++g_lastEpoch;
}

int ParticleMgr::FreeCount(PrefabName id) const {
    auto it = _pools.find(id);
    return it == _pools.end() || !it->second ? 0 : it->second->FreeCount();
}
