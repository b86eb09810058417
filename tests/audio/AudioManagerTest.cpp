/*
 * Checks how the music and sound channels store, fade and mute their level. A test puts stored
 * values in place before it makes a channel, because the channel takes them up on creation; it
 * then calls the channel, steps frames and compares the store, the log and the player's volume.
 * Level and mute are separate quantities that meet in the volume heard, and a fade of either takes
 * its first step inside the call that starts it, so frame counts here are one less than step
 * counts.
 */
#include "audio/AudioFixture.h"
#include "support/TestClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

const std::string kChannels[] = {SettingsKeys::musicChannel, SettingsKeys::soundChannel};

class AudioManagerTest : public AudioFixture {};

// The level is written as a default on creation, the mute is not: its key stays absent, and so
// does its log line, until something changes it.
TEST_F(AudioManagerTest, FirstLaunchStoresBothLevelsAsOneAndLogsNothing) {
    AudioManager* music = makeChannel("Music");
    AudioManager* sound = makeChannel("Sound");
    for (const std::string& key : kChannels) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store.hasKey(key + "_volume"));
        EXPECT_EQ(store.getFloat(key + "_volume"), 1.f);
        EXPECT_FALSE(store.hasKey(key + "_isMute"));
    }
    EXPECT_EQ(heard(*music), 1.f);
    EXPECT_EQ(heard(*sound), 1.f);
    EXPECT_FALSE(log().contains("_isMute"));
    EXPECT_TRUE(music->player()->loop);
    EXPECT_FALSE(sound->player()->loop);
    EXPECT_FALSE(music->player()->playOnAwake);
}

// The 30 frames outlast a whole mute fade of 26 steps, so a channel that faded into silence
// instead of starting there would be caught, as would one that drifted back up.
TEST_F(AudioManagerTest, AStoredMuteIsSilentFromTheFirstFrameAndLogsItsLineOnce) {
    for (const std::string& key : kChannels) store.setInt(key + "_isMute", 1);
    AudioManager* music = makeChannel("Music");
    AudioManager* sound = makeChannel("Sound");
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(heard(*music), 0.f) << "frame " << frame;
        EXPECT_EQ(heard(*sound), 0.f) << "frame " << frame;
        step();
    }
    EXPECT_EQ(log().count("Music_isMute: 1"), 1);
    EXPECT_EQ(log().count("Sound_isMute: 1"), 1);
    EXPECT_EQ(music->mutePercent(), 1.f);
    EXPECT_FALSE(music->isRoutineRunning("MuteOn"));
}

// A stored level is used as stored; one an edited or damaged file made impossible reads as 1.
TEST_F(AudioManagerTest, StoredLevelsOutsideZeroToOneReadAsTheDefault) {
    struct Case {
        const char* name;
        float stored;
        float level;
    };
    const Case cases[] = {{"in range", 0.3f, 0.3f},
                          {"zero", 0.f, 0.f},
                          {"above one", 1.7f, 1.f},
                          {"negative", -0.2f, 1.f},
                          {"not a number", std::numeric_limits<float>::quiet_NaN(), 1.f},
                          {"infinite", std::numeric_limits<float>::infinity(), 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by the cases, so it is emptied before the next level goes in, and
        // the channel is made only after that.
        store.deleteAll();
        store.setFloat("Music_volume", c.stored);
        AudioManager* music = makeChannel("Music");
        EXPECT_EQ(music->volume(), c.level);
        EXPECT_EQ(heard(*music), c.level);
        qv::destroy(&music->gameObject());
        step();
    }
}

TEST_F(AudioManagerTest, WritingTheCurrentMuteDoesNothing) {
    AudioManager* music = makeChannel("Music");
    music->isMute(0);
    EXPECT_FALSE(store.hasKey("Music_isMute"));
    EXPECT_FALSE(music->isRoutineRunning("MuteOff"));
    EXPECT_FALSE(log().contains("Music_isMute"));

    music->Mute(true);
    step(3);
    const float pct = music->mutePercent();
    music->Mute(true);
    EXPECT_EQ(music->mutePercent(), pct);
    EXPECT_EQ(log().count("Music_isMute: 1"), 1);
}

// Each step moves the mute by 0.04, so 25 steps cover the way from 0 to 1. The switch is stored
// and logged in the call itself, before the fade has finished. The limit of 100 frames ends the
// loop if the routine never stops.
TEST_F(AudioManagerTest, AMuteFadesOutOverTwentySixStepsAndStoresTheSwitch) {
    AudioManager* sound = makeChannel("Sound");
    sound->Mute(true);
    EXPECT_EQ(store.getInt("Sound_isMute", -1), 1);
    EXPECT_EQ(log().count("Sound_isMute: 1"), 1);
    EXPECT_NEAR(heard(*sound), 0.96f, 1e-6f);  // the first step runs at once
    int frames = 0;
    while (sound->isRoutineRunning("MuteOn") && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 25);  // 25 moving steps, the 26th pins silence
    EXPECT_EQ(heard(*sound), 0.f);
    EXPECT_EQ(sound->mutePercent(), 1.f);
}

// The call and five frames make six steps, 6 × 0.04 = 0.24. Unmuting takes its first step back at
// once, to 0.20, and needs five more moving steps to reach 0, which ten frames cover.
TEST_F(AudioManagerTest, UnmutingMidFadeContinuesFromWhereTheFadeWas) {
    AudioManager* music = makeChannel("Music");
    music->Mute(true);
    step(5);  // six steps in: 0.24
    const float reached = music->mutePercent();
    EXPECT_NEAR(reached, 0.24f, 1e-5f);
    music->Mute(false);
    EXPECT_FALSE(music->isRoutineRunning("MuteOn"));
    EXPECT_NEAR(music->mutePercent(), reached - 0.04f, 1e-5f);
    EXPECT_EQ(store.getInt("Music_isMute", -1), 0);
    step(10);
    EXPECT_EQ(music->mutePercent(), 0.f);
    EXPECT_EQ(heard(*music), 1.f);
}

// One fade and its expected length. A step is 0.02 × speed: 0.04 at speed 2, 0.1 at speed 5, 1 at
// speed 50.
struct FadeCase {
    const char* name;
    float speed;
    float from;
    float to;
    int frames;  // frames after the call until the fade has ended
};

// Counts the frames a fade runs, checking that every step is stored as it happens.
int runFade(AudioManager& channel, qv::SettingsStore& store, float to,
            const std::function<void()>& step) {
    // The first step has already run when this returns, so a fade that ends on it counts 0 frames.
    // The loop stops at 200 frames so that a fade that never ends fails the comparison instead of
    // hanging.
    channel.FadeVolume(to);
    int frames = 0;
    while (channel.isRoutineRunning("_FadeVolume") && frames < 200) {
        EXPECT_EQ(store.getFloat(channel.key + "_volume"), channel.volume());
        step();
        ++frames;
    }
    return frames;
}

// From 1 to 0.5 at speed 2, twelve steps reach 0.52, which is inside the band of 0.04, and the
// 13th sets exactly 0.5. From 1 to 0.55 at speed 5, four steps reach 0.6 and the fifth would cross
// the target, so it lands on it. The results are compared with EXPECT_EQ because the end must
// carry no rounding left over from the steps.
TEST_F(AudioManagerTest, AFadeStepsTowardsItsTargetAndEndsExactlyOnIt) {
    const FadeCase cases[] = {
        {"default speed, 1 to 0.5: 12 moving steps and a 13th", 2.f, 1.f, 0.5f, 12},
        {"default speed, 0 to 1", 2.f, 0.f, 1.f, 24},
        {"target inside the band ends on the first step", 2.f, 1.f, 0.97f, 0},
        {"band edge counts as inside", 2.f, 0.5f, 0.54f, 0},
        // Steps of 0.1 and 0.2 jump over the band; the step that would cross ends the fade.
        {"speed 5 settles", 5.f, 1.f, 0.55f, 4},
        {"speed 10 settles", 10.f, 1.f, 0.5f, 2},
        {"speed 50 settles at once", 50.f, 0.f, 0.5f, 0},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.name);
        store.deleteAll();
        store.setFloat("Music_volume", c.from);
        AudioManager* music = makeChannel("Music");
        music->volumeChangeSpeed = c.speed;
        EXPECT_EQ(runFade(*music, store, c.to, [this] { step(); }), c.frames);
        EXPECT_EQ(music->volume(), c.to);
        EXPECT_EQ(store.getFloat("Music_volume"), c.to);
        EXPECT_EQ(heard(*music), c.to);
        qv::destroy(&music->gameObject());
        step();
    }
}

