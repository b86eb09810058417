/*
 * Calls the jelly's collision and trigger handlers with hand-made contacts and reads the outcome
 * in the particles, camera follower, game manager, settings, points, sounds and vibrator. The base
 * fixture sets up a game in play around one jelly; the sound tests add a sound manager and clips
 * to it. Tests whose numbers depend on speed set the body's velocity just before the contact.
 * Reactions the handlers defer show after a further step(), and those limited in time need the
 * game clock run to a chosen moment first.
 */
#include "jelly/JellyObjectCollision_Custom.h"

#include "audio/Vibration.h"
#include "jelly/JellyObjectPuller.h"
#include "platform/input/Vibrator.h"

#include "audio/SoundManager.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "jelly/JellyObjectCollision.h"
#include "jelly/JellyObjectPuller.h"
#include "jelly/PlayFixture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "platform/ui/Animator.h"
#include "support/CountingVibrator.h"
#include "world/LevelMaker.h"
#include "world/PointManager.h"
#include "world/cameraFollow.h"
#include "support/TestClips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

/// A built player jelly (12 points) with a game manager already playing, a camera follower at
/// rest and an empty level maker, so the reactions' calls out land somewhere.
class JellyObjectCollisionCustomTest : public PlayFixture {
protected:
    JellyObjectCollisionCustomTest() {
        follower = qv::find("Main Camera")->addComponent<cameraFollow>();
        follower->State = cameraFollow::States::IDLE;
        manager = qv::GameObject::create("GameManager")->addComponent<GameManager>();
        manager->State = GameManager::States::PLAY;  // the level and player are this test's own
        qv::GameObject::create("LevelMaker")->addComponent<LevelMaker>()->levelItemCnt = 1;
        // The ranges differ from one another so that the emitter's settings tell which reaction
        // wrote them: a landing leaves sizes of 0.1 to 0.2, a death leaves speeds of 3 to 9 and
        // sizes of 0.2 to 0.4.
        jelly = makePlayer(12, {}, [](qv::GameObject& o) {
            auto& joc = *o.getComponent<JellyObjectCollision_Custom>();
            joc.groundParticlesSize = {0.1f, 0.2f};
            joc.hazardParticlesSpeed = {3.f, 9.f};
            joc.hazardParticlesSize = {0.2f, 0.4f};
        });
        step(1);
        // Put back to rest after the first frame, so that a later MOVE comes from the reaction
        // under test and not from the follower's own start.
        follower->State = cameraFollow::States::IDLE;
    }

    // These three read the `jelly` member at each call. A test that makes a second player must
    // reach its components through part() with that player's pointer.
    JellyObjectCollision_Custom& joc() { return part<JellyObjectCollision_Custom>(jelly); }
    qv::ParticleSystem& particles() { return part<qv::ParticleSystem>(jelly); }
    qv::Rigidbody2D& body() { return part<qv::Rigidbody2D>(jelly); }
    // The handlers are called with no physics step in between, so the new position is pushed to
    // the physics world at once; otherwise body and transform could disagree about where the jelly
    // is.
    void moveTo(qv::Vec3 p) {
        jelly->transform().setPosition(p);
        physics.syncTransforms();
    }

    cameraFollow* follower = nullptr;
    GameManager* manager = nullptr;
    JellyObject* jelly = nullptr;
};

// A landing's speed and whether dust is wanted, then the emitter speed and particle count
// expected. Both results are half the landing speed, the count cut to a whole number: 10 gives 5
// and 5, while 3 gives 1.5 and 1. With dust switched off the emitter speed is still set, but
// nothing is thrown.
struct LandingCase {
    const char* name;
    float speed;
    bool emit;
    float startSpeed;
    int particles;
};
// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of the
// bytes of the struct.
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }
class Landing : public JellyObjectCollisionCustomTest, public ::testing::WithParamInterface<LandingCase> {};

