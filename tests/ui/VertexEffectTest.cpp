// The outline effects: how many copies they draw and where, their setters' bounds, alpha, a
// disabled effect, and the pooled vertex lists.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestEnv.h"
#include "ui/ListPool.h"
#include "ui/VertexEffect.h"

using namespace VertexEffect;

namespace {

// Runs the outline effects in two ways: directly on a hand-made vertex list through
// ModifyVertices, and through a real Text whose meshes are rebuilt with the effect on its node. An
// effect puts its copies before the original triangles, so a list of n vertices becomes n *
// (copies + 1). The fixture resets the engine first and then places a sized node under a canvas.
// The last test covers the object pool on its own, without the fixture.
class VertexEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        canvas = eng::Node::Create("Canvas");
        canvas->AddComponent<eng::ui::RectTransform>();
        canvas->AddComponent<eng::ui::Canvas>();
        node = eng::Node::Create("Title", canvas);
        node->AddComponent<eng::ui::RectTransform>()->setSizeDelta({400, 100});
    }
    // One triangle at the origin (the list the effect edits).
    static std::vector<eng::Vertex> Triangle(uint8_t alpha = 255) {
        // v[0] stays at the origin, so in the result the first vertex of a copy reads directly as
        // that copy's offset.
        std::vector<eng::Vertex> v(3);
        v[1].pos = {10, 0};
        v[2].pos = {0, 10};
        for (auto& x : v) x.color = eng::Color32{255, 255, 255, alpha};
        return v;
    }
    template <class T>
    T* Effect(eng::Vec2 distance) {
        auto* fx = node->AddComponent<T>();
        fx->setEffectDistance(distance);
        return fx;
    }
    static size_t Vertices(eng::ui::Text* t) {
        size_t n = 0;
        for (const auto& m : t->meshes()) n += m.mesh.vertices.size();
        return n;
    }
    eng::Node* canvas = nullptr;
    eng::Node* node = nullptr;
};

