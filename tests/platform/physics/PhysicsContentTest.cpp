/*
 * Writes templates and materials as JSON into a temporary folder, loads them through
 * ResourceFolder and checks the values that reach the Box2D bodies and fixtures. The component
 * types must be registered before a template is loaded, which the fixture's constructor does. A
 * loaded template holds no body of its own; bodies appear when it is instantiated, separate ones
 * for each clone. Negative drag and friction are logged and become 0.
 */
#include "platform/content/ComponentRegistry.h"
#include "platform/content/PlatformRegistration.h"
#include "platform/content/ResourceFolder.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/scene/Scene.h"
#include "platform/physics/PhysicsFixture.h"
#include "support/TempFolder.h"

#include <box2d/box2d.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace qv;

namespace {

// Point sits 0.5 above Ball and its spring is anchored at 0.5 on Ball with distance 0, so the
// spring starts relaxed. The ref of 1 is the id of Ball within this template.
const char* kBallTemplate = R"({"objects": [
  {"id": 1, "name": "Ball", "position": [0, 3, 0], "components": [
    {"type": "Rigidbody2D", "fields": {"mass": 2, "constraints": "FreezeRotation", "collisionDetection": "Continuous",
                                       "gravityScale": 0.5, "drag": 0.25}},
    {"type": "CircleCollider2D", "fields": {"radius": 0.3, "offset": [0.1, 0], "sharedMaterial": {"asset": "phys/Slippery"}}}]},
  {"id": 2, "name": "Point", "parent": 1, "position": [0, 0.5, 0], "components": [
    {"type": "Rigidbody2D"},
    {"type": "CircleCollider2D", "fields": {"radius": 0.1, "isTrigger": true}},
    {"type": "SpringJoint2D", "fields": {"connectedBody": {"ref": 1}, "connectedAnchor": [0, 0.5],
                                         "distance": 0, "frequency": 2, "dampingRatio": 0.3}}]}]})";

class PhysicsContentTest : public PhysicsFixture {
protected:
    PhysicsContentTest() {
        registerPhysicsComponents(registry);
        std::filesystem::create_directories(root / "resources/phys");
        write("resources/phys/Ball.json", kBallTemplate);
        write("resources/phys/Slippery.physicsmaterial.json", R"({"friction": 0.1, "bounciness": 0.6})");
        write("resources/phys/Broken.physicsmaterial.json", R"({"friction": -1, "bounciness": 0.2})");
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    void write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

    // The order matters: folder is built from root and registry, which must be constructed first.
    TempFolder root;
    ComponentRegistry registry;
    ResourceFolder folder{root.path().string(), registry};
};

TEST_F(PhysicsContentTest, TemplateFieldsReachTheBodiesOfEachCloneAndNotTheTemplate) {
    const GameObject* tmpl = folder.loadTemplate("phys/Ball");
    ASSERT_NE(tmpl, nullptr) << log().text();
    EXPECT_EQ(tmpl->getComponent<Rigidbody2D>()->body(), nullptr);

    GameObject* a = instantiate(*tmpl);
    GameObject* b = instantiate(*tmpl, Vec3{5, 3, 0});
    for (GameObject* clone : {a, b}) {
        auto* rb = clone->getComponent<Rigidbody2D>();
        ASSERT_NE(rb->body(), nullptr);
        // The mass is the template's 2, not one derived from the shape's area and density.
        EXPECT_FLOAT_EQ(rb->body()->GetMass(), 2.f);
        EXPECT_TRUE(rb->body()->IsFixedRotation());
        // Continuous collision detection becomes Box2D's bullet flag.
        EXPECT_TRUE(rb->body()->IsBullet());
        EXPECT_FLOAT_EQ(rb->body()->GetGravityScale(), 0.5f);
        EXPECT_FLOAT_EQ(rb->body()->GetLinearDamping(), 0.25f);
        b2Fixture* f = clone->getComponent<CircleCollider2D>()->fixtures().at(0);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.1f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.6f);
        EXPECT_FLOAT_EQ(static_cast<b2CircleShape*>(f->GetShape())->m_p.x, 0.1f);

        GameObject& point = clone->transform().child(0)->gameObject();
        auto* spring = point.getComponent<SpringJoint2D>();
        EXPECT_EQ(spring->connectedBody(), rb);  // the clone's own centre, not the template's
        EXPECT_TRUE(spring->isConnected());
        EXPECT_TRUE(point.getComponent<CircleCollider2D>()->isTrigger());
        // Point names no material, so its friction is the default 0.4 and not the 0.1 of Ball's.
        EXPECT_FLOAT_EQ(point.getComponent<CircleCollider2D>()->surface().friction, 0.4f);
    }
    EXPECT_NE(a->getComponent<Rigidbody2D>()->body(), b->getComponent<Rigidbody2D>()->body());
    // Without gravity only the springs could move the points, so a wrong anchor would show up as
    // drift.
    physics.setGravity({0, 0});
    fixedSteps(10);
    // The springs were relaxed as built, so each point stays half a metre above its centre.
    for (GameObject* clone : {a, b})
        EXPECT_NEAR(clone->transform().child(0)->position().y - clone->transform().position().y, 0.5f, 1e-4f);
}