// The handler sets up the emitter and throws the dust before it returns, but leaves the camera to
// the delayed call "MoveCamera", which has run by the end of the next frame.
TEST_P(Landing, ThrowsDustByTheSpeedAndWakesTheCameraAfterTheContactPass) {
    const LandingCase& c = GetParam();
    qv::GameObject* ground = makeBlock("Ground", "Ground", {0.f, -5.f}, {10.f, 1.f});
    joc().emitCollisionParticles = c.emit;
    // 0.6 and 0.8 are the sides of a right triangle whose long side is 1, so the velocity's length
    // is the case's speed: 10 becomes (6, -8). Expecting 5 rather than 4 then shows that the whole
    // speed counts and not the downward part alone.
    body().setVelocity({0.6f * c.speed, -0.8f * c.speed});
    joc().onCollisionEnter2D(touching(ground));
    EXPECT_FLOAT_EQ(particles().main.startSpeed.constant(), c.startSpeed);
    EXPECT_EQ(particles().main.startSize.mode, qv::MinMaxFloat::Mode::RandomBetweenTwoConstants);
    EXPECT_EQ(particles().main.startSize.min, 0.1f);
    EXPECT_EQ(particles().main.startSize.max, 0.2f);
    EXPECT_EQ(particles().particleCount(), c.particles);
    EXPECT_EQ(follower->State, cameraFollow::States::IDLE);  // not inside the handler
    EXPECT_FALSE(joc().isOnGround());                        // the next continue message does that
    step(1);
    EXPECT_EQ(follower->State, cameraFollow::States::MOVE);
}

