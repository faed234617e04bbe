#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/VoiceMixer.h"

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
    m.Stop(a, ended);
    m.SetVolume(a, 0.0f);
    EXPECT_TRUE(m.Playing(b));
    EXPECT_NE(MixFrames(m, 2000), std::vector<int16_t>(4000, 0));

    for (int i = 1; i < VoiceMixer::kVoices; ++i) EXPECT_GE(m.Start(pop, true, 1.0f, ended), 0);
    EXPECT_EQ(m.Start(pop, true, 1.0f, ended), -1);  // every voice busy: dropped
    EXPECT_EQ(m.Start(nullptr, false, 1.0f, ended), -1);
}
