#include "jelly/PlayerPrefabFixture.h"
#include "core/SettingsKeys.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using qv::Vec2;

constexpr float kStep = 0.02f;

Vec2 direction(float degrees) {
    return {std::cos(degrees * qv::mathf::kDegToRad), std::sin(degrees * qv::mathf::kDegToRad)};
}

/// How the game's own player moves and changes shape: in flight, on a wall, landing.
class PlayerPrefabFeel : public PlayerPrefabFixture {
protected:
    void place(qv::Vec3 at) {
        player = spawn(at);
        ASSERT_NE(player, nullptr);
        jelly = player->getComponent<JellyObject>();
        engine().frame(kStep);  // built
        ASSERT_FALSE(jelly->points().empty());
    }

    /// On the floor at the origin, settled.
    void placeOnFloor() {
        makeBlock("Floor", "Ground", {0.f, -0.5f}, {400.f, 1.f});
        place({0.f, 0.6f, 0.f});
        steps(60);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) engine().frame(kStep);
    }

    std::vector<Vec2> ring() const {
        std::vector<Vec2> pts;
        for (const auto& p : jelly->points()) pts.push_back(p->getComponent<qv::Rigidbody2D>()->position());
        return pts;
    }

    static Vec2 middle(const std::vector<Vec2>& pts) {
        Vec2 sum;
        for (Vec2 p : pts) sum = sum + p;
        return sum * (1.f / static_cast<float>(pts.size()));
    }

    /// The ring's largest over its smallest point distance from its middle: 1 when round.
    float radiusRatio() const {
        const std::vector<Vec2> pts = ring();
        const Vec2 c = middle(pts);
        float lo = 1e9f, hi = 0.f;
        for (Vec2 p : pts) {
            lo = std::min(lo, (p - c).magnitude());
            hi = std::max(hi, (p - c).magnitude());
        }
        return hi / lo;
    }

    std::vector<qv::Rigidbody2D*> bodies() const {
        std::vector<qv::Rigidbody2D*> all{player->getComponent<qv::Rigidbody2D>()};
        for (const auto& p : jelly->points()) all.push_back(p->getComponent<qv::Rigidbody2D>());
        return all;
    }

    /// Kinetic and gravitational energy of every body of the jelly (joules).
    float energy() const {
        float e = 0.f;
        for (const qv::Rigidbody2D* b : bodies())
            e += 0.5f * b->mass() * b->velocity().sqrMagnitude() + b->mass() * 9.81f * b->position().y;
        return e;
    }

    qv::Rigidbody2D& centre() const { return *player->getComponent<qv::Rigidbody2D>(); }
    bool onGround() const { return player->getComponent<JellyObjectCollision_Custom>()->isOnGround(); }

    /// A press on the jelly held `share` of the whole pull length towards `towards`.
    void aim(Vec2 towards, float share) {
        auto& puller = *player->getComponent<JellyObjectPuller>();
        const Vec2 at = centre().position();
        const Vec2 press = screenOf(at);
        const Vec2 held = screenOf(at + towards.normalized() * (puller.maxPullDistance * share));
        puller.processTouch({press.x, press.y, 0.f}, 0);
        puller.processTouch({held.x, held.y, 0.f}, 1);
    }

    qv::GameObject* player = nullptr;
    JellyObject* jelly = nullptr;
};

TEST_F(PlayerPrefabFeel, AFullLaunchStretchesTheRingWhichWobblesAndIsRoundWithinASecond) {
    for (float degrees : {50.f, 70.f, 88.f}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(degrees)) + " degrees");
        placeOnFloor();
        pullFully(*player, direction(degrees));
        std::vector<float> ratio;
        for (int s = 1; s <= 55; ++s) {
            steps(1);
            ratio.push_back(radiusRatio());
        }
        ASSERT_GT(centre().position().y, 2.f) << "landed within a second";
        // The first 0.3 s: stretched by the launch, then swinging back out at least once.
        const auto first = ratio.begin(), end = ratio.begin() + 15;
        EXPECT_GE(*std::max_element(first, end), 1.08f);
        auto turn = std::max_element(first, end);  // the swing back ends where the ring first widens again
        while (turn + 1 != end && *(turn + 1) <= *turn) ++turn;
        ASSERT_NE(turn + 1, end) << "the ring came back without a swing";
        EXPECT_GT(*std::max_element(turn, end) - *turn, 0.01f) << "the ring came back without a swing";
        for (size_t s = 49; s < ratio.size(); ++s) EXPECT_LT(ratio[s], 1.02f) << "still wobbling " << (s + 1) * kStep << " s after";
        for (qv::GameObject* o : qv::allObjects())
            if (o->tag() != "MainCamera") qv::destroy(o);
        steps(1);
    }
}

