#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Binding.h"

class AdStandIn;

// The ad stand-in's overlay: a full-screen card over everything while an ad shows (template
// STANDIN_AD_OVERLAY): the creative, a countdown, a status line and a close button. Its
// full-screen backdrop takes every tap; Escape closes it as the close button does.
class AdOverlayView {
public:
    static constexpr const char* kNodeName = "AdStandInOverlay";
    static constexpr const char* kCloseButton = "AdStandInOverlay/STANDIN_AD_OVERLAY/card_rect/close_btn";

    explicit AdOverlayView(AdStandIn& ads);
    ~AdOverlayView();
    // Follows the countdown; called every frame while the ad shows.
    void Refresh();

private:
    AdStandIn& _ads;
    eng::Ref<eng::Node> _root;
    eng::ui::NodeBinding _b;
    int _keyListener = 0;
    int _shownSeconds = -1;
    bool _shownEarned = false;
};

// The banner bar at the bottom of the screen (template STANDIN_AD_BANNER).
class AdBannerView {
public:
    static constexpr const char* kNodeName = "AdStandInBanner";

    explicit AdBannerView(AdStandIn& ads);
    ~AdBannerView();

private:
    AdStandIn& _ads;
    eng::Ref<eng::Node> _root;
};

// The mediation debugger (template STANDIN_AD_DEBUGGER): the SDK's state and each ad unit with
// its state, over everything until its close button.
class AdDebuggerView {
public:
    static constexpr const char* kNodeName = "AdStandInDebugger";
    static constexpr const char* kCloseButton = "AdStandInDebugger/STANDIN_AD_DEBUGGER/card_rect/close_btn";

    explicit AdDebuggerView(AdStandIn& ads);
    ~AdDebuggerView();
    // Shows the units' states as they are now.
    void Refresh();

private:
    AdStandIn& _ads;
    eng::Ref<eng::Node> _root;
    eng::ui::NodeBinding _b;
};
