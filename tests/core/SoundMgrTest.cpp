/*
 * Drives SoundMgr through its public calls and checks the result on two sides: the manager's list
 * of sound objects and the voices that the null audio backend records. Clips run on simulated
 * frames, so testenv::Step is what lets an effect end and its object become free. The fixture
 * resets the engine before each test, so indices into both lists follow start order. That holds
 * for objects only until one is freed and reused, while a stopped voice keeps its place in the
 * record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/PlayerDataMgr.h"
#include "core/ResRef.h"
#include "core/SoundMgr.h"
#include "core/ZLog.h"
#include "engine/audio/Audio.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "tests/support/TestEnv.h"

namespace {

// The real manager over the engine's null audio backend, which records every voice.
class SoundMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        testenv::ResetEngine();
        testenv::BootProcessCtrl();
        // A fatal failure here makes gtest skip the test body, so Null() is not dereferenced
        // without a backend.
        ASSERT_NE(eng::Audio::nullBackend(), nullptr);
        SoundMgr::Instance();
        testenv::Step(1);  // made at start-up: ticked from the next frame on, as in the game
    }
    static SoundMgr& Sound() { return SoundMgr::Instance(); }
    static eng::NullAudioBackend& Null() { return *eng::Audio::nullBackend(); }
    static std::vector<std::string> Heard() { return Null().Heard(); }
    // Counts busy objects, music included, whereas Objects() also holds the free ones waiting for
    // reuse.
    static int Playing() {
        int n = 0;
        for (const auto& obj : Sound().Objects()) n += obj->IsPlaying ? 1 : 0;
        return n;
    }
    // Frames that pass a clip's length.
    static int FramesOf(AudioName id) { return static_cast<int>(std::ceil(ResRef::GetAudio(id)->length() * 60)) + 2; }
};

constexpr AudioName kButton = AudioName::KTV_SOUND_COMMON_BTN;
constexpr AudioName kPop = AudioName::KTV_SOUND_BUBBLE_ELIMINATE;

}  // namespace

TEST_F(SoundMgrTest, ButtonPressesInOneFramePlayOnceAndInConsecutiveFramesTwice) {
    Sound().PlaySound(kButton);
    Sound().PlaySound(kButton);  // same frame: no time has passed
    EXPECT_EQ(Heard(), std::vector<std::string>{"KTV_SOUND_COMMON_BTN"});
    testenv::Step(1);  // 1/60 s > 0.01 s
    Sound().PlaySound(kButton);
    EXPECT_EQ(Heard().size(), 2u);
    EXPECT_EQ(Playing(), 2);  // overlapping, on two objects
    // The first object was still busy at the second press, so the list had to grow.
    EXPECT_EQ(Sound().Objects().size(), 2u);

    // Once both have played out the objects are free and reused: the list stays at two.
    testenv::Step(FramesOf(kButton));
    EXPECT_EQ(Playing(), 0);
    // Two different clips in one frame do not hold each other back; the repeat limit applies per
    // clip.
    Sound().PlaySound(kPop);
    Sound().PlaySound(kButton);
    EXPECT_EQ(Sound().Objects().size(), 2u);
}

TEST_F(SoundMgrTest, AnEffectWithANegativeIntervalNeverOverlapsItself) {
    Sound().PlaySound(kPop, -1);
    // Three frames are 0.05 s, well past the 0.01 s that lets a normal effect repeat, so only the
    // negative interval can block the next calls.
    testenv::Step(3);
    Sound().PlaySound(kPop, -1);
    Sound().PlaySound(kPop);  // whatever the new request asks: the playing one decides
    EXPECT_EQ(Heard().size(), 1u);
    testenv::Step(FramesOf(kPop));
    // The block ends with the clip: once the first has played out, the same request gives a second
    // voice.
    Sound().PlaySound(kPop, -1);
    EXPECT_EQ(Heard().size(), 2u);
}

TEST_F(SoundMgrTest, NewMusicReplacesTheOldEvenOnTheSameClip) {
    Sound().PlayBgm(AudioName::KTV_SOUND_MAIN);
    Sound().PlaySound(kPop);
    Sound().PlayBgm(AudioName::KTV_SOUND_MAIN);
    // Voices in start order: 0 is the first music, 1 the effect, 2 the second music.
    ASSERT_EQ(Null().voices.size(), 3u);
    EXPECT_TRUE(Null().voices[0].stopped);
    EXPECT_TRUE(Null().voices[0].loop);
    EXPECT_FALSE(Null().voices[1].stopped);  // the effect plays on
    EXPECT_FALSE(Null().voices[2].stopped);
    EXPECT_FLOAT_EQ(Null().voices[2].volume, 0.5f);
    EXPECT_EQ(Null().voices[2].kind, eng::AudioKind::Music);

    Sound().PlayBgm(AudioName::KTV_SOUND_GAME);
    EXPECT_EQ(Sound().GetMusicClip(), ResRef::GetAudio(AudioName::KTV_SOUND_GAME));
    // The effect's length plus ten seconds, so the one object still busy must be the looping
    // music.
    testenv::Step(FramesOf(kPop) + 600);  // music loops on
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(Sound().GetMusicClip(), ResRef::GetAudio(AudioName::KTV_SOUND_GAME));

    Sound().PauseMusic(true);
    // The music was the last voice started, so back() is the one being paused.
    EXPECT_TRUE(Null().voices.back().paused);
    Sound().PauseMusic(false);
    EXPECT_FALSE(Null().voices.back().paused);
}

TEST_F(SoundMgrTest, MutingOneKindLeavesTheOtherAudible) {
    Sound().PlayBgm(AudioName::KTV_SOUND_MAIN);
    Sound().PlaySound(kPop);
    // The settings screen stores the flag, then tells the manager.
    PlayerDataMgr::Instance().SetMuteSound(true);
    // The first argument picks the kind, true for music and false for effects; the second is the
    // mute state. This call reaches sounds already playing, while the stored flag covers later
    // ones.
    Sound().SetMute(false, true);
    EXPECT_EQ(Null().voices[1].volume, 0.0f);  // the playing effect went quiet
    EXPECT_GT(Null().voices[0].volume, 0.0f);  // the music plays aloud
    Sound().PlaySound(kButton);                // started afterwards: muted by the stored flag
    EXPECT_EQ(Heard(), (std::vector<std::string>{"KTV_SOUND_MAIN"}));
    EXPECT_TRUE(Sound().IsSoundMuted());
    EXPECT_FALSE(Sound().IsMusicMuted());

    PlayerDataMgr::Instance().SetMuteMusic(true);
    Sound().SetMute(true, true);
    EXPECT_EQ(Null().voices[0].volume, 0.0f);
    PlayerDataMgr::Instance().SetMuteSound(false);
    Sound().SetMute(false, false);
    // The stored music flag is still set, so this clip must not show up in Heard().
    Sound().PlayBgm(AudioName::KTV_SOUND_GAME);  // new music starts silent, effects sound again
    testenv::Step(1);
    Sound().PlaySound(kButton);
    // The button was pressed twice but is listed once: the press made under mute does not turn up
    // after unmuting.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"KTV_SOUND_BUBBLE_ELIMINATE", "KTV_SOUND_COMMON_BTN"}));
}

TEST_F(SoundMgrTest, StopAllFreesEveryObjectAndTheNextSoundReusesTheFirst) {
    Sound().PlayBgm(AudioName::KTV_SOUND_MAIN);
    Sound().PlaySound(kPop);
    Sound().PlaySound(kButton);
    ASSERT_EQ(Sound().Objects().size(), 3u);
    Sound().StopSound(kPop);
    // Objects are in start order here: 0 music, 1 bubble, 2 button. Only the bubble's object
    // should be free.
    EXPECT_FALSE(Sound().Objects()[1]->IsPlaying);
    Sound().StopAll();
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(eng::Audio::playingCount(), 0);
    EXPECT_EQ(Sound().GetMusicClip(), nullptr);
    Sound().PlaySound(kPop);
    // The search for a free object begins at the front, so an effect takes over the object that
    // played music before.
    EXPECT_TRUE(Sound().Objects()[0]->IsPlaying);
    EXPECT_EQ(Sound().Objects()[0]->Clip(), ResRef::GetAudio(kPop));
    EXPECT_EQ(Sound().Objects().size(), 3u);
}

TEST_F(SoundMgrTest, ObjectsLiveUnderARootThatSurvivesSceneChanges) {
    Sound().PlaySound(kPop);
    eng::Node* root = eng::SceneManager::FindNode(SoundMgr::kRootName);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->surviveScene());
    ASSERT_EQ(root->childCount(), 1u);
    EXPECT_EQ(root->child(0)->name(), "sound_obj");
    // The manager's object and the scene node are tied through the audio source, which sits on the
    // child itself.
    EXPECT_EQ(root->child(0), Sound().Objects()[0]->Source()->node());
    testenv::Step(FramesOf(kPop));
    EXPECT_FALSE(root->child(0)->activeSelf());  // freed: its node sleeps
}

TEST_F(SoundMgrTest, FailuresAreLogged) {
    // Error lines print only when their level is switched on, so the capture would stay empty
    // without this.
    ZLog::SetLevelEnabled(ZLogLevel::Error, true);
    testenv::LogCapture log;
    Sound().PlaySound(static_cast<AudioName>(69));
    EXPECT_TRUE(log.Contains("SoundMgr.PlayMusic failed, invalid resName 69"));
    // The bad id is refused before any object is made for it.
    EXPECT_TRUE(Sound().Objects().empty());

    Sound().PlaySound(kPop);
    SoundObject& obj = *Sound().Objects()[0];
    obj.Play(ResRef::GetAudio(kPop), false, 0);
    EXPECT_TRUE(log.Contains("SoundObject.Play failed, soundObject is playing"));
    // Frees the object, so that the null clip is the only reason left to refuse the next call.
    obj.Stop();
    obj.Play(nullptr, false, 0);
    EXPECT_TRUE(log.Contains("SoundObeject.Play failed, clip is null"));
    SoundObject::Init(nullptr);
    EXPECT_TRUE(log.Contains("SoundObject.Init failed, root is null"));
}
