/*
 * Simulates and draws particle effects and trails, and recycles finished effects through pools
 * keyed by effect name. SetDesc turns a description into emitters, Play resets and arms them, and
 * Advance runs Step, which ages the particles, frees the slots of the dead and then emits new
 * ones; Draw turns the live ones into quads. TrailRenderer drops points as its node moves and
 * draws a band through them. ParticleEffects::Play takes an instance from its pool or makes one,
 * and Update has to run for finished instances to get back there.
 */
#include "engine/fx/ParticleSystem.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Redraw.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"
#include "engine/render/Art.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
constexpr float kSimulateStep = 1.0f / 30.0f;
// The picture of particles whose emitter names none.
constexpr const char* kDefaultParticleSprite = "fx_dot";

SpritePtr ParticleSprite(const std::string& name) { return Art::GetSprite(name.empty() ? kDefaultParticleSprite : name); }

// How many times `at` + n x period (n >= 0) falls in [a, b); period 0: once, when at is in it.
int Crossings(double at, double period, double a, double b) {
    // The range is half open, so a hit exactly on the border of two steps counts in the later one
    // and not twice.
    if (b <= a) return 0;
    if (period <= 0) return at >= a && at < b ? 1 : 0;
    // With at 0.2, period 1 and the range [1, 2.5), nMin is ceil(0.8) = 1 and nMax is ceil(2.3) -
    // 1 = 2: two hits, at 1.2 and 2.2.
    double nMin = std::max(0.0, std::ceil((a - at) / period));
    double nMax = std::ceil((b - at) / period) - 1;
    return nMax >= nMin ? static_cast<int>(nMax - nMin + 1) : 0;
}
}  // namespace

// --- ParticleSystem

void ParticleSystem::SetDesc(std::shared_ptr<const ParticleEffectDesc> desc) {
    desc_ = std::move(desc);
    emitters_.clear();
    if (desc_) {
        SetSortingLayer(desc_->sortingLayer);
        sortingOrder = desc_->sortingOrder;
        for (const EmitterDesc& d : desc_->emitters) {
            Emitter e;
            // Points into the description's own vector. desc_ shares ownership of it, so the
            // emitters must be rebuilt whenever desc_ is replaced.
            e.desc = &d;
            e.sprite = ParticleSprite(d.sprite);
            // Reserves for 64 particles at most, so a large limit costs no memory up front; the
            // vector grows past that on demand.
            e.particles.reserve(static_cast<size_t>(std::min(d.maxParticles, 64)));
            emitters_.push_back(std::move(e));
        }
    }
    if (isActiveAndEnabled() && playOnEnable) Play();
}

