#include "platform/PurchaseSheetView.h"

#include "platform/StoreStandIn.h"

PurchaseSheetView::PurchaseSheetView(StoreStandIn& store) : _store(store) {}
PurchaseSheetView::~PurchaseSheetView() = default;
