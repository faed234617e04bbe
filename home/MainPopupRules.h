#pragma once

// When the home screen opens its automatic popups. The match stores the piggy bank's coins
// here when a level is created, so the home screen can tell what the level added.
struct MainPopupRules {
    static inline int BankCoinsAtLevelStart = 0;
};
