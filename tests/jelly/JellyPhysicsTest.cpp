#include "JellyFixture.h"
#include "RingShape.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody2D.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using namespace qv;

namespace {

using ring_shape::aspect;
using ring_shape::crossesItself;
using ring_shape::signedArea;

// The full strength of a slingshot launch: the largest force the puller ever applies.
constexpr float kFullLaunch = 5000.f;
constexpr float kStep = 0.02f;

GameObject* wall(Vec2 centre, Vec2 size) {
    GameObject* o = GameObject::create("Ground");
    o->setTag("Ground");
    o->transform().setPosition(centre);
    o->addComponent<BoxCollider2D>()->setSize(size);
    return o;
}

std::vector<Vec2> ring(const JellyObject& jelly) {
    std::vector<Vec2> out;
    for (const auto& p : jelly.points()) out.push_back(p->transform().position().xy());
    return out;
}

void launch(JellyObject& jelly, Vec2 direction) {
    jelly.allVelocityZero();
    jelly.gameObject().getComponent<Rigidbody2D>()->addForce(direction.normalized() * kFullLaunch);
}

class JellyLaunch : public JellyFixture {
protected:
    // A jelly from the player template, resting on a long floor under a high ceiling.
    JellyObject* restingTemplateJelly() {
        wall({0.f, -0.5f}, {400.f, 1.f});
        JellyObject* jelly = templateJelly({0.f, 0.6f, 0.f});
        if (jelly) step(60);
        return jelly;
    }
};

TEST_F(JellyLaunch, TemplateJellySquashesAndStretchesButNeverTurnsInsideOut) {
    // Every way a finger can pull: around the circle in 15 degree steps, off the axes.
    for (int k = 0; k < 24; ++k) {
        const float degrees = 15.f * k + 3.f;
        const Vec2 direction{std::cos(degrees * mathf::kDegToRad), std::sin(degrees * mathf::kDegToRad)};
        JellyObject* jelly = restingTemplateJelly();
        ASSERT_NE(jelly, nullptr) << "the PlayerJelly template did not load";
        ASSERT_LT(signedArea(ring(*jelly)), 0.f) << degrees << " degrees: the resting ring already runs the wrong way";
        launch(*jelly, direction);
        float mostDeformed = 0.f;
        for (int s = 0; s < 200; ++s) {  // four seconds of flight, landing and wobble
            engine().frame(kStep);
            const std::vector<Vec2> pts = ring(*jelly);
            ASSERT_LT(signedArea(pts), 0.f) << degrees << " degrees: inside out at step " << s;
            ASSERT_FALSE(crossesItself(pts)) << degrees << " degrees: ring twisted at step " << s;
            mostDeformed = std::max(mostDeformed, std::fabs(aspect(pts) - 1.f));
        }
        EXPECT_GT(mostDeformed, 0.1f) << degrees << " degrees: the body hardly gave";
        for (GameObject* o : allObjects()) destroy(o);
        step(1);
    }
}

TEST_F(JellyLaunch, BareDefaultsStayFiniteThroughAHundredThousandStepsOfLaunches) {
    // A closed room keeps the jelly in reach however it is thrown.
    wall({0.f, -0.5f}, {24.f, 1.f});
    wall({0.f, 20.5f}, {24.f, 1.f});
    wall({-12.5f, 10.f}, {1.f, 22.f});
    wall({12.5f, 10.f}, {1.f, 22.f});
    JellyObject* jelly = makeJelly({}, {0.f, 2.f, 0.f});
    step(1);
    auto* centre = jelly->gameObject().getComponent<Rigidbody2D>();
    std::vector<Rigidbody2D*> bodies{centre};
    ASSERT_FALSE(jelly->points().empty());
    for (const auto& p : jelly->points()) bodies.push_back(p->getComponent<Rigidbody2D>());

    const Vec2 directions[] = {{1, 1}, {-1, 0.3f}, {0, -1}, {0.2f, 1}, {-1, -1}, {1, -0.2f}, {0, 1}, {-0.5f, 1}};
    float farthest = 0.f;
    for (int s = 0; s < 100000; ++s) {
        if (s % 150 == 0) launch(*jelly, directions[(s / 150) % 8]);
        physics.fixedStep(kStep);
        const Vec2 c = centre->position();
        for (Rigidbody2D* b : bodies) {
            const Vec2 p = b->position(), v = b->velocity();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(v.x) && std::isfinite(v.y))
                << "step " << s;
            // Inside the room, give or take a tunnelled body, and never flung away from the centre.
            ASSERT_LT(std::fabs(p.x), 14.f) << "step " << s;
            ASSERT_GT(p.y, -2.f) << "step " << s;
            ASSERT_LT(p.y, 22.f) << "step " << s;
            farthest = std::max(farthest, Vec2::distance(p, c));
        }
    }
    EXPECT_LT(farthest, 6.f);
}

}  // namespace
