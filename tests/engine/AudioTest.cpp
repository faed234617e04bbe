/*
 * Checks playback through a backend that records its voices instead of sounding them, so volume,
 * pause, loop and stop can be read back. Audio keeps its own handles and clock apart from the
 * backend's voices: a handle can be playing with no voice behind it, and handles survive a change
 * of backend. Time moves only when a test steps the engine or calls Audio::Update. Two tests open
 * the real device, and accept that there may be none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "tests/support/TestEnv.h"

using namespace eng;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        // A fatal failure here keeps the test body from running, so Null() is not dereferenced
        // without a backend.
        ASSERT_NE(Audio::nullBackend(), nullptr);
    }
    // Looked up on each call, because a test may replace the backend.
    static NullAudioBackend& Null() { return *Audio::nullBackend(); }
};

TEST_F(AudioTest, MutePerKindSilencesOnlyThatKind) {
    int music = Audio::PlayMusic("theme");
    Audio::SetMuted(AudioKind::Sound, true);
    Audio::PlaySound("pop");
    EXPECT_EQ(Null().Heard(), std::vector<std::string>{"theme"});  // the muted sound played nothing
    EXPECT_TRUE(Audio::IsPlaying(music));

    Audio::SetMuted(AudioKind::Music, true);
    // Muted music keeps its voice at volume 0 so it can come back, whereas a muted sound gets no
    // voice at all.
    EXPECT_EQ(Null().voices[0].volume, 0.0f);  // music keeps playing, silently
    EXPECT_TRUE(Audio::IsPlaying(music));
    Audio::SetMuted(AudioKind::Music, false);
    EXPECT_GT(Null().voices[0].volume, 0.0f);

    Audio::SetMuted(AudioKind::Sound, false);
    Audio::PlaySound("pop");
    // One pop, not two: the sound asked for while muted is not made up for later.
    EXPECT_EQ(Null().Heard(), (std::vector<std::string>{"theme", "pop"}));
}

TEST_F(AudioTest, VolumesMultiplyAndSoundsEndAfterTheirLength) {
    Audio::SetVolume(AudioKind::Sound, 0.5f);
    int h = Audio::PlaySound("KTV_SOUND_COIN_ADD", 0.8f);
    ASSERT_EQ(Null().voices.size(), 1u);
    // The kind's volume times the call's own: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(Null().voices[0].volume, 0.4f);
    float len = AudioClip::Get("KTV_SOUND_COIN_ADD")->length();
    ASSERT_GT(len, 0.05f);
    Audio::Pause(h, true);
    // Frames at 60 a second: the whole length and five more pass while paused, so the sound would
    // have ended had its clock run.
    testenv::Step(int(len * 60) + 5);
    EXPECT_TRUE(Audio::IsPlaying(h));  // paused time does not count
    Audio::Pause(h, false);
    // The two extra frames cover the fraction that int() cuts off and float rounding.
    testenv::Step(int(len * 60) + 2);
    EXPECT_FALSE(Audio::IsPlaying(h));
    EXPECT_TRUE(Null().voices[0].stopped);
}

TEST_F(AudioTest, OneMusicAtATimeAndSourcesOnNodes) {
    Audio::PlayMusic("main");
    Audio::PlayMusic("main");
    // Stopped voices stay in the list, so index 0 is the first start and index 1 the restart of
    // the same tune.
    ASSERT_EQ(Null().voices.size(), 2u);
    EXPECT_TRUE(Null().voices[0].stopped);
    EXPECT_TRUE(Null().voices[1].loop);

    auto* src = Node::Create("sound_obj")->AddComponent<AudioSource>();
    src->clip = AudioClip::Get("KTV_SOUND_COMMON_BTN");
    src->mute = true;
    src->Play();
    // A muted source still counts as playing, though no voice was added for it.
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(Null().voices.size(), 2u);  // muted: nothing sounded
    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    Audio::StopAll();
    // The music from the start of the test was still playing, so this covers more than the source.
    EXPECT_EQ(Audio::playingCount(), 0);
}

TEST_F(AudioTest, EveryNameSynthesisesItsOwnAudibleClip) {
    const char* names[] = {"KTV_SOUND_COMMON_BTN", "KTV_SOUND_BUBBLE_ELIMINATE", "KTV_SOUND_WIN", "KTV_SOUND_LOSE",
                           "KTV_SOUND_COIN_ADD",   "KTV_SOUND_STAR_1",           "KTV_SOUND_STAR_2", "KTV_SOUND_BOMB_BUBBLE",
                           "KTV_SOUND_DIALOG_IN",  "KTV_SOUND_PIRANHA",          "KTV_SOUND_BIRD"};
    std::set<std::vector<int16_t>> distinct;
    for (const char* n : names) {
        AudioClipPtr c = AudioClip::Get(n);
        const auto& s = c->samples();
        // Samples of all channels lie in one list, so its size over the channel count is the
        // clip's length in sample frames, allowed to be off by two.
        EXPECT_NEAR(double(s.size()) / c->channels(), c->length() * AudioClip::kSampleRate, 2) << n;
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        // About a quarter of the 16-bit full scale of 32767, so a silent or barely audible clip
        // does not pass.
        EXPECT_GT(peak, 8000) << n;
        // Equal sample lists collapse into one in the set, so two names sharing a clip would make
        // it smaller than the list of names.
        distinct.insert(s);
    }
    EXPECT_EQ(distinct.size(), std::size(names));
    AudioClipPtr tune = AudioClip::Get("KTV_SOUND_MAIN", AudioKind::Music);
    EXPECT_GT(tune->length(), 10.0f);
    EXPECT_NE(tune->samples(), AudioClip::Get("KTV_SOUND_GAME", AudioKind::Music)->samples());
}

TEST_F(AudioTest, InitOpensTheDummyDeviceOrFallsBackToSilence) {
    Audio::Init();
    std::string name = Audio::backend().name();
    EXPECT_TRUE(name == "device" || name == "null");
    int h = Audio::PlaySound("pop");
    // A handle must work on either backend, so the check does not depend on the machine.
    EXPECT_TRUE(Audio::IsPlaying(h));
    testenv::ResetEngine();
    EXPECT_NE(Audio::nullBackend(), nullptr);
}

namespace {
// A null backend that leaves what it heard behind when it goes.
struct Leaving : NullAudioBackend {
    explicit Leaving(std::vector<Voice>& out) : out(out) {}
    // Runs before the base class destroys its voices, so they can still be copied, together with
    // any stop flags set before the backend went. The vector must outlive the backend.
    ~Leaving() override { out = voices; }
    std::vector<Voice>& out;
};
}  // namespace

// The window opens the device after its first frame: what was asked for before is heard from it.
TEST_F(AudioTest, VoicesStartedBeforeTheDeviceOpensGoOnOnIt) {
    std::vector<NullAudioBackend::Voice> before;
    Audio::UseBackend(std::make_unique<Leaving>(before));
    int music = Audio::PlayMusic("theme", 0.4f);
    int pop = Audio::PlaySound("pop");
    Audio::SetMuted(AudioKind::Sound, true);
    int muted = Audio::PlaySound("swap");  // a muted sound makes no voice, here or there
    Audio::SetMuted(AudioKind::Sound, false);
    Audio::Pause(music, true);
    // Gives the sound 0.05 s of age before the switch, to tell a carried clock from a restarted
    // one.
    Audio::Update(0.05f);

    auto device = std::make_unique<NullAudioBackend>();
    // Taken before the pointer is moved away; it stays valid while Audio owns the backend.
    NullAudioBackend& after = *device;
    Audio::SwitchBackend(std::move(device));
    EXPECT_EQ(Audio::nullBackend(), &after);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_TRUE(before[0].stopped && before[1].stopped);
    // Two voices, not three: the sound started while muted keeps its handle but gets no voice,
    // even though sounds are no longer muted.
    ASSERT_EQ(after.voices.size(), 2u);
    EXPECT_EQ(after.voices[0].clip, "theme");
    EXPECT_TRUE(after.voices[0].loop);
    EXPECT_FLOAT_EQ(after.voices[0].volume, 0.4f);
    EXPECT_TRUE(after.voices[0].paused);
    EXPECT_EQ(after.voices[1].clip, "pop");
    EXPECT_FALSE(after.voices[1].paused);
    EXPECT_EQ(after.Heard(), (std::vector<std::string>{"theme", "pop"}));
    // Handles and the bookkeeping stay: the sound still ends its clip's length after it began.
    EXPECT_TRUE(Audio::IsPlaying(music) && Audio::IsPlaying(pop) && Audio::IsPlaying(muted));
    EXPECT_FLOAT_EQ(Audio::Elapsed(pop), 0.05f);
    // The old handle must now steer the voice on the new backend.
    Audio::SetVoiceVolume(pop, 0.25f);
    EXPECT_FLOAT_EQ(after.voices[1].volume, 0.25f);
    // With the 0.05 s already counted, a full clip length takes the sound past its end; the paused
    // music stays.
    Audio::Update(AudioClip::Get("pop")->length());
    EXPECT_FALSE(Audio::IsPlaying(pop));
    EXPECT_TRUE(after.voices[1].stopped);
    EXPECT_TRUE(Audio::IsPlaying(music));
}

// A tune no voice plays any more lets its samples go on the device, and makes the same ones
// again when it plays next; a tune still playing, and a sound, keep theirs.
TEST_F(AudioTest, AStoppedTuneLetsItsSamplesGoAndMakesTheSameAgain) {
    Audio::Init();
    // Samples are let go on the device, so without one there is nothing to check here.
    if (std::string(Audio::backend().name()) != "device") GTEST_SKIP() << "no audio device";
    // The test holds both clips itself, so HasSamples() tells of the samples alone and not of
    // whether the clip still exists.
    AudioClipPtr home = AudioClip::Get("KTV_SOUND_MAIN", AudioKind::Music);
    AudioClipPtr level = AudioClip::Get("KTV_SOUND_GAME", AudioKind::Music);
    Audio::PlayMusic("KTV_SOUND_MAIN");
    ASSERT_TRUE(home->HasSamples());
    // A copy, not a reference, because the clip's own samples are about to be released and made
    // again.
    const std::vector<int16_t> first = home->samples();
    const int pop = Audio::PlaySound("pop");
    Audio::PlayMusic("KTV_SOUND_GAME");  // the home's tune stops
    EXPECT_FALSE(home->HasSamples());
    EXPECT_TRUE(level->HasSamples());
    Audio::Stop(pop);
    // Unlike a tune, a stopped sound keeps its samples.
    EXPECT_TRUE(AudioClip::Get("pop")->HasSamples());
    Audio::PlayMusic("KTV_SOUND_MAIN");
    EXPECT_TRUE(home->HasSamples());
    EXPECT_EQ(home->samples(), first);
    EXPECT_FALSE(level->HasSamples());
    // Puts the null backend back in place of the device opened above.
    testenv::ResetEngine();
}
