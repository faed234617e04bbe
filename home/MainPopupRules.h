#pragma once

// When the home screen opens its automatic popups. The match stores the piggy bank's coins
// here when a level is created, so the home screen can tell what the level added.
struct MainPopupRules {
    static inline int BankCoinsAtLevelStart = 0;
    // Some automatic home-screen popup is due. SEAM (home popups): none exist yet, so a won
    // frontier level always goes on to the next level in the game scene.
    static bool AnyPending() { return false; }
    // The rate prompt is due after a level chest. SEAM (rate prompt): false until it exists.
    static bool ShouldShowRate() { return false; }
};
