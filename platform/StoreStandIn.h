#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DeviceStandIn;
class PurchaseSheetView;

// The store half of the device stand-in: "BuyCoins" opens a modal purchase sheet with the
// product's name and price and a Buy and a Cancel button, over a paused game. Buy answers the
// native message "OnPayOver" with the product id in a later frame; Cancel answers nothing, as a
// real store does. A product the store does not sell, or a purchase while the sheet is open,
// is logged and answers nothing.
//
// The catalogue is the packaged price list ("DefaultCommodityInfo": product id, currency,
// price and a "title" for the sheet).
//
// Tests script it:
//   auto& store = DeviceStandIn::Install().Store();
//   store.ScriptNext(StoreStandIn::Answer::Buy, 3);   // the next purchase succeeds 3 frames on
//   store.ScriptNext(StoreStandIn::Answer::Cancel);   // ... or is cancelled
//   store.Buy();                                      // the open sheet's Buy button
class StoreStandIn {
public:
    // How a purchase is answered: by the player on the sheet (default), or at once without one.
    enum class Answer { Sheet, Buy, Cancel, Fail };

    struct Product {
        std::string productId, title, currency, price;
    };
    struct Request {
        std::string productId, payload;
        int64_t frame = 0;
    };

    explicit StoreStandIn(DeviceStandIn& device);
    ~StoreStandIn();

    // The native "BuyCoins".
    void BuyCoins(const std::string& productId, const std::string& payload);

    // ---- the sheet
    // The product on the open sheet, or null.
    const Product* SheetProduct() const { return _sheet ? &*_sheet : nullptr; }
    bool IsSheetOpen() const { return _sheet.has_value(); }
    // The sheet's buttons.
    void Buy();
    void Cancel();

    // ---- scripting and records
    // How the next purchase is answered; a Buy sends "OnPayOver" delayFrames frames later.
    void ScriptNext(Answer answer, int delayFrames = 1);
    // Frames between the Buy button and "OnPayOver" (at least 1).
    void SetBuyDelay(int frames);
    const std::vector<Request>& Requests() const { return _requests; }
    // The catalogue's product of an id, or null.
    const Product* FindProduct(std::string_view productId) const;

private:
    void _answerBuy(const std::string& productId, int delayFrames);
    void _closeSheet();
    const std::vector<Product>& _catalogue() const;

    DeviceStandIn& _device;
    mutable std::optional<std::vector<Product>> _products;
    std::optional<Product> _sheet;
    Answer _next = Answer::Sheet;
    int _nextDelay = 1;
    int _buyDelay = 1;
    float _pausedTimeScale = 1;
    std::vector<Request> _requests;
    std::unique_ptr<PurchaseSheetView> _view;
};
