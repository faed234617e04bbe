#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/fx/Animated.h"
#include "engine/fx/ParticleDesc.h"
#include "engine/render/Sprite.h"

namespace eng {

// A particle system stand-in: simulates an effect description headless (emission by rate and
// bursts, lifetime, speed, spread, gravity, drag, size and colour over life). Particles live in
// a fixed pool per emitter: a dead particle's slot is reused by the next one, so a running
// effect allocates nothing. Advanced in the Animate phase on the game clock (an effect started
// during a frame advances from the next frame on). Plays when enabled (playOnEnable), stops
// and clears when disabled. Draws each particle as its emitter's sprite, sized, turned and
// tinted, on the description's sorting layer and order (which may be changed after).
class ParticleSystem : public Animated {
public:
    struct Particle {
        Vec2 position;  // world space, or the node's local space for a local-space emitter
        Vec2 velocity;
        float age = 0, lifetime = 1;
        float startSize = 0, size = 0;
        float rotation = 0, angularVelocity = 0;  // degrees, degrees per second
        Color startColor, color;
        bool alive = false;
    };

    bool playOnEnable = true;

    void SetDesc(std::shared_ptr<const ParticleEffectDesc> desc);
    const ParticleEffectDesc* desc() const { return desc_.get(); }

    // Starts emitting from the start of the emitters' play (nothing when already playing).
    void Play();
    // Stops emitting; the particles out live on unless `clear`.
    void Stop(bool clear = false);
    // Removes every particle at once.
    void Clear();
    // Fast-forwards by `seconds` in small steps (prewarm).
    void Simulate(float seconds);

    bool isPlaying() const;  // emitting (or waiting for a start delay)
    bool IsAlive() const;    // playing or particles still out
    int particleCount() const;
    float duration() const { return desc_ ? desc_->Duration() : 0; }

    size_t emitterCount() const { return emitters_.size(); }
    const std::vector<Particle>& particles(size_t emitter) const { return emitters_[emitter].particles; }
    // Slots ever made for an emitter (alive ones plus recycled ones).
    size_t capacity(size_t emitter) const { return emitters_[emitter].particles.size(); }
    // World position of a particle of an emitter.
    Vec2 WorldPosition(size_t emitter, const Particle& p) const;

    void Advance(float dt) override;
    void Draw(DrawContext& ctx) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Emitter {
        const EmitterDesc* desc = nullptr;
        SpritePtr sprite;
        std::vector<Particle> particles;
        std::vector<int> free;
        int alive = 0;
        float time = 0;  // since Play
        float carry = 0;  // fractional particles of the rate
        bool emitting = false;
    };
    void Emit(Emitter& e, int count);
    void Step(float dt);
    float Random01();

    std::shared_ptr<const ParticleEffectDesc> desc_;
    std::vector<Emitter> emitters_;
    int64_t playFrame_ = -1;
    uint32_t rng_ = 0x9E3779B9u;
};

// A trail behind a moving node: points dropped along its world path, each living `time`
// seconds. Clear() forgets them (a pooled effect reused elsewhere draws no streak from its
// previous place).
class TrailRenderer : public Animated {
public:
    struct Point {
        Vec2 position;
        float birth = 0;
    };
    TrailDesc desc;
    bool emitting = true;

    void Clear();
    const std::deque<Point>& points() const { return points_; }
    // Age of a point in 0..1 of the trail's time (for width and colour).
    float Age01(const Point& p) const;

    void Advance(float dt) override;
    // A band through the points, widest at the head, in world space.
    void Draw(DrawContext& ctx) override;

private:
    std::deque<Point> points_;
    std::vector<std::pair<Vec2, float>> path_;  // Draw's points: position, age 0..1
    SpritePtr sprite_;
    std::string spriteName_;
    float clock_ = 0;
};

// Pooled instances of effect descriptions for engine-side effects: one pool per effect name.
// An instance played here returns to its pool by itself once it has finished (no longer
// emitting and no particle out; a looping one after Stop). Instances are nodes of the active
// scene and go with it.
class ParticleEffects {
public:
    // A pooled instance at a world position under `parent` (null: a root of the active scene),
    // playing. Its system is valid for the current frame.
    static ParticleSystem* Play(const std::shared_ptr<const ParticleEffectDesc>& desc, Vec3 position,
                                Node* parent = nullptr);
    // Makes sure the pool of the effect holds at least `count` free instances.
    static void Prewarm(const std::shared_ptr<const ParticleEffectDesc>& desc, int count);
    static size_t FreeCount(const std::string& effect);
    static size_t PlayingCount();
    // The Animate phase (after the particles): returns finished instances.
    static void Update();
};

}  // namespace eng
