/*
 * Drives a VoiceMixer by calling Mix on plain buffers and checks the samples it writes. The first
 * two tests follow a clip and the ids that Start hands back through looping, volume, pause, stop
 * and reuse. The last one starts the same voices in the mixer and in a list of Reference objects,
 * then compares whole buffers. Both sides keep their play positions between calls, so each must be
 * asked for the same buffer lengths in the same order.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "engine/audio/VoiceMixer.h"
#include "tests/support/TestEnv.h"

using namespace eng;

namespace {
// Mixes `frames` of stereo and returns them.
std::vector<int16_t> MixFrames(VoiceMixer& m, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    m.Mix(reinterpret_cast<uint8_t*>(out.data()), out.size() * sizeof(int16_t));
    return out;
}
}  // namespace

TEST(VoiceMixerTest, AMonoClipPlaysOnBothSidesUntilItEndsAndALoopWraps) {
    AudioClipPtr pop = AudioClip::Get("pop");
    const auto& s = pop->samples();
    ASSERT_EQ(pop->channels(), 1);
    ASSERT_GT(s.size(), 3000u);
    for (bool loop : {false, true}) {
        VoiceMixer m;
        AudioClipPtr ended;
        int id = m.Start(pop, loop, 1.0f, ended);
        ASSERT_GE(id, 0);
        // The clip is mono, so s.size() is its length in frames too. The 100 frames beyond it show
        // what follows the last sample: s[50] at frame s.size() + 50 when looping, silence
        // otherwise.
        std::vector<int16_t> out = MixFrames(m, s.size() + 100);  // several chunks and past the end
        for (size_t i : {size_t{0}, size_t{1500}, s.size() - 1}) {
            EXPECT_EQ(out[i * 2], s[i]) << i;
            EXPECT_EQ(out[i * 2 + 1], s[i]) << i;
        }
        if (loop) {
            EXPECT_EQ(out[(s.size() + 50) * 2], s[50]);
            EXPECT_TRUE(m.Playing(id));
        } else {
            EXPECT_EQ(out[(s.size() + 50) * 2], 0);
            EXPECT_FALSE(m.Playing(id));
        }
    }
}

TEST(VoiceMixerTest, VolumePauseStopAndStaleIdsTouchOnlyTheirOwnVoice) {
    AudioClipPtr pop = AudioClip::Get("pop");
    VoiceMixer m;
    AudioClipPtr ended;
    int a = m.Start(pop, true, 0.0f, ended);  // silent
    EXPECT_EQ(MixFrames(m, 2000), std::vector<int16_t>(4000, 0));
    m.SetVolume(a, 1.0f);
    m.Pause(a, true);
    EXPECT_EQ(MixFrames(m, 2000), std::vector<int16_t>(4000, 0));
    m.Pause(a, false);
    EXPECT_NE(MixFrames(m, 2000), std::vector<int16_t>(4000, 0));
    m.Stop(a, ended);
    EXPECT_EQ(ended, pop);  // handed back to be freed outside the device lock
    EXPECT_FALSE(m.Playing(a));

    int b = m.Start(pop, true, 1.0f, ended);  // takes the freed slot
    ASSERT_NE(a, b);
    // The old id is used after its slot went to `b`: a Stop or SetVolume that went by the slot
    // alone would end or silence the new voice.
    m.Stop(a, ended);
    m.SetVolume(a, 0.0f);
    EXPECT_TRUE(m.Playing(b));
    EXPECT_NE(MixFrames(m, 2000), std::vector<int16_t>(4000, 0));

    // Counts from 1 because `b` already holds a voice, so kVoices - 1 more starts fill the mixer.
    for (int i = 1; i < VoiceMixer::kVoices; ++i) EXPECT_GE(m.Start(pop, true, 1.0f, ended), 0);
    EXPECT_EQ(m.Start(pop, true, 1.0f, ended), -1);  // every voice busy: dropped
    EXPECT_EQ(m.Start(nullptr, false, 1.0f, ended), -1);
}

namespace {
// A 16-bit stereo WAV whose frames run through every sample value, the extremes included.
AudioClipPtr EveryValueStereo(const std::filesystem::path& file) {
    std::vector<int16_t> s;
    // The range spans 65535 = 3 * 21845, so the steps land exactly on 32767. -1 - v mirrors the
    // left sample and stays within 16 bits: -32768 gives 32767, where plain negation would give
    // 32768.
    for (int v = -32768; v <= 32767; v += 3) {
        s.push_back(static_cast<int16_t>(v));
        s.push_back(static_cast<int16_t>(-1 - v));
    }
    for (int16_t edge : {int16_t(-32768), int16_t(32767), int16_t(-1), int16_t(1), int16_t(0)}) {
        s.push_back(edge);
        s.push_back(edge);
    }
    const uint32_t data = static_cast<uint32_t>(s.size() * 2);
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes in the machine's own order; WAV fields are little-endian, so the header is
    // right only on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36. A frame is 2
    // channels of 2 bytes, hence 4 bytes per frame and kSampleRate * 4 per second.
    out.write("RIFF", 4), u32(36 + data), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(2);
    u32(AudioClip::kSampleRate), u32(AudioClip::kSampleRate * 4), u16(4), u16(16);
    out.write("data", 4), u32(data);
    out.write(reinterpret_cast<const char*>(s.data()), data);
    // Closed before loading, or the last buffered bytes might not be in the file yet.
    out.close();
    return AudioClip::FromWavFile(file, "every-value");
}

// The mixing as SDL does it, a frame at a time: what the device played before.
struct Reference {
    AudioClipPtr clip;
    bool loop = false;
    int volume = 0;
    size_t pos = 0;
    void Mix(std::vector<int16_t>& out, size_t frames) {
        const auto& s = clip->samples();
        const int ch = clip->channels();
        const size_t total = s.size() / ch;
        for (size_t k = 0; k < frames; ++k) {
            // A played-out voice leaves the rest of the buffer as it was, and `pos` stays at the
            // end, so later calls add nothing either.
            if (pos >= total) {
                if (!loop) return;
                pos = 0;
            }
            // With one channel both indexes are `pos`, so the sample goes to both sides; with two
            // they are 2 * pos and 2 * pos + 1.
            const int16_t pair[2] = {s[pos * ch], s[pos * ch + ch - 1]};
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(&out[k * 2]), reinterpret_cast<const Uint8*>(pair), AUDIO_S16SYS, 4,
                               volume);
            ++pos;
        }
    }
};
}  // namespace

// Voices mono and stereo, at volumes from silent to full, looping or played out, alone and
// summed past the 16-bit range, over buffers of lengths that leave odd ends: the same samples
// as SDL's mixing.
TEST(VoiceMixerTest, MixesTheSameSamplesAsSdlsMixing) {
    testenv::ResetEngine();
    const auto wav = std::filesystem::temp_directory_path() / ("voicemixer-" + std::to_string(::getpid()) + ".wav");
    const AudioClipPtr stereo = EveryValueStereo(wav);
    std::filesystem::remove(wav);
    ASSERT_TRUE(stereo);
    ASSERT_EQ(stereo->channels(), 2);
    const AudioClipPtr tune = AudioClip::Get("home", AudioKind::Music), pop = AudioClip::Get("pop");
    ASSERT_EQ(tune->channels(), 1);
    struct Case {
        const char* what;
        std::vector<std::tuple<AudioClipPtr, bool, float>> voices;  // clip, loop, volume
    };
    const std::vector<Case> cases = {
        {"every value at full volume", {{stereo, false, 1.0f}}},
        {"every value at odd volumes, twice over: clipped", {{stereo, true, 0.37f}, {stereo, true, 0.99f}}},
        {"a silent voice adds nothing", {{stereo, true, 0.001f}, {pop, false, 0.5f}}},
        {"the tune and sounds over it", {{tune, true, 0.5f}, {pop, false, 1.0f}, {pop, true, 0.8f}, {stereo, false, 0.6f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoiceMixer mixer;
        std::vector<Reference> refs;
        for (const auto& [clip, loop, volume] : c.voices) {
            AudioClipPtr ended;
            ASSERT_GE(mixer.Start(clip, loop, volume, ended), 0);
            // Rounds to SDL's 0 to 128 scale: 0.37 gives 47, 0.99 gives 127, and 0.001 gives 0,
            // the silent voice.
            refs.push_back({clip, loop, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME + 0.5f)});
        }
        // The lengths add up to 67184 frames. The stereo clip has 21851, so played once it ends
        // inside the 20000-frame buffer, and looped it wraps three times.
        for (size_t frames : {1024u, 7u, 1u, 1023u, 4096u, 9u, 20000u, 1024u, 40000u}) {
            // `got` starts as 1234 so that a mixer which adds to the buffer without clearing it
            // first fails.
            std::vector<int16_t> got(frames * 2, 1234), want(frames * 2, 0);
            mixer.Mix(reinterpret_cast<uint8_t*>(got.data()), got.size() * 2);
            // Mixed in the order the voices were started: SDL clips after each addition, so order
            // can matter. 30000 + 10000 - 10000 ends at 22767, not 30000.
            for (Reference& r : refs) r.Mix(want, frames);
            ASSERT_EQ(got, want) << frames << " frames";
        }
    }
}
