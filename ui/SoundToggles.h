#pragma once

// The sound and music switches the pause popup and the settings screen share: each flip stores
// the flag (PlayerDataMgr's MuteSound / MuteMusic) and then gives the playing clips of its kind
// the new state. Bind them through UIViewBase::BindClick, so the tap's click starts before the
// flip and is muted with the rest when sound goes off.
class SoundToggles {
public:
    // The new state: true when now muted.
    static bool FlipSound();
    static bool FlipMusic();
};
