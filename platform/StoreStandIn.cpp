/*
 * Plays the store's part in a purchase: a request is recorded, checked against the catalogue, and
 * then answered from a script or by a modal sheet. A set _sheet also means that the game is paused
 * and one input block is held, so opening, closing and destruction must keep these together. A
 * purchase from either route ends in _answerBuy, which posts the result through the device.
 */
#include "platform/StoreStandIn.h"

#include <algorithm>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "platform/CommodityInfoMgr.h"
#include "platform/DeviceStandIn.h"
#include "platform/PurchaseSheetView.h"

namespace {
// A missing key and a value that is not a string both give empty text, so a price written as a
// JSON number reads as empty.
std::string Text(const eng::Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

StoreStandIn::StoreStandIn(DeviceStandIn& device) : _device(device) {}

StoreStandIn::~StoreStandIn() {
    // Destroyed with the sheet open, the store must still give back the time scale and the input
    // block, or the game would stay frozen.
    if (_sheet) {
        eng::Time::setTimeScale(_pausedTimeScale);
        eng::Input::PopBlock();
    }
}

const std::vector<StoreStandIn::Product>& StoreStandIn::_catalogue() const {
    if (_products) return *_products;
    // Filled before loading, so a failed load leaves an empty catalogue that is not tried again.
    // Later calls leave the list alone, which keeps FindProduct's pointers valid.
    _products.emplace();
    auto text = eng::Resources::LoadText(CommodityInfoMgr::kDefaultResource);
    auto json = text ? eng::ParseJson(*text) : std::nullopt;
    if (!json || !json->is_array()) {
        eng::Log::Error("DeviceStandIn store: no catalogue in DefaultCommodityInfo");
        return *_products;
    }
    for (const eng::Json& j : *json) {
        if (!j.is_object()) continue;
        Product p{Text(j, "productId"), Text(j, "title"), Text(j, "price_currency_code"), Text(j, "price")};
        // A product without a title shows its id; one without an id is dropped.
        if (p.title.empty()) p.title = p.productId;
        if (!p.productId.empty()) _products->push_back(std::move(p));
    }
    return *_products;
}

const StoreStandIn::Product* StoreStandIn::FindProduct(std::string_view productId) const {
    for (const Product& p : _catalogue())
        if (p.productId == productId) return &p;
    return nullptr;
}

void StoreStandIn::BuyCoins(const std::string& productId, const std::string& payload) {
    _requests.push_back({productId, payload, eng::Time::frameCount()});
    // The script is used up before the checks, so a refused request spends it too: after
    // ScriptNext(Buy, 3) and an unknown product, the next valid purchase opens the sheet.
    Answer answer = std::exchange(_next, Answer::Sheet);
    int delay = std::exchange(_nextDelay, 1);
    const Product* product = FindProduct(productId);
    if (!product) {
        eng::Log::Warn("DeviceStandIn store: no product " + productId + ", nothing is bought");
        return;
    }
    if (_sheet) {
        eng::Log::Warn("DeviceStandIn store: a purchase is in progress, " + productId + " is refused");
        return;
    }
    switch (answer) {
        case Answer::Buy: _answerBuy(productId, delay); return;
        case Answer::Cancel: eng::Log::Info("DeviceStandIn store: the purchase of " + productId + " was cancelled"); return;
        case Answer::Fail: eng::Log::Info("DeviceStandIn store: the purchase of " + productId + " failed"); return;
        case Answer::Sheet: break;
    }
    _sheet = *product;
    // The store's sheet covers the game, which stands still and hears no input behind it.
    _pausedTimeScale = eng::Time::timeScale();
    eng::Time::setTimeScale(0);
    eng::Input::PushBlock();
    // Built after _sheet is set, so SheetProduct already answers during the view's construction.
    _view = std::make_unique<PurchaseSheetView>(*this);
}

void StoreStandIn::_answerBuy(const std::string& productId, int delayFrames) {
    eng::Log::Info("DeviceStandIn store: " + productId + " bought");
    // A delay of 0 or less becomes 1, so the answer stays in a later frame.
    _device.Post("OnPayOver", productId, std::max(1, delayFrames));
}

void StoreStandIn::_closeSheet() {
    _sheet.reset();
    _view.reset();
    eng::Time::setTimeScale(_pausedTimeScale);
    eng::Input::PopBlock();
}

void StoreStandIn::Buy() {
    if (!_sheet) return;
    // Copied first, because _closeSheet clears _sheet.
    std::string productId = _sheet->productId;
    _closeSheet();
    _answerBuy(productId, _buyDelay);
}

void StoreStandIn::Cancel() {
    if (!_sheet) return;
    eng::Log::Info("DeviceStandIn store: the purchase of " + _sheet->productId + " was cancelled");
    _closeSheet();
}

void StoreStandIn::ScriptNext(Answer answer, int delayFrames) {
    // Holds one answer only: a second call before a purchase replaces the first.
    _next = answer;
    _nextDelay = delayFrames;
}

void StoreStandIn::SetBuyDelay(int frames) { _buyDelay = std::max(1, frames); }
