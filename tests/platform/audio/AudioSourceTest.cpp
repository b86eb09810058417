/*
 * Checks the rules of an audio source: volume limits, how long clips and one-shots count as
 * playing, what a clone inherits, and how clips are loaded or refused. Time passes through engine
 * steps and not by waiting, so clip lengths are chosen to fall clearly between two step counts.
 * Nothing here listens to mixed sound; the tests read the source's own state and the log.
 */
#include "platform/audio/AudioSource.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/TestClips.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class AudioSourceTest : public EngineFixture {
protected:
    qv::AudioSource* makeSource() { return qv::GameObject::create("Speaker")->addComponent<qv::AudioSource>(); }
};

TEST_F(AudioSourceTest, VolumeAndOneShotScaleAreHeldToTheRange) {
    struct Case {
        const char* name;
        float set;
        float volume;
    };
    // NaN needs its own case because comparisons with it are false, so a plain clamp can let it
    // through; here it must become silence.
    const Case volumes[] = {{"inside", 0.25f, 0.25f},
                            {"above", 3.f, 1.f},
                            {"below", -1.f, 0.f},
                            {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.f}};
    qv::AudioSource* source = makeSource();
    for (const Case& c : volumes) {
        SCOPED_TRACE(c.name);
        source->setVolume(c.set);
        EXPECT_EQ(source->volume(), c.volume);
    }
    struct Scale {
        float scale;
        float heard;
    };
    source->setVolume(0.8f);
    // The scale is limited before it is multiplied. 0.8 times 1.25 would be 1.0, which is a valid
    // volume, yet 0.8 is expected because the scale is first cut to 1.
    for (Scale s : {Scale{0.5f, 0.4f}, Scale{1.f, 0.8f}, Scale{1.25f, 0.8f}, Scale{2.f, 0.8f}, Scale{-1.f, 0.f}}) {
        SCOPED_TRACE(s.scale);
        EXPECT_FLOAT_EQ(source->oneShotVolume(s.scale), s.heard);
    }
}

TEST_F(AudioSourceTest, ItsClipPlaysForItsLengthOrUntilStoppedWhenLooping) {
    qv::AudioSource* source = makeSource();
    source->setClip(toneClip("audio/beep", 0.5f));
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // A step is about a sixtieth of a second, so the 0.5 s clip ends near step 30. It is checked
    // just before, at 29, and just after, at 31.
    step(29);
    EXPECT_TRUE(source->isPlaying());
    step(2);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->play();
    // About 2 s, four times the clip's length, so only looping can keep it playing.
    step(120);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveWhenTheyHaveSounded) {
    qv::AudioSource* source = makeSource();
    source->loop = true;
    source->setClip(toneClip("audio/music", 1.f));
    source->play();
    auto shortClip = toneClip("audio/click", 0.1f);
    auto longClip = toneClip("audio/splat", 0.4f);
    // The longer clip goes first, so the entry that ends first is not the first in the list.
    source->playOneShot(longClip, 2.f);
    source->playOneShot(shortClip, 0.5f);
    ASSERT_EQ(source->oneShots().size(), 2u);
    EXPECT_EQ(source->oneShots()[0].clip, longClip);
    // The list keeps the scale as it was given; the limit applies when the volume is worked out.
    EXPECT_EQ(source->oneShots()[0].volumeScale, 2.f);
    // 12 steps are about 0.2 s, past the 0.1 s click but not the 0.4 s splat. The next 20 bring it
    // to about 0.53 s and end the splat too, while the looping music goes on.
    step(12);
    ASSERT_EQ(source->oneShots().size(), 1u);
    EXPECT_EQ(source->oneShots()[0].clip, longClip);
    step(20);
    EXPECT_TRUE(source->oneShots().empty());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsAtCreationAndAClonePlaysNothingYet) {
    qv::GameObject* object = qv::GameObject::create("Jukebox");
    // Kept inactive until the clip is set, because activation is what starts the sound and it
    // needs a clip by then.
    object->setActive(false);
    auto* source = object->addComponent<qv::AudioSource>();
    source->setClip(toneClip("audio/tune", 2.f));
    object->setActive(true);
    EXPECT_TRUE(source->isPlaying());
    // Gives the original a running one-shot, so the clone's empty list shows that these are not
    // carried over.
    source->playOneShot(toneClip("audio/click", 1.f));

    qv::AudioSource* copy = qv::instantiate(*source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip.get(), source->clip.get());
    EXPECT_TRUE(copy->isPlaying());  // its own play-when-created
    EXPECT_TRUE(copy->oneShots().empty());
}

TEST_F(AudioSourceTest, ClipsKnowTheirLengthAndUndecodableBytesAreRefusedByPath) {
    auto clip = qv::AudioClip::fromBytes("audio/beep.wav", toneWav(0.75f, 22050));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "beep");
    // 0.75 s at 22050 Hz is 16537.5 samples. The half sample is about 0.00002 s, well inside the
    // tolerance.
    EXPECT_NEAR(clip->length(), 0.75f, 1e-4f);
    EXPECT_EQ(clip->sampleRate(), 22050);

    // The bytes open with the Ogg page mark but hold no usable stream, so a right beginning is not
    // enough to be accepted.
    EXPECT_EQ(qv::AudioClip::fromBytes("audio/broken.ogg", {'O', 'g', 'g', 'S', 0, 1, 2}), nullptr);
    EXPECT_TRUE(log().contains("[audio] cannot decode the sound audio/broken.ogg"));
    EXPECT_EQ(qv::AudioClip::loadFile("/nonexistent/quivvle/x.ogg", "x"), nullptr);
    EXPECT_TRUE(log().contains("[audio] cannot read the sound /nonexistent/quivvle/x.ogg"));
}

}  // namespace
