/*
 * Builds a visual effect from a template once and replays it on each later start. The first Init
 * instantiates the template, collects its trails, renderers and skeletons, and sets layer and
 * sorting orders; every successful Init then places, clears and restarts the parts and registers
 * for updates. OnUpdate compares the elapsed time with the lifetime and hands the instance back to
 * ParticleMgr, while OnClear stops, hides and unregisters it. The ranking and band tables are
 * shared by all instances, so copies of one effect id get the same orders.
 */
#include "board/ParticleObject.h"

#include <algorithm>
#include <string>

#include "board/ParticleMgr.h"
#include "board/SceneRoots.h"
#include "core/ProcessCtrl.h"
#include "core/ResRef.h"
#include "core/SortingLayers.h"
#include "core/ZLog.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Skeleton.h"
#include "engine/render/Draw.h"
#include "engine/ui/Template.h"
#include "match/ShowScoreTxt.h"

namespace {
// Per effect id: nibble i holds the index of the renderer whose template order ranks i-th.
std::unordered_map<PrefabName, uint64_t> g_rankTable;
// Lowest order of each id's band, given out by first use: the first id gets 0, the second -20, the
// third -40.
std::unordered_map<PrefabName, int> g_baseOrders;
// Pairs of renderer index and template order; kept between calls so its memory is reused.
std::vector<std::pair<int, int>> g_rankScratch;
// The floating score keeps its template orders: its label and shadows are ordered by hand.
constexpr PrefabName kUnsortedIds[] = {PrefabName::KTV_EFFECT_SCORE_TM};
constexpr int kRankSlots = 15;

const bool kResetRegistered = [] {
    eng::RegisterResetHook([] { ParticleObject::_forgetRanks(); });
    return true;
}();

std::string TemplateName(PrefabName id) {
    PrefabRef ref = ResRef::GetPrefab(id);
    if (!ref) return {};
    // Drops the path up to and including its first slash, so "a/b/c" gives "b/c". Without a slash,
    // npos + 1 wraps to 0 and the whole path stays.
    return ref.LoadPath.substr(ref.LoadPath.find('/') + 1);
}
}  // namespace

void ParticleObject::_forgetRanks() {
    g_rankTable.clear();
    g_baseOrders.clear();
    g_rankScratch.clear();
}

ParticleObject::~ParticleObject() {
    // A dropped pool frees its instances; one still out must not keep drawing.
    if (eng::Node* root = _root.get()) root->SetActive(false);
}

bool ParticleObject::Init(PrefabName id, eng::Vec2 position, float lifetime, bool underParticleRoot) {
    (void)kResetRegistered;
    if (!_root) {
        std::string name = TemplateName(id);
        std::shared_ptr<const eng::ui::Template> tpl = name.empty() ? nullptr : eng::ui::Templates::Get(name);
        if (!tpl) {
            ZLog::ErrorFormat("ParticleObject.Init failed , resName {0}", NameOrNumber(id));
            return false;
        }
        // Required even for an instance that starts without a parent, because OnClear moves it
        // under this root later.
        eng::Node* particleRoot = SceneRoots::Instance().GetParticleRoot();
        if (!particleRoot) {
            ZLog::ErrorFormat("ParticleObject.Init failed resName {0}, particle_root is null", NameOrNumber(id));
            return false;
        }
        // The flag chooses the parent only while building; a reused instance starts under the
        // parent it already has.
        eng::Node* root = tpl->Instantiate(underParticleRoot ? particleRoot : nullptr);
        if (!root) {
            ZLog::ErrorFormat("ParticleObject.Init failed resName {0}, inst failed", NameOrNumber(id));
            return false;
        }
        // Only the root itself is asked for a main system. An effect without one keeps a null
        // reference, which the restart below and OnClear both check.
        _mainSystem.Reset(root->GetComponent<eng::ParticleSystem>());
        std::vector<eng::TrailRenderer*> trails;
        root->GetComponentsInChildren(trails, true);
        for (auto* t : trails) _trails.emplace_back(t);
        std::vector<eng::Drawable*> renderers;
        root->GetComponentsInChildren(renderers, true);
        for (auto* r : renderers) _renderers.emplace_back(r);
        std::vector<eng::SkeletonAnimation*> skeletons;
        root->GetComponentsInChildren(skeletons, true);
        for (auto* s : skeletons) _skeletons.emplace_back(s);
        SetSortingLayer(SortingLayers::GetParticle());
        SetSortingOrders(id);
        // Set last, because a filled _root is what marks the instance as built; each failure above
        // returns before this line.
        _root.Reset(root);
    }
    _effectId = id;
    _lifetime = lifetime;
    _startTime = static_cast<float>(eng::Time::time());
    eng::Node* root = _root.get();
    root->SetActive(true);
    root->setLocalPosition({position.x, position.y, 0});
    for (auto& t : _trails)
        if (eng::TrailRenderer* trail = t.get()) trail->Clear();
    for (auto& s : _skeletons)
        if (eng::SkeletonAnimation* skeleton = s.get()) skeleton->Initialize(true);
    // A reused system starts its play again (an active one would carry on where it was).
    if (eng::ParticleSystem* ps = _mainSystem.get()) {
        ps->Stop(true);
        ps->Play();
    }
    // _ticking remembers the registration, so that OnClear removes only what was added here.
    if (ProcessCtrl::Instance) {
        ProcessCtrl::Instance->AddUpdate(this, 2);
        _ticking = true;
    }
    return true;
}

