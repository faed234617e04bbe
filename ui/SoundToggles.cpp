/*
 * Flips a stored mute flag, hands the new value to SoundMgr and returns it; SetMute's first
 * argument is true for music and false for sound.
 */
#include "ui/SoundToggles.h"

#include "core/PlayerDataMgr.h"
#include "core/SoundMgr.h"

bool SoundToggles::FlipSound() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const bool muted = !data.GetMuteSound();
    data.SetMuteSound(muted);
    SoundMgr::Instance().SetMute(false, muted);
    return muted;
}

bool SoundToggles::FlipMusic() {
    PlayerDataMgr& data = PlayerDataMgr::Instance();
    const bool muted = !data.GetMuteMusic();
    data.SetMuteMusic(muted);
    SoundMgr::Instance().SetMute(true, muted);
    return muted;
}
