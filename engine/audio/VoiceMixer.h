#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace eng {

// The voices of the audio device: up to 32 clips playing at once, mixed into 16-bit stereo at the
// clips' rate, each added at its volume as SDL's own mixing adds it (clipped sums, as a mixer
// library does). Not locked: the device backend calls it under the device's lock. A voice keeps its clip
// alive while it holds it; ids guard against touching a voice whose slot now plays another clip.
class VoiceMixer {
public:
    static constexpr int kVoices = 32;

    // A voice id (>= 0), or -1 when every voice is busy (the sound is dropped) or the clip is empty.
    // `ended` receives a clip let go by the slot taken, to be freed outside the lock.
    int Start(const AudioClipPtr& clip, bool loop, float volume, AudioClipPtr& ended);
    void SetVolume(int id, float volume);
    void Pause(int id, bool paused);
    // Frees the voice; its clip goes to `ended`.
    void Stop(int id, AudioClipPtr& ended);
    bool Playing(int id) const;
    // True while a voice holds the clip (playing, paused or played out).
    bool Holds(const AudioClip* clip) const;
    // Fills `bytes` of interleaved 16-bit stereo. A voice that plays out stops adding but keeps its
    // clip (nothing is freed here, on the device thread) until it is stopped or its slot is taken.
    void Mix(uint8_t* stream, size_t bytes);

private:
    struct Voice {
        AudioClipPtr clip;  // null: free
        const int16_t* data = nullptr;  // null once played out
        size_t frames = 0, pos = 0;
        int channels = 1;
        bool loop = false, paused = false;
        int volume = 0;  // 0..SDL_MIX_MAXVOLUME
        int id = -1;
    };
    Voice* Own(int id);
    std::array<Voice, kVoices> voices_;
    int nextId_ = 0;
};

}  // namespace eng
