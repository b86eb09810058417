/*
 * Runs the engine by frames of known length and compares game time, real time and the number of
 * fixed steps with values worked out by hand. A component on one object notes, in each fixed
 * update, the clock it sees there. Frames from step last 1/60 s; engine().frame is given its
 * length. Game time runs on from case to case, so the scale test measures differences and resets
 * the counter.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "support/EngineFixture.h"

#include <limits>
#include <vector>

using namespace qv;

namespace {

class Stepped : public Component {
    QV_COMPONENT(Stepped)
public:
    int fixedSteps = 0;
    float fixedDelta = 0.f;
    std::vector<float> fixedTimes;
    void fixedUpdate() override {
        ++fixedSteps;
        // Inside a fixed update deltaTime reads the fixed interval, 0.02 s, not the 1/60 s of the
        // frame around it.
        fixedDelta = Time::deltaTime();
        fixedTimes.push_back(Time::time());
    }
};

class Clock : public EngineFixture {
protected:
    Stepped* stepped = nullptr;
    void SetUp() override { stepped = GameObject::create("o")->addComponent<Stepped>(); }
};

TEST_F(Clock, SixtyFramesHoldFiftyFixedStepsOfTheFixedInterval) {
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50 fixed steps.
    step(60);
    EXPECT_EQ(stepped->fixedSteps, 50);
    EXPECT_FLOAT_EQ(stepped->fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_NEAR(Time::time(), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 60.f);
    EXPECT_EQ(Time::frameCount(), 60);
    for (std::size_t i = 1; i < stepped->fixedTimes.size(); ++i)
        ASSERT_NEAR(stepped->fixedTimes[i] - stepped->fixedTimes[i - 1], 0.02f, 1e-5f) << "step " << i;
}

TEST_F(Clock, TimeScaleScalesGameTimeAndFixedSteps) {
    struct Case {
        const char* name;
        float scale;
        int fixedSteps;
        float gameTime;
    };
    const Case cases[] = {{"stopped", 0.f, 0, 0.f}, {"half", 0.5f, 25, 0.5f}, {"double", 2.f, 100, 2.f}};
    for (const auto& c : cases) {
        stepped->fixedSteps = 0;
        float before = Time::time();
        float realBefore = Time::unscaledTime();
        Time::setTimeScale(c.scale);
        step(60);
        EXPECT_EQ(stepped->fixedSteps, c.fixedSteps) << c.name;
        EXPECT_NEAR(Time::time() - before, c.gameTime, 1e-4f) << c.name;
        EXPECT_NEAR(Time::unscaledTime() - realBefore, 1.f, 1e-4f) << c.name;
        EXPECT_NEAR(Time::unscaledDeltaTime(), 1.f / 60.f, 1e-6f) << c.name;
    }
}

TEST_F(Clock, TimeScalesOutsideZeroToAHundredAreLoggedAndBroughtInside) {
    struct Case {
        const char* name;
        float asked, used;
    };
    const Case cases[] = {{"negative", -1.f, 0.f},
                          {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.f},
                          {"too fast", 1e6f, 100.f},
                          {"infinite", std::numeric_limits<float>::infinity(), 100.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Capture lines;
        Time::setTimeScale(c.asked);
        // NaN compares false with both bounds, so a plain range check would let it through; it
        // must come out as 0.
        EXPECT_EQ(Time::timeScale(), c.used);
        EXPECT_TRUE(lines.contains("[scene] time scale"));
    }
    // A frame at the highest scale still ends: 1/60 s of it holds 83 whole fixed steps.
    stepped->fixedSteps = 0;
    step();
    EXPECT_EQ(stepped->fixedSteps, 83);
    Time::setTimeScale(100.f);
    EXPECT_EQ(Time::timeScale(), 100.f);
}

TEST_F(Clock, TestFramesLastExactlyWhatTheyAreGiven) {
    // One long frame is not shortened: 0.5 / 0.02 = 25 fixed steps run within it.
    engine().frame(0.5f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
    EXPECT_EQ(stepped->fixedSteps, 25);
}

}  // namespace
