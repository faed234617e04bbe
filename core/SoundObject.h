#pragma once
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class SoundMgr;

// One reusable player of SoundMgr: an engine audio source on its own node "sound_obj" under the
// sound root, which survives scene changes. Free -> playing (Play) -> free again (its clip's
// length elapsed for an effect, Stop for any).
class SoundObject {
public:
    // Stores the root of every sound object's node and marks it to survive scene changes; a
    // null root logs the error.
    static void Init(eng::Node* root);

    // Without a root (Init not called) it logs the error and plays nothing.
    explicit SoundObject(SoundMgr* owner);

    // Refused, with the error, while in use or for a null clip. Otherwise the source plays the
    // clip, muted by the stored music flag (looping) or sound flag (effect).
    void Play(const eng::AudioClipPtr& clip, bool loop, float minInterval);
    void PlayOneShot(const eng::AudioClipPtr& clip, bool loop, float minInterval);
    // The source's volume, clamped to 0..1.
    void SetVolume(float volume);
    void Stop();
    // Free again: no clip, node inactive.
    void Reset();
    void Pause(bool pause);
    void SetMute(bool mute);
    // Per frame: an effect whose clip has played out is freed; music plays on.
    void Tick();

    bool IsLoop = false;
    bool IsPlaying = false;

    // The clip on the source (null when free).
    eng::AudioClipPtr Clip() const;
    float Elapsed() const { return _elapsed; }
    // The time before the same clip may start again while this one plays; negative: never.
    float MinInterval() const { return _minInterval; }
    eng::AudioSource* Source() const { return _source.get(); }

private:
    bool _start(const eng::AudioClipPtr& clip, bool loop, float minInterval);

    SoundMgr* _owner;
    eng::Ref<eng::AudioSource> _source;
    float _length = 0;
    float _elapsed = 0;
    float _minInterval = 0;
};
