/*
 * Takes one component through creation, three frames, cloning and destruction as a quick check of
 * the basics: awake comes with addComponent, start once, update in each frame, and a destroyed
 * object can no longer be found after the next step.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

namespace {

class Counter : public qv::Component {
    QV_COMPONENT(Counter)
public:
    int awakes = 0, starts = 0, updates = 0;
    void awake() override { ++awakes; }
    void start() override { ++starts; }
    void update() override { ++updates; }
};

class Smoke : public EngineFixture {};

TEST_F(Smoke, LifecycleRuns) {
    qv::GameObject* o = qv::GameObject::create("a");
    auto* c = o->addComponent<Counter>();
    EXPECT_EQ(c->awakes, 1);
    step(3);
    EXPECT_EQ(c->starts, 1);
    EXPECT_EQ(c->updates, 3);
    qv::GameObject* copy = qv::instantiate(*o);
    EXPECT_EQ(copy->name(), "a(Clone)");
    qv::destroy(o);
    step();
    EXPECT_EQ(qv::find("a"), nullptr);
}

}  // namespace
