#pragma once

class StoreStandIn;

// The store stand-in's purchase sheet: the product's name and price, Buy and Cancel.
class PurchaseSheetView {
public:
    explicit PurchaseSheetView(StoreStandIn& store);
    ~PurchaseSheetView();

private:
    StoreStandIn& _store;
};
