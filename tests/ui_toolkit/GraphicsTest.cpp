#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/Art.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/fx/Skeleton.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Masks.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/support/FrameCapture.h"
#include "tests/ui_toolkit/UiFixture.h"

using namespace eng;
using namespace eng::ui;

namespace {

float MeshArea(const Mesh& m) {
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 p = m.vertices[m.indices[i]].pos, q = m.vertices[m.indices[i + 1]].pos, r = m.vertices[m.indices[i + 2]].pos;
        a += std::fabs(Vec2::Cross(q - p, r - p)) * 0.5f;
    }
    return a;
}

Rect MeshBounds(const Mesh& m) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vertex& v : m.vertices) {
        x0 = std::min(x0, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        x1 = std::max(x1, v.pos.x);
        y1 = std::max(y1, v.pos.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Counts mesh rebuilds of its graphic.
class RebuildCounter : public BaseMeshEffect {
public:
    void ModifyMesh(Mesh&) override { ++count; }
    int count = 0;
};

class GraphicsTest : public uitest::UiTest {
protected:
    Image* MakeImage(Vec2 size) {
        Node* n = Box("img", {}, size);
        return n->GetComponent<Image>();
    }
    const Mesh& OnlyMesh(Graphic* g) {
        for (const UiMesh& m : g->meshes())
            if (!m.mesh.empty()) return m.mesh;
        static Mesh empty;
        return empty;
    }
};

TEST_F(GraphicsTest, FilledImagesCoverTheFilledPart) {
    Image* img = MakeImage({200, 100});
    img->setSprite(Art::GetSprite("ui_white"));
    img->setType(Image::Type::Filled);
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect bounds;  // expected mesh bounds (local, pivot at the centre)
        float area;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {-100, -50, 50, 100}, 5000},
        {Image::FillMethod::Horizontal, 1, 0.25f, {50, -50, 50, 100}, 5000},
        {Image::FillMethod::Vertical, 1, 0.5f, {-100, 0, 200, 50}, 10000},
        // Radial from the top, clockwise: a quarter is the top-right quadrant.
        {Image::FillMethod::Radial360, 2, 0.25f, {0, 0, 100, 50}, 5000},
        {Image::FillMethod::Radial360, 2, 1.0f, {-100, -50, 200, 100}, 20000},
        {Image::FillMethod::Radial360, 0, 0.5f, {-100, -50, 100, 100}, 10000},  // from the bottom: the left half
        {Image::FillMethod::Horizontal, 0, 0.0f, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 1000 + c.origin * 100 + int(c.amount * 100));
        img->setFillMethod(c.method);
        img->setFillOrigin(c.origin);
        img->setFillAmount(c.amount);
        const Mesh& m = OnlyMesh(img);
        EXPECT_NEAR(MeshArea(m), c.area, 1);
        if (c.area == 0) continue;
        Rect b = MeshBounds(m);
        EXPECT_NEAR(b.x, c.bounds.x, 0.01);
        EXPECT_NEAR(b.y, c.bounds.y, 0.01);
        EXPECT_NEAR(b.w, c.bounds.w, 0.01);
        EXPECT_NEAR(b.h, c.bounds.h, 0.01);
    }
}

TEST_F(GraphicsTest, SlicedImagesKeepTheirCornersAndNativeSizeFollowsTheSprite) {
    Image* img = MakeImage({500, 300});
    SpritePtr panel = Art::GetSprite("ui_panel");  // 128 px, border 48
    img->setSprite(panel);
    img->setType(Image::Type::Sliced);
    const Mesh& m = OnlyMesh(img);
    ASSERT_EQ(m.vertices.size(), 9u * 4);
    // The first quad is the bottom-left corner at its pixel size.
    EXPECT_NEAR(m.vertices[0].pos.x, -250, 1e-3);
    EXPECT_NEAR(m.vertices[1].pos.x, -250 + 48, 1e-3);
    img->setType(Image::Type::Simple);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->size(), (Vec2{128, 128}));
}

// A clear tap target (the home map's drag area, a popup's catch-all background) costs no drawing.
TEST_F(GraphicsTest, AClearGraphicDrawsNothingYetTakesTaps) {
    Image* img = MakeImage({200, 100});
    img->setColor({1, 1, 1, 0});
    DrawList list;
    CollectFrame(list);
    for (const auto& c : list.commands()) EXPECT_NE(c.source, img);
    EXPECT_EQ(EventSystem::RaycastTop(Design(img->node())), img);
    img->setColor({1, 1, 1, 0.5f});
    CollectFrame(list);
    size_t drawn = 0;
    for (const auto& c : list.commands()) drawn += c.source == img;
    EXPECT_EQ(drawn, 1u);
}

