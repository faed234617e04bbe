#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

#include "engine/core/Node.h"
#include "engine/core/Settings.h"
#include "engine/fx/ParticleDesc.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Art.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "tests/support/FrameCapture.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {

// Groups of squares with a text, a parked group and a particle stream, collected with the
// check on: every list is compared with the one a walk of every node gives.
class CollectTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::UseTestSquares();
        Settings::Set("CollectCheck", "1");
        Node* cam = Node::Create("camera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>();
        camera = cam;
        Node* board = Node::Create("board");
        for (int g = 0; g < 3; ++g) {
            Node* group = Node::Create("group", board);
            group->setLocalPosition({-2.0f + 2 * g, 0, 0});
            for (int i = 0; i < 3; ++i) leaves.push_back(Square(group, i));
            groups.push_back(group);
        }
        Node* t = Node::Create("label", groups[1]);
        text = t->AddComponent<TextRenderer>();
        text->text = "Moves 12";
        parked = Node::Create("parked", board);
        Square(parked, 0);
        parked->SetParked(true);
        auto* sys = Node::Create("fx", groups[2])->AddComponent<ParticleSystem>();
        auto desc = std::make_shared<ParticleEffectDesc>();
        EmitterDesc e;
        e.sprite = "t_small";
        e.rate = 30;
        e.lifetime = FloatRange{5};
        desc->emitters.push_back(e);
        sys->SetDesc(desc);
        sys->Play();
        errors = std::make_unique<testenv::LogCapture>();
        Collect();
        Collect();  // (the first put the text's glyphs in their page: a change not marked on nodes)
    }
    void TearDown() override { Settings::Set("CollectCheck", "0"); }
    Node* Square(Node* parent, int i) {
        Node* n = Node::Create("square", parent);
        n->setLocalPosition({0, -1.0f + i, 0});
        auto* r = n->AddComponent<SpriteRenderer>();
        r->sprite = Art::GetSprite(i % 2 ? "t_red" : "t_green");
        r->sortingOrder = i;
        return n;
    }
    void Collect() {
        testenv::Step(1);  // ticks the particles, flushes what was destroyed, draws nothing headless
        CollectFrame(list);
    }
    std::string FirstError() const { return errors->lines().empty() ? "" : errors->lines().front().text; }

    Node* camera = nullptr;
    std::vector<Node*> groups, leaves;
    Node* parked = nullptr;
    TextRenderer* text = nullptr;
    DrawList list;
    std::unique_ptr<testenv::LogCapture> errors;
};

}  // namespace

TEST_F(CollectTest, EveryKindOfChangeGivesTheWholeWalksListAndWhatStayedIsCopied) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool whole;  // not marked on nodes: nothing is copied
    };
    const Case cases[] = {
        {"a leaf moved", [&] { leaves[1]->setLocalPosition({0.2f, 0.1f, 0}); }, false},
        {"a group turned", [&] { groups[0]->setLocalRotationZ(20); }, false},
        {"a group scaled", [&] { groups[2]->setLocalScale(1.5f); }, false},
        {"siblings reordered", [&] { leaves[3]->SetAsFirstSibling(); }, false},
        {"a node added in front (later numbers move)", [&] { Square(groups[0], 3); }, false},
        {"a leaf destroyed", [&] { Node::Destroy(leaves[4]); }, false},
        {"a group switched off", [&] { groups[1]->SetActive(false); }, false},
        {"and on", [&] { groups[1]->SetActive(true); }, false},
        {"unparked", [&] { parked->SetParked(false); }, false},
        {"reparented", [&] { leaves[8]->SetParent(groups[0]); }, false},
        {"a renderer disabled", [&] { leaves[0]->GetComponent<SpriteRenderer>()->setEnabled(false); }, false},
        {"a renderer added", [&] { leaves[2]->AddComponent<SpriteRenderer>()->sprite = Art::GetSprite("t_white"); }, false},
        {"a colour", [&] { leaves[5]->GetComponent<SpriteRenderer>()->color = Color{1, 1, 1, 0.5f}; }, false},
        {"a sprite", [&] { leaves[6]->GetComponent<SpriteRenderer>()->sprite = Art::GetSprite("t_white"); }, false},
        {"an order", [&] { leaves[7]->GetComponent<SpriteRenderer>()->sortingOrder = -3; }, false},
        {"a text", [&] { text->text = "Moves 11"; }, false},
        {"the camera moved", [&] { camera->setLocalPosition({0.5f, 0, 0}); }, true},
        {"the output size", [&] { Screen::SetOutputSize(450, 800); }, true},
        {"nothing", [] {}, false},
    };
    for (const Case& c : cases) {
        c.change();
        Collect();
        const CollectStats s = LastCollectStats();
        EXPECT_EQ(s.whole, c.whole) << c.name;
        if (!c.whole) {
            EXPECT_GT(s.copied, 0u) << c.name;
        }
        // The next collection copies all but the particles (drawn every frame).
        Collect();
        const CollectStats still = LastCollectStats();
        EXPECT_FALSE(still.whole) << c.name;
        EXPECT_GT(still.copied, 0u) << c.name;
        EXPECT_LE(still.commands - still.copied, 1u) << c.name;
    }
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << FirstError();
}

