#include "platform/AdStandInViews.h"

#include "platform/AdStandIn.h"

AdOverlayView::AdOverlayView(AdStandIn& ads) : _ads(ads) {}
AdOverlayView::~AdOverlayView() = default;
void AdOverlayView::Refresh() {}

AdBannerView::AdBannerView(AdStandIn& ads) : _ads(ads) {}
AdBannerView::~AdBannerView() = default;