TEST_F(GraphicsTest, MeshesAreRebuiltOnlyWhenSomethingChanged) {
    Image* img = MakeImage({100, 100});
    auto* counter = img->node()->AddComponent<RebuildCounter>();
    DrawList list;
    CollectFrame(list);
    CollectFrame(list);
    CollectFrame(list);
    EXPECT_EQ(counter->count, 1);
    img->setColor({1, 0, 0, 1});
    CollectFrame(list);
    EXPECT_EQ(counter->count, 2);
    img->rectTransform()->setSizeDelta({120, 100});
    UISystem::FlushLayout();
    CollectFrame(list);
    EXPECT_EQ(counter->count, 3);
    img->rectTransform()->setAnchoredPosition({50, 0});  // moving needs no rebuild
    CollectFrame(list);
    EXPECT_EQ(counter->count, 3);
}

// A parked view (a closed screen, out of view) keeps no mesh vertices: culled, its graphics let
// them go, rebuild nothing while unchanged, and draw the same once the view is back.
TEST_F(GraphicsTest, AParkedViewLetsItsMeshesGoAndDrawsTheSameWhenBack) {
    Node* view = MakeRect("view", {}, {720, 1280});
    Image* img = Box("img", {0, 100}, {200, 80}, view)->GetComponent<Image>();
    Node* label = MakeRect("label", {0, -100}, {300, 80}, view);
    auto* t = label->AddComponent<Text>();
    t->setText("Hi");
    t->setFontSize(40);
    auto* o = label->AddComponent<Outline>();
    o->setEffectDistance({2, -2});
    auto* counter = label->AddComponent<RebuildCounter>();
    UISystem::FlushLayout();
    auto collect = [](DrawList& l) {
        CollectFrame(l);
        return l.commands().size();
    };
    auto same = [](const DrawList& a, const DrawList& b) {
        if (a.commands().size() != b.commands().size()) return false;
        for (size_t i = 0; i < a.commands().size(); ++i)
            if (!a.Same(i, b, i)) return false;
        return true;
    };
    DrawList shown;
    ASSERT_EQ(collect(shown), 2u);  // the image, the glyphs behind their outline
    const int builds = counter->count;

    view->setLocalPosition({9999, 0, 0});
    view->SetParked(true);
    DrawList parked;
    EXPECT_EQ(collect(parked), 0u);
    EXPECT_TRUE(img->meshesLetGo());
    EXPECT_TRUE(t->meshesLetGo());
    for (const UiMesh& m : t->meshes()) EXPECT_FALSE(m.mesh.empty());  // (a test's read builds them)
    collect(parked);
    collect(parked);
    EXPECT_TRUE(t->meshesLetGo());
    const int whileParked = counter->count;

    view->SetParked(false);
    view->setLocalPosition({0, 0, 0});
    DrawList back;
    collect(back);
    EXPECT_TRUE(same(shown, back));
    EXPECT_FALSE(t->meshesLetGo());
    EXPECT_EQ(counter->count, whileParked + 1);

    // Changed while parked: drawn, once back, as a fresh build draws it.
    view->setLocalPosition({9999, 0, 0});
    view->SetParked(true);
    collect(parked);
    t->setText("Changed");
    collect(parked);
    EXPECT_TRUE(t->meshesLetGo());
    view->SetParked(false);
    view->setLocalPosition({0, 0, 0});
    collect(back);
    t->SetVerticesDirty();
    img->SetVerticesDirty();
    DrawList fresh;
    collect(fresh);
    EXPECT_TRUE(same(back, fresh));
    EXPECT_GT(counter->count, builds);
}

