#pragma once
#include <memory>
#include <vector>

#include "core/ResIds.h"
#include "core/SoundObject.h"
#include "core/UpdatableSingleton.h"

// Plays every sound of the game: one looping music at a time and short effects, each on a
// reusable SoundObject (the list only grows, to the most sounds heard at once). Music and
// effects are muted apart, by the persisted flags MuteMusic and MuteSound.
//   SoundMgr::Instance().PlaySound(AudioName::KTV_SOUND_COMMON_BTN);
//   SoundMgr::Instance().PlayBgm(AudioName::KTV_SOUND_MAIN);
class SoundMgr : public UpdatableSingleton<SoundMgr> {
public:
    static constexpr float kDefaultMinInterval = 0.01f;

    // Plays the clip of an id. Music (loop) first stops every playing music, also of the same
    // clip. An effect is dropped while the same clip plays on an object started with a negative
    // interval, or less than that object's interval ago.
    void PlayMusic(AudioName id, bool loop, bool oneShot, float minInterval, float volume);
    void PlaySound(AudioName id, float minInterval = kDefaultMinInterval, float volume = 1.0f) {
        PlayMusic(id, false, false, minInterval, volume);
    }
    // Looping music at volume 0.5.
    void PlayBgm(AudioName id) { PlayMusic(id, true, false, -1.0f, 0.5f); }

    // The last playing object of the clip, or the last playing music, paused or resumed.
    void PauseSound(AudioName id, bool pause);
    void PauseMusic(bool pause);
    // The last playing object of the clip stops.
    void StopSound(AudioName id);
    // Every playing object stops, the last first (on every scene switch).
    void StopAll();
    // The clip of the last playing music, or null.
    eng::AudioClipPtr GetMusicClip() const;
    // Gives every playing object of the kind (music: looping) the mute state. The settings
    // screens store the flag first (PlayerDataMgr), then call this with the stored value.
    void SetMute(bool music, bool muted);
    bool IsSoundMuted() const;
    bool IsMusicMuted() const;

    void OnTick() override;

    const std::vector<std::unique_ptr<SoundObject>>& Objects() const { return _objects; }

    static constexpr const char* kRootName = "sound_manager";

private:
    friend class Singleton<SoundMgr>;
    SoundMgr();
    SoundObject* _lastPlaying(const eng::AudioClipPtr& clip) const;

    std::vector<std::unique_ptr<SoundObject>> _objects;
};