// Calm mode's jelly is drawn swelling less as it wobbles after a full launch, on exactly the
// same path: a run plays the same whatever the setting (the board replays it to rank it).
TEST_F(PlayerPrefabFeel, InCalmModeAFullLaunchIsDrawnSwellingLessOnTheVerySamePath) {
    qv::SettingsStore store;
    engine().provide<qv::SettingsStore>(&store);
    float swell[2] = {};  // the drawn mesh's farthest reach over its reach at rest, less 1
    std::vector<Vec2> path[2];
    for (int calm : {0, 1}) {
        SCOPED_TRACE(calm ? "calm" : "not calm");
        writeSetting(SettingsKeys::calmMode, calm);
        placeOnFloor();
        auto reach = [&] {
            float most = 0.f;
            for (const qv::Vec3& v : player->getComponent<qv::MeshFilter>()->mesh()->vertices()) most = std::max(most, v.xy().magnitude());
            return most;
        };
        const float atRest = reach();
        pullFully(*player, direction(70.f));
        for (int s = 1; s <= 40; ++s) {
            steps(1);
            swell[calm] = std::max(swell[calm], reach() / atRest - 1.f);
            path[calm].push_back(centre().position());
        }
        for (qv::GameObject* o : qv::allObjects())
            if (o->tag() != "MainCamera") qv::destroy(o);
        steps(1);
    }
    EXPECT_LT(swell[1], 0.6f * swell[0]);
    ASSERT_EQ(path[1].size(), path[0].size());
    for (size_t s = 0; s < path[0].size(); ++s) {
        EXPECT_EQ(path[1][s].x, path[0][s].x) << "calm mode moved the jelly otherwise at step " << s;
        EXPECT_EQ(path[1][s].y, path[0][s].y) << "calm mode moved the jelly otherwise at step " << s;
    }
}

TEST_F(PlayerPrefabFeel, StickingAtFullSpeedSquashesTheRingAndItHangsRoundOffTheWall) {
    placeOnFloor();
    makeBlock("Wall", "Sticky", {6.5f, 5.f}, {1.f, 10.f});  // its face at x 6
    pullFully(*player, direction(17.f));
    auto& sticky = *player->getComponent<JellyObjectSticky>();
    int stuck = -1;
    for (int s = 0; s < 60 && stuck < 0; ++s) {
        steps(1);
        if (sticky.isStuck()) stuck = s;
    }
    ASSERT_GE(stuck, 0) << "never stuck";
    float most = radiusRatio();
    for (int s = 0; s < 15; ++s) {
        steps(1);
        most = std::max(most, radiusRatio());
    }
    EXPECT_GE(most, 1.10f) << "the wall hardly squashed it";
    steps(50);
    EXPECT_LT(radiusRatio(), 1.03f) << "hangs squashed against the wall";
    // Held one body radius off the face it met, not where it had flown on to.
    EXPECT_NEAR(6.f - centre().position().x, 0.5f, 0.02f);
}

TEST_F(PlayerPrefabFeel, WhileAimingItLeansTowardsThePullByItsStrength) {
    placeOnFloor();
    const Vec2 towards = direction(165.f);  // left, a little up
    // How far the ring reaches out towards the finger, against its reach away from it.
    auto lean = [&] {
        const std::vector<Vec2> pts = ring();
        const Vec2 c = centre().position();
        float out = 0.f, back = 0.f;
        for (Vec2 p : pts) {
            out = std::max(out, Vec2::dot(p - c, towards));
            back = std::max(back, -Vec2::dot(p - c, towards));
        }
        return out / back;
    };
    const float resting = lean();
    std::vector<float> leans;
    for (float share : {0.5f, 1.f}) {
        aim(towards, share);
        steps(40);  // at the pull's slow motion, ten steps
        leans.push_back(lean() - resting);
        player->getComponent<JellyObjectPuller>()->CancelPull();
        steps(60);
    }
    EXPECT_GT(leans[1], 0.1f) << "a full pull hardly draws it out";
    EXPECT_NEAR(leans[0] / leans[1], 0.5f, 0.15f) << "half a pull leans " << leans[0] << ", a full one " << leans[1];
    EXPECT_NEAR(centre().position().x, 0.f, 0.1f) << "leaning moved it off";
}

TEST_F(PlayerPrefabFeel, AFullThrowLandsKeepsTheEnergyItLostAndStopsWithinAMetre) {
    placeOnFloor();
    pullFully(*player, direction(45.f));
    steps(10);
    // The landing is heard a step after its first contact: the energy of flight is read from
    // the steps before that.
    std::vector<float> flight{energy()};
    int s = 0;
    for (; s < 200 && !onGround(); ++s) {
        steps(1);
        flight.push_back(energy());
    }
    ASSERT_LT(s, 200) << "never landed";
    ASSERT_GE(flight.size(), 3u);
    const float flightEnergy = flight[flight.size() - 3];
    const float landedAt = centre().position().x;
    float least = std::min(flight.back(), flight[flight.size() - 2]), highestRise = 0.f;
    for (int k = 0; k < 250; ++k) {
        steps(1);
        const float e = energy();
        least = std::min(least, e);
        highestRise = std::max(highestRise, e - least);
        EXPECT_LT(centre().position().y, 1.f) << "hopped on " << k << " steps after landing";
    }
    const float taken = flightEnergy - least;
    EXPECT_GT(taken, 100.f);
    EXPECT_LT(highestRise, 0.1f * taken) << "the landing gave back " << highestRise << " J of the " << taken << " J it took";
    EXPECT_LT(std::fabs(centre().position().x - landedAt), 1.f) << "rolled on from x " << landedAt;
}

TEST_F(PlayerPrefabFeel, ASlopeStillRollsIt) {
    auto* slope = makeBlock("Slope", "Ground", {0.f, 0.f}, {60.f, 1.f});
    slope->transform().setRotation(-20.f);
    place({-20.f, 0.5f + 20.f * std::tan(20.f * qv::mathf::kDegToRad) + 0.3f, 0.f});
    const float from = centre().position().x;
    steps(150);
    EXPECT_GT(centre().position().x - from, 0.8f);
}

}  // namespace
