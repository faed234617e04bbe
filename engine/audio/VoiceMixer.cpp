#include "engine/audio/VoiceMixer.h"

#include <SDL.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {
// Adds a voice's samples to 16-bit stereo as SDL_MixAudioFormat does (each sample times the volume
// over SDL_MIX_MAXVOLUME, rounded toward zero, the sum clipped), eight samples at a time where
// SSE2 is there: SDL's own loop takes one at a time, most of the audio thread's work while the
// home plays its music.
int16_t Add(int16_t to, int16_t sample, int volume) {
    const int sum = to + sample * volume / SDL_MIX_MAXVOLUME;
    return static_cast<int16_t>(std::clamp(sum, -32768, 32767));
}
#if defined(__SSE2__)
// Eight samples times the volume over SDL_MIX_MAXVOLUME (128), rounded toward zero.
__m128i Scaled(__m128i samples, __m128i volume) {
    const __m128i lo = _mm_mullo_epi16(samples, volume), hi = _mm_mulhi_epi16(samples, volume);
    const __m128i round = _mm_set1_epi32(SDL_MIX_MAXVOLUME - 1);
    auto over = [&](__m128i p) { return _mm_srai_epi32(_mm_add_epi32(p, _mm_and_si128(_mm_srai_epi32(p, 31), round)), 7); };
    return _mm_packs_epi32(over(_mm_unpacklo_epi16(lo, hi)), over(_mm_unpackhi_epi16(lo, hi)));
}
__m128i Load(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif
static_assert(SDL_MIX_MAXVOLUME == 128, "the scaling divides by 128");

void AddStereo(int16_t* out, const int16_t* src, size_t frames, int volume) {
    const size_t n = frames * 2;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i vol = _mm_set1_epi16(static_cast<int16_t>(volume));
    for (; i + 8 <= n; i += 8) Store(out + i, _mm_adds_epi16(Load(out + i), Scaled(Load(src + i), vol)));
#endif
    for (; i < n; ++i) out[i] = Add(out[i], src[i], volume);
}
void AddMono(int16_t* out, const int16_t* src, size_t frames, int volume) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i vol = _mm_set1_epi16(static_cast<int16_t>(volume));
    for (; i + 8 <= frames; i += 8) {
        const __m128i s = Scaled(Load(src + i), vol);
        int16_t* o = out + i * 2;
        Store(o, _mm_adds_epi16(Load(o), _mm_unpacklo_epi16(s, s)));
        Store(o + 8, _mm_adds_epi16(Load(o + 8), _mm_unpackhi_epi16(s, s)));
    }
#endif
    for (; i < frames; ++i) {
        out[i * 2] = Add(out[i * 2], src[i], volume);
        out[i * 2 + 1] = Add(out[i * 2 + 1], src[i], volume);
    }
}
}  // namespace

void VoiceMixer::Mix(uint8_t* stream, size_t bytes) {
    SDL_memset(stream, 0, bytes);
    const size_t frames = bytes / (2 * sizeof(int16_t));
    // SDL hands the device's buffer, aligned for any sample type.
    int16_t* out = reinterpret_cast<int16_t*>(stream);
    for (Voice& v : voices_) {
        if (!v.clip || v.paused || !v.data || v.frames == 0) continue;
        size_t done = 0;
        while (done < frames && v.pos < v.frames) {
            const size_t n = std::min(frames - done, v.frames - v.pos);
            const int16_t* src = v.data + v.pos * static_cast<size_t>(v.channels);
            // At volume 0 (muted music keeps its place) nothing is added, as in SDL's mixing.
            if (v.volume > 0) {
                if (v.channels == 2) AddStereo(out + done * 2, src, n, v.volume);
                else AddMono(out + done * 2, src, n, v.volume);
            }
            done += n;
            v.pos += n;
            if (v.pos >= v.frames && v.loop) v.pos = 0;
        }
        if (v.pos >= v.frames && !v.loop) v.data = nullptr;
    }
}

}  // namespace eng