namespace {
// Draws at a place read from outside the scene, and claims it may be copied.
float g_unmarkedX = 0;
class LyingSquare : public Drawable {
public:
    void Draw(DrawContext& ctx) override {
        Mesh& m = ctx.scratch();
        m.AddRect({g_unmarkedX, 0, 1, 1}, Color32{255, 0, 0, 255});
        Submit(ctx, m, nullptr);
    }
    bool Reusable() const override { return true; }
};
}  // namespace

TEST_F(CollectTest, ADrawableReadingUnmarkedStateIsCaughtByTheCheck) {
    Node::Create("liar", groups[0])->AddComponent<LyingSquare>();
    Collect();
    Collect();
    EXPECT_EQ(errors->Count("Graphics.CollectCheck failed"), 0);
    g_unmarkedX = 1;
    Collect();
    EXPECT_EQ(errors->Count("Graphics.CollectCheck failed"), 1) << FirstError();
    EXPECT_TRUE(errors->Contains("board/group/liar")) << FirstError();
}

TEST_F(CollectTest, TheDrawersKeptListIsReadSortedWhereItLiesAndAnEmptiedOneIsNot) {
    DrawList kept;  // as FrameCache keeps the last list: swapped away after each collection
    auto frame = [&] {
        testenv::Step(1);
        CollectFrame(list, kept);
        kept.Swap(list);
    };
    frame();  // (from the collector's own copy of the fixture's last collection)
    EXPECT_FALSE(LastCollectStats().whole);
    bool sorted = false;  // the kept list's commands are not in submission order
    for (size_t i = 0; i < kept.commands().size(); ++i) sorted = sorted || kept.commands()[i].seq != i;
    EXPECT_TRUE(sorted);
    const std::function<void()> changes[] = {[&] { leaves[1]->setLocalPosition({0.2f, 0.1f, 0}); },
                                             [&] { text->text = "Moves 11"; }, [] {}};
    for (const auto& change : changes) {
        change();
        frame();
        EXPECT_FALSE(LastCollectStats().whole);
        EXPECT_GT(LastCollectStats().copied, 0u);
    }
    kept.Clear();  // no longer the last collection's list: not read
    frame();
    EXPECT_TRUE(LastCollectStats().whole);
    frame();
    EXPECT_GT(LastCollectStats().copied, 0u);
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << FirstError();
}

