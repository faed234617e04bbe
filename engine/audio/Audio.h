#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

// Where voices really play. The engine keeps the bookkeeping (what plays, for how long, at
// which volume); a backend only makes sound.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts a clip; returns a backend voice id (>= 0) or -1.
    virtual int Start(const AudioClipPtr& clip, bool loop, float volume) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void Pause(int voice, bool paused) = 0;
    virtual void Stop(int voice) = 0;
};

// Plays nothing and records everything: the backend of tests and of machines with no device.
class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string clip;
        AudioKind kind = AudioKind::Sound;
        bool loop = false;
        float volume = 0;
        bool paused = false;
        bool stopped = false;
    };
    const char* name() const override { return "null"; }
    int Start(const AudioClipPtr& clip, bool loop, float volume) override;
    void SetVolume(int voice, float volume) override;
    void Pause(int voice, bool paused) override;
    void Stop(int voice) override;
    // Every start, in order; the index is the voice id.
    std::vector<Voice> voices;
    // Names of the clips started audibly (volume above zero at start).
    std::vector<std::string> Heard() const;
};

// The audio service: voices by handle, mute and volume per kind, and a per-frame update that
// ends voices when their clip is over. Until Init() picks a device it uses the null backend.
class Audio {
public:
    // SDL's default device, mixed by VoiceMixer (SDL_AUDIODRIVER=dummy in tests and CI); when no device
    // opens, or the setting audio=null is given, the null backend with one warning. The voices
    // already playing go on on it (SwitchBackend).
    static void Init();
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    // Makes `backend` the active one and starts the voices playing on the old one again on it,
    // from their start, with their loop, volume and pause (the game opens the device after its
    // first frame, and a sound asked for before then is heard from it). Their handles, elapsed
    // times and ends stay as they were.
    static void SwitchBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    // The null backend when it is the active one, else null.
    static NullAudioBackend* nullBackend();

    static void SetMuted(AudioKind kind, bool muted);
    static bool muted(AudioKind kind);
    static void SetVolume(AudioKind kind, float volume);  // 0..1
    static float volume(AudioKind kind);

    // Plays a clip; returns a handle (> 0). A sound whose kind is muted plays nothing (but is
    // tracked for its length); muted music plays silently so that unmuting brings it back.
    static int Play(const AudioClipPtr& clip, AudioKind kind, bool loop, float volume = 1.0f, bool muted = false);
    static int PlaySound(std::string_view name, float volume = 1.0f);
    // One music at a time: replaces the current one.
    static int PlayMusic(std::string_view name, float volume = 0.5f);
    static void StopMusic();
    static void PauseMusic(bool paused);

    static bool IsPlaying(int handle);
    static void Stop(int handle);
    static void Pause(int handle, bool paused);
    static void SetVoiceVolume(int handle, float volume);
    static void SetVoiceMute(int handle, bool muted);
    static float Elapsed(int handle);
    static void StopAll();
    static int playingCount();

    // Per frame (Late phase): advances voices by the unscaled frame time.
    static void Update(float dt);
    static void Install();
};

// A player on a node, like a component audio source: a clip, loop, volume and mute; Play
// starts it (again), Stop ends it. Its kind follows `loop` unless set: looping clips are music.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.0f;
    bool mute = false;
    bool kindFollowsLoop = true;
    AudioKind kind = AudioKind::Sound;

    void Play();
    void PlayOneShot() { Play(); }
    void Stop();
    void Pause(bool paused);
    void SetVolume(float v);
    void SetMute(bool m);
    bool isPlaying() const;
    float time() const;

protected:
    void OnDestroy() override { Stop(); }

private:
    int handle_ = 0;
};

}  // namespace eng
