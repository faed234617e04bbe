#pragma once
#include <cstdint>

#include "board/ParticleMgr.h"
#include "board/ParticleObject.h"

// An effect played without a lifetime by a routine that gives it back itself: the instance
// while the effect pools it came from live (ParticleMgr::ClearAll frees it with them).
class EffectUse {
public:
    EffectUse() = default;
    explicit EffectUse(ParticleObject* effect) : _effect(effect), _epoch(ParticleMgr::Instance().Epoch()) {}
    ParticleObject* Get() const {
        return _effect && _epoch == ParticleMgr::Instance().Epoch() && !_effect->IsInPool ? _effect : nullptr;
    }
    // Back to its pool once; nothing when the pools were dropped meanwhile.
    void Recycle() {
        if (ParticleObject* effect = Get()) ParticleMgr::Instance().Recycle(effect);
        _effect = nullptr;
    }

private:
    ParticleObject* _effect = nullptr;
    uint64_t _epoch = 0;
};