void ParticleObject::SetSortingLayer(int layerId) {
    for (auto& r : _renderers)
        if (eng::Drawable* d = r.get()) d->sortingLayerID = layerId;
}

void ParticleObject::SetSortingOrders(PrefabName id) {
    if (std::find(std::begin(kUnsortedIds), std::end(kUnsortedIds), id) != std::end(kUnsortedIds)) return;
    // An effect that draws nothing uses up no band.
    if (_renderers.empty()) return;
    // The ranking has to be read from untouched template orders, since the loop at the end
    // overwrites them. The first copy of an id stores it, and later copies reuse it.
    auto rank = g_rankTable.find(id);
    if (rank == g_rankTable.end()) {
        g_rankScratch.clear();
        for (size_t k = 0; k < _renderers.size(); ++k) {
            eng::Drawable* d = _renderers[k].get();
            // A renderer that is gone still gets an entry, so the stored indices keep matching
            // _renderers.
            g_rankScratch.emplace_back(static_cast<int>(k), d ? d->sortingOrder.value() : 0);
        }
        // Stable, so renderers with equal template orders keep the order in which they were
        // collected.
        std::stable_sort(g_rankScratch.begin(), g_rankScratch.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
        // Template orders 5, 1, 3 sort to the indices 1, 2, 0 and pack to 0x021, lowest nibble
        // first. In a band starting at -20, renderer 1 then gets -20, renderer 2 gets -19 and
        // renderer 0 gets -18.
        uint64_t packed = 0;
        for (size_t i = 0; i < g_rankScratch.size(); ++i)
            packed |= static_cast<uint64_t>(g_rankScratch[i].first & 0xF) << ((4 * i) % 64);
        rank = g_rankTable.emplace(id, packed).first;
    }
    auto base = g_baseOrders.find(id);
    if (base == g_baseOrders.end())
        base = g_baseOrders.emplace(id, -20 * static_cast<int>(g_baseOrders.size())).first;
    for (size_t k = 0; k < _renderers.size(); ++k) {
        for (int i = 0; i < kRankSlots; ++i) {
            // Unused nibbles also read as 0. Renderer 0 still gets its own rank, because that
            // nibble comes before the unused ones and the break ends the search there.
            if (((rank->second >> (4 * i)) & 0xF) == k) {
                if (eng::Drawable* d = _renderers[k].get()) d->sortingOrder = base->second + i;
                break;
            }
        }
    }
}

ShowScoreTxt* ParticleObject::GetScoreText() {
    if (!_scoreLookedUp && _root) {
        // Set before the result is known, so a root without a label is searched only once.
        _scoreLookedUp = true;
        _scoreText.Reset(_root->GetComponent<ShowScoreTxt>());
    }
    return _scoreText.get();
}

void ParticleObject::OnUpdate() {
    // Started at 10.0 with a lifetime of 1, the instance goes back on the first update at 11.0 or
    // later.
    if (_lifetime > 0 && static_cast<float>(eng::Time::time()) - _startTime >= _lifetime)
        ParticleMgr::Instance().Recycle(this);
}

// ParticleMgr keeps recycled instances in its playing list, so ClearAll can reach one that has
// already been reset; a second run finds _ticking false and removes nothing.
void ParticleObject::OnClear() {
    if (eng::ParticleSystem* ps = _mainSystem.get()) ps->Stop(true);
    if (eng::Node* root = _root.get()) {
        root->SetActive(false);
        // An owner may have moved the root under its own nodes; this brings it back.
        if (eng::Node* particleRoot = SceneRoots::Instance().GetParticleRoot()) root->SetParent(particleRoot, false);
    }
    _lifetime = 0;
    _startTime = 0;
    if (_ticking) {
        _ticking = false;
        if (ProcessCtrl::Instance) ProcessCtrl::Instance->RemoveUpdate(this);
    }
}
