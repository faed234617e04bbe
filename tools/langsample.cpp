// Renders one screen of localized texts per language to PNG files, to look at the fonts, the
// translations and best fit together:
//   build/langsample OUTPUT_FOLDER      -> OUTPUT_FOLDER/0_English.png .. 9_Korean.png
// Runs headless; the player data lives in a temporary store, never the player's own.
#include <string>
#include <vector>

#include "core/LanguageMgr.h"
#include "core/PlayerDataMgr.h"
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/render/Art.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "tools/PictureTool.h"

namespace {

const eng::Color kInk{0.42f, 0.22f, 0.08f, 1};
const eng::Color kAccent{0.85f, 0.36f, 0.05f, 1};

// Each language's name in itself, for the caption.
const char* const kNativeNames[kLanguageCount] = {"English", "Français", "Русский", "简体中文", "Deutsch",
                                                  "Italiano", "Español",  "繁體中文", "日本語",   "한국어"};

// A 9-slice panel over a design rectangle (x, y from the bottom left).
void Panel(eng::Node* parent, const char* art, eng::Rect rect, const char* layer, int order) {
    // Sprites are 100 pixels a unit: scale 100 makes one sprite pixel one design point.
    auto* r = PictureTool::Sprite(parent, art, rect.center(), 100.0f, layer, order);
    r->drawMode = eng::SpriteDrawMode::Sliced;
    r->size = {rect.w / 100.0f, rect.h / 100.0f};
}

// An empty text box; LanguageMgr fills it with the text and the language's font.
eng::TextRenderer* TextBox(eng::Node* parent, eng::Vec2 center, eng::Vec2 box, int size, eng::Color color,
                           const char* layer, int order, eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
    eng::Node* n = eng::Node::Create("Text", parent);
    n->setLocalPosition({center.x, center.y, 0});
    auto* t = n->AddComponent<eng::TextRenderer>();
    t->designSpace = true;
    t->unitsPerPixel = 1;
    t->size = box;
    t->style.edit().size = size;
    t->style.edit().color = color;
    t->style.edit().alignment = align;
    t->SetSortingLayer(layer);
    t->sortingOrder = order;
    return t;
}

// A level start popup over the board, every text taken from the localization table.
eng::Node* BuildSample(Language language) {
    using eng::Vec2;
    LanguageMgr& lang = LanguageMgr::Instance();
    eng::Node* root = eng::Node::Create("LanguageSample");

    PictureTool::Background(root);

    // A strip of the board peeking out above the popup.
    const char* colours[] = {"red", "yellow", "blue", "green", "purple", "pink", "cyan"};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 9 - row; ++col) {
            std::string art = std::string("ktv_item_bubble_") + colours[(col * 3 + row * 2) % 7];
            PictureTool::Sprite(root, art.c_str(), {48.0f + col * 78.0f + row * 39.0f, 1240.0f - row * 68.0f}, 100.0f,
                                "UI1", 0);
        }

    // Title over the panel.
    Panel(root, "ui_panel", {40, 230, 640, 830}, "UI1", 1);
    Panel(root, "ui_panel_header", {150, 1010, 420, 96}, "UI1", 2);
    lang.SetTextFormat(TextBox(root, {360, 1058}, {380, 70}, 50, eng::Color::White(), "UI1", 3), "Level", 12);

    // The goal.
    lang.SetText(TextBox(root, {360, 965}, {560, 50}, 36, kAccent, "UI1", 3), "GOAL");
    lang.SetGoalText(TextBox(root, {360, 915}, {580, 50}, 34, kInk, "UI1", 3), CollectType::Bubble, false);

    // Three boosters: icon, name and description.
    struct Booster {
        PropType kind;
        const char* icon;
    };
    const Booster boosters[] = {{PropType::MatchPropBomb, "ktv_item_bubble_red"},
                                {PropType::MatchPropRocket, "ktv_item_bubble_blue"},
                                {PropType::PropPreMove3, "ktv_item_bubble_green"}};
    for (int i = 0; i < 3; ++i) {
        float y = 800.0f - i * 128.0f;
        Panel(root, "ui_panel_inset", {70, y - 58, 580, 116}, "UI1", 2);
        PictureTool::Sprite(root, boosters[i].icon, {128, y}, 90.0f, "UI1", 3);
        lang.SetPropName(TextBox(root, {408, y + 30}, {460, 42}, 32, kAccent, "UI1", 3, eng::TextAnchor::MiddleLeft),
                         boosters[i].kind);
        lang.SetPropDesc(TextBox(root, {408, y - 20}, {460, 62}, 23, kInk, "UI1", 3, eng::TextAnchor::MiddleLeft),
                         boosters[i].kind);
    }

    // The first tutorial tip, in a box of its own.
    Panel(root, "ui_panel_inset", {70, 280, 580, 180}, "UI1", 2);
    lang.SetText(TextBox(root, {360, 370}, {540, 150}, 27, kInk, "UI1", 3), "GuideBaseRule");

    // Buttons and the language caption.
    Panel(root, "ui_button_primary", {70, 100, 270, 92}, "UI2", 0);
    lang.SetText(TextBox(root, {205, 150}, {230, 60}, 40, eng::Color::White(), "UI2", 1), "Play");
    Panel(root, "ui_button_secondary", {380, 100, 270, 92}, "UI2", 0);
    lang.SetText(TextBox(root, {515, 150}, {230, 60}, 40, eng::Color::White(), "UI2", 1), "Shop");
    auto* caption = TextBox(root, {360, 50}, {600, 44}, 30, eng::Color::White(), "UI2", 1);
    lang.ApplyText(caption, lang.GetText("Language") + ": " + kNativeNames[static_cast<int>(language)]);
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    PictureTool tool("langsample");
    if (!tool.Start(argc, argv)) return tool.ExitCode();
    eng::App& app = eng::App::Get();

    for (const auto& row : LanguageNames()) {
        PlayerDataMgr::Instance().SetCurrentLanguage(static_cast<int>(row.value));
        LanguageMgr::Instance().WarmUpFont();
        eng::Node* sample = BuildSample(row.value);
        app.StepFrames(1);
        tool.Save(std::to_string(static_cast<int>(row.value)) + "_" + row.name + ".png");
        eng::Node::Destroy(sample);
        app.StepFrames(1);
    }
    return tool.ExitCode();
}
