#include "engine/audio/VoiceMixer.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

namespace {
int ToVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME + 0.5f); }
}  // namespace

int VoiceMixer::Start(const AudioClipPtr& clip, bool loop, float volume, AudioClipPtr& ended) {
    if (!clip) return -1;
    const auto& samples = clip->samples();
    const int channels = clip->channels();
    if (samples.empty() || channels < 1 || channels > 2) return -1;
    // A free voice, or one whose clip has played out.
    int slot = -1;
    for (int i = 0; i < kVoices && slot < 0; ++i)
        if (!voices_[i].clip || !voices_[i].data) slot = i;
    if (slot < 0) return -1;
    Voice& v = voices_[slot];
    ended = std::move(v.clip);
    v = Voice{};
    v.clip = clip;
    v.data = samples.data();
    v.frames = samples.size() / static_cast<size_t>(channels);
    v.channels = channels;
    v.loop = loop;
    v.volume = ToVolume(volume);
    v.id = ++nextId_ * kVoices + slot;
    return v.id;
}

VoiceMixer::Voice* VoiceMixer::Own(int id) {
    if (id < 0) return nullptr;
    Voice& v = voices_[id % kVoices];
    return v.clip && v.id == id ? &v : nullptr;
}

void VoiceMixer::SetVolume(int id, float volume) {
    if (Voice* v = Own(id)) v->volume = ToVolume(volume);
}

void VoiceMixer::Pause(int id, bool paused) {
    if (Voice* v = Own(id)) v->paused = paused;
}

void VoiceMixer::Stop(int id, AudioClipPtr& ended) {
    if (Voice* v = Own(id)) {
        ended = std::move(v->clip);
        *v = Voice{};
    }
}

bool VoiceMixer::Playing(int id) const {
    if (id < 0) return false;
    const Voice& v = voices_[id % kVoices];
    return v.clip && v.id == id && v.data;
}

bool VoiceMixer::Holds(const AudioClip* clip) const {
    for (const Voice& v : voices_)
        if (clip && v.clip.get() == clip) return true;
    return false;
}

void VoiceMixer::Mix(uint8_t* stream, size_t bytes) {
    SDL_memset(stream, 0, bytes);
    const size_t frames = bytes / (2 * sizeof(int16_t));
    for (Voice& v : voices_) {
        if (!v.clip || v.paused || !v.data || v.frames == 0) continue;
        size_t done = 0;
        while (done < frames && v.pos < v.frames) {
            const size_t n = std::min({frames - done, v.frames - v.pos, kChunk});
            const int16_t* src = v.data + v.pos * static_cast<size_t>(v.channels);
            if (v.channels == 2) std::copy(src, src + n * 2, chunk_.begin());
            else
                for (size_t i = 0; i < n; ++i) chunk_[i * 2] = chunk_[i * 2 + 1] = src[i];
            SDL_MixAudioFormat(stream + done * 2 * sizeof(int16_t), reinterpret_cast<const Uint8*>(chunk_.data()),
                               AUDIO_S16SYS, static_cast<Uint32>(n * 2 * sizeof(int16_t)), v.volume);
            done += n;
            v.pos += n;
            if (v.pos >= v.frames && v.loop) v.pos = 0;
        }
        if (v.pos >= v.frames && !v.loop) v.data = nullptr;
    }
}

}  // namespace eng