// FrameCache compares each new command with the last list's: a copied one is the same as the
// command it was copied from without a look at its vertices, unless its picture's pixels changed.
TEST_F(CollectTest, CopiedCommandsAreTheSameAsTheirOriginsWhileTheirPicturesStay) {
    DrawList kept;
    auto same = [](const DrawList& a, size_t i, const DrawList& b, size_t j) {  // field by field
        const DrawList::Command& x = a.commands()[i];
        const DrawList::Command& y = b.commands()[j];
        return x.texture == y.texture && x.textureVersion == y.textureVersion && x.blend == y.blend &&
               x.clipped == y.clipped && (!x.clipped || x.clip == y.clip) && x.bounds == y.bounds &&
               x.vertexCount == y.vertexCount && x.indexCount == y.indexCount &&
               std::equal(a.vertices().begin() + x.firstVertex, a.vertices().begin() + x.firstVertex + x.vertexCount,
                          b.vertices().begin() + y.firstVertex,
                          [](const Vertex& p, const Vertex& q) { return std::memcmp(&p, &q, sizeof(Vertex)) == 0; }) &&
               std::equal(a.indices().begin() + x.firstIndex, a.indices().begin() + x.firstIndex + x.indexCount,
                          b.indices().begin() + y.firstIndex);
    };
    Texture* picture = nullptr;
    const std::function<void()> changes[] = {
        [] {}, [&] { leaves[1]->setLocalPosition({0.2f, 0.1f, 0}); }, [&] { text->text = "Moves 11"; },
        [&] {  // new pixels for the squares' picture: their copied commands are no longer the same
            for (const auto& c : kept.commands())
                if (c.texture && c.vertexCount == 4 && !picture) picture = c.texture;
            ASSERT_NE(picture, nullptr);
            picture->SetPixels(std::vector<uint8_t>(size_t(picture->width()) * picture->height() * 4, 200));
        }};
    testenv::Step(1);
    CollectFrame(list, kept);
    kept.Swap(list);
    for (const auto& change : changes) {
        change();
        testenv::Step(1);
        CollectFrame(list, kept);
        EXPECT_EQ(list.copiedFrom(), kept.collection());
        size_t copied = 0, sameCount = 0, stale = 0;
        for (size_t i = 0; i < list.commands().size(); ++i) {
            const auto& c = list.commands()[i];
            copied += c.origin != 0;
            stale += c.origin != 0 && c.texture == picture && picture;
            for (size_t j = 0; j < kept.commands().size(); ++j) {
                ASSERT_EQ(list.Same(i, kept, j), same(list, i, kept, j)) << i << " against " << j;
                sameCount += same(list, i, kept, j);
            }
        }
        EXPECT_GT(copied, 0u);
        EXPECT_GT(sameCount, 0u);
        if (picture) {
            EXPECT_GT(stale, 0u);  // copied, yet Same says no (checked above)
        }
        kept.Swap(list);
    }
    EXPECT_EQ(errors->Count(LogLevel::Error), 0) << FirstError();
}

// A list's storage keeps its size when cleared: what it held before must not show through a
// smaller list made in it, whether by Add, by CopyFrom or by a swap with another list.
TEST(DrawListStorage, AListMadeSmallerShowsOnlyWhatItHoldsNow) {
    auto mesh = [](float x, int quads) {
        Mesh m;
        for (int q = 0; q < quads; ++q) m.AddRect({x + q, 0, 1, 1}, Color32{255, 0, 0, 255});
        return m;
    };
    const Projection proj = Projection::Design();
    DrawList big, small, copy;
    for (int i = 0; i < 5; ++i) big.Add({0, i, uint32_t(i)}, nullptr, BlendMode::Alpha, proj, Affine{}, mesh(float(i), 3), nullptr);
    small.Add({0, 0, 0}, nullptr, BlendMode::Alpha, proj, Affine{}, mesh(9, 1), nullptr);
    copy = big;  // holds 5 commands' worth before it is cleared
    copy.Clear();
    copy.CopyFrom(big, 3, 5);
    ASSERT_EQ(copy.commands().size(), 2u);
    EXPECT_EQ(copy.vertices().size(), 2u * 12);
    EXPECT_EQ(copy.indices().size(), 2u * 18);
    EXPECT_EQ(copy.commands()[0].firstVertex, 0u);
    EXPECT_EQ(copy.commands()[1].firstIndex, 18u);
    EXPECT_TRUE(copy.Same(0, big, 3));
    EXPECT_TRUE(copy.Same(1, big, 4));
    EXPECT_EQ(copy.indices()[18], 0);  // a command's indices count from its own first vertex
    big.Swap(small);
    ASSERT_EQ(big.commands().size(), 1u);
    EXPECT_EQ(big.vertices().size(), 4u);
    EXPECT_EQ(small.commands().size(), 5u);
    small.Clear();
    small.Add({0, 0, 0}, nullptr, BlendMode::Alpha, proj, Affine{}, mesh(9, 1), nullptr);
    EXPECT_TRUE(small.Same(0, big, 0));
    EXPECT_EQ(small.vertices().size(), 4u);
    EXPECT_EQ(small.indices().size(), 6u);
}