TEST_F(GraphicsTest, OutlineAndShadowCopyTheGlyphsBehindThem) {
    Node* n = MakeRect("label", {}, {300, 80});
    auto* t = n->AddComponent<Text>();
    t->setText("Hi");
    t->setFontSize(40);
    t->setColor({1, 1, 1, 0.5f});
    size_t glyphVerts = OnlyMesh(t).vertices.size();
    ASSERT_EQ(glyphVerts, 8u);
    auto* o = n->AddComponent<Outline>();
    o->setEffectColor({0, 0, 0, 1});
    o->setEffectDistance({2, -2});
    const Mesh& m = OnlyMesh(t);
    ASSERT_EQ(m.vertices.size(), glyphVerts * 5);
    // Copies first, tinted, with the text's alpha; the glyphs themselves last and unchanged.
    EXPECT_EQ(m.vertices[0].color, (Color32{0, 0, 0, 128}));
    EXPECT_EQ(m.vertices.back().color, (Color32{255, 255, 255, 128}));
    Vec2 d = m.vertices[0].pos - m.vertices[glyphVerts * 4].pos;
    EXPECT_EQ(d, (Vec2{2, -2}));
    o->setUseGraphicAlpha(false);
    EXPECT_EQ(OnlyMesh(t).vertices[0].color.a, 255);
    o->setEnabled(false);
    EXPECT_EQ(OnlyMesh(t).vertices.size(), glyphVerts);
    // Shadow's copy operation on a plain stream.
    std::vector<Vertex> s(3, Vertex{{1, 1}, {10, 20, 30, 200}, {}});
    Shadow::ApplyShadow(s, {0, 0, 0, 255}, 0, 3, 1, -1, true);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].pos, (Vec2{2, 0}));
    EXPECT_EQ(s[0].color.a, 200);
    EXPECT_EQ(s[3].color, (Color32{10, 20, 30, 200}));
}

// Layouts are kept for texts that come back (a counter's numbers): each one must be what a
// fresh layout of the same text, settings and rect makes.
TEST_F(GraphicsTest, AKeptTextLayoutIsTheFreshLayoutOfItsTextSettingsAndRect) {
    if (!Font::ForLanguage("en")->valid()) GTEST_SKIP() << "no font installed";
    Node* a = MakeRect("a", {}, {124, 64});
    Node* b = MakeRect("b", {0, 200}, {124, 64});
    auto* ta = a->AddComponent<Text>();
    auto* tb = b->AddComponent<Text>();
    for (Text* t : {ta, tb}) {
        t->setFont(Font::ForLanguage("en", true));
        t->setFontSize(50);
        t->setBestFitRange(24, 50);
        t->setBestFit(true);
    }
    auto expectFresh = [](Text* t, const char* step) {
        TextStyle s;
        s.font = t->font();
        s.size = t->fontSize();
        s.alignment = t->alignment();
        s.lineSpacing = t->lineSpacing();
        s.wrap = t->wrap();
        s.bestFit = t->bestFit();
        s.minSize = t->minSize();
        s.maxSize = t->maxSize();
        const TextLayout fresh = LayoutText(t->text(), s, t->rectTransform()->rect(), 1.0f);
        const TextLayout& kept = t->layout();
        EXPECT_EQ(kept.size, fresh.size) << step;
        EXPECT_EQ(kept.extent, fresh.extent) << step;
        EXPECT_EQ(kept.lineCount, fresh.lineCount) << step;
        EXPECT_EQ(kept.fits, fresh.fits) << step;
        ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size()) << step;
        for (size_t i = 0; i < kept.glyphs.size(); ++i) {
            const TextGlyph &k = kept.glyphs[i], &f = fresh.glyphs[i];
            EXPECT_TRUE(k.rect == f.rect && k.u0 == f.u0 && k.v0 == f.v0 && k.u1 == f.u1 && k.v1 == f.v1 &&
                        k.texture == f.texture && k.ch == f.ch && k.line == f.line)
                << step << " glyph " << i;
        }
    };
    const std::pair<const char*, std::function<void(Text*)>> steps[] = {
        {"12", [](Text* t) { t->setText("12"); }},
        {"13", [](Text* t) { t->setText("13"); }},
        {"12 again", [](Text* t) { t->setText("12"); }},
        {"smaller rect", [](Text* t) { t->rectTransform()->setSizeDelta({40, 30}); }},
        {"rect back", [](Text* t) { t->rectTransform()->setSizeDelta({124, 64}); }},
        {"best fit range", [](Text* t) { t->setBestFitRange(10, 20); }},
        {"fixed size", [](Text* t) { t->setBestFit(false); }},
        {"alignment", [](Text* t) { t->setAlignment(TextAnchor::UpperLeft); }},
        {"regular face", [](Text* t) { t->setFont(Font::ForLanguage("en")); }},
        {"long text", [](Text* t) { t->setText("A text too long to be kept between its layouts"); }},
        {"12 at last", [](Text* t) { t->setText("12"); }},
    };
    for (const auto& [step, change] : steps) {
        // The second text finds what the first one laid out.
        for (Text* t : {ta, tb}) {
            change(t);
            UISystem::FlushLayout();
            expectFresh(t, step);
        }
    }
}