// Box2D refuses negative damping outright (an assertion ends the program) and a body that
// gains speed every step runs away, so a template's negative drag becomes none.
TEST_F(PhysicsContentTest, NegativeDragFromATemplateIsReportedAndBecomesNone) {
    write("resources/phys/Backwards.json", R"({"objects": [{"id": 1, "name": "Backwards", "components": [
        {"type": "Rigidbody2D", "fields": {"drag": -1, "angularDrag": -2}},
        {"type": "CircleCollider2D", "fields": {"radius": 0.3}}]}]})");
    const GameObject* tmpl = folder.loadTemplate("phys/Backwards");
    ASSERT_NE(tmpl, nullptr) << log().text();
    auto* rb = instantiate(*tmpl)->getComponent<Rigidbody2D>();
    ASSERT_NE(rb->body(), nullptr);
    EXPECT_FLOAT_EQ(rb->body()->GetLinearDamping(), 0.f);
    EXPECT_FLOAT_EQ(rb->body()->GetAngularDamping(), 0.f);
    EXPECT_FLOAT_EQ(rb->drag(), 0.f);
    EXPECT_TRUE(log().contains("fields.drag: -1 is outside 0 to 1000; using 0")) << log().text();
    EXPECT_TRUE(log().contains("fields.angularDrag: -2 is outside 0 to 1000; using 0"));

    // Code that sets one is held the same way.
    rb->setDrag(-3.f);
    // NaN fails every ordered comparison, so a test for values below 0 alone would let it through.
    rb->setAngularDrag(std::nanf(""));
    EXPECT_TRUE(log().contains("[physics] drag on \"Backwards(Clone)\" must be 0 or more"));
    EXPECT_TRUE(log().contains("[physics] angular drag on \"Backwards(Clone)\" must be 0 or more"));
    EXPECT_FLOAT_EQ(rb->body()->GetLinearDamping(), 0.f);
    EXPECT_FLOAT_EQ(rb->body()->GetAngularDamping(), 0.f);
    physics.setGravity({0, 0});
    // With no gravity and no damping the speed must still be 1 after 50 steps.
    rb->setVelocity({1, 0});
    fixedSteps(50);
    EXPECT_NEAR(rb->velocity().x, 1.f, 1e-4f);
}

TEST_F(PhysicsContentTest, AMaterialsNegativeFrictionIsReportedAndBecomesNone) {
    // The asset type is chosen by typeid and the returned pointer does not carry it, so the cast
    // must name the same type.
    auto material = std::static_pointer_cast<PhysicsMaterial2D>(folder.loadAsset(typeid(PhysicsMaterial2D), "phys/Broken"));
    ASSERT_NE(material, nullptr);
    EXPECT_FLOAT_EQ(material->friction, 0.f);
    // The valid field keeps its value: one bad number does not spoil the rest of the material.
    EXPECT_FLOAT_EQ(material->bounciness, 0.2f);
    EXPECT_TRUE(log().contains("resources/phys/Broken: material.friction: -1 is outside 0 to 100; using 0"))
        << log().text();
}

}  // namespace
