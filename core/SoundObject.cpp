/*
 * Wraps one audio source on its own node and lends it to one sound after another. Init has to
 * store the shared root before the first object is built, or that object has no source and cannot
 * start a sound. Both play calls go through _start, which sets the state and wakes the node; Stop,
 * and Tick once an effect's length has passed, go through Reset, which makes the object idle
 * again.
 */
#include "core/SoundObject.h"

#include <algorithm>

#include "core/SoundMgr.h"
#include "core/ZLog.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"

namespace {
struct SoundRoot {
    eng::Ref<eng::Node> node;
};
eng::Ref<eng::Node>& Root() { return eng::ResettableState<SoundRoot>().node; }
}  // namespace

void SoundObject::Init(eng::Node* root) {
    if (!root) {
        ZLog::Error("SoundObject.Init failed, root is null");
        return;
    }
    // The manager keeps its objects across scene switches, so their nodes must not go away with a
    // scene.
    root->SetSurviveScene(true);
    Root().Reset(root);
}

SoundObject::SoundObject(SoundMgr* owner) : _owner(owner) {
    eng::Node* root = Root().get();
    if (!root) {
        ZLog::Error("SoundObject construct failed, _sound_object_root is null, maybe SoundObject.Init not called");
        return;
    }
    eng::Node* node = eng::Node::Create("sound_obj", root);
    _source.Reset(node->AddComponent<eng::AudioSource>());
}

bool SoundObject::_start(const eng::AudioClipPtr& clip, bool loop, float minInterval) {
    if (IsPlaying) {
        ZLog::Error("SoundObject.Play failed, soundObject is playing");
        return false;
    }
    if (!clip) {
        ZLog::Error("SoundObeject.Play failed, clip is null");
        return false;
    }
    eng::AudioSource* source = _source.get();
    if (!source) return false;  // logged when constructed
    IsLoop = loop;
    IsPlaying = true;
    source->node()->SetActive(true);
    source->clip = clip;
    source->loop = loop;
    // A sound started while its kind is muted still runs its full time in silence, so unmuting
    // lets the rest of it be heard.
    source->mute = loop ? _owner->IsMusicMuted() : _owner->IsSoundMuted();
    _length = clip->length();
    _elapsed = 0;
    _minInterval = minInterval;
    return true;
}

void SoundObject::Play(const eng::AudioClipPtr& clip, bool loop, float minInterval) {
    if (_start(clip, loop, minInterval)) _source->Play();
}

void SoundObject::PlayOneShot(const eng::AudioClipPtr& clip, bool loop, float minInterval) {
    if (_start(clip, loop, minInterval)) _source->PlayOneShot();
}

void SoundObject::SetVolume(float volume) {
    if (auto* source = _source.get()) source->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

void SoundObject::Stop() {
    if (auto* source = _source.get()) source->Stop();
    Reset();
}

void SoundObject::Reset() {
    IsLoop = false;
    IsPlaying = false;
    _length = 0;
    _elapsed = 0;
    if (auto* source = _source.get()) {
        source->Stop();  // an effect's voice has ended by now; nothing may sound on
        source->clip = nullptr;
        source->node()->SetActive(false);
    }
}

void SoundObject::Pause(bool pause) {
    if (auto* source = _source.get()) source->Pause(pause);
}

void SoundObject::SetMute(bool mute) {
    if (!IsPlaying) return;
    if (auto* source = _source.get()) source->SetMute(mute);
}

void SoundObject::Tick() {
    if (IsLoop) return;
    // The length is compared before this frame's time is added. A 0.5 s clip at 0.2 s a frame
    // reaches 0.6 on the third tick and is reset on the fourth. The time then added to the idle
    // object does not matter, because _start sets it back to 0.
    if (_length <= _elapsed) Reset();
    // Sounds play in real time, also while the game clock is paused.
    _elapsed += eng::Time::unscaledDeltaTime();
}

eng::AudioClipPtr SoundObject::Clip() const {
    auto* source = _source.get();
    return source ? source->clip : nullptr;
}
