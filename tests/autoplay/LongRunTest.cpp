// A long game played by the autoplayer through the pointer, on a level shortened so that the
// restart portal comes every few pulls. Every level holds the same piece (Hop: a pit with
// spikes), so one pass can be held against the next. This program replaces operator new to
// count allocations, so it is its own test binary.

#include "Runtime.h"
#include "autoplay/Autoplayer.h"
#include "autoplay/PullPredictor.h"
#include "autoplay/SeenWorld.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "jelly/JellyObject.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/input/InputState.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/ui/Text.h"
#include "support/QueuedInput.h"
#include "support/ReplacedNew.h"
#include "support/ShortLevelGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
std::atomic<long long> allocations{0};
// The game's allocations are counted, not the autoplayer's own (it looks at the whole screen
// before each pull, and passes differ in how many pulls they take).
std::atomic<bool> counting{true};
}  // namespace

void noteAllocation() {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}

namespace {

constexpr int kPasses = 4;
constexpr int kMaxFrames = 20000;

/// The autoplayer until the test takes the pointer over (a player handing the phone on).
class HandOver final : public qv::InputSource {
public:
    void poll(int frame, qv::InputState& into) override {
        if (!autoplaying) {
            queued.poll(frame, into);
            return;
        }
        counting = false;
        autoplayer.poll(frame, into);
        counting = true;
    }
    Autoplayer autoplayer;
    QueuedInput queued;
    bool autoplaying = true;
};

struct Pass {
    int frames = 0;
    float carried = 0.f;
    std::size_t objects = 0;
    long long allocations = 0;  // while the level was played, up to the frame of the pass
    // In the frame of the pass, for each rebuild of the level: two points reaching the portal
    // in one step rebuild it twice (and carry once), as the rules have it.
    long long allocationsPerRebuild = 0;
    int rebuilds = 0;
    double microsecondsPerFrame = 0.;
};

bool finite(qv::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The jelly's centre and every point, as the physics holds them and as they are drawn.
bool jellyIsFinite(const qv::GameObject& jelly) {
    if (!finite(jelly.transform().position().xy())) return false;
    if (const auto* body = jelly.getComponent<qv::Rigidbody2D>(); body && !finite(body->position())) return false;
    if (const auto* soft = jelly.getComponent<JellyObject>())
        for (const auto& point : soft->points())
            if (const qv::GameObject* p = point.get(); p && !finite(p->transform().position().xy())) return false;
    return true;
}

/// The total the game-over panel shows ("27.3m / <b>40.0m </b>" reads 27.3).
float shownTotal(const GameManager& game) {
    return game.distanceText ? std::stof(game.distanceText->text) : -1.f;
}

class LongRun : public ::testing::Test {
protected:
    LongRun() {
        headless.backends.input->addSource(&player);
        headless.start("Main");
    }

    /// A pull the predictor says ends on the spikes of the pit ahead, made with the pointer.
    bool flingIntoThePit(qv::GameObject& jelly) {
        qv::Camera* camera = qv::Camera::main();
        if (!camera) return false;
        const qv::Vec3 c = camera->transform().position();
        const float halfHeight = camera->orthographicSize, halfWidth = halfHeight * camera->aspect();
        SeenWorld seen;
        seen.begin({c.x - halfWidth, c.y - halfHeight, 2.f * halfWidth, 2.f * halfHeight}, jelly, {});
        seen.look();
        const PullPredictor predictor(PullPredictor::bodyOf(jelly));
        const qv::Vec2 start = jelly.transform().position().xy();
        for (float strength = 1.f; strength <= 5.f; strength += 0.1f) {
            const qv::Vec2 pull{-strength * 0.7071f, -strength * 0.7071f};
            if (predictor.fly(start, pull, seen).end != PullPredictor::End::Hazard) continue;
            const qv::Vec3 press = camera->worldToScreenPoint({start.x, start.y, 0.f});
            const qv::Vec3 release = camera->worldToScreenPoint({start.x + pull.x, start.y + pull.y, 0.f});
            player.queued.pointer(qv::RawInput::Kind::PointerDown, press.xy());
            headless.runtime.run(2);
            player.queued.pointer(qv::RawInput::Kind::PointerMove, release.xy());
            headless.runtime.run(2);
            player.queued.pointer(qv::RawInput::Kind::PointerUp, release.xy());
            return true;
        }
        return false;
    }

    // Each rebuild of the level dresses it in the game's theme again, and says so.
    int rebuildsLogged() const {
        int n = 0;
        const std::string& text = log.text();
        for (std::size_t at = text.find("applying theme: "); at != std::string::npos;
             at = text.find("applying theme: ", at + 1))
            ++n;
        return n;
    }

    qv::Log::Capture log;
    ShortLevelGame headless{HeadlessGame::options(4), 2, {"Hop"}};
    HandOver player;
};

TEST_F(LongRun, PortalPassesCarryTheDistanceOnceAndTheGameHoldsSteadyFromPassToPass) {
    std::vector<Pass> passes;
    std::vector<float> carriedSums;
    float portalX = 0.f, carried = 0.f, sum = 0.f;
    int pullsAtLastPass = 0, frameOfLastPass = 0;
    long long allocationsAtLastPass = 0;
    auto clockAtLastPass = std::chrono::steady_clock::now();
    GameManager* game = nullptr;
    allocations = 0;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        const long long allocationsBefore = allocations;
        const int rebuildsBefore = rebuildsLogged();
        headless.runtime.run(1);
        game = qv::SceneManager::activeSceneName() == "Game" ? qv::findObjectOfType<GameManager>() : nullptr;
        qv::GameObject* jelly = game ? game->player() : nullptr;
        if (!jelly) continue;
        ASSERT_TRUE(jellyIsFinite(*jelly)) << "frame " << frame << ", after " << passes.size() << " passes";
        ASSERT_NE(game->State, GameManager::States::GAMEOVER) << "the autoplayer died at x "
                                                              << jelly->transform().position().x << " before "
                                                              << kPasses << " passes";
        if (const qv::GameObject* portal = qv::findWithTag("RestartPortal")) portalX = portal->transform().position().x;
        if (game->distanceStorage == carried) continue;
        // A pass: the jelly is back at the start of a fresh level, once, and after a pull of its own.
        Pass pass;
        pass.carried = game->distanceStorage - carried;
        carried = game->distanceStorage;
        sum += pass.carried;
        pass.frames = frame - frameOfLastPass;
        pass.objects = qv::allObjects().size();
        pass.allocations = allocationsBefore - allocationsAtLastPass;
        pass.rebuilds = rebuildsLogged() - rebuildsBefore;
        pass.allocationsPerRebuild = (allocations - allocationsBefore) / std::max(1, pass.rebuilds);
        const auto now = std::chrono::steady_clock::now();
        pass.microsecondsPerFrame =
            std::chrono::duration<double, std::micro>(now - clockAtLastPass).count() / std::max(1, pass.frames);
        EXPECT_GT(player.autoplayer.pulls(), pullsAtLastPass) << "pass " << passes.size() + 1 << " came without a pull";
        EXPECT_GT(pass.carried, portalX - 3.f) << "pass " << passes.size() + 1;
        EXPECT_LE(pass.carried, portalX) << "pass " << passes.size() + 1;
        passes.push_back(pass);
        std::printf("pass %zu: %d frames, carried %.3f m, %zu objects, %lld allocations in play, %d rebuilds "
                    "of %lld allocations, %.0f us a frame\n",
                    passes.size(), pass.frames, pass.carried, pass.objects, pass.allocations, pass.rebuilds,
                    pass.allocationsPerRebuild, pass.microsecondsPerFrame);
        pullsAtLastPass = player.autoplayer.pulls();
        frameOfLastPass = frame;
        allocationsAtLastPass = allocations;
        clockAtLastPass = now;
        if (passes.size() >= static_cast<std::size_t>(kPasses)) break;
    }
    ASSERT_GE(passes.size(), static_cast<std::size_t>(kPasses)) << "too few portal passes in " << kMaxFrames << " frames";
    // Each level is the same: the game neither gathers objects nor allocates more pass after
    // pass (the first one also loaded the menu and the game).
    for (std::size_t i = 1; i < passes.size(); ++i) {
        EXPECT_EQ(passes[i].objects, passes[0].objects) << "pass " << i + 1;
        // Play itself allocates only when a star is saved: a few dozen a pass at most, against
        // one a frame or more for anything that grows.
        EXPECT_LE(static_cast<double>(passes[i].allocations),
                  1.25 * static_cast<double>(passes[1].allocations) * passes[i].frames / passes[1].frames + 50.)
            << "pass " << i + 1;
        EXPECT_GE(passes[i].rebuilds, 1) << "pass " << i + 1;
        EXPECT_LE(passes[i].allocationsPerRebuild, passes[1].allocationsPerRebuild * 5 / 4) << "pass " << i + 1;
    }

    // Then the game ends on the pit's spikes: the record and the stored distance are the
    // total the panel shows, the carried distance and where the jelly died.
    qv::GameObject* jelly = game->player();
    for (int frame = 0; frame < 600 && player.autoplayer.gestureUnderWay(); ++frame) headless.runtime.run(1);
    player.autoplaying = false;
    headless.runtime.run(180);
    ASSERT_TRUE(jelly && game->player() == jelly);
    ASSERT_TRUE(flingIntoThePit(*jelly)) << "no pull ends on the spikes";
    for (int frame = 0; frame < 600 && game->State != GameManager::States::GAMEOVER; ++frame) headless.runtime.run(1);
    ASSERT_EQ(game->State, GameManager::States::GAMEOVER);
    const float deathX = jelly->transform().position().x;
    EXPECT_FLOAT_EQ(game->distanceStorage, sum);
    const float total = readSetting(SettingsKeys::distance);
    // Read at the end of the frame of the death, a step or so after the touch that scored it.
    EXPECT_NEAR(total, game->distanceStorage + deathX, 0.05f);
    EXPECT_FLOAT_EQ(readSetting(SettingsKeys::maxDistance), total) << "the first game's total is its record";
    EXPECT_NEAR(shownTotal(*game), total, 0.051f);
}

}  // namespace