// The old fade must have stopped: the first step of the new one takes 0.84 up to 0.88, and an old
// fade still running would pull the level down again.
TEST_F(AudioManagerTest, ANewFadeTargetReplacesTheOldOneFromTheCurrentLevel) {
    AudioManager* music = makeChannel("Music");
    music->FadeVolume(0.f);
    step(3);  // 1 - 4 × 0.04
    EXPECT_NEAR(music->volume(), 0.84f, 1e-5f);
    music->FadeVolume(1.f);
    EXPECT_NEAR(music->volume(), 0.88f, 1e-5f);
    step(10);
    EXPECT_EQ(music->volume(), 1.f);
    EXPECT_EQ(music->fadeTarget(), 1.f);
}

// Muting affects what is heard, not the level: the fade runs on in silence and its result is
// stored. The maximum of 0.8 scales the output alone, so 0.5 is stored while 0.8 × 0.5 = 0.4 is
// heard once the unmuting has run out.
TEST_F(AudioManagerTest, AMutedChannelKeepsFadingAndStoringAndUnmutesToTheLevelReached) {
    store.setInt("Music_isMute", 1);
    AudioManager* music = makeChannel("Music");
    music->maxVolume = 0.8f;
    music->FadeVolume(0.5f);
    step(20);
    EXPECT_EQ(music->volume(), 0.5f);
    EXPECT_EQ(store.getFloat("Music_volume"), 0.5f);
    EXPECT_EQ(heard(*music), 0.f);
    music->Mute(false);
    step(30);
    EXPECT_FLOAT_EQ(heard(*music), 0.8f * 0.5f);
}

// The casts rely on makeChannel choosing the class by key, so each key must match the class it is
// cast to. The log names the clip by the last part of its path.
TEST_F(AudioManagerTest, TheChannelsArePlayedThroughTheirOwnPlayer) {
    AudioManager* sound = makeChannel("Sound");
    auto thud = toneClip("audio/thud", 0.3f);
    static_cast<SoundManager*>(sound)->playSound(thud, 2.5f);
    EXPECT_EQ(log().count("playSound: thud"), 1);
    ASSERT_EQ(sound->player()->oneShots().size(), 1u);
    EXPECT_EQ(sound->player()->oneShots()[0].volumeScale, 2.5f);  // passed on unchanged
    EXPECT_EQ(sound->player()->oneShotVolume(2.5f), 1.f);         // held to full by the player

    auto* music = static_cast<MusicManager*>(makeChannel("Music"));
    auto track = toneClip("audio/menu", 2.f);
    music->newTrack(track);
    EXPECT_TRUE(music->player()->isPlaying());
    EXPECT_EQ(music->player()->clip.get(), track.get());
}

}  // namespace