// A xorshift generator: a state of 0 would stay 0 for good, which is why Play sets the lowest bit
// of the seed. The low 24 bits fit a float exactly, and the result includes both 0 and 1.
float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return (rng_ & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

void ParticleSystem::Play() {
    if (!desc_ || isPlaying()) return;
    rng_ = Random::NextU32() | 1u;  // the effect's own stream, drawn once from the engine
    // Advance compares this with the current frame and leaves the system alone for the rest of the
    // frame it was started in.
    playFrame_ = Time::frameCount();
    for (Emitter& e : emitters_) {
        e.time = 0;
        e.carry = 0;
        e.emitting = true;
    }
    bool prewarm = false;
    for (Emitter& e : emitters_) prewarm |= e.desc->prewarm && e.desc->looping;
    if (prewarm) {
        // Step moves the whole system, so the longest duration is simulated once for all. With
        // looping emitters of 2 and 5 seconds, both run 5 seconds and the shorter one gets through
        // two and a half plays. The emitters must already be armed, as Step emits nothing for the
        // others.
        float longest = 0;
        for (Emitter& e : emitters_)
            if (e.desc->prewarm && e.desc->looping) longest = std::max(longest, e.desc->duration);
        Simulate(longest);
    }
}

void ParticleSystem::Stop(bool clear) {
    for (Emitter& e : emitters_) e.emitting = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    for (Emitter& e : emitters_) {
        e.free.clear();
        // Slots are kept and listed from the last to the first, so that Emit, which takes from the
        // back, fills slot 0 first.
        for (size_t i = e.particles.size(); i-- > 0;) {
            e.particles[i].alive = false;
            e.free.push_back(static_cast<int>(i));
        }
        e.alive = 0;
    }
}

void ParticleSystem::Simulate(float seconds) {
    // The tolerance keeps a rounding remainder from costing an extra step. For 0.05 seconds the
    // loop takes one step of 1/30 and one of the remaining 1/60. It calls Step directly, so the
    // start-frame check in Advance does not hold it back.
    while (seconds > 1e-6f) {
        float dt = std::min(seconds, kSimulateStep);
        Step(dt);
        seconds -= dt;
    }
}

bool ParticleSystem::isPlaying() const {
    for (const Emitter& e : emitters_)
        if (e.emitting) return true;
    return false;
}

bool ParticleSystem::IsAlive() const { return isPlaying() || particleCount() > 0; }

int ParticleSystem::particleCount() const {
    int n = 0;
    for (const Emitter& e : emitters_) n += e.alive;
    return n;
}

Vec2 ParticleSystem::WorldPosition(size_t emitter, const Particle& p) const {
    // World-space particles were transformed when emitted; transforming them again would apply the
    // node's placement twice.
    if (emitters_[emitter].desc->worldSpace || !node()) return p.position;
    return node()->TransformPoint(p.position);
}

void ParticleSystem::Emit(Emitter& e, int count) {
    const EmitterDesc& d = *e.desc;
    Vec2 origin = d.offset;
    float turn = 0;
    // A world-space emitter takes the node's place and rotation at the moment of emission. A local
    // one starts at the plain offset, since its particles follow the node through its transform
    // later.
    if (d.worldSpace && node()) {
        origin = node()->TransformPoint(d.offset);
        turn = node()->rotationZ();
    }
    // Particles above maxParticles are dropped, not postponed: the caller has already taken them
    // out of the carry.
    for (int i = 0; i < count && e.alive < d.maxParticles; ++i) {
        int slot;
        // Live and free slots together make up the whole vector, so it grows only when no dead
        // slot is left.
        if (!e.free.empty()) {
            slot = e.free.back();
            e.free.pop_back();
        } else {
            slot = static_cast<int>(e.particles.size());
            e.particles.emplace_back();
        }
        // Taken after the emplace_back above, which may move the particles in memory.
        Particle& p = e.particles[static_cast<size_t>(slot)];
        // The spread is centred on the direction: 90 with a spread of 60 gives angles from 60 to
        // 120 degrees.
        float angle = (d.direction + turn + (Random01() - 0.5f) * d.spread) * kDeg2Rad;
        Vec2 dir{std::cos(angle), std::sin(angle)};
        p.position = origin;
        if (d.shapeRadius > 0) {
            // The square root spreads the particles evenly over the area. A random value of 0.25
            // gives half the radius, and the circle of half the radius holds a quarter of the
            // area; without the root they would crowd at the centre.
            float a = Random01() * 2 * kPi, r = d.shapeRadius * std::sqrt(Random01());
            p.position += Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        p.velocity = dir * d.speed.Lerp(Random01());
        p.age = 0;
        p.lifetime = d.lifetime.Lerp(Random01());
        p.startSize = d.startSize.Lerp(Random01());
        // Step ages particles before it emits, so a new one is not evaluated there until the next
        // step and needs its size and colour at life 0 now.
        p.size = p.startSize * d.sizeOverLife.Evaluate(0);
        p.rotation = d.startRotation.Lerp(Random01());
        p.angularVelocity = d.angularVelocity.Lerp(Random01());
        p.startColor = d.startColor;
        p.color = d.startColor * d.colorOverLife.Evaluate(0);
        p.alive = true;
        ++e.alive;
    }
}

// Ageing comes before emission so that slots freed in this step can be reused at once and new
// particles do not move in the step that creates them.
void ParticleSystem::Step(float dt) {
    for (Emitter& e : emitters_) {
        const EmitterDesc& d = *e.desc;
        // Age what is out; the dead give their slots back.
        for (size_t i = 0; i < e.particles.size(); ++i) {
            Particle& p = e.particles[i];
            if (!p.alive) continue;
            p.age += dt;
            // Checked before the division below: a particle with a lifetime of 0 ends here, and
            // the survivors have a life below 1.
            if (p.age >= p.lifetime) {
                p.alive = false;
                --e.alive;
                e.free.push_back(static_cast<int>(i));
                continue;
            }
            p.velocity += d.gravity * dt;
            // Clamped so that strong drag stops a particle and does not turn it round: a drag of
            // 40 over 1/30 second would otherwise give a factor of about -0.33.
            if (d.drag > 0) p.velocity *= std::max(0.0f, 1 - d.drag * dt);
            p.position += p.velocity * dt;
            p.rotation += p.angularVelocity * dt;
            float life = p.age / p.lifetime;
            p.size = p.startSize * d.sizeOverLife.Evaluate(life);
            p.color = p.startColor * d.colorOverLife.Evaluate(life);
        }
        if (!e.emitting) continue;
        // Emit over this step's stretch of the emitter's play.
        float a = e.time - d.startDelay, b = a + dt;
        e.time += dt;
        // Still within the start delay. The clock has moved on, and the emitter counts as playing
        // meanwhile.
        if (b <= 0) continue;
        // Cuts off the part before the delay ends: with a delay of 0.05 and a first step of 0.1,
        // the range -0.05 to 0.05 becomes 0 to 0.05.
        a = std::max(a, 0.0f);
        if (!d.looping) b = std::min(b, d.duration);
        int count = 0;
        if (b > a) {
            // Keeps the fraction for later steps. A rate of 10 at steps of 1/30 second adds about
            // 0.33 a time, so a particle comes out roughly every third step.
            e.carry += d.rate * (b - a);
            int n = static_cast<int>(e.carry);
            e.carry -= static_cast<float>(n);
            count += n;
            // Each cycle is placed on its own and, in a looping emitter, comes round again every
            // duration. A burst of 10 at time 0 with 3 cycles 0.1 apart gives 20 particles for the
            // range [0, 0.15).
            for (const ParticleBurst& burst : d.bursts)
                for (int c = 0; c < burst.cycles; ++c)
                    count += burst.count * Crossings(burst.time + c * burst.interval, d.looping ? d.duration : 0, a, b);
        }
        Emit(e, count);
        if (!d.looping && e.time - d.startDelay >= d.duration) e.emitting = false;
    }
}

void ParticleSystem::Advance(float dt) {
    if (playFrame_ == Time::frameCount() || dt <= 0) return;
    // Asked before the step, because the step in which the last particle dies still changes the
    // picture.
    if (IsAlive()) MarkChanged();
    Step(dt);
}

void ParticleSystem::Draw(DrawContext& ctx) {
    for (const Emitter& e : emitters_) {
        if (e.alive == 0 || !e.sprite) continue;
        const Sprite& sprite = *e.sprite;
        float u0, v0, u1, v1;
        sprite.uv(u0, v0, u1, v1);
        const float aspect = sprite.rect().w > 0 ? sprite.rect().h / sprite.rect().w : 1.0f;
        Mesh& m = ctx.scratch();
        for (const Particle& p : e.particles) {
            if (!p.alive || p.size <= 0 || p.color.a <= 0) continue;
            // `size` is the particle's width in world units.
            float cs = std::cos(p.rotation * kDeg2Rad), sn = std::sin(p.rotation * kDeg2Rad);
            // Half axes of the turned quad. The height follows from the sprite's proportions: a
            // size of 1 on a sprite twice as high as wide gives a quad of 1 by 2.
            Vec2 ax = Vec2{cs, sn} * (p.size * 0.5f), ay = Vec2{-sn, cs} * (p.size * aspect * 0.5f);
            m.AddQuad(p.position - ax - ay, p.position + ax - ay, p.position + ax + ay, p.position - ax + ay,
                      Color32::From(p.color), u0, v0, u1, v1);
        }
        if (m.empty()) continue;
        BlendMode blend = e.desc->additive ? BlendMode::Additive : BlendMode::Alpha;
        // World-space quads are already in world coordinates, while local ones are still in the
        // node's space, so the two are submitted differently.
        if (e.desc->worldSpace) SubmitWith(ctx, sortKey(ctx), m, sprite.texture().get(), blend, true);
        else Submit(ctx, m, sprite.texture().get(), blend);
    }
}

void ParticleSystem::OnEnable() {
    Animated::OnEnable();
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    Animated::OnDisable();
    // Clearing also ends the play, so the next Play is not turned away as already playing and
    // shows no leftovers.
    Stop(true);
}

// --- TrailRenderer

void TrailRenderer::Clear() { points_.clear(); }

float TrailRenderer::Age01(const Point& p) const {
    // For a time of 0.3, a point born at clock 1.0 is at 0.5 when the clock reads 1.15. A time of
    // 0 or less counts as fully aged and avoids the division.
    return desc.time > 0 ? Clamp01((clock_ - p.birth) / desc.time) : 1.0f;
}

void TrailRenderer::Advance(float dt) {
    clock_ += dt;
    // Marked before points expire, so that losing the last one is drawn too. Points are added in
    // order of birth, so expiry only has to look at the front, and it goes on when emitting is
    // off.
    if (!points_.empty()) MarkChanged();
    while (!points_.empty() && clock_ - points_.front().birth >= desc.time) points_.pop_front();
    if (!emitting || !node()) return;
    Vec2 at = node()->position().xy();
    if (points_.empty() || Vec2::Distance(points_.back().position, at) >= desc.minVertexDistance)
    {
        points_.push_back({at, clock_});
        MarkChanged();
    }
}


void TrailRenderer::Draw(DrawContext& ctx) {
    if (!node() || points_.empty()) return;
    // desc is public and may be edited at any moment, so the cached sprite is checked against the
    // name here.
    if (spriteName_ != desc.sprite) {
        spriteName_ = desc.sprite;
        sprite_ = desc.sprite.empty() ? nullptr : Art::GetSprite(desc.sprite);
    }
    // The points, oldest first, and the node itself as the head (a member: no vector made a frame).
    std::vector<std::pair<Vec2, float>>& path = path_;
    path.clear();
    for (const Point& p : points_) path.emplace_back(p.position, Age01(p));
    Vec2 head = node()->position().xy();
    // Joins the last dropped point to the node, which may have moved by less than
    // minVertexDistance since. A head on top of that point is left out, as a segment without
    // length has no direction.
    if (Vec2::Distance(path.back().first, head) > 1e-4f) path.emplace_back(head, 0.0f);
    if (path.size() < 2) return;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite_) sprite_->uv(u0, v0, u1, v1);
    // A few segments a command: the same triangles, but a change covers the pieces' boxes, not
    // the box of a whole diagonal trail.
    constexpr size_t kSegmentsPerCommand = 3;
    Texture* texture = sprite_ ? sprite_->texture().get() : nullptr;
    const BlendMode blend = desc.additive ? BlendMode::Additive : BlendMode::Alpha;
    // Neighbouring pieces share their border point: 8 points give the pieces 0 to 3, 3 to 6 and 6
    // to 7.
    for (size_t start = 0; start + 1 < path.size(); start += kSegmentsPerCommand) {
        const size_t end = std::min(path.size() - 1, start + kSegmentsPerCommand);
        Mesh& m = ctx.scratch();
        for (size_t i = start; i <= end; ++i) {
            // The neighbours come from the whole path and not just this piece, so both pieces
            // compute the same edge at a shared point and join without a gap.
            Vec2 prev = path[i > 0 ? i - 1 : i].first, next = path[i + 1 < path.size() ? i + 1 : i].first;
            Vec2 dir = (next - prev).Normalized();
            Vec2 side{-dir.y, dir.x};
            float age = path[i].second;
            float half = Lerp(desc.startWidth, desc.endWidth, age) * 0.5f;
            Color32 c = Color32::From(desc.color.Evaluate(age));
            float u = u0 + (u1 - u0) * static_cast<float>(i) / static_cast<float>(path.size() - 1);
            m.vertices.push_back({path[i].first + side * half, c, {u, v0}});
            m.vertices.push_back({path[i].first - side * half, c, {u, v1}});
            if (i > start) {
                // Index of this point's first vertex within the piece. At the second point b is 2,
                // giving the triangles 0, 1, 3 and 0, 3, 2.
                int b = static_cast<int>(2 * (i - start));
                m.indices.insert(m.indices.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
            }
        }
        SubmitWith(ctx, sortKey(ctx), m, texture, blend, true);
    }
}

// --- ParticleEffects

namespace {
// An instance is taken out of `free` before it enters `playing`, so it is not handed out twice.
// Entries are weak enough to turn null, so each use checks them first.
struct Pools {
    std::map<std::string, std::vector<Ref<ParticleSystem>>> free;
    std::vector<Ref<ParticleSystem>> playing;
    static Pools& Get() {
        static Pools* p = new Pools;
        return *p;
    }
    Pools() {
        // The hook calls Get(), so it must not run during this registration: the static in Get()
        // is still being initialised then.
        RegisterResetHook([] {
            Get().free.clear();
            Get().playing.clear();
        });
    }
    ParticleSystem* Take(const std::shared_ptr<const ParticleEffectDesc>& desc) {
        auto& list = free[desc->name];
        while (!list.empty()) {
            ParticleSystem* ps = list.back().get();
            list.pop_back();
            if (ps && !ps->node()->isDestroyed()) {
                // Pools go by name, so a reused instance may still carry another description
                // object of the same name and is then rebuilt.
                if (ps->desc() != desc.get()) ps->SetDesc(desc);
                return ps;
            }
        }
        Node* n = Node::Create("fx:" + desc->name);
        // Made inactive before the component is added, because playOnEnable is still true until it
        // is switched off below.
        n->SetActive(false);
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->playOnEnable = false;
        ps->SetDesc(desc);
        return ps;
    }
};
}  // namespace

ParticleSystem* ParticleEffects::Play(const std::shared_ptr<const ParticleEffectDesc>& desc, Vec3 position, Node* parent) {
    if (!desc) {
        Log::Error("ParticleEffects.Play failed, no effect description");
        return nullptr;
    }
    auto& pools = Pools::Get();
    ParticleSystem* ps = pools.Take(desc);
    Node* n = ps->node();
    n->SetParent(parent);
    n->setPosition(position);
    n->SetActive(true);
    // Stop comes first because Play does nothing on a system that is already playing.
    ps->Stop(true);
    ps->Play();
    pools.playing.emplace_back(ps);
    return ps;
}

void ParticleEffects::Prewarm(const std::shared_ptr<const ParticleEffectDesc>& desc, int count) {
    if (!desc) return;
    auto& pools = Pools::Get();
    std::vector<ParticleSystem*> made;
    for (int i = static_cast<int>(FreeCount(desc->name)); i < count; ++i) made.push_back(pools.Take(desc));
    for (ParticleSystem* ps : made) pools.free[desc->name].emplace_back(ps);
}

size_t ParticleEffects::FreeCount(const std::string& effect) {
    auto& pools = Pools::Get();
    // Uses find, as the index operator would create an empty pool for each name asked about.
    auto it = pools.free.find(effect);
    if (it == pools.free.end()) return 0;
    size_t n = 0;
    for (auto& r : it->second)
        if (r && !r->node()->isDestroyed()) ++n;
    return n;
}

size_t ParticleEffects::PlayingCount() {
    size_t n = 0;
    for (auto& r : Pools::Get().playing)
        if (r) ++n;
    return n;
}

void ParticleEffects::Update() {
    auto& pools = Pools::Get();
    auto& playing = pools.playing;
    for (size_t i = 0; i < playing.size();) {
        ParticleSystem* ps = playing[i].get();
        // The index stays put after a removal, since the last entry is moved into the gap and has
        // to be looked at next.
        if (ps && !ps->node()->isDestroyed() && ps->IsAlive()) { ++i; continue; }
        if (ps && !ps->node()->isDestroyed() && ps->desc()) {
            // Deactivating and detaching come before filing, so a free instance is idle and no
            // longer hangs under the parent it played for.
            ps->node()->SetActive(false);
            ps->node()->SetParent(nullptr);
            pools.free[ps->desc()->name].emplace_back(ps);
        }
        playing[i] = playing.back();
        playing.pop_back();
    }
}

}  // namespace eng
