/*
 * Loads the shipped sound files and plays them through a device on SDL's dummy driver, judging
 * them by length and by the loudness really mixed. Effects go out as one-shots, while the music
 * tracks are looped as the source's own clip. The tracks are also decoded whole, so that the
 * samples on both sides of the loop point can be compared.
 */
#include "MixerFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/scene/GameObject.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

// The sounds the game ships, as committed under content/resources/audio.
namespace {

// The second argument is the clip's resource path; the effects test expects the clip's name to be
// only its last part, thud for audio/thud.
std::shared_ptr<qv::AudioClip> committed(const std::string& name) {
    return qv::AudioClip::loadFile(QUIVVLE_CONTENT_DIR "/resources/audio/" + name + ".ogg", "audio/" + name);
}

class GeneratedSoundsTest : public MixerFixture {
protected:
    void SetUp() override { ASSERT_TRUE(openDummy()); }
};

TEST_F(GeneratedSoundsTest, EveryEffectDecodesAndMixesAsAOneShot) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {{"thud", 0.15f, 0.5f}, {"splat", 0.3f, 0.9f}, {"chime", 0.4f, 1.2f}, {"click", 0.02f, 0.15f}};
    auto* source = qv::GameObject::create("Speaker")->addComponent<qv::AudioSource>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = committed(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        // Drops the peak gathered so far, so that loudness mixed before this clip started is not
        // counted for it.
        device->takeMixedPeak();
        source->playOneShot(clip, 1.f);
        ASSERT_FALSE(source->oneShots().empty());
        EXPECT_TRUE(static_cast<bool>(source->oneShots().back().voice));
        EXPECT_GT(loudestWithin(1000, std::chrono::seconds(5)), 1000);
    }
}

TEST_F(GeneratedSoundsTest, TheMusicStreamsAndLoopsWithoutAJumpAtTheSeam) {
    for (const char* name : {"menu_music", "game_music"}) {
        SCOPED_TRACE(name);
        auto clip = committed(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 8.f);
        EXPECT_LT(clip->length(), 40.f);

        auto* source = qv::GameObject::create("Music")->addComponent<qv::AudioSource>();
        source->loop = true;
        source->setClip(clip);
        device->takeMixedPeak();
        source->play();
        EXPECT_GT(loudestWithin(1000, std::chrono::seconds(5)), 1000);
        source->stop();

        // The seam (last sample to first) is no bigger a step than the music takes anyway.
        Mix_Chunk* whole = Mix_LoadWAV_RW(SDL_RWFromConstMem(clip->bytes().data(), static_cast<int>(clip->bytes().size())), 1);
        ASSERT_NE(whole, nullptr);
        const auto* s = reinterpret_cast<const Sint16*>(whole->abuf);
        // A frame is two 16-bit samples, four bytes, so s[2 * i] below is the first channel of
        // frame i.
        const std::size_t n = whole->alen / 4;  // stereo frames
        std::vector<int> steps;
        for (std::size_t i = 1; i < n; ++i) steps.push_back(std::abs(s[2 * i] - s[2 * (i - 1)]));
        // Only the element at this index has to be in its sorted place: with 1000 steps that is
        // index 990, so a handful of sharp attacks in the music cannot raise the limit the seam is
        // held to.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s[0] - s[2 * (n - 1)]), usual);
        Mix_FreeChunk(whole);
    }
}

}  // namespace