TEST_F(GraphicsTest, GroupsFadeMasksClipAndCanvasesSort) {
    Node* view = MakeRect("view", {}, {720, 1280}, root);
    auto* group = view->AddComponent<CanvasGroup>();
    group->setAlpha(0.5f);
    Node* listNode = MakeRect("list", {0, 0}, {200, 200}, view);
    listNode->AddComponent<RectMask>();
    Image* inside = Box("inside", {0, 0}, {100, 100}, listNode)->GetComponent<Image>();
    Box("outside", {0, 400}, {100, 100}, listNode);  // entirely clipped away
    Node* popup = MakeRect("popup", {}, {10, 10}, root);
    auto* c = popup->AddComponent<Canvas>();
    c->setOverrideSorting(true);
    c->SetSortingLayer("UI4");
    Image* top = Box("top", {}, {50, 50}, popup)->GetComponent<Image>();
    popup->SetAsFirstSibling();
    UISystem::FlushLayout();
    DrawList list;
    CollectFrame(list);
    ASSERT_EQ(list.commands().size(), 2u);
    const auto& first = list.commands()[0];
    EXPECT_EQ(first.source, inside);
    EXPECT_EQ(list.vertices()[first.firstVertex].color.a, 128);
    ASSERT_TRUE(first.clipped);
    EXPECT_EQ(first.clip, (Rect{260, 540, 200, 200}));  // screen pixels of the mask's rect
    EXPECT_EQ(list.commands()[1].source, top);  // drawn last: the higher sorting layer
}

// What a frame keeps from the last (each graphic's cull bounds and masks' clips, the sorted
// order of the same keys) follows every change: a move of the mask or of a graphic, a resize,
// leaving and coming back on screen, a new order, a mesh effect switched, activity.
TEST_F(GraphicsTest, KeptBoundsClipsAndOrderFollowEveryChange) {
    Node* listNode = MakeRect("list", {0, 0}, {200, 200});
    listNode->AddComponent<RectMask>();
    Image* inside = Box("inside", {0, 0}, {100, 100}, listNode)->GetComponent<Image>();
    Image* outside = Box("outside", {0, 400}, {100, 100}, listNode)->GetComponent<Image>();
    Image* free = Box("free", {-200, -400}, {50, 50})->GetComponent<Image>();
    DrawList list;
    auto collect = [&] {
        UISystem::FlushLayout();
        CollectFrame(list);
    };
    auto find = [&](const Drawable* d) -> const DrawList::Command* {
        for (const auto& c : list.commands())
            if (c.source == d) return &c;
        return nullptr;
    };
    collect();
    ASSERT_NE(find(inside), nullptr);
    EXPECT_EQ(find(inside)->clip, (Rect{260, 540, 200, 200}));
    EXPECT_EQ(find(outside), nullptr);
    // The mask moves (its children with it), then grows.
    RectTransform::Of(listNode)->setAnchoredPosition({50, 0});
    collect();
    ASSERT_NE(find(inside), nullptr);
    EXPECT_EQ(find(inside)->clip, (Rect{310, 540, 200, 200}));
    RectTransform::Of(listNode)->setSizeDelta({200, 1000});
    collect();
    ASSERT_NE(find(outside), nullptr);  // inside the taller mask now
    EXPECT_EQ(find(inside)->clip, (Rect{310, 140, 200, 1000}));
    // A graphic leaves the screen and comes back; one moved by its node alone.
    RectTransform::Of(free->node())->setAnchoredPosition({2000, -400});
    collect();
    EXPECT_EQ(find(free), nullptr);
    RectTransform::Of(free->node())->setAnchoredPosition({-200, -400});
    collect();
    ASSERT_NE(find(free), nullptr);
    EXPECT_FLOAT_EQ(list.vertices()[find(free)->firstVertex].pos.x, 135);
    free->node()->setLocalPosition({-300, -400, 0});
    collect();
    ASSERT_NE(find(free), nullptr);
    EXPECT_FLOAT_EQ(list.vertices()[find(free)->firstVertex].pos.x, 35);
    // Hierarchy order, then the same keys with new content, then a canvas's order.
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_EQ(list.commands()[2].source, free);
    free->node()->SetAsFirstSibling();
    collect();
    EXPECT_EQ(list.commands()[0].source, free);
    inside->setColor({1, 0, 0, 1});
    collect();
    EXPECT_EQ(list.commands()[0].source, free);
    EXPECT_EQ(list.commands()[1].source, inside);
    EXPECT_EQ(list.vertices()[list.commands()[1].firstVertex].color, (Color32{255, 0, 0, 255}));
    auto* top = free->node()->AddComponent<Canvas>();
    top->setOverrideSorting(true);
    top->SetSortingLayer("UI1");
    top->sortingOrder = 5;
    collect();
    EXPECT_EQ(list.commands().back().source, free);
    top->sortingOrder = -5;
    collect();
    EXPECT_EQ(list.commands().front().source, free);
    // A mesh effect on and off; a disabled graphic; a switched-off parent.
    const uint32_t plain = find(inside)->vertexCount;
    auto* shadow = inside->node()->AddComponent<Shadow>();
    collect();
    EXPECT_EQ(find(inside)->vertexCount, 2 * plain);
    shadow->setEnabled(false);
    collect();
    EXPECT_EQ(find(inside)->vertexCount, plain);
    inside->setEnabled(false);
    collect();
    EXPECT_EQ(find(inside), nullptr);
    inside->setEnabled(true);
    listNode->SetActive(false);
    collect();
    EXPECT_EQ(find(inside), nullptr);
    listNode->SetActive(true);
    collect();
    ASSERT_NE(find(inside), nullptr);
    EXPECT_EQ(find(inside)->clip, (Rect{310, 140, 200, 1000}));
}

