/*
 * Clones the shipped player template and checks it against what the rest of the game needs from
 * it: its components, tags that match the level pieces, a launch that carries far enough, and a
 * single point per star. The first two tests only inspect the loaded content, while the last two
 * run physics on a spawned clone. Each test starts from spawn(), which gives nullptr when the
 * template is missing, so that is asserted before the player is used.
 */
#include "jelly/PlayerPrefabFixture.h"
#include "world/LevelMaker.h"
#include "world/PointManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {
// Takes the object's own tag and then those of its whole subtree. It only reads, so it can walk a
// template that was never instantiated.
void collectTags(const qv::GameObject& o, std::set<std::string>& into) {
    into.insert(o.tag());
    for (const qv::Transform* child : o.transform().children()) collectTags(child->gameObject(), into);
}
}  // namespace

class PlayerPrefabTest : public PlayerPrefabFixture {};

TEST_F(PlayerPrefabTest, CarriesTheWholeJellyAndItsPullLine) {
    qv::GameObject* player = spawn({});
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag(), "Player");
    for (bool present : {player->getComponent<qv::Rigidbody2D>() != nullptr, player->getComponent<qv::MeshFilter>() != nullptr,
                         player->getComponent<qv::MeshRenderer>() != nullptr, player->getComponent<JellyObject>() != nullptr,
                         player->getComponent<qv::ParticleSystem>() != nullptr,
                         player->getComponent<JellyObjectSticky>() != nullptr,
                         player->getComponent<JellyObjectCollision_Custom>() != nullptr})
        EXPECT_TRUE(present);
    EXPECT_TRUE(player->getComponent<qv::CircleCollider2D>()->isTrigger());
    auto* puller = player->getComponent<JellyObjectPuller>();
    ASSERT_NE(puller, nullptr);
    ASSERT_NE(puller->lineObject(), nullptr);
    auto* line = puller->lineObject()->getComponent<qv::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->useWorldSpace);  // the puller writes points relative to the line object
    // A line needs at least a start and an end point to be drawn.
    EXPECT_GE(line->positionCount(), 2);
    // No touch has been processed yet, so the line must start out hidden.
    EXPECT_FALSE(line->enabled());
}

TEST_F(PlayerPrefabTest, SticksToTheTagTheLevelsWallsCarry) {
    qv::GameObject* player = spawn({});
    ASSERT_NE(player, nullptr);
    const std::vector<std::string>& sticky = player->getComponent<JellyObjectSticky>()->stickToTags;
    // With an empty list the loop at the end would check nothing and the test would pass.
    ASSERT_FALSE(sticky.empty());
    const qv::GameObject* levels = content.loadTemplate("LevelMaker");
    ASSERT_NE(levels, nullptr);
    // The tags of all pieces are pooled, so a sticky tag needs to be on just one object of one
    // piece. Tags that only the pieces carry are no failure.
    std::set<std::string> tags;
    for (const qv::TemplateRef& piece : levels->getComponent<LevelMaker>()->levelItems)
        if (piece)
            collectTags(*piece.get(), tags);
    for (const std::string& tag : sticky) EXPECT_TRUE(tags.count(tag)) << tag << " is on no level piece";
}

TEST_F(PlayerPrefabTest, AFullPullFromTheGroundClearsAPieceWithoutTurningTheJellyInsideOut) {
    makeBlock("Floor", "Ground", {0.f, -0.5f}, {400.f, 1.f});
    qv::GameObject* player = spawn({0.f, 0.6f, 0.f});
    ASSERT_NE(player, nullptr);
    step(60);  // settled on the floor
    auto& jelly = *player->getComponent<JellyObject>();
    auto& puller = *player->getComponent<JellyObjectPuller>();
    auto& centre = *player->getComponent<qv::Rigidbody2D>();
    const qv::Vec3 rest = player->transform().position();
    const qv::Vec2 onJelly = screenOf(rest.xy());
    // Dragging 5 units left and 5 down launches the jelly the opposite way, up and to the right at
    // 45 degrees.
    const qv::Vec2 downLeft = screenOf({rest.x - 5.f, rest.y - 5.f});
    puller.processTouch({onJelly.x, onJelly.y, 0.f}, 0);
    puller.processTouch({downLeft.x, downLeft.y, 0.f}, 2);
    // Two units in a 0.02 s step is 100 units a second, so a speed under 99 shows that the cap was
    // not reached. The speed is read after this one frame, before later steps can slow the body
    // and hide a push that was too strong.
    engine().frame(0.02f);  // exactly the one physics step that carries the push
    // The physics engine caps a body's motion at 2 units a step: a faster centre would lose
    // the rest of its push without a trace.
    EXPECT_LT(centre.velocity().magnitude(), 99.f);

    float highest = rest.y;
    for (int s = 0; s < 150; ++s) {
        engine().frame(0.02f);
        highest = std::max(highest, player->transform().position().y);
        // Only the sign matters, so the sum is not halved. The clockwise points (0,0), (0,1),
        // (1,0) add up to -1. An empty ring leaves 0 and fails the check as well.
        float area = 0.f;  // shoelace over the ring, which runs clockwise
        const auto& pts = jelly.points();
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const qv::Vec3 a = pts[j]->transform().position(), b = pts[i]->transform().position();
            area += a.x * b.y - b.x * a.y;
        }
        ASSERT_LT(area, 0.f) << "inside out at step " << s;
    }
    // Distance is taken where the jelly ends up, but height from its peak, because it has come
    // down again by then.
    EXPECT_GT(player->transform().position().x - rest.x, 9.f);  // one level piece
    EXPECT_GT(highest - rest.y, 2.5f);
}

TEST_F(PlayerPrefabTest, AStarCountsOnceWhileItsPulsingTriggerHoldsTheJelly) {
    // The star's idle animation scales its trigger, which rebuilds the shape every step.
    const qv::GameObject* piece = content.loadTemplate("level/StarRow");
    ASSERT_NE(piece, nullptr);
    qv::instantiate(*piece, qv::Vec3{0.f, 0.f, 0.f});
    step();
    std::vector<qv::GameObject*> stars = qv::findGameObjectsWithTag("Point");
    ASSERT_FALSE(stars.empty());
    // Spawned right on the star, so the trigger holds the jelly from the beginning.
    qv::GameObject* player = spawn(stars.front()->transform().position());
    ASSERT_NE(player, nullptr);
    // Without this the jelly would fall out of the trigger. The ring points have bodies of their
    // own, so they need it as much as the centre does.
    player->getComponent<qv::Rigidbody2D>()->setGravityScale(0.f);
    for (qv::Rigidbody2D* rb : player->getComponentsInChildren<qv::Rigidbody2D>()) rb->setGravityScale(0.f);
    step(120);
    // Counting a new entry on each rebuild of the trigger would give far more than 1.
    EXPECT_EQ(PointManager::Instance()->points(), 1);
}