TEST_F(VertexEffectTest, CopiesComeInTheirOrderAtTheirOffsets) {
    struct Case {
        const char* name;
        ModifiedShadow* fx;
        size_t copies;
        eng::Vec2 first, last;  // offsets of the first and the last copy
    };
    // A box draws (2x + 1) * (2y + 1) - 1 copies, the centre being the original. With x at 2 and y
    // left at 1 that is 5 * 3 - 1 = 14.
    auto* box = Effect<BoxOutline>({4, 2});
    box->setHalfSampleCountX(2);
    const float h = std::sqrt(0.5f);  // cos 45°
    // The circle's first copy sits at 45 degrees on radius 2, its last at -60 degrees on radius 4,
    // so the rings grow outward up to the effect distance.
    const Case cases[] = {
        {"Outline8", Effect<Outline8>({2, 3}), 8, {-2, -3}, {2, 3}},
        {"BoxOutline", box, 14, {-4, -2}, {4, 2}},
        {"CircleOutline", Effect<CircleOutline>({4, 4}), 10, {2 * h, 2 * h}, {4 * 0.5f, 4 * -0.8660254f}},
        {"ModifiedShadow", Effect<ModifiedShadow>({4, 4}), 0, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<eng::Vertex> v = Triangle();
        // The effects share one node, but each is called directly on a fresh triangle, so none
        // sees the copies of another.
        c.fx->ModifyVertices(v);
        ASSERT_EQ(v.size(), 3 * (c.copies + 1)) << c.name;
        // The unchanged triangle is drawn last, above every copy.
        EXPECT_EQ(v[v.size() - 2].pos, (eng::Vec2{10, 0})) << c.name;
        EXPECT_EQ(v.back().color.a, 255);
        // Without copies v[0] is the original, and 3 * (copies - 1) would wrap around, as size_t
        // has no negative values.
        if (c.copies == 0) continue;
        EXPECT_NEAR(v[0].pos.x, c.first.x, 1e-4f) << c.name;
        EXPECT_NEAR(v[0].pos.y, c.first.y, 1e-4f) << c.name;
        // First vertex of the last copy: for Outline8 index 3 * 7 = 21 of 27 vertices.
        size_t last = 3 * (c.copies - 1);
        EXPECT_NEAR(v[last].pos.x, c.last.x, 1e-4f) << c.name;
        EXPECT_NEAR(v[last].pos.y, c.last.y, 1e-4f) << c.name;
        EXPECT_EQ(v[0].color, eng::Color32::From(c.fx->effectColor())) << c.name;
    }
}

TEST_F(VertexEffectTest, SettersKeepTheirBounds) {
    auto* box = node->AddComponent<BoxOutline>();
    box->setHalfSampleCountX(0);
    box->setHalfSampleCountY(25);
    EXPECT_EQ(box->halfSampleCountX(), 1);
    EXPECT_EQ(box->halfSampleCountY(), 20);
    auto* circle = node->AddComponent<CircleOutline>();
    circle->setFirstSample(1);
    circle->setCircleCount(0);
    circle->setSampleIncrement(-3);
    EXPECT_EQ(circle->firstSample(), 2);
    EXPECT_EQ(circle->circleCount(), 1);
    EXPECT_EQ(circle->sampleIncrement(), 1);
    // At their largest a box draws 1680 copies.
    box->setHalfSampleCountX(20);
    std::vector<eng::Vertex> v = Triangle();
    box->ModifyVertices(v);
    // Y is still 20 from the clamp of 25, which gives 41 * 41 = 1681 triangles, the original
    // included.
    EXPECT_EQ(v.size(), 3u * 1681);
}

TEST_F(VertexEffectTest, CopiesOfAHalfTransparentTextAreHalfAsOpaque) {
    auto* fx = Effect<Outline8>({1, 1});
    fx->setEffectColor({0, 0, 0, 1});
    std::vector<eng::Vertex> v = Triangle(128);
    fx->ModifyVertices(v);
    // The alphas are multiplied: 255 * 128 / 255 = 128.
    EXPECT_EQ(v[0].color.a, 128);
    fx->setUseGraphicAlpha(false);
    // The list is made anew, because the first call left it with 27 vertices.
    v = Triangle(128);
    fx->ModifyVertices(v);
    EXPECT_EQ(v[0].color.a, 255);
    std::vector<eng::Vertex> empty;
    fx->ModifyVertices(empty);
    EXPECT_TRUE(empty.empty());
}

TEST_F(VertexEffectTest, ATextMeshGrowsByItsCopiesUnlessTheEffectIsOff) {
    auto* text = node->AddComponent<eng::ui::Text>();
    text->setFontLanguage("en", true);
    text->setFontSize(40);
    text->setText("Pop");
    const size_t plain = Vertices(text);
    ASSERT_GT(plain, 0u);
    auto* fx = node->AddComponent<CircleOutline>();
    // Ten copies with the default settings, plus the original.
    EXPECT_EQ(Vertices(text), plain * 11);
    fx->setEnabled(false);
    EXPECT_EQ(Vertices(text), plain);

    // Rebuilds borrow their list from the pool and give it back.
    fx->setEnabled(true);
    auto& pool = ListPool<eng::Vertex>::Pool();
    const int made = pool.CountAll();
    for (int i = 0; i < 5; ++i) {
        // Alternating between 1 and 2 circles changes the effect on each pass, so the text has to
        // be rebuilt each time.
        fx->setCircleCount(1 + i % 2);
        Vertices(text);
    }
    // The pool is shared and may have made lists already, so the count is compared with made; the
    // 1 covers a pool that had made none.
    EXPECT_EQ(pool.CountAll(), std::max(made, 1));
    EXPECT_EQ(pool.CountActive(), 0);
}

TEST(ObjectPoolTest, ADoubleReleaseIsRefusedSoTwoGetsNeverShare) {
    testenv::ResetEngine();
    int cleared = 0;
    ObjectPool<std::vector<int>> pool(nullptr, [&](std::vector<int>& l) { ++cleared; l.clear(); });
    std::vector<int>* a = pool.Get();
    // Something in the list lets the later empty() prove that Release cleared it.
    a->push_back(1);
    pool.Release(a);
    // Capturing starts after the first, valid release, so the message can come from the second
    // alone.
    testenv::LogCapture log;
    pool.Release(a);
    EXPECT_TRUE(log.Contains("Internal error. Trying to destroy object that is already released to pool."));
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.CountActive(), 0);
    std::vector<int>* b = pool.Get();
    std::vector<int>* c = pool.Get();
    // Had the second release stored a again, b and c would be the same list.
    EXPECT_EQ(b, a);
    EXPECT_TRUE(b->empty());
    EXPECT_NE(c, b);
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.CountActive(), 2);
}

}  // namespace