// The generator turns the name into the end of the test's name, so names must be unique and keep
// to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, Landing,
                         ::testing::Values(LandingCase{"Speed10", 10.f, true, 5.f, 5},
                                           LandingCase{"Speed3Truncates", 3.f, true, 1.5f, 1},
                                           LandingCase{"NoDustWanted", 10.f, false, 5.f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stay message raises the flag for the object tagged "Ground" and not for the "Sticky" wall. The
// exit lowers it and stamps the game time, which the puller later compares with the clock to
// decide whether a pull may still start.
TEST_F(JellyObjectCollisionCustomTest, TheGroundIsHeldFromTheContinueMessageAndLeftOnTheEndWithItsTime) {
    qv::GameObject* ground = makeBlock("Ground", "Ground", {0.f, -5.f}, {10.f, 1.f});
    qv::GameObject* wall = makeBlock("Wall", "Sticky", {5.f, 0.f}, {1.f, 4.f});
    joc().onCollisionStay2D(touching(wall));
    EXPECT_FALSE(joc().isOnGround());
    joc().onCollisionStay2D(touching(ground));
    EXPECT_TRUE(joc().isOnGround());
    // Frames pass between the two messages so that the time stamped on the exit differs from the
    // time of the stay.
    step(10);
    joc().onCollisionExit2D(touching(ground));
    EXPECT_FALSE(joc().isOnGround());
    EXPECT_EQ(joc().lastOnGroundTime, qv::Time::time());
}

// The death burst is 30 particles whatever the speed, unlike landing dust. The spike stands at x
// 30 and the jelly at 12.5, so the recorded distance can be told apart as the jelly's own place
// and not that of the thing it hit.
TEST_F(JellyObjectCollisionCustomTest, AHazardKillsOnceAndRecordsTheWorldXAsTheDistance) {
    qv::GameObject* spike = makeBlock("Spike", "hazard", {30.f, -5.f}, {1.f, 1.f});
    qv::GameObject* ground = makeBlock("Ground", "Ground", {0.f, -5.f}, {10.f, 1.f});
    moveTo({12.5f, 2.f, 0.f});
    body().setVelocity({8.f, 0.f});
    joc().onCollisionEnter2D(touching(spike));
    EXPECT_EQ(particles().particleCount(), 30);
    EXPECT_EQ(particles().main.startSpeed.min, 3.f);
    EXPECT_EQ(particles().main.startSpeed.max, 9.f);
    EXPECT_EQ(particles().main.startSize.max, 0.4f);
    EXPECT_FALSE(part<qv::MeshRenderer>(jelly).enabled());
    EXPECT_FALSE(part<JellyObjectPuller>(jelly).enabled());
    EXPECT_TRUE(joc().dead());
    EXPECT_EQ(manager->State, GameManager::States::GAMEOVER);
    EXPECT_FLOAT_EQ(readSetting(SettingsKeys::distance), 12.5f);
    EXPECT_FLOAT_EQ(readSetting(SettingsKeys::maxDistance), 12.5f);

    // Dead: a second spike and the ground change nothing.
    moveTo({20.f, 2.f, 0.f});
    // From x 20 a second recording would read 20 instead of 12.5, and a second burst would raise
    // the count above 30. The ground contact must not schedule the camera call either.
    joc().onCollisionEnter2D(touching(spike));
    joc().onCollisionEnter2D(touching(ground));
    EXPECT_EQ(particles().particleCount(), 30);
    EXPECT_FLOAT_EQ(readSetting(SettingsKeys::distance), 12.5f);
    EXPECT_FALSE(joc().isInvoking("MoveCamera"));
}

// The hold sets the time scale to 0, so it cannot be timed by the game clock, which stands still
// meanwhile. The frames here are given their real length directly.
TEST_F(JellyObjectCollisionCustomTest, ADeathHoldsTheWorldStillForAMomentOfRealTime) {
    joc().deathHoldSeconds = 0.1f;
    qv::GameObject* spike = makeBlock("Spike", "hazard", {30.f, -5.f}, {1.f, 1.f});
    body().setVelocity({8.f, 0.f});
    joc().onCollisionEnter2D(touching(spike));
    EXPECT_EQ(qv::Time::timeScale(), 0.f);
    const float gameTime = qv::Time::time();
    for (int i = 0; i < 4; ++i) engine().frame(0.02f);  // 0.08 s
    EXPECT_EQ(qv::Time::timeScale(), 0.f);
    EXPECT_EQ(qv::Time::time(), gameTime) << "the world moved on during the hold";
    // Three more frames bring the total to 0.14 s, past the 0.1 s hold, and the scale returns to
    // 1.
    for (int i = 0; i < 3; ++i) engine().frame(0.02f);
    EXPECT_EQ(qv::Time::timeScale(), 1.f);

    // A pause taken during the hold is not ended by it.
    JellyObject* second = makePlayer(12, {40.f, 0.f, 0.f}, [](qv::GameObject& o) {
        // The first jelly is dead and ignores further spikes, so the second hold needs a jelly of
        // its own with the same 0.1 s.
        o.getComponent<JellyObjectCollision_Custom>()->deathHoldSeconds = 0.1f;
    });
    step(1);
    // The first death left the manager in GAMEOVER; the second has to begin in a running game.
    manager->State = GameManager::States::PLAY;
    part<JellyObjectCollision_Custom>(second).onCollisionEnter2D(touching(spike));
    manager->SetState(GameManager::States::PAUSE);
    // Ten frames make 0.2 s, twice the hold. Its end has passed by then, and the scale is still 0
    // because the pause set in the meantime keeps it there.
    for (int i = 0; i < 10; ++i) engine().frame(0.02f);
    EXPECT_EQ(qv::Time::timeScale(), 0.f);
}

TEST_F(JellyObjectCollisionCustomTest, TheDeathBurstFliesInTheColoursOfTheJellysPicture) {
    // A flag three parts red to one part blue, with a see-through corner that is no colour of it.
    std::vector<std::uint8_t> rgba;
    // Four pixels a row, the last of them blue: 4 blue and 12 red in all. Pixel 0 is a red one
    // with alpha 0, which leaves 11 red pixels to be seen.
    for (int i = 0; i < 16; ++i) {
        const bool blue = i % 4 == 3;
        const std::uint8_t alpha = i == 0 ? 0 : 255;
        for (std::uint8_t c : {static_cast<std::uint8_t>(blue ? 0 : 220), std::uint8_t{0},
                               static_cast<std::uint8_t>(blue ? 200 : 0), alpha})
            rgba.push_back(c);
    }
    part<qv::MeshRenderer>(jelly).sharedMaterial()->setTexture(
        "_MainTex", std::make_shared<qv::Texture>("flag", 4, 4, std::move(rgba)));
    joc().burstInPictureColours = true;
    // Kept to show that the picture's colours go to the burst and do not stay behind in the
    // emitter, where the next landing's dust would take them up.
    const qv::Color dust = particles().main.startColor.min;
    qv::GameObject* spike = makeBlock("Spike", "hazard", {30.f, -5.f}, {1.f, 1.f});
    joc().onCollisionEnter2D(touching(spike));
    // The buffer has room for more than the 30 particles expected, so a burst that is too large
    // shows up in the size check instead of being cut off. It is then shrunk to the number
    // actually returned.
    std::vector<qv::Particle> burst(64);
    burst.resize(static_cast<size_t>(particles().getParticles(burst)));
    ASSERT_EQ(burst.size(), 30u);
    // Shared out by area, 4 blue pixels against 11 visible red ones would give about 8 blue
    // particles in 30. The even split of 15 and 15 shows that the colours count once each.
    int red = 0, blue = 0;
    for (const qv::Particle& p : burst) {
        const bool isRed = std::fabs(p.color.r - 220.f / 255.f) < 1e-3f && p.color.b == 0.f;
        const bool isBlue = p.color.r == 0.f && std::fabs(p.color.b - 200.f / 255.f) < 1e-3f;
        EXPECT_TRUE(isRed || isBlue) << p.color.r << ", " << p.color.g << ", " << p.color.b;
        red += isRed;
        blue += isBlue;
    }
    EXPECT_EQ(red, 15);  // the flag's colours alike, however much of it each covers
    EXPECT_EQ(blue, 15);
    EXPECT_EQ(particles().main.startColor.min, dust) << "the landing dust lost its own colour";
}

TEST_F(JellyObjectCollisionCustomTest, LandingDustFliesOffTheSurfaceInItsColourAndNeverSinksIntoIt) {
    // Ground whose sprite is green on its top third and brown below, its surface at y -4.5.
    const std::uint8_t grass[4] = {40, 180, 60, 255}, soil[4] = {120, 80, 40, 255};
    std::vector<std::uint8_t> rgba;
    // Rows are stored from the top of the picture downwards, so the first 2 of 6 rows are the
    // green third at the surface.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t* c = y < 2 ? grass : soil;
            rgba.insert(rgba.end(), c, c + 4);
        }
    // Centred at y -5 and 1 high, so its upper edge lies at -5 + 0.5 = -4.5, the height the
    // particles are compared with below.
    qv::GameObject* ground = makeBlock("Ground", "Ground", {0.f, -5.f}, {10.f, 1.f});
    auto sprite = qv::Sprite::fromTexture(std::make_shared<qv::Texture>("grass_top", 4, 6, std::move(rgba)));
    ground->addComponent<qv::SpriteRenderer>()->setSprite(sprite);
    // In world space a particle's position can be compared with the surface height as it stands.
    particles().main.simulationSpace = qv::ParticleSystem::SimulationSpace::World;
    particles().main.gravityModifier = 0.6f;
    particles().main.startLifetime = {0.4f, 0.9f};
    particles().emission.enabled = false;  // as on the player's template: bursts only
    joc().dustFromSurface = true;
    for (float speed : {3.f, 12.f}) {  // a soft landing's dust would otherwise fall back through
        SCOPED_TRACE(speed);
        // Dust left from the previous speed would otherwise be counted with this landing's.
        particles().clear();
        moveTo({1.f, -4.f, 0.f});
        body().setVelocity({speed * 0.6f, -speed * 0.8f});
        qv::Collision2D landing = touching(ground);
        // Adds a contact at the surface height with its direction straight up, which gives the
        // dust a place on the ground to leave from.
        landing.contacts.push_back({{1.1f, -4.5f}, {0.f, 1.f}});
        joc().onCollisionEnter2D(landing);
        ASSERT_GT(particles().particleCount(), 0);
        std::vector<qv::Particle> dust(64);
        for (int frame = 0; frame < 90; ++frame) {
            // Opened to 64 again before each read and then cut to the number returned, so the loop
            // sees live particles and no entries left from the frame before.
            dust.resize(64);
            dust.resize(static_cast<size_t>(particles().getParticles(dust)));
            for (const qv::Particle& p : dust) {
                ASSERT_GE(p.position.y, -4.5f) << "inside the ground " << frame << " frames after";
                if (frame == 0) {
                    EXPECT_NEAR(p.color.g, 180.f / 255.f, 1e-3f) << "not the ground's top colour";
                }
            }
            // Moves the particles alone, so jelly and ground stay where they are. The 90 steps of
            // 1/60 s make 1.5 s, longer than the longest lifetime of 0.9 s, so no dust may be left
            // after the loop.
            particles().simulate(1.f / 60.f);
        }
        EXPECT_EQ(particles().particleCount(), 0) << "dust lingers on the ground";
    }
}

// The portal contact adds the jelly's x to the stored distance, sets the jelly down at (0, 6) at
// rest and builds it new points.
TEST_F(JellyObjectCollisionCustomTest, TheRestartPortalPutsAFreshJellyAtTheStartAndCarriesTheDistance) {
    qv::GameObject* portal = makeBlock("Portal", "RestartPortal", {160.f, 0.f}, {1.f, 4.f});
    moveTo({153.2f, 3.f, 0.f});
    body().setVelocity({4.f, -3.f});
    // A copy, taken before the contact, because the portal replaces the jelly's own list.
    const std::vector<qv::Handle<qv::GameObject>> oldPoints = jelly->points();
    joc().onCollisionEnter2D(touching(portal));
    EXPECT_EQ(particles().particleCount(), 30);
    EXPECT_EQ(jelly->transform().position(), (qv::Vec3{0.f, 6.f, 0.f}));
    EXPECT_EQ(body().velocity(), (qv::Vec2{0.f, 0.f}));
    EXPECT_FLOAT_EQ(manager->distanceStorage, 153.2f);
    ASSERT_EQ(jelly->points().size(), 12u);
    for (size_t i = 0; i < oldPoints.size(); ++i) {
        // The old points are scheduled for destruction but still exist until the frame ends, so
        // their handles can be followed here. Their replacements must be different objects.
        EXPECT_NE(jelly->points()[i], oldPoints[i]);
        EXPECT_TRUE(oldPoints[i]->destroyScheduled());
    }
    // A second point in the same step runs it again from the start: no extra distance.
    joc().onCollisionEnter2D(touching(portal));
    // The first contact has already moved the jelly to x 0, so the second adds 0 and the sum stays
    // at 153.2.
    EXPECT_FLOAT_EQ(manager->distanceStorage, 153.2f);
    step(1);
    // A frame later the jelly is still at the start: neither its body nor the new points pull it
    // back to the portal.
    EXPECT_NEAR(jelly->transform().position().x, 0.f, 1e-4f);
}

// Death makes the jelly deaf to spikes and ground but not to the portal, which still stores the
// distance, here the x of 40 it was moved to.
TEST_F(JellyObjectCollisionCustomTest, ThePortalStillWorksAfterDeath) {
    qv::GameObject* spike = makeBlock("Spike", "hazard", {30.f, -5.f}, {1.f, 1.f});
    qv::GameObject* portal = makeBlock("Portal", "RestartPortal", {160.f, 0.f}, {1.f, 4.f});
    joc().onCollisionEnter2D(touching(spike));
    moveTo({40.f, 3.f, 0.f});
    joc().onCollisionEnter2D(touching(portal));
    EXPECT_FLOAT_EQ(manager->distanceStorage, 40.f);
}

TEST_F(JellyObjectCollisionCustomTest, ACollectibleAddsOnePointAndPlaysItsRemoval) {
    qv::GameObject* star = qv::GameObject::create("Star");
    star->setTag("Point");
    auto* region = star->addComponent<qv::CircleCollider2D>();
    region->setIsTrigger(true);
    auto controller = std::make_shared<qv::AnimatorController>();
    // The smallest controller that serves: the "Remove" flag the reaction raises, and one layer
    // with one state for the animator to be in.
    controller->parameters.push_back({"Remove", qv::AnimatorController::ParameterType::Bool, 0.f});
    qv::AnimatorController::Layer& base = controller->layers.emplace_back();
    base.name = "Base";
    base.states.emplace_back().name = "Idle";
    auto* animator = star->addComponent<qv::Animator>();
    animator->setController(controller);
    PointManager* points = PointManager::Instance();
    // Starting from 7 tells adding one from setting the count to one. The same name sets the
    // points with an argument and reads them without.
    points->points(7);

    joc().onTriggerEnter2D(*region);
    EXPECT_EQ(points->points(), 8);
    EXPECT_EQ(readSetting(SettingsKeys::points), 8);
    // The new count is stored at once, while the text on screen is refreshed by a delayed call
    // that is still pending here.
    EXPECT_TRUE(points->isInvoking("updateDisplayText"));
    EXPECT_TRUE(animator->getBool("Remove"));

    // This one lacks the "Point" tag, so touching it leaves the count at 8.
    auto* plain = qv::GameObject::create("Leaf")->addComponent<qv::CircleCollider2D>();
    joc().onTriggerEnter2D(*plain);
    EXPECT_EQ(points->points(), 8);
}

// Here the contacts come from the physics world itself: the jelly falls, its points touch the
// floor, and what they touch is passed on to the components on the jelly.
TEST_F(JellyObjectCollisionCustomTest, ThePointsContactsReachTheJellyOncePerPoint) {
    physics.setGravity({0.f, -9.81f});
    jelly->printCollisions = true;
    auto* tracker = jelly->gameObject().addComponent<JellyObjectCollision>();
    tracker->GroundTags = {"Ground"};
    // The tracker stays quiet so that the lines counted below are the jelly's own.
    tracker->printCollisions = false;
    makeBlock("Floor", "Ground", {0.f, -2.f}, {20.f, 1.f});
    // Stops at the first ground contact, and after 120 frames, 2 s, at the latest, so a jelly that
    // never lands fails the checks instead of hanging the test.
    for (int i = 0; i < 120 && !joc().isOnGround(); ++i) step(1);
    EXPECT_TRUE(joc().isOnGround());
    EXPECT_TRUE(tracker->isOnGround);
    const int landings = log().count("[jelly] collision enter: Floor");
    EXPECT_GE(landings, 2);  // a ball lands on more than one of its points
    EXPECT_LE(landings, 12);
    EXPECT_EQ(follower->State, cameraFollow::States::MOVE);
}

class JellySoundsTest : public JellyObjectCollisionCustomTest {
protected:
    JellySoundsTest() {
        sounds = qv::GameObject::create("SoundManager")->addComponent<SoundManager>();
        // Member initialisers run before the constructor's body, so both clips exist by the time
        // they are handed over here.
        arm(joc());
        ground = makeBlock("Ground", "Ground", {0.f, -5.f}, {10.f, 1.f});
    }
    void arm(JellyObjectCollision_Custom& reactions) {
        reactions.hitGroundSound = qv::AssetRef<qv::AudioClip>(thud);
        reactions.deathSound = qv::AssetRef<qv::AudioClip>(splat);
    }
    /// The scales of the one-shots of that clip still sounding on the effects channel.
    std::vector<float> playing(const std::shared_ptr<qv::AudioClip>& clip) {
        std::vector<float> scales;
        for (const auto& shot : sounds->player()->oneShots())
            if (shot.clip == clip) scales.push_back(shot.volumeScale);
        return scales;
    }
    // Advances in whole frames, so it stops at the first frame at or after the given time. It
    // needs a running clock: with the time scale at 0 it would not return.
    void runUntil(float gameSeconds) {
        while (qv::Time::time() < gameSeconds) step(1);
    }

    // The clips must outlast the waits in the tests, since a finished one-shot is no longer
    // listed: the landing test still expects its first thud half a second later.
    std::shared_ptr<qv::AudioClip> thud = toneClip("audio/thud", 5.f);
    std::shared_ptr<qv::AudioClip> splat = toneClip("audio/splat", 5.f);
    SoundManager* sounds = nullptr;
    qv::GameObject* ground = nullptr;
};

// The volume scale is the speed divided by 8: speed 10 gives 1.25 and speed 2 gives 0.25.
TEST_F(JellySoundsTest, LandingsThudAtMostOnceInHalfASecondScaledByTheSpeed) {
    body().setVelocity({6.f, -8.f});  // speed 10
    joc().onCollisionEnter2D(touching(ground));
    EXPECT_TRUE(playing(thud).empty());  // within 0.5 s of the start

    runUntil(0.5f);
    body().setVelocity({6.f, -8.f});
    for (int point = 0; point < 4; ++point) joc().onCollisionEnter2D(touching(ground));  // one landing, four points
    EXPECT_EQ(playing(thud), std::vector<float>{1.25f});
    EXPECT_EQ(log().count("playSound: thud"), 1);

    const float thudAt = qv::Time::time();
    // 0.45 s after the last thud the next landing is still silent; at 0.5 s it sounds again.
    runUntil(thudAt + 0.45f);
    joc().onCollisionEnter2D(touching(ground));
    EXPECT_EQ(playing(thud).size(), 1u);
    runUntil(thudAt + 0.5f);
    // The frames in between have changed the body's motion, so the speed is set anew right before
    // the contact that is measured.
    body().setVelocity({0.f, -2.f});
    joc().onCollisionEnter2D(touching(ground));
    EXPECT_EQ(playing(thud), (std::vector<float>{1.25f, 0.25f}));
}

// A phone buzzes with the landing's thud (not more often) and at death; the figures on the
// players screen, whose pullers are off, land without a buzz.
TEST_F(JellySoundsTest, LandingsAndDeathBuzzWhereThePhoneCan) {
    CountingVibrator motor;
    engine().provide<qv::Vibrator>(&motor);
    runUntil(0.5f);
    joc().onCollisionEnter2D(touching(ground));
    // This contact falls within half a second of the first, so it brings neither a thud nor a
    // buzz.
    joc().onCollisionEnter2D(touching(ground));
    EXPECT_EQ(motor.buzzes, std::vector<int>{Vibration::landMilliseconds});
    part<JellyObjectPuller>(jelly).setEnabled(false);
    // More than half a second after the first landing, so the missing buzz is due to the puller
    // being off and not to the limit on thuds.
    runUntil(1.1f);
    joc().onCollisionEnter2D(touching(ground));
    EXPECT_EQ(motor.buzzes.size(), 1u) << "a figure's landing buzzed";
    qv::GameObject* spike = makeBlock("Spike", "hazard", {3.f, -5.f}, {1.f, 1.f});
    // Death buzzes even with the puller switched off.
    joc().onCollisionEnter2D(touching(spike));
    EXPECT_EQ(motor.buzzes, (std::vector<int>{Vibration::landMilliseconds, Vibration::deathMilliseconds}));
    // `motor` is a local variable that the engine holds by pointer, so it is withdrawn before it
    // goes out of scope.
    engine().provide<qv::Vibrator>(nullptr);
}

// The splat's scale is the speed divided by 4, so 8 gives 2. One second in, the silent first half
// second is over, and the missing thud is owed to the death alone.
TEST_F(JellySoundsTest, DeathSplatsAtAQuarterOfTheSpeedOnceAndSilencesLaterLandings) {
    runUntil(1.f);
    qv::GameObject* spike = makeBlock("Spike", "hazard", {3.f, -5.f}, {1.f, 1.f});
    body().setVelocity({0.f, -8.f});
    joc().onCollisionEnter2D(touching(spike));
    joc().onCollisionEnter2D(touching(spike));
    joc().onCollisionEnter2D(touching(ground));
    EXPECT_EQ(playing(splat), std::vector<float>{2.f});
    EXPECT_TRUE(playing(thud).empty());
    EXPECT_EQ(log().count("playSound: splat"), 1);
}

TEST_F(JellySoundsTest, TheSelectionSceneKeepsLandingsSilentForItsFirstThreeSeconds) {
    // Letting 2 s pass first separates the scene's age from the game clock: counted from the start
    // of the game, three seconds would be over 1 s after the figure appears.
    runUntil(2.f);
    qv::SceneManager::loadEmpty("Customize");
    // The sound manager and ground made by the constructor belonged to the scene just replaced, so
    // both are made again and the members pointed at the new ones.
    sounds = qv::GameObject::create("SoundManager")->addComponent<SoundManager>();
    ground = makeBlock("Ground", "Ground", {0.f, -5.f}, {10.f, 1.f});
    JellyObject* figure = makePlayer(12, {}, [this](qv::GameObject& o) { arm(*o.getComponent<JellyObjectCollision_Custom>()); });
    step(1);
    const float shown = qv::Time::time();
    // joc() would still go through the first scene's jelly, so the figure's own component is used.
    auto& reactions = part<JellyObjectCollision_Custom>(figure);
    runUntil(shown + 2.9f);
    reactions.onCollisionEnter2D(touching(ground));
    EXPECT_TRUE(playing(thud).empty());
    runUntil(shown + 3.f);
    // Speed 4 divided by 8 gives the scale of 0.5 expected below.
    part<qv::Rigidbody2D>(figure).setVelocity({0.f, -4.f});
    reactions.onCollisionEnter2D(touching(ground));
    EXPECT_EQ(playing(thud), std::vector<float>{0.5f});
}