// A world-space canvas scrolled by its camera: a graphic off the view comes in as the camera
// moves to it, though neither it nor its rect changed (its kept bounds are the projection's too).
TEST_F(GraphicsTest, AWorldCanvasGraphicComesIntoViewWithItsCamera) {
    Node* camNode = Node::Create("Camera");
    camNode->setLocalPosition({360, 640, 0});
    auto* cam = camNode->AddComponent<Camera>();
    cam->orthographicSize = 640;  // one world unit a design point
    Node* world = Node::Create("world");
    world->AddComponent<RectTransform>()->setSizeDelta({100, 100});
    auto* wc = world->AddComponent<Canvas>();
    wc->renderMode = RenderMode::WorldSpace;
    wc->worldCamera = Ref<Camera>(cam);
    world->setLocalPosition({3000, 640, 0});
    Image* far = Box("far", {}, {100, 100}, world)->GetComponent<Image>();
    DrawList list;
    auto drawn = [&] {
        UISystem::FlushLayout();
        CollectFrame(list);
        for (const auto& c : list.commands())
            if (c.source == far) return true;
        return false;
    };
    EXPECT_FALSE(drawn());
    camNode->setLocalPosition({3000, 640, 0});
    EXPECT_TRUE(drawn());
    cam->orthographicSize = 64;  // zoomed in: still on it
    EXPECT_TRUE(drawn());
    camNode->setLocalPosition({360, 640, 0});
    EXPECT_FALSE(drawn());
}

TEST_F(GraphicsTest, InverseMaskDarkensAllButItsHoleOnScreen) {
    ASSERT_TRUE(testenv::OpenOffscreen(360, 640));
    Graphics::SetBarColor(Color::Black());
    Image* bg = MakeImage({720, 1280});
    bg->setColor(Color::White());
    Node* overlay = MakeRect("mask", {}, {}, root);
    RectTransform::Of(overlay)->setAnchors({0, 0}, {1, 1});
    overlay->AddComponent<InverseMask>()->setColor({0, 0, 0, 0.75f});
    MakeRect("hole", {-100, 200}, {160, 160}, overlay)->AddComponent<MaskHole>();
    MakeRect("quad", {150, -300}, {200, 100}, overlay)->AddComponent<MaskHole>()->setShape(MaskHole::Shape::Quad);
    testenv::Frame f = testenv::CaptureFrame();
    // Half-size window: design (360 - 100, 640 + 200) is pixel (130, 220).
    EXPECT_TRUE(testenv::Near(f.At(130, 220), 0xffffffff)) << std::hex << f.At(130, 220);
    EXPECT_TRUE(testenv::Near(f.At(130 + 35, 220), 0xffffffff));
    EXPECT_TRUE(testenv::Near(f.At(130 + 38, 220 - 38), 0x404040ff, 10)) << std::hex << f.At(168, 182);  // box corner
    EXPECT_TRUE(testenv::Near(f.At(255, 470), 0xffffffff)) << std::hex << f.At(255, 470);
    EXPECT_TRUE(testenv::Near(f.At(20, 20), 0x404040ff, 10)) << std::hex << f.At(20, 20);
    Graphics::Close();
}


