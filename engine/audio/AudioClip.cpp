/*
 * Hands out audio clips, either synthesised from a name or loaded from a WAV file. Get caches one
 * clip per name and kind with its length only; samples() renders the data on first use, and
 * ReleaseSamples drops it so that a later call renders it again. WAV clips are converted and
 * filled at once, stay out of the cache and keep their samples.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/ResetHooks.h"

namespace eng {

namespace {
struct ClipCache {
    std::map<std::string, AudioClipPtr> byKey;
};
std::map<std::string, AudioClipPtr>& Cache() { return ResettableState<ClipCache>().byKey; }
}  // namespace

AudioClipPtr AudioClip::Get(std::string_view name, AudioKind kind) {
    // The prefix keeps "win" as a sound ("s:win") apart from "win" as music ("m:win"), which
    // render differently.
    std::string key = std::string(kind == AudioKind::Music ? "m:" : "s:") + std::string(name);
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    auto c = AudioClipPtr(new AudioClip());
    c->name_ = std::string(name);
    c->kind_ = kind;
    c->length_ = synth::LengthOf(name, kind);
    cache[key] = c;
    return c;
}

AudioClipPtr AudioClip::FromWavFile(const std::filesystem::path& file, std::string_view name, AudioKind kind) {
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &bytes)) {
        Log::Error("AudioClip.FromWavFile failed, " + file.string() + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    // Negative means failure, 0 that the data already has the wanted format, and 1 that it must be
    // converted.
    int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, kSampleRate);
    if (built < 0) {
        Log::Error("AudioClip.FromWavFile failed, " + file.string() + ": " + SDL_GetError());
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate step, len_mult
    // times the input.
    std::vector<Uint8> work(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::copy(buffer, buffer + bytes, work.begin());
    SDL_FreeWAV(buffer);
    size_t outBytes = bytes;
    if (built > 0) {
        cvt.buf = work.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log::Error("AudioClip.FromWavFile failed, " + file.string() + ": " + SDL_GetError());
            return nullptr;
        }
        outBytes = static_cast<size_t>(cvt.len_cvt);
    }
    auto c = AudioClipPtr(new AudioClip());
    c->name_ = std::string(name);
    c->kind_ = kind;
    c->channels_ = 2;
    c->synthesised_ = false;
    c->samples_.resize(outBytes / sizeof(int16_t));
    std::memcpy(c->samples_.data(), work.data(), c->samples_.size() * sizeof(int16_t));
    c->made_ = true;
    // Two values make one stereo frame: 88200 values are 44100 frames, or 1 second.
    c->length_ = static_cast<float>(c->samples_.size() / 2) / static_cast<float>(kSampleRate);
    return c;
}

const std::vector<int16_t>& AudioClip::samples() {
    if (!made_) {
        made_ = true;
        std::vector<float> mono = synth::Render(name_, kind_);
        samples_.resize(mono.size());
        // Clamping first keeps the product within int16_t: 1.0 becomes 32767 and -1.0 becomes
        // -32767.
        for (size_t i = 0; i < mono.size(); ++i)
            samples_[i] = static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
    }
    return samples_;
}

void AudioClip::ReleaseSamples() {
    if (!synthesised_ || !made_) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<int16_t>().swap(samples_);
    made_ = false;
}

}  // namespace eng
