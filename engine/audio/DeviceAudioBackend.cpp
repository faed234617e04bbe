#include <SDL.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/audio/VoiceMixer.h"

namespace eng {

namespace {
// SDL's audio device, mixed by our own VoiceMixer (no mixer library: its decoders and their
// libraries cost the start-up time and memory of formats the game never plays). The device thread
// mixes under the device lock; the game changes voices under it.
class DeviceAudioBackend : public AudioBackend {
public:
    // The default device at the clips' format (SDL converts if the device wants another); null
    // when it does not open.
    static std::unique_ptr<DeviceAudioBackend> Open() {
        std::unique_ptr<DeviceAudioBackend> b(new DeviceAudioBackend());
        SDL_AudioSpec want{};
        want.freq = AudioClip::kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = [](void* self, Uint8* stream, int len) {
            static_cast<DeviceAudioBackend*>(self)->mixer_.Mix(stream, static_cast<size_t>(len));
        };
        want.userdata = b.get();
        b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (b->device_ == 0) return nullptr;
        SDL_PauseAudioDevice(b->device_, 0);
        return b;
    }
    ~DeviceAudioBackend() override {
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);  // the callback has stopped when it returns
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const char* name() const override { return "device"; }

    int Start(const AudioClipPtr& clip, bool loop, float volume) override {
        if (clip) clip->samples();  // made outside the lock
        AudioClipPtr ended;         // let go outside the lock
        SDL_LockAudioDevice(device_);
        const int id = mixer_.Start(clip, loop, volume, ended);
        SDL_UnlockAudioDevice(device_);
        return id;
    }
    void SetVolume(int id, float volume) override {
        SDL_LockAudioDevice(device_);
        mixer_.SetVolume(id, volume);
        SDL_UnlockAudioDevice(device_);
    }
    void Pause(int id, bool paused) override {
        SDL_LockAudioDevice(device_);
        mixer_.Pause(id, paused);
        SDL_UnlockAudioDevice(device_);
    }
    void Stop(int id) override {
        AudioClipPtr ended;
        SDL_LockAudioDevice(device_);
        mixer_.Stop(id, ended);
        const bool held = ended && mixer_.Holds(ended.get());
        SDL_UnlockAudioDevice(device_);
        // A tune no voice plays is let go (the home's while a level plays); voices start on this
        // thread only, so none takes it up before it is gone.
        if (ended && !held && ended->kind() == AudioKind::Music) ended->ReleaseSamples();
    }

private:
    DeviceAudioBackend() = default;
    SDL_AudioDeviceID device_ = 0;
    VoiceMixer mixer_;
};
}  // namespace

std::unique_ptr<AudioBackend> MakeDeviceBackend() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto b = DeviceAudioBackend::Open();
    if (!b) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return b;
}

}  // namespace eng
