#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// SDL2_mixer: every clip becomes a chunk over the clip's own samples; voices are channels. A
// channel's owner id guards against stopping a voice that already ended and whose channel
// now plays something else.
class MixerAudioBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    ~MixerAudioBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "mixer"; }

    int Start(const AudioClipPtr& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = ChunkOf(clip);
        if (!chunk) return -1;
        int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (ch < 0 || ch >= kChannels) return -1;  // every channel busy: this sound is dropped
        Mix_Volume(ch, ToMix(volume));
        int id = ++nextId_ * kChannels + ch;
        owner_[ch] = id;
        return id;
    }
    void SetVolume(int id, float volume) override {
        if (int ch = Own(id); ch >= 0) Mix_Volume(ch, ToMix(volume));
    }
    void Pause(int id, bool paused) override {
        if (int ch = Own(id); ch >= 0) { if (paused) Mix_Pause(ch); else Mix_Resume(ch); }
    }
    void Stop(int id) override {
        if (int ch = Own(id); ch >= 0) {
            Mix_HaltChannel(ch);
            owner_[ch] = -1;
        }
    }

private:
    struct Held {
        AudioClipPtr clip;  // keeps the samples alive while the chunk exists
        Mix_Chunk* chunk = nullptr;
    };
    static int ToMix(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
    int Own(int id) const {
        if (id < 0) return -1;
        int ch = id % kChannels;
        return owner_[ch] == id ? ch : -1;
    }
    Mix_Chunk* ChunkOf(const AudioClipPtr& clip) {
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end()) return it->second.chunk;
        const auto& s = clip->samples();
        if (s.empty()) return nullptr;
        Mix_Chunk* c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(s.data())),
                                         static_cast<Uint32>(s.size() * sizeof(int16_t)));
        if (!c) return nullptr;
        chunks_[clip.get()] = {clip, c};
        return c;
    }
    std::map<const AudioClip*, Held> chunks_;
    std::vector<int> owner_ = std::vector<int>(kChannels, -1);
    int nextId_ = 0;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    // The clips are made at this format, so the mixer must not pick another one.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(MixerAudioBackend::kChannels);
    return std::make_unique<MixerAudioBackend>();
}

}  // namespace eng