// A veil off the screen is culled before it cuts its holes (it is rebuilt every frame); back on
// the screen it cuts them where they are then, though they moved while it was away.
TEST_F(GraphicsTest, AnInverseMaskBackOnTheScreenCutsItsHolesWhereTheyAreNow) {
    ASSERT_TRUE(testenv::OpenOffscreen(360, 640));
    Graphics::SetBarColor(Color::Black());
    Image* bg = MakeImage({720, 1280});
    bg->setColor(Color::White());
    Node* overlay = MakeRect("mask", {}, {}, root);
    RectTransform* veil = RectTransform::Of(overlay);
    veil->setAnchors({0, 0}, {1, 1});
    overlay->AddComponent<InverseMask>()->setColor({0, 0, 0, 0.75f});
    Node* hole = MakeRect("quad", {-200, 0}, {100, 100}, overlay);
    hole->AddComponent<MaskHole>()->setShape(MaskHole::Shape::Quad);
    // Half-size window: design (360 - 200, 640) is pixel (80, 320), (360 + 200, 640) is (280, 320).
    testenv::Frame f = testenv::CaptureFrame();
    EXPECT_TRUE(testenv::Near(f.At(80, 320), 0xffffffff)) << std::hex << f.At(80, 320);
    EXPECT_TRUE(testenv::Near(f.At(280, 320), 0x404040ff, 10)) << std::hex << f.At(280, 320);
    veil->setAnchoredPosition({5000, 0});
    f = testenv::CaptureFrame();
    EXPECT_TRUE(testenv::Near(f.At(280, 320), 0xffffffff)) << std::hex << f.At(280, 320);
    RectTransform::Of(hole)->setAnchoredPosition({200, 0});
    testenv::CaptureFrame();
    veil->setAnchoredPosition({0, 0});
    f = testenv::CaptureFrame();
    EXPECT_TRUE(testenv::Near(f.At(280, 320), 0xffffffff)) << std::hex << f.At(280, 320);
    EXPECT_TRUE(testenv::Near(f.At(80, 320), 0x404040ff, 10)) << std::hex << f.At(80, 320);
    Graphics::Close();
}

// A skeleton on a canvas: its sprite fitted into the rect and moved by the animation's pose,
// sorted with the canvas; the skeleton itself draws nothing.
TEST_F(GraphicsTest, ASkeletonGraphicDrawsItsPoseInItsRect) {
    Node* n = MakeRect("character", {}, {200, 100});
    auto* g = n->AddComponent<SkeletonGraphic>();
    SkeletonAnimation* skeleton = g->skeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(n->GetComponent<SkeletonAnimation>(), skeleton);
    EXPECT_FALSE(skeleton->drawn);
    auto desc = std::make_shared<SkeletonDesc>();
    desc->name = "star";
    desc->sprite = "ui_star";  // 64 pixels square: 0.64 units
    desc->animations.push_back({"hop", 1.0f, SkeletonMotion::Bob, 0.32f, ""});
    g->SetDesc(desc);
    g->SetStartAnimation("hop");
    g->Initialize();
    EXPECT_EQ(skeleton->currentAnimation(), "hop");
    EXPECT_EQ(g->canvas(), canvas);
    // At rest: the square fitted into the 200 x 100 rect, centred.
    Rect b = MeshBounds(OnlyMesh(g));
    EXPECT_NEAR(b.x, -50, 1e-3f);
    EXPECT_NEAR(b.w, 100, 1e-3f);
    EXPECT_NEAR(b.y, -50, 1e-3f);
    // Half a hop: up by its amount, half a picture (0.32 of 0.64 units).
    testenv::Step(30);
    b = MeshBounds(OnlyMesh(g));
    EXPECT_NEAR(b.y, 0, 2.0f);
    EXPECT_NEAR(b.h, 100, 1e-3f);
}

}  // namespace
