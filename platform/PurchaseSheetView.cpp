/*
 * Builds the purchase sheet for the product the store is offering and turns the player's input
 * into calls back to the store. The constructor reads the product once, fills the texts and the
 * picture through the binding and then hooks the buttons and the Escape key; the destructor undoes
 * the key hook and destroys the node. The view keeps no purchase state of its own.
 */
#include "platform/PurchaseSheetView.h"

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Art.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/StandInCanvas.h"
#include "platform/StoreStandIn.h"

namespace ui = eng::ui;

// Paths are relative to the template's root node and must match the ones passed to Get below; the
// button paths in the header repeat them in full.
BG_UI_BINDING(PurchaseSheetBinding, "STANDIN_PURCHASE_SHEET",
              {{"bg_img", ui::Kind<ui::Image>()},
               {"sheet_rect/product_rect/product_img", ui::Kind<ui::Image>()},
               {"sheet_rect/product_rect/title_txt", ui::Kind<ui::Text>()},
               {"sheet_rect/price_rect/price_txt", ui::Kind<ui::Text>()},
               {"sheet_rect/buy_btn", ui::Kind<ui::Button>()},
               {"sheet_rect/cancel_btn", ui::Kind<ui::Button>()}});

namespace {
constexpr int kSheetOrder = 200;
}

PurchaseSheetView::PurchaseSheetView(StoreStandIn& store) {
    const StoreStandIn::Product* product = store.SheetProduct();
    _root = CreateStandInScreen(kNodeName, "STANDIN_PURCHASE_SHEET", kSheetOrder);
    if (!_root || !product) return;
    ui::NodeBinding b;
    // The template is the first child of the screen node, as the header's button paths show.
    b.Bind(_root->child(0));
    b.Get<ui::Text>("sheet_rect/product_rect/title_txt")->setText(product->title);
    b.Get<ui::Text>("sheet_rect/price_rect/price_txt")->setText(product->currency + " " + product->price);
    // Coins show a coin pile, everything else a gift box.
    bool coins = product->productId.find(".coins") != std::string::npos;
    b.Get<ui::Image>("sheet_rect/product_rect/product_img")
        ->setSprite(eng::Art::GetSprite(coins ? "standin_store_product" : "standin_store_gift"));
    // The listeners hold the store, not this view, so the store has to outlive them.
    StoreStandIn* s = &store;
    b.Get<ui::Button>("sheet_rect/buy_btn")->onClick.AddListener([s] { s->Buy(); });
    b.Get<ui::Button>("sheet_rect/cancel_btn")->onClick.AddListener([s] { s->Cancel(); });
    // This hook belongs to the global input, not to the sheet's node, so its id is kept for the
    // destructor to remove it.
    _keyListener = eng::Input::AddListener([s](const eng::InputEvent& e) {
        if (e.type == eng::InputEvent::Type::KeyDown && e.key == eng::Key::Escape) s->Cancel();
    });
}

PurchaseSheetView::~PurchaseSheetView() {
    eng::Input::RemoveListener(_keyListener);
    if (eng::Node* n = _root.get()) eng::Node::Destroy(n);
}
