#pragma once

class AdStandIn;

// The ad stand-in's overlay: a full-screen card over everything while an ad shows.
class AdOverlayView {
public:
    explicit AdOverlayView(AdStandIn& ads);
    ~AdOverlayView();
    // Follows the countdown; called every frame while the ad shows.
    void Refresh();

private:
    AdStandIn& _ads;
};

// The banner bar at the bottom of the screen.
class AdBannerView {
public:
    explicit AdBannerView(AdStandIn& ads);
    ~AdBannerView();

private:
    AdStandIn& _ads;
};
