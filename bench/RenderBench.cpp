/*
 * Times whole frames of a synthetic scene of sprites and labels drawn without a window. Global
 * engine state is reset first, then the renderer is opened, the scene built from the benchmark's
 * arguments, and one frame drawn untimed so that the loop measures repeat frames of an unchanging
 * scene. The batch count is read before the renderer closes, and the scenes are reset last.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Scene.h"
#include "engine/render/Art.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"

// One offscreen frame (software renderer, 720x1280) of 300 bubbles and 20 labels: collection,
// sorting, batching and drawing. Arguments: mixed colours (0: all one), sprites, texts; the
// empty frame shows the fixed cost of clearing and presenting.
static void BM_DrawFrame300Sprites20Texts(benchmark::State& state) {
    using namespace eng;
    App::Get().Reset();
    RunResetHooks();
    SceneManager::ResetAll("Start");
    GraphicsOptions o;
    o.headless = true;
    // Nothing has been built yet at this point, so the early return leaves no nodes behind.
    if (!Graphics::Open(o)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    const char* colours[] = {"red", "yellow", "blue", "green", "purple", "pink", "cyan"};
    Node* board = Node::Create("board");
    for (int i = 0; i < int(state.range(1)); ++i) {
        Node* n = Node::Create("bubble", board);
        // Rows of 15 from the top left: sprite 299 is column 14, row 19, at about (3.28, -5.22).
        n->setLocalPosition({-3.3f + (i % 15) * 0.47f, 5.8f - (i / 15) * 0.58f, 0});
        auto* r = n->AddComponent<SpriteRenderer>();
        r->sprite = Art::GetSprite(std::string("ktv_item_bubble_") + colours[state.range(0) ? i % 7 : 0]);
        // Neighbours alternate between two layers, so creation order is not layer order and the
        // sort has work to do.
        r->SetSortingLayer(i % 2 ? "BaseItem" : "Item1");
    }
    for (int i = 0; i < int(state.range(2)); ++i) {
        Node* n = Node::Create("label");
        // Twenty labels step down from y = 60 to 1200, within the 1280 height.
        n->setLocalPosition({360, 60.0f + i * 60, 0});
        auto* t = n->AddComponent<TextRenderer>();
        t->designSpace = true;
        t->unitsPerPixel = 1;
        t->size = {600, 50};
        t->text = "Level " + std::to_string(i + 1) + " - Score 12345";
        t->style.edit().size = 30;
        t->SetSortingLayer("UI1");
    }
    Graphics::RenderFrame();  // rasterise and upload once
    for (auto _ : state) Graphics::RenderFrame();
    state.counters["batches"] = Graphics::lastBatchCount();
    Graphics::Close();
    SceneManager::ResetAll("Start");
}
BENCHMARK(BM_DrawFrame300Sprites20Texts)->Args({1, 300, 20})->Args({1, 0, 0})->Unit(benchmark::kMillisecond);
