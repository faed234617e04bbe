#pragma once
#include "engine/core/Ref.h"

class StoreStandIn;
namespace eng {
class Node;
}

// The store stand-in's purchase sheet (template STANDIN_PURCHASE_SHEET): the product's picture,
// name and price, a Buy and a Cancel button, over a dimmed screen that takes every tap. Escape
// cancels, as the phone's back key does.
class PurchaseSheetView {
public:
    static constexpr const char* kNodeName = "StoreStandInSheet";
    static constexpr const char* kBuyButton = "StoreStandInSheet/STANDIN_PURCHASE_SHEET/sheet_rect/buy_btn";
    static constexpr const char* kCancelButton = "StoreStandInSheet/STANDIN_PURCHASE_SHEET/sheet_rect/cancel_btn";

    explicit PurchaseSheetView(StoreStandIn& store);
    ~PurchaseSheetView();

private:
    eng::Ref<eng::Node> _root;
    int _keyListener = 0;
};
