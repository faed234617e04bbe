/*
 * Keeps a table of playing voices by handle and passes their starts, stops, pauses and volumes to
 * a backend that can be swapped while they play. Play makes the table entry, the setters change it
 * and push the result on, and Update ends non-looping voices by the service's own clock, without
 * asking the backend. The table, the kind volumes and mutes, the music handle and the backend
 * share one State, reached through S(). AudioSource sits on top and holds nothing but a handle,
 * which may outlive its voice.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <map>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace eng {

std::unique_ptr<AudioBackend> MakeDeviceBackend();  // DeviceAudioBackend.cpp

// --- null backend

int NullAudioBackend::Start(const AudioClipPtr& clip, bool loop, float volume) {
    // Entries are appended and none is removed here, so an id stays a valid index after Stop. A
    // null clip is recorded with an empty name.
    voices.push_back({clip ? clip->name() : std::string(), clip ? clip->kind() : AudioKind::Sound, loop, volume});
    return static_cast<int>(voices.size()) - 1;
}
void NullAudioBackend::SetVolume(int v, float volume) {
    if (v >= 0 && v < int(voices.size())) voices[v].volume = volume;
}
void NullAudioBackend::Pause(int v, bool paused) {
    if (v >= 0 && v < int(voices.size())) voices[v].paused = paused;
}
void NullAudioBackend::Stop(int v) {
    if (v >= 0 && v < int(voices.size())) voices[v].stopped = true;
}
std::vector<std::string> NullAudioBackend::Heard() const {
    std::vector<std::string> out;
    for (auto& v : voices)
        if (v.volume > 0) out.push_back(v.clip);
    return out;
}

// --- service

namespace {
struct Voice {
    AudioClipPtr clip;
    AudioKind kind = AudioKind::Sound;
    bool loop = false;
    float volume = 1;
    bool muted = false;
    bool paused = false;
    float elapsed = 0;
    int backendId = -1;  // -1: nothing sounding (muted sound, or no voice left)
};

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    std::map<int, Voice> voices;
    // Handles start at 1 so that 0 can mean "no voice", both here and in AudioSource.
    int next = 1;
    int music = 0;
    bool muted[2] = {false, false};
    float volume[2] = {1, 1};
    bool installed = false;
};

State& S() {
    static State* s = [] {
        auto* st = new State();
        // The hook stops backend voices before the assignment destroys the backend their ids
        // belong to. State is replaced in place, so the pointer stays good; handles start at 1
        // again and `installed` is false, so the next Play calls AddSystem again.
        RegisterResetHook([st] {
            for (auto& [h, v] : st->voices)
                if (v.backendId >= 0) st->backend->Stop(v.backendId);
            *st = State();
        });
        return st;
    }();
    return *s;
}

int K(AudioKind k) { return k == AudioKind::Music ? 1 : 0; }

// The volume the backend gets: a voice at 0.5 in a kind at 0.4 sounds at 0.2, and either mute
// makes it 0. The voice's own volume is stored unclamped and limited here, so 1.7 counts as 1.
float Effective(const Voice& v) {
    const State& s = S();
    if (v.muted || s.muted[K(v.kind)]) return 0;
    return std::clamp(v.volume, 0.0f, 1.0f) * s.volume[K(v.kind)];
}

void Refresh(Voice& v) {
    if (v.backendId >= 0) S().backend->SetVolume(v.backendId, Effective(v));
}

// Every removal of a single voice comes through here, which keeps `music` from naming a voice that
// is gone. The iterator and references to the voice are dead afterwards.
void End(std::map<int, Voice>::iterator it) {
    State& s = S();
    if (it->second.backendId >= 0) s.backend->Stop(it->second.backendId);
    if (s.music == it->first) s.music = 0;
    s.voices.erase(it);
}
}  // namespace

void Audio::Init() {
    std::unique_ptr<AudioBackend> b;
    if (Settings::GetString("audio") != "null") b = MakeDeviceBackend();
    if (!b) {
        if (Settings::GetString("audio") != "null") Log::Warn("Audio: no audio device, playing silently");
        b = std::make_unique<NullAudioBackend>();
    }
    SwitchBackend(std::move(b));
    Install();
}

void Audio::SwitchBackend(std::unique_ptr<AudioBackend> b) {
    State& s = S();
    if (!b) b = std::make_unique<NullAudioBackend>();
    for (auto& [h, v] : s.voices) {
        if (v.backendId < 0) continue;  // a muted sound makes no voice on any backend
        // The id belongs to the old backend, so it must be stopped there before being overwritten
        // and before that backend is replaced below.
        s.backend->Stop(v.backendId);
        // Elapsed is kept, so a 0.5 s sound moved at 0.2 s starts over but is ended 0.3 s later.
        // If Start gives -1, the voice stays tracked without sound.
        v.backendId = b->Start(v.clip, v.loop, Effective(v));
        if (v.paused && v.backendId >= 0) b->Pause(v.backendId, true);
    }
    s.backend = std::move(b);
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> b) {
    // Runs while the old backend is still in place, since End stops voices on it.
    StopAll();
    S().backend = b ? std::move(b) : std::make_unique<NullAudioBackend>();
}

AudioBackend& Audio::backend() { return *S().backend; }
NullAudioBackend* Audio::nullBackend() { return dynamic_cast<NullAudioBackend*>(S().backend.get()); }

void Audio::SetMuted(AudioKind kind, bool m) {
    // The flag is set before the loop because Refresh computes the volume from it. A sound that
    // began muted has no backend voice, so unmuting does not bring it in.
    S().muted[K(kind)] = m;
    for (auto& [h, v] : S().voices)
        if (v.kind == kind) Refresh(v);
}
bool Audio::muted(AudioKind kind) { return S().muted[K(kind)]; }

void Audio::SetVolume(AudioKind kind, float vol) {
    S().volume[K(kind)] = std::clamp(vol, 0.0f, 1.0f);
    for (auto& [h, v] : S().voices)
        if (v.kind == kind) Refresh(v);
}
float Audio::volume(AudioKind kind) { return S().volume[K(kind)]; }

int Audio::Play(const AudioClipPtr& clip, AudioKind kind, bool loop, float volume, bool muted) {
    if (!clip) return 0;
    Install();
    State& s = S();
    Voice v;
    v.clip = clip;
    v.kind = kind;
    v.loop = loop;
    v.volume = volume;
    v.muted = muted;
    // Zero volume counts like a mute here. The test below goes by `loop`, not by kind: a looping
    // voice of either kind starts silently and can be turned up later, while a silent one-shot is
    // only timed.
    float eff = Effective(v);
    // A muted sound makes no voice at all; muted music keeps its place, silent.
    if (eff > 0 || loop) v.backendId = s.backend->Start(clip, loop, eff);
    int h = s.next++;
    s.voices[h] = std::move(v);
    return h;
}

int Audio::PlaySound(std::string_view name, float volume) {
    return Play(AudioClip::Get(name, AudioKind::Sound), AudioKind::Sound, false, volume);
}

int Audio::PlayMusic(std::string_view name, float volume) {
    // Ends the old tune before the new one starts, so the two never overlap.
    StopMusic();
    int h = Play(AudioClip::Get(name, AudioKind::Music), AudioKind::Music, true, volume);
    S().music = h;
    return h;
}

void Audio::StopMusic() {
    if (S().music) Stop(S().music);
    S().music = 0;
}

void Audio::PauseMusic(bool paused) {
    if (S().music) Pause(S().music, paused);
}

bool Audio::IsPlaying(int h) { return S().voices.count(h) > 0; }

void Audio::Stop(int h) {
    auto it = S().voices.find(h);
    if (it != S().voices.end()) End(it);
}

void Audio::Pause(int h, bool paused) {
    auto it = S().voices.find(h);
    // An unchanged state returns early, so the backend hears of real changes only.
    if (it == S().voices.end() || it->second.paused == paused) return;
    it->second.paused = paused;
    if (it->second.backendId >= 0) S().backend->Pause(it->second.backendId, paused);
}

void Audio::SetVoiceVolume(int h, float volume) {
    auto it = S().voices.find(h);
    if (it == S().voices.end()) return;
    it->second.volume = volume;
    Refresh(it->second);
}

void Audio::SetVoiceMute(int h, bool m) {
    auto it = S().voices.find(h);
    if (it == S().voices.end()) return;
    it->second.muted = m;
    Refresh(it->second);
}

float Audio::Elapsed(int h) {
    auto it = S().voices.find(h);
    return it == S().voices.end() ? 0.0f : it->second.elapsed;
}

void Audio::StopAll() {
    while (!S().voices.empty()) End(S().voices.begin());
}

int Audio::playingCount() { return static_cast<int>(S().voices.size()); }

// Paused voices stand still. With steps of 0.2 s, a 0.5 s one-shot ends on the third update, at
// 0.6; looping voices gather time but do not end here.
void Audio::Update(float dt) {
    State& s = S();
    for (auto it = s.voices.begin(); it != s.voices.end();) {
        Voice& v = it->second;
        if (!v.paused) v.elapsed += dt;
        // Steps on before End can erase the entry; erasing from a map leaves iterators to other
        // entries valid.
        auto cur = it++;
        if (!v.loop && v.elapsed >= v.clip->length()) End(cur);
    }
}

void Audio::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    App::Get().AddSystem(Phase::Late, [] { Audio::Update(Time::unscaledDeltaTime()); }, 10, "audio");
}

// --- AudioSource

void AudioSource::Play() {
    // Comes before the clip check, so a source has one voice at most, and playing with no clip
    // still silences the old one.
    Stop();
    if (!clip) return;
    AudioKind k = kindFollowsLoop ? (loop ? AudioKind::Music : AudioKind::Sound) : kind;
    handle_ = Audio::Play(clip, k, loop, volume, mute);
}

void AudioSource::Stop() {
    // The voice may have ended by itself; Audio::Stop ignores a handle it does not find.
    if (handle_) Audio::Stop(handle_);
    handle_ = 0;
}

void AudioSource::Pause(bool paused) {
    if (handle_) Audio::Pause(handle_, paused);
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (handle_) Audio::SetVoiceVolume(handle_, volume);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    if (handle_) Audio::SetVoiceMute(handle_, m);
}

// handle_ stays set when a clip runs out, so the service has to be asked. After that time() gives
// 0, not the clip's length.
bool AudioSource::isPlaying() const { return handle_ && Audio::IsPlaying(handle_); }
float AudioSource::time() const { return handle_ ? Audio::Elapsed(handle_) : 0.0f; }

}  // namespace eng
