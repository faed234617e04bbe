/*
 * Feeds JSON templates to the loader, from fixture files and from strings inside the tests, and
 * compares the error messages, node trees and binding reports that come out. Text goes through
 * Templates::Load or LoadText into a LoadResult, which carries either errors or a template whose
 * Instantiate builds nodes that the tests then look up by path. The fixture's SetUp has to run
 * first, because the FX_ names are looked up in the folder it sets and the MapView entries need
 * the type it registers. Binding tables are used in both directions: checked against an existing
 * template, and turned into a draft template that must satisfy the same table.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/Art.h"
#include "engine/ui/Binding.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Template.h"
#include "engine/ui/Text.h"
#include "tests/support/TestEnv.h"

using namespace eng;
using namespace eng::ui;
namespace fs = std::filesystem;

namespace {

// The environment variable wins whenever it is set, even to an empty string. Otherwise the folder
// is derived from this source file's path: tests/ui_toolkit/TemplateTest.cpp goes up two levels to
// tests, giving tests/fixtures. If the compiler was given a relative path, __FILE__ is relative
// too and the result depends on the working directory.
fs::path Fixtures() {
    if (const char* f = std::getenv("BG_TEST_FIXTURES")) return f;
    return fs::path(__FILE__).parent_path().parent_path() / "fixtures";
}

// A game-style component: lists of templates, numbers and structs, references to nodes.
struct MapInfo {
    std::vector<Vec2> Pos;
    // The string is the key used in JSON and also appears in error paths, as in
    // MapInfos[1].Pos[0], so renaming it changes the expected messages below.
    static void DescribeFields(FieldSet<MapInfo>& f) { f.Field("Pos", &MapInfo::Pos); }
};

// Its fields cover the value shapes a template can fill: lists, nested structs, node and template
// references, a sprite, and a value passed through a setter. Several JSON strings below name this
// type, so they depend on SetUp registering it.
class MapView : public Component {
public:
    // An entry may be "pf:NAME" for a whole template or "node:path" for a subtree of the same
    // template. Neither is built during loading; calling Instantiate on the entry makes the copy.
    std::vector<TemplateRef> MapPrefabs;
    std::vector<float> MapHeights;
    std::vector<MapInfo> MapInfos;
    Ref<Text> caption;
    std::vector<Ref<RectTransform>> marks;
    SpritePtr star;
    int speed = 0;
    // What OnEnable saw.
    bool sawCaption = false;
    size_t sawHeights = 0;
    void setSpeed(int s) { speed = s; }
    // Only the names listed here can be set from JSON. The two saw members are left out on purpose
    // of the test: nothing but OnEnable writes them.
    static void DescribeFields(FieldSet<MapView>& f) {
        f.Field("MapPrefabs", &MapView::MapPrefabs)
            .Field("MapHeights", &MapView::MapHeights)
            .Field("MapInfos", &MapView::MapInfos)
            .Field("caption", &MapView::caption)
            .Field("marks", &MapView::marks)
            .Field("star", &MapView::star)
            .Setter("speed", &MapView::setSpeed);
    }

protected:
    // Takes a snapshot at the moment of enabling. Were the fields filled afterwards, caption and
    // MapHeights would look right to a test that reads them later, but these two values would
    // still be false and 0.
    void OnEnable() override {
        sawCaption = caption.get() != nullptr;
        sawHeights = MapHeights.size();
    }
};

class TemplateTest : public ::testing::Test {
protected:
    // The reset comes first so that the folder and the registration are applied to the fresh
    // engine. Without the registration, "MapView" in a comps list would be reported as an unknown
    // component type.
    void SetUp() override {
        testenv::ResetEngine();
        Templates::SetFolder(Fixtures() / "templates");
        ComponentRegistry::Register<MapView>("MapView");
    }
    // Puts each message on its own line, so a search with find covers the whole list at once; an
    // empty list gives an empty string.
    static std::string Joined(const std::vector<std::string>& v) {
        std::string s;
        for (auto& e : v) s += e + "\n";
        return s;
    }
};

// Messages are matched as fragments, but their number and order are exact. None of these roots has
// a name of its own, so the template name "T" serves as the first part of the node path: "T/a" is
// child a of the root.
TEST_F(TemplateTest, BadTemplatesFailWithTheFileAndPathOfEveryProblem) {
    struct Case {
        const char* what;
        const char* json;
        std::vector<std::string> expect;  // fragments of the messages, in order
    };
    // In the last case the duplicate "a" is expected before b's missing sprite, although b stands
    // earlier in the text. A change that reports unresolved references while still reading the
    // children would break this order.
    const Case cases[] = {
        {"unknown key", R"({"children": [{"name": "a", "colour": 1}]})", {"templates/T.json: T/a: unknown key \"colour\""}},
        {"duplicate sibling", R"({"children": [{"name": "a"}, {"name": "b"}, {"name": "a"}]})",
         {"templates/T.json: T: duplicate sibling name \"a\""}},
        {"dangling sprite", R"({"children": [{"name": "p", "image": {"sprite": "spr:no_such_art"}}]})",
         {"templates/T.json: T/p: image.sprite: unresolved reference spr:no_such_art"}},
        {"dangling node", R"({"size": [10, 10], "scroll": {"content": "node:nope"}})",
         {"templates/T.json: T: scroll.content: unresolved reference node:nope"}},
        {"node of the wrong kind",
         R"({"size": [10, 10], "input": {"textComponent": "node:a"}, "children": [{"name": "a", "image": {}}]})",
         {"T: input.textComponent: node:a has no Text"}},
        {"dangling template",
         R"({"comps": [{"type": "MapView", "MapPrefabs": ["pf:FX_BUTTON", "pf:NO_SUCH_TEMPLATE"]}]})",
         {"T: comps[0] MapView.MapPrefabs[1]: unresolved reference pf:NO_SUCH_TEMPLATE"}},
        {"nested struct value",
         R"({"comps": [{"type": "MapView", "MapInfos": [{"Pos": [[1, 2]]}, {"Pos": [[1, "x"]]}]}]})",
         {"T: comps[0] MapView.MapInfos[1].Pos[0]: expected 2 numbers"}},
        {"unknown field", R"({"image": {"sprit": "spr:ui_star"}})", {"T: image: unknown field \"sprit\" of Image"}},
        {"wrong value type", R"({"text": {"size": "big"}})", {"T: text.size: expected a whole number"}},
        {"missing prefix", R"({"image": {"sprite": "ui_star"}})", {"T: image.sprite: expected \"spr:NAME\""}},
        {"unknown component", R"({"comps": [{"type": "Nope"}]})", {"T: comps[0]: unknown component type \"Nope\""}},
        {"unknown sorting layer", R"({"canvas": {"sortingLayer": "UI99"}})", {"canvas.sortingLayer: unknown sorting layer"}},
        {"missing set path", R"({"children": [{"use": "pf:FX_BUTTON", "name": "b", "set": {"nope": {}}}]})",
         {"templates/T.json: T/b: set: no node \"nope\" in pf:FX_BUTTON"}},
        {"syntax", R"({"children": [})", {"templates/T.json: syntax error"}},
        {"every problem",
         R"({"children": [{"name": "a", "x": 1}, {"name": "b", "image": {"sprite": "spr:nope"}}, {"name": "a"}]})",
         {"T/a: unknown key \"x\"", "T: duplicate sibling name \"a\"", "T/b: image.sprite: unresolved reference spr:nope"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Templates::LoadResult r = Templates::LoadText("T", c.json);
        EXPECT_FALSE(r.ok());
        // The count must be asserted before the loop, which indexes r.errors by the length of
        // c.expect. A mismatch ends the whole test, so the cases after it do not run.
        ASSERT_EQ(r.errors.size(), c.expect.size()) << Joined(r.errors);
        for (size_t i = 0; i < c.expect.size(); ++i)
            EXPECT_NE(r.errors[i].find(c.expect[i]), std::string::npos) << r.errors[i];
    }
}

TEST_F(TemplateTest, UseCyclesAndBrokenFilesFailCleanlyAndLogOnce) {
    // The reported chain ends with the name that closes the loop, so A, B and A again are all
    // expected in the message.
    Templates::LoadResult cyc = Templates::Load("FX_CYCLE_A");
    EXPECT_FALSE(cyc.ok());
    EXPECT_NE(Joined(cyc.errors).find("use cycle: FX_CYCLE_A -> FX_CYCLE_B -> FX_CYCLE_A"), std::string::npos)
        << Joined(cyc.errors);
    // Capture starts after the cycle check, so errors from that load are not part of the count
    // below.
    testenv::LogCapture log;
    EXPECT_EQ(Templates::Get("FX_BROKEN"), nullptr);
    EXPECT_EQ(Templates::Instantiate("FX_BROKEN", nullptr), nullptr);
    // The second Get must fail as quietly as it can: the broken file's problem was already logged
    // by the first one, and a repeat would raise the error count to 3.
    EXPECT_EQ(Templates::Get("FX_BROKEN"), nullptr);
    EXPECT_TRUE(log.Contains("templates/FX_BROKEN.json: broken/a: unknown key \"colour\""));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);  // the load problem once, then the failed instantiation
    // A name that climbs out of the template folder yields null. It is tried after the count, so
    // whatever it logs cannot disturb it.
    EXPECT_EQ(Templates::Get("../etc/passwd"), nullptr);
}

// FX_DIALOG uses one button template twice, once plain and once overridden. Checking both copies
// shows that overrides are merged into the one copy and do not leak into the other.
TEST_F(TemplateTest, UseEmbedsATemplateWithOverrides) {
    Node* d = Templates::Instantiate("FX_DIALOG", nullptr);
    ASSERT_NE(d, nullptr);
    Node* yes = d->Find("yes_btn");
    Node* no = d->Find("no_btn");
    ASSERT_TRUE(yes && no);
    // The plain copy keeps the template's values.
    EXPECT_EQ(yes->Find("label_txt")->GetComponent<Text>()->text(), "OK");
    EXPECT_EQ(yes->GetComponent<Image>()->sprite(), Art::GetSprite("ui_button_primary"));
    EXPECT_TRUE(yes->Find("icon_img")->activeSelf());
    // Two children here against three in the other copy: the added badge must not end up in the
    // shared template.
    EXPECT_EQ(yes->childCount(), 2u);
    EXPECT_FLOAT_EQ(RectTransform::Of(yes)->anchoredPosition().x, -120);
    // The overridden copy: root keys, fields merged into components, nested nodes, extra children.
    auto* img = no->GetComponent<Image>();
    EXPECT_EQ(img->sprite(), Art::GetSprite("ui_button_secondary"));
    // The override replaces the sprite alone. If it replaced the whole image component instead of
    // merging fields, the type would be lost.
    EXPECT_EQ(img->type(), Image::Type::Sliced);  // kept from the template
    EXPECT_EQ(RectTransform::Of(no)->size(), (Vec2{160, 70}));
    EXPECT_EQ(no->Find("label_txt")->GetComponent<Text>()->text(), "No");
    EXPECT_EQ(no->Find("label_txt")->GetComponent<Outline>()->effectColor(), Color::FromRgba8(0x154a85ff));
    EXPECT_FALSE(no->Find("icon_img")->activeSelf());
    ASSERT_NE(no->Find("badge_img"), nullptr);
    // Extra children come after the template's own two, so the badge has index 2.
    EXPECT_EQ(no->child(2)->name(), "badge_img");
    // Node references resolve to the instance's own nodes.
    auto* sr = d->Find("list")->GetComponent<ScrollRect>();
    // Compares pointers, not names: a reference into the template or into another instance would
    // fail here.
    EXPECT_EQ(sr->content.get(), RectTransform::Of(d->Find("list/content")));
    EXPECT_FALSE(sr->horizontal);
}

TEST_F(TemplateTest, InstantiationSetsFieldsAndReferencesBeforeOnEnable) {
    // The marks point into "sections", which is inactive, so references must resolve whether or
    // not the target is active. The root is called "map" while the template is loaded as "MAP";
    // the two names are independent.
    const char* json = R"({
      "name": "map", "size": [400, 400],
      "comps": [{"type": "MapView", "MapPrefabs": ["pf:FX_BUTTON", "node:sections/a"], "MapHeights": [100, 250.5],
                 "MapInfos": [{"Pos": [[1, 2], [3, 4]]}], "caption": "node:caption_txt",
                 "marks": ["node:sections/a", "node:sections/b"], "star": "spr:ui_star", "speed": 3}],
      "children": [
        {"name": "caption_txt", "text": {"text": "Map"}},
        {"name": "sections", "active": false,
         "children": [{"name": "a", "size": [10, 20]}, {"name": "b"}]}
      ]})";
    Templates::LoadResult r = Templates::LoadText("MAP", json);
    ASSERT_TRUE(r.ok()) << Joined(r.errors);
    Node* n = r.tpl->Instantiate(nullptr);
    auto* v = n->GetComponent<MapView>();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->sawCaption);
    EXPECT_EQ(v->sawHeights, 2u);
    // Both numbers can be held exactly in a float, so comparing the vectors with plain equality is
    // sound.
    EXPECT_EQ(v->MapHeights, (std::vector<float>{100, 250.5f}));
    ASSERT_EQ(v->MapInfos.size(), 1u);
    EXPECT_EQ(v->MapInfos[0].Pos, (std::vector<Vec2>{{1, 2}, {3, 4}}));
    EXPECT_EQ(v->speed, 3);
    EXPECT_EQ(v->star, Art::GetSprite("ui_star"));
    ASSERT_EQ(v->marks.size(), 2u);
    EXPECT_EQ(v->marks[1].get(), RectTransform::Of(n->Find("sections/b")));
    EXPECT_FALSE(n->Find("sections")->activeSelf());
    // A template reference and a subtree reference both instantiate on demand.
    Node* b = v->MapPrefabs[0].Instantiate(n);
    ASSERT_NE(b, nullptr);
    // The new node carries the root name written inside the template, not the template's own name
    // FX_BUTTON.
    EXPECT_EQ(b->name(), "button");
    Node* a = v->MapPrefabs[1].Instantiate(n);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "a");
    // The inactive flag belongs to the parent "sections", not to "a", so a copy of "a" alone
    // starts active.
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(RectTransform::Of(a)->size(), (Vec2{10, 20}));
}

TEST_F(TemplateTest, BindingCheckListsMissingPathsAndWrongKinds) {
    // A kind may be a base class: label_txt holds a Text and is accepted as a Graphic. Kind<Node>
    // asks only that the path exists.
    BindingTable good{"Good", "FX_DIALOG", {{"yes_btn", Kind<Button>()}, {"yes_btn/label_txt", Kind<Graphic>()},
                                             {"list", Kind<ScrollRect>()}, {"list/content", Kind<RectTransform>()},
                                             {"no_btn/badge_img", Kind<Node>()}}};
    EXPECT_TRUE(Bindings::Check(good).empty()) << Joined(Bindings::Check(good));
    BindingTable bad{"Bad", "FX_DIALOG", {{"yes_btn/label_txt", Kind<Button>()}, {"maybe_btn", Kind<Button>()}}};
    std::vector<std::string> p = Bindings::Check(bad);
    // Problems come in table order, and the two entries give different messages: the first path
    // exists but lacks the component, the second does not exist. The assertion protects the
    // indexing that follows.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], "Bad: templates/FX_DIALOG.json: \"yes_btn/label_txt\" has no Button");
    EXPECT_EQ(p[1], "Bad: templates/FX_DIALOG.json: no node \"maybe_btn\"");
    // With no paths to check, an unknown template must still be reported, or an empty table would
    // pass against a file that is not there.
    BindingTable missing{"Missing", "FX_NOPE", {}};
    EXPECT_FALSE(Bindings::Check(missing).empty());
}

}  // namespace

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TemplateDraft.h"

namespace {

TEST_F(TemplateTest, DraftsOfBindingsLoadAndPassTheirOwnCheck) {
    std::vector<BindingTable> tables;
    for (const BindingTable* b : Bindings::All()) tables.push_back(*b);
    // Adds nested paths and further kinds to the registered tables. The first entry needs top_rect
    // and coin_btn as parents before coin_btn is listed with its own kind, so the draft has to add
    // a Button to a node it may already have made.
    tables.push_back({"Everything", "DRAFT", {{"top_rect/coin_btn/coin_txt", Kind<Text>()},
                                               {"top_rect/coin_btn", Kind<Button>()},
                                               {"level_sr/viewroot/level_rect", Kind<RectTransform>()},
                                               {"level_sr", Kind<ScrollRect>()},
                                               {"volume_sl", Kind<Slider>()},
                                               {"name_input", Kind<InputField>()},
                                               {"map_rect", Kind<MapView>()},
                                               {"hand_rect", Kind<Node>()}}});
    for (const BindingTable& b : tables) {
        SCOPED_TRACE(b.name);
        std::vector<std::string> notes;
        std::string text = DraftTemplate(b, &notes);
        EXPECT_TRUE(notes.empty()) << Joined(notes);
        Templates::LoadResult r = Templates::LoadText(b.templateName, text);
        // Must stop here on failure, since the lines below dereference r.tpl.
        ASSERT_TRUE(r.ok()) << Joined(r.errors) << text;
        // CheckPaths is handed the template just loaded, so it is the draft that gets checked, not
        // a file stored under the same name.
        EXPECT_TRUE(Bindings::CheckPaths(b, *r.tpl).empty()) << Joined(Bindings::CheckPaths(b, *r.tpl));
        EXPECT_NE(r.tpl->Instantiate(nullptr), nullptr);
    }
}

}  // namespace

#include "engine/fx/ParticleSystem.h"
#include "engine/fx/Skeleton.h"
#include "engine/physics/Collider.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Item and effect templates: plain world nodes with sprites, particles, skeletons, colliders.
TEST_F(TemplateTest, ItemTemplatesBuildWorldNodes) {
    // Carries one deliberate mistake, the "circle" key, which the test later cuts out of the same
    // text so that both loads differ in nothing else.
    const char* json = R"({
      "name": "KTV_ITEM_TEST", "layer": 8,
      "circle": true,
      "comps": [{"type": "CircleCollider", "radius": 0.39}],
      "children": [
        {"name": "show", "pos": [0, 0.1, -1], "scale": 1.2, "rot": 30,
         "sprite": {"sprite": "spr:ktv_item_bubble_red", "sortingLayer": "BaseItem", "sortingOrder": 2},
         "children": [{"name": "bird", "skeleton": {"desc": {"name": "bird", "sprite": "ktv_item_bubble_blue",
                        "animations": [{"name": "idle", "duration": 1.2, "motion": "Bob"}]},
                        "startAnimation": "idle"}}]},
        {"name": "outline", "sprite": {"sprite": "spr:ui_ring", "sortingLayer": "Game", "enabled": false}},
        {"name": "fx", "particles": {"effect": {"name": "pop", "emitters": [{"name": "e", "sprite": "ui_star", "rate": 5}]},
                                      "sortingLayer": "Particle", "sortingOrder": 3, "playOnEnable": false}}
      ]})";
    Templates::LoadResult bad = Templates::LoadText("KTV_ITEM_TEST", json);
    // "circle" is not a key: colliders come through "comps".
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(Joined(bad.errors).find("unknown key \"circle\""), std::string::npos);
    std::string fixed = json;
    // The searched text must match the literal above character for character. If it were not
    // found, erase would get npos as its position and throw std::out_of_range.
    fixed.erase(fixed.find("\"circle\": true,"), std::string("\"circle\": true,").size());
    Templates::LoadResult r = Templates::LoadText("KTV_ITEM_TEST", fixed);
    ASSERT_TRUE(r.ok()) << Joined(r.errors);
    Node* n = r.tpl->Instantiate(nullptr);
    EXPECT_EQ(n->layer(), 8);
    // The root uses none of the layout keys such as size or anchors, and is expected to be a plain
    // node without a RectTransform.
    EXPECT_EQ(RectTransform::Of(n), nullptr);
    EXPECT_FLOAT_EQ(n->GetComponent<CircleCollider>()->radius(), 0.39f);
    Node* show = n->Find("show");
    EXPECT_EQ(show->localPosition(), (Vec3{0, 0.1f, -1}));
    EXPECT_FLOAT_EQ(show->localRotationZ(), 30);
    EXPECT_FLOAT_EQ(show->localScale().x, 1.2f);
    auto* sr = show->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sprite, Art::GetSprite("ktv_item_bubble_red"));
    EXPECT_EQ(sr->sortingOrder, 2);
    auto* sk = show->Find("bird")->GetComponent<SkeletonAnimation>();
    ASSERT_NE(sk->desc(), nullptr);
    EXPECT_EQ(sk->startAnimation, "idle");
    EXPECT_FALSE(n->Find("outline")->GetComponent<SpriteRenderer>()->enabled());
    auto* ps = n->Find("fx")->GetComponent<ParticleSystem>();
    ASSERT_NE(ps->desc(), nullptr);
    // The template gives the layer by name, while the component stores the ID, hence the lookup.
    EXPECT_EQ(ps->sortingLayerID, SortingLayer::NameToID("Particle"));
    EXPECT_EQ(ps->sortingOrder, 3);
    // playOnEnable is false in the JSON, so instantiating must leave the effect stopped.
    EXPECT_FALSE(ps->isPlaying());
    // Every instance shares the parsed description.
    Node* m = r.tpl->Instantiate(nullptr);
    EXPECT_EQ(m->Find("fx")->GetComponent<ParticleSystem>()->desc(), ps->desc());
}

}  // namespace

namespace {

// Malformed files of every shape fail with a message; none crashes the loader.
TEST_F(TemplateTest, MalformedTemplatesFailWithoutCrashing) {
    // Many entries hold several mistakes at once, and the loop only requires at least one message
    // for each. Some values are fine alone and wrong in context: "offsets" clashes with "size",
    // and the name "a/b" contains the separator used in node paths.
    const char* cases[] = {
        R"([])",
        R"({"name": 5})",
        R"({"children": {"name": "a"}})",
        R"({"children": [5, "x", null]})",
        R"({"children": [{"name": ["a"]}]})",
        R"({"children": [{"name": "a/b"}]})",
        R"({"anchors": [0, 1, 2], "pivot": "x", "pos": {}, "size": [1], "scale": "big", "rot": [1], "active": 1})",
        R"({"offsets": [0, 0, 0, 0], "size": [1, 1]})",
        R"({"layer": 40, "tag": 3})",
        R"({"comps": [5, {"type": 3}, {"no": "type"}]})",
        R"({"comps": {"type": "Image"}})",
        R"({"image": 5, "text": "hello"})",
        R"({"image": {"color": "#12345", "type": "round", "fillAmount": "full"}})",
        R"({"children": [{"use": 5, "name": "a"}, {"use": "FX_BUTTON", "name": "b"}, {"use": "pf:../x", "name": "c"}]})",
        R"({"children": [{"use": "pf:FX_BUTTON", "name": "b", "set": 5}]})",
        R"({"children": [{"use": "pf:FX_BUTTON", "name": "b", "set": {"label_txt": 5}}]})",
        R"({"children": [{"use": "pf:FX_BUTTON", "name": "b", "set": {"label_txt": {"use": "pf:FX_BUTTON"}}}]})",
        R"({"children": [{"use": "pf:FX_BUTTON", "name": "b", "children": 7}]})",
        R"({"children": [{"use": "pf:FX_BUTTON", "name": 9}]})",
        R"({"size": [10, 10], "scroll": {"content": "node:../../..", "viewport": 3, "movement": 9.5}})",
        R"({"comps": [{"type": "MapView", "MapInfos": [5, {"Pos": 1}, {"Nope": []}], "marks": "node:x"}]})",
        R"({"particles": {"effect": {"emitters": 5}}, "skeleton": {"desc": []}})",
        R"({"canvas": {"sortingLayer": 3, "renderMode": "paper"}, "text": {"font": "en:italic", "bestFit": [1]}})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        Templates::LoadResult r = Templates::LoadText("T", json);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.errors.empty());
        // With a start position of 0, rfind can only match at the very beginning, so this demands
        // that each message starts with "templates/" and thereby names its file.
        for (const std::string& e : r.errors) EXPECT_EQ(e.rfind("templates/", 0), 0u) << e;
    }
}

// Instances of one template share each value's sprite, and a recipe changed in between is seen.
TEST_F(TemplateTest, InstancesFollowTheArtWhenItChanges) {
    // The sprite must be known before the template is loaded, because an unresolved "spr:"
    // reference is a load error.
    ASSERT_TRUE(Art::AddRecipes(R"({"memo_pic": {"size": [8, 8], "layers": []}})", "a.json"));
    Templates::LoadResult r = Templates::LoadText("MEMO", R"({"image": {"sprite": "spr:memo_pic"}})");
    ASSERT_TRUE(r.ok()) << Joined(r.errors);
    auto spriteOf = [](Node* n) { return n->GetComponent<Image>()->sprite(); };
    Node* a = r.tpl->Instantiate(nullptr);
    Node* b = r.tpl->Instantiate(nullptr);
    EXPECT_EQ(spriteOf(a), Art::GetSprite("memo_pic"));
    // Two instances built with no art change in between must hold the very same sprite, not equal
    // copies.
    EXPECT_EQ(spriteOf(a), spriteOf(b));
    // Redefines memo_pic under the same name, from 8 by 8 to 16 by 4, without reloading the
    // template. The next instance must pick up the new sprite, so a sprite remembered from the
    // earlier instances may not be reused once the recipe has changed.
    ASSERT_TRUE(Art::AddRecipes(R"({"memo_pic": {"size": [16, 4], "layers": []}})", "b.json"));
    Node* c = r.tpl->Instantiate(nullptr);
    EXPECT_EQ(spriteOf(c), Art::GetSprite("memo_pic"));
    // The instance made earlier is not updated in place; it keeps the sprite it was built with.
    EXPECT_NE(spriteOf(c), spriteOf(a));
    for (Node* n : {a, b, c}) Node::Destroy(n);
}

}  // namespace
