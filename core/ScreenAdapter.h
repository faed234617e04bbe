#pragma once
#include "engine/core/Math.h"

// The screen facts taken at start-up, the ad banner's height and the platform test.
class ScreenAdapter {
public:
    // Screen size in pixels at start-up (read by the shooter's touch handling).
    static int Width();
    static int Height();

    // Called once by the boot object at start-up: the screen size, the target frame rate 60 and
    // the screen rectangle (0, 0, width, height).
    static void Init();
    // True on phones only: this desktop game is none, like eng::IsMobilePlatform(). Decides
    // whether the desktop files (levels, test resources, GlobalConfig.ini) are read.
    static bool IsMobile();

    // Takes the banner height from the native layer while none is known (called at the end of
    // every scene switch).
    static void UpdateBannerHeight();
    // The banner height in pixels: the reported one, else 80 UI units in pixels, rounded up.
    static int GetBannerHeight();

    // The safe-area insets as parts of the current screen height: 0 while the screen keeps its
    // start-up size, since the safe rectangle is the whole screen.
    static float GetSafeBottomRatio();
    static float GetSafeTopRatio();

    // Height / width of what the game is laid out on. The engine letterboxes the portrait
    // design area into any window, so this is the design area's aspect.
    static float Aspect();
    // The share of the screen height that stays free on screens taller than 1.85:
    // (aspect - 1.85) / aspect, else 0; and half of it for the bottom.
    static float TallMargin() { return TallMarginOf(Aspect()); }
    static float TallMarginBottom() { return TallMargin() * 0.5f; }
    static float TallMarginOf(float aspect) { return aspect > kTallAspect ? (aspect - kTallAspect) / aspect : 0.0f; }

    static constexpr float kTallAspect = 1.85f;
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kDefaultBannerUnits = 80.0f;
};
