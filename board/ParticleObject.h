#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/IUpdatable.h"
#include "core/PoolBase.h"
#include "core/ResIds.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Node;
class Drawable;
class ParticleSystem;
class TrailRenderer;
class SkeletonAnimation;
}  // namespace eng

class ShowScoreTxt;

// One pooled instance of an effect template. It builds its scene object once (under the
// particle root), restarts it on every reuse (trails cleared, skeletons restarted), gives the
// renderers of each effect id a band of 15 sorting orders of their own, and goes back to its
// pool by itself once a positive lifetime has run out. ParticleMgr hands instances out.
class ParticleObject : public PoolBase, public IUpdatable {
public:
    ~ParticleObject() override;

    // Starts the instance at a local position for `lifetime` seconds (0 or less: until it is
    // recycled); the first start builds it. False, with an error line, when the template, the
    // particle root or the instance is missing.
    bool Init(PrefabName id, eng::Vec2 position, float lifetime, bool underParticleRoot);
    void SetSortingLayer(int layerId);
    // Ranks the renderers by their template orders into the id's band (computed once per id).
    void SetSortingOrders(PrefabName id);
    // The root's score label, or null.
    ShowScoreTxt* GetScoreText();

    void OnUpdate() override;
    void OnClear() override;

    PrefabName EffectId() const { return _effectId; }
    eng::Node* Root() const { return _root.get(); }
    void SetRoot(eng::Node* root) { _root.Reset(root); }
    eng::ParticleSystem* MainSystem() const { return _mainSystem.get(); }
    const std::vector<eng::Ref<eng::Drawable>>& Renderers() const { return _renderers; }
    float Lifetime() const { return _lifetime; }

    // Process-wide tables of the ranking (kept for the run; a test reset forgets them).
    static void _forgetRanks();

private:
    eng::Ref<eng::ParticleSystem> _mainSystem;
    std::vector<eng::Ref<eng::TrailRenderer>> _trails;
    std::vector<eng::Ref<eng::Drawable>> _renderers;
    std::vector<eng::Ref<eng::SkeletonAnimation>> _skeletons;
    eng::Ref<ShowScoreTxt> _scoreText;
    bool _scoreLookedUp = false;
    float _lifetime = 0;
    float _startTime = 0;
    PrefabName _effectId = PrefabName::None;
    eng::Ref<eng::Node> _root;
    bool _ticking = false;
};
