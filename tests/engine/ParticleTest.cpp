/*
 * Checks the simulation of particles and trails by numbers alone, without drawing. Effects are
 * described in JSON, loaded into a shared description and given to a ParticleSystem, which plays
 * as soon as it is enabled; steps of 0.1 s then move it to the moment under test. Later tests
 * cover the pool behind ParticleEffects, which takes finished instances back for reuse, and the
 * points a trail keeps behind its node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SortingLayer.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { testenv::ResetEngine(); }
    static void Frames(int n) { testenv::Step(n, 0.1f); }

    static std::shared_ptr<ParticleEffectDesc> Desc(const char* json) {
        auto d = std::make_shared<ParticleEffectDesc>();
        // A description that fails to load marks the test as failed but is still returned, so the
        // test runs on.
        EXPECT_TRUE(LoadParticleEffectDesc(Json::parse(json), *d));
        return d;
    }
    static ParticleSystem* System(const std::shared_ptr<ParticleEffectDesc>& d, Vec2 at = {}) {
        Node* n = Node::Create("fx");
        n->setLocalPosition({at.x, at.y, 0});
        auto* ps = n->AddComponent<ParticleSystem>();
        ps->SetDesc(d);  // plays: it is enabled and plays on enable
        return ps;
    }
};

}  // namespace

TEST_F(ParticleTest, ParticlesRecycleAfterTheirLifetime) {
    auto burst = Desc(R"({"name": "pop", "emitters": [{"rate": 0, "duration": 0.2, "lifetime": 0.5,
                          "bursts": [{"time": 0, "count": 5}]}]})");
    ParticleSystem* ps = System(burst);
    // The first step emits the burst at age 0, so the particles' age is 0.1 s less than the time
    // stepped.
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(4);  // 0.4 s old
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FALSE(ps->isPlaying());  // the emitter's 0.2 s are over
    // At 0.5 s the particles reach their lifetime and are removed. Playing ended earlier, because
    // it follows the emitter and not the particles still in the air.
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    // The emitter's 0.2 s plus the 0.5 s that a particle born at the very end would live.
    EXPECT_FLOAT_EQ(burst->Duration(), 0.7f);

    // A steady stream reuses the slots of the dead: the pool stops growing at what lives at once.
    auto stream = Desc(R"({"emitters": [{"rate": 20, "looping": true, "lifetime": 0.5, "maxParticles": 500}]})");
    ParticleSystem* flow = System(stream);
    Frames(10);
    // Read after 1 s, two lifetimes in, when births and deaths balance. 20 a second living 0.5 s
    // make about 10 at once; the bound of 12 leaves a little slack and is far below maxParticles.
    size_t slots = flow->capacity(0);
    Frames(90);
    EXPECT_EQ(flow->capacity(0), slots);
    EXPECT_LE(slots, 12u);
    EXPECT_NEAR(flow->particleCount(), 10, 1);
}

TEST_F(ParticleTest, MotionSizeAndColourFollowTheDescription) {
    auto d = Desc(R"({"sortingLayer": "Eliminate", "sortingOrder": 4, "emitters": [{
        "rate": 0, "bursts": [{"time": 0, "count": 1}], "lifetime": 1, "speed": 2, "direction": 0, "spread": 0,
        "gravity": [0, -10], "startSize": 0.5, "sizeOverLife": [[0, 1], [1, 0]],
        "startColor": "#FF000080", "colorOverLife": [[0, "#FFFFFF"], [1, [1, 1, 1, 0]]]}]})");
    ParticleSystem* ps = System(d, {3, 1});
    EXPECT_EQ(ps->sortingLayerID, SortingLayer::NameToID("Eliminate"));
    EXPECT_EQ(ps->sortingOrder, 4);
    Frames(1);  // emitted at the node
    // A reference into the pool, so it shows the particle's later state too. This relies on the
    // effect emitting only one particle, so that the storage does not grow meanwhile.
    const auto& p = ps->particles(0)[0];
    EXPECT_EQ(p.position, (Vec2{3, 1}));
    Frames(5);  // half its life: 5 steps of semi-implicit Euler
    EXPECT_NEAR(p.position.x, 3 + 2 * 0.5f, 1e-4f);
    // Velocity changes before position, so after step k it is -k and the step moves -0.1 * k. Five
    // steps add up to -0.1 * 15 = -1.5, which puts y at -0.5; the exact curve would give -0.25.
    EXPECT_NEAR(p.position.y, 1 - 10 * 0.01f * 15, 1e-4f);
    // Halfway through life the size curve gives 0.5, and 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(p.size, 0.25f, 1e-4f);
    EXPECT_NEAR(p.color.r, 1, 1e-4f);
    // The start colour's alpha 0x80 is 128 of 255, and the curve halves it to about 0.25.
    EXPECT_NEAR(p.color.a, 128 / 255.0f * 0.5f, 1e-3f);

    // World-space particles stay behind when the node moves; local-space ones go with it.
    auto local = Desc(R"({"emitters": [{"rate": 0, "bursts": [{"time": 0, "count": 1}], "speed": 0,
                          "worldSpace": false}]})");
    ParticleSystem* world = System(d, {0, 0});
    ParticleSystem* carried = System(local, {0, 0});
    // One step only emits the particles. The first effect has speed 2, but its particle has not
    // moved yet, so x is still 0 below.
    Frames(1);
    world->node()->setLocalPosition({5, 0, 0});
    carried->node()->setLocalPosition({5, 0, 0});
    // No step follows the move, so WorldPosition must use the node's current place for local
    // particles.
    EXPECT_NEAR(world->WorldPosition(0, world->particles(0)[0]).x, 0, 1e-5f);
    EXPECT_NEAR(carried->WorldPosition(0, carried->particles(0)[0]).x, 5, 1e-5f);
}

TEST_F(ParticleTest, PlayStopClearPrewarmAndDisable) {
    auto loop = Desc(R"({"emitters": [{"rate": 10, "looping": true, "duration": 2, "lifetime": 1}]})");
    ParticleSystem* ps = System(loop);
    Frames(5);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    int out = ps->particleCount();
    Frames(1);
    EXPECT_LE(ps->particleCount(), out);  // no new ones; the old ones live out their life
    // With the step before, this is 1.1 s after the stop, longer than the 1 s lifetime, so even
    // the youngest particle is gone.
    Frames(10);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    Frames(3);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    // Clear removes the particles but does not stop the emitter.
    EXPECT_TRUE(ps->isPlaying());
    ps->node()->SetActive(false);  // a pooled instance put away
    EXPECT_FALSE(ps->IsAlive());
    ps->node()->SetActive(true);  // and reused: plays again
    EXPECT_TRUE(ps->isPlaying());

    auto warm = Desc(R"({"emitters": [{"rate": 10, "looping": true, "prewarm": true, "duration": 1, "lifetime": 2}]})");
    ParticleSystem* warmed = System(warm);
    // Counted with no step taken. One second at 10 a second gives 10, and with a 2 s lifetime none
    // of them has died.
    EXPECT_NEAR(warmed->particleCount(), 10, 1);  // out at once, as if it had played a second

    testenv::LogCapture log;
    // A failed load must leave its target as it was; the name set here shows whether it did.
    ParticleEffectDesc kept;
    kept.name = "kept";
    EXPECT_FALSE(LoadParticleEffectDesc(Json::parse(R"({"emitters": [{"lifetime": 0}]})"), kept));
    EXPECT_FALSE(LoadParticleEffectDesc(Json::parse(R"({"emitters": [{"startColor": "red"}]})"), kept));
    // The curve's times run from 1 back to 0, and keys out of order are refused.
    EXPECT_FALSE(LoadParticleEffectDesc(Json::parse(R"({"emitters": [{"sizeOverLife": [[1, 1], [0, 0]]}]})"), kept));
    EXPECT_EQ(kept.name, "kept");
    // The message carries the path to the bad value, index included, so an author can find it in
    // the JSON.
    EXPECT_TRUE(log.Contains("ParticleEffectDesc.Load failed, effect.emitters[0].lifetime: must be positive"));
    EXPECT_TRUE(log.Contains("effect.emitters[0].startColor: expected a colour #RRGGBB or #RRGGBBAA"));
}

TEST_F(ParticleTest, PooledInstancesComeBackWhenFinishedAndAreReused) {
    auto pop = Desc(R"({"name": "pop", "emitters": [{"rate": 0, "duration": 0.1, "lifetime": 0.3,
                        "bursts": [{"time": 0, "count": 3}]}]})");
    ParticleEffects::Prewarm(pop, 2);
    EXPECT_EQ(ParticleEffects::FreeCount("pop"), 2u);
    // Counted after the prewarm, so the pooled nodes are already in it and a Play that made a new
    // node would raise the number.
    size_t roots = SceneManager::Active().roots().size();
    ParticleSystem* a = ParticleEffects::Play(pop, {1, 2, 0});
    ParticleSystem* b = ParticleEffects::Play(pop, {4, 2, 0});
    EXPECT_EQ(SceneManager::Active().roots().size(), roots);  // both from the pool
    EXPECT_NE(a, b);
    EXPECT_EQ(a->node()->position(), (Vec3{1, 2, 0}));
    EXPECT_EQ(ParticleEffects::PlayingCount(), 2u);
    Frames(2);
    EXPECT_EQ(a->particleCount(), 3);
    // Five steps in all: the particles, born in the first at age 0, reach 0.3 s in the fourth, and
    // the instances are back in the pool by the fifth.
    Frames(3);
    EXPECT_EQ(ParticleEffects::PlayingCount(), 0u);
    EXPECT_EQ(ParticleEffects::FreeCount("pop"), 2u);
    EXPECT_FALSE(a->node()->activeSelf());
    // a went back before b, so reuse in last-in, first-out order hands out b.
    EXPECT_EQ(ParticleEffects::Play(pop, {0, 0, 0}), b);  // the last one back goes out first
}

TEST_F(ParticleTest, ATrailFollowsItsNodeAndForgetsOldPoints) {
    Node* n = Node::Create("shot");
    auto* trail = n->AddComponent<TrailRenderer>();
    ASSERT_TRUE(LoadTrailDesc(Json::parse(R"({"time": 0.25, "minVertexDistance": 0.1})"), trail->desc));
    for (int i = 0; i < 5; ++i) {
        n->setLocalPosition({static_cast<float>(i), 0, 0});
        Frames(1);
    }
    // Each move of 1 unit exceeds the minimum distance and adds a point. Their ages are now 0,
    // 0.1, 0.2, 0.3 and 0.4 s, and the last two are over the limit.
    ASSERT_EQ(trail->points().size(), 3u);  // 0.25 s of points
    EXPECT_EQ(trail->points().back().position, (Vec2{4, 0}));
    EXPECT_FLOAT_EQ(trail->Age01(trail->points().back()), 0.0f);
    Frames(1);  // standing still adds nothing
    // The points left age to 0.1, 0.2 and 0.3 s, and the oldest one drops out.
    EXPECT_EQ(trail->points().size(), 2u);
    trail->Clear();
    EXPECT_TRUE(trail->points().empty());
}
