/*
 * Puts an AdStandIn's state on screen as three views: the ad overlay, the banner bar and the
 * debugger card. Each constructor creates a screen from a template, binds the screen's first child
 * and points the buttons back at the AdStandIn, which owns the ad state and decides what a click
 * does. Data flows the other way through Refresh, which reads the AdStandIn and writes texts, fill
 * and visibility. When no screen could be created, the constructor stops early and Refresh does
 * nothing.
 */
#include "platform/AdStandInViews.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/AdStandIn.h"
#include "platform/StandInCanvas.h"

namespace ui = eng::ui;

// Paths are relative to the node handed to Bind and are repeated as strings in the Get calls
// below, so a renamed template node has to change in both places.
BG_UI_BINDING(AdOverlayBinding, "STANDIN_AD_OVERLAY",
              {{"bg_img", ui::Kind<ui::Image>()},
               {"card_rect/sponsor_txt", ui::Kind<ui::Text>()},
               {"card_rect/timer_img/timer_txt", ui::Kind<ui::Text>()},
               {"card_rect/timer_img/done_img", ui::Kind<ui::Image>()},
               {"card_rect/close_btn", ui::Kind<ui::Button>()},
               {"card_rect/install_btn", ui::Kind<ui::Button>()},
               {"card_rect/progress_img/fill_img", ui::Kind<ui::Image>()},
               {"card_rect/status_rect/status_txt", ui::Kind<ui::Text>()}});

BG_UI_BINDING(AdBannerBinding, "STANDIN_AD_BANNER",
              {{"bg_img", ui::Kind<ui::Image>()},
               {"title_txt", ui::Kind<ui::Text>()},
               {"open_btn", ui::Kind<ui::Button>()}});

BG_UI_BINDING(AdDebuggerBinding, "STANDIN_AD_DEBUGGER",
              {{"bg_img", ui::Kind<ui::Image>()},
               {"card_rect/title_txt", ui::Kind<ui::Text>()},
               {"card_rect/sdk_txt", ui::Kind<ui::Text>()},
               {"card_rect/units_txt", ui::Kind<ui::Text>()},
               {"card_rect/close_btn", ui::Kind<ui::Button>()}});

namespace {
// The debugger's order is above the overlay's, so it can be opened while an ad shows; the banner
// lies below both.
constexpr int kOverlayOrder = 100;
constexpr int kDebuggerOrder = 110;
constexpr int kBannerOrder = 10;

// The root may already be null here, as when the constructor got no screen.
void DestroyRoot(eng::Ref<eng::Node>& root) {
    if (eng::Node* n = root.get()) eng::Node::Destroy(n);
    root = nullptr;
}
}  // namespace

// ---- overlay

AdOverlayView::AdOverlayView(AdStandIn& ads) : _ads(ads) {
    _root = CreateStandInScreen(kNodeName, "STANDIN_AD_OVERLAY", kOverlayOrder);
    if (!_root) return;
    _b.Bind(_root->child(0));
    // The handlers capture the AdStandIn and not the view, so it has to outlive the buttons and
    // the key listener.
    AdStandIn* sdk = &_ads;
    _b.Get<ui::Button>("card_rect/close_btn")->onClick.AddListener([sdk] { sdk->Close(); });
    _b.Get<ui::Button>("card_rect/install_btn")->onClick.AddListener([sdk] { sdk->ClickAd(); });
    // The back key closes the ad, as on a phone.
    _keyListener = eng::Input::AddListener([sdk](const eng::InputEvent& e) {
        if (e.type == eng::InputEvent::Type::KeyDown && e.key == eng::Key::Escape) sdk->Close();
    });
    // Read once, so the ad must be current before the overlay is built and the overlay serves that
    // one ad. Without a current ad the title falls back to "Sponsored" and Refresh returns at
    // once.
    bool rewarded = _ads.Current() && _ads.Current()->unit == AdUnitKind::Rewarded;
    _b.Get<ui::Text>("card_rect/sponsor_txt")->setText(rewarded ? "Sponsored video" : "Sponsored");
    Refresh();
}

AdOverlayView::~AdOverlayView() {
    // The input listener isn't tied to the root node, so destroying the node alone would leave
    // Escape calling Close.
    eng::Input::RemoveListener(_keyListener);
    DestroyRoot(_root);
}

void AdOverlayView::Refresh() {
    if (!_root || !_ads.Current()) return;
    // The bar moves every frame, so it is set before the early return that skips unchanged texts.
    _b.Get<ui::Image>("card_rect/progress_img/fill_img")->setFillAmount(_ads.Progress());
    int seconds = _ads.SecondsLeft();
    bool rewarded = _ads.Current()->unit == AdUnitKind::Rewarded;
    bool earned = _ads.RewardEarned();
    // Texts are rewritten only when the whole second or the earned state changes. With 2.3 s of a
    // 5 s video run, SecondsLeft is 3 and stays so until 3 s have run. The initial -1 matches no
    // real count, so the first call fills everything in.
    if (seconds == _shownSeconds && earned == _shownEarned) return;
    _shownSeconds = seconds;
    _shownEarned = earned;
    _b.Get<ui::Text>("card_rect/timer_img/timer_txt")->node()->SetActive(seconds > 0);
    _b.Get<ui::Text>("card_rect/timer_img/timer_txt")->setText(std::to_string(seconds));
    _b.Get<ui::Image>("card_rect/timer_img/done_img")->node()->SetActive(seconds == 0);
    std::string status;
    if (rewarded) status = earned ? "Reward earned! Close the ad to collect it." : "Reward in " + std::to_string(seconds) + " s";
    else status = seconds > 0 ? "The ad can be skipped in " + std::to_string(seconds) + " s" : "You can close the ad now";
    _b.Get<ui::Text>("card_rect/status_rect/status_txt")->setText(status);
}

// ---- banner

AdBannerView::AdBannerView(AdStandIn& ads) : _ads(ads) {
    _root = CreateStandInScreen(kNodeName, "STANDIN_AD_BANNER", kBannerOrder);
    if (!_root) return;
    // A local binding is enough, as nothing on the banner is updated after construction.
    ui::NodeBinding b;
    b.Bind(_root->child(0));
    AdStandIn* sdk = &_ads;
    b.Get<ui::Button>("open_btn")->onClick.AddListener([sdk] { sdk->ClickBanner(); });
}

AdBannerView::~AdBannerView() { DestroyRoot(_root); }

// ---- mediation debugger

AdDebuggerView::AdDebuggerView(AdStandIn& ads) : _ads(ads) {
    _root = CreateStandInScreen(kNodeName, "STANDIN_AD_DEBUGGER", kDebuggerOrder);
    if (!_root) return;
    _b.Bind(_root->child(0));
    AdStandIn* sdk = &_ads;
    _b.Get<ui::Button>("card_rect/close_btn")->onClick.AddListener([sdk] { sdk->CloseMediationDebugger(); });
    Refresh();
}

AdDebuggerView::~AdDebuggerView() { DestroyRoot(_root); }

void AdDebuggerView::Refresh() {
    if (!_root) return;
    _b.Get<ui::Text>("card_rect/sdk_txt")->setText(_ads.IsInitialized() ? "SDK initialized" : "SDK not initialized");
    std::string units;
    // A snapshot: a unit that changes state later shows its old line until Refresh is called
    // again.
    for (const std::string& line : _ads.MediationDebuggerLines()) units += line + "\n";
    _b.Get<ui::Text>("card_rect/units_txt")->setText(units);
}

