/*
 * Exercises instantiate on detached templates and on live scene objects: where the copied handles
 * point, which properties are carried over, and when awake runs on the copy. Wiring holds handles
 * on their own, in a vector and inside a struct, next to a count of its awakes, so one component
 * shows both remapping and wake-up. Owner starts a second instantiate from within the first.
 * Templates made with makeDetached belong to no scene; the tests hold them in a local that has to
 * outlive the instantiate calls reading from it.
 */
#include "platform/scene/Fields.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

using namespace qv;

namespace {

struct Link {
    std::string label;
    Handle<GameObject> target;
};

// Holds references of every shape a game component uses.
class Wiring : public Component {
    QV_COMPONENT(Wiring)
public:
    int number = 0;
    Handle<GameObject> self;
    Handle<Wiring> sibling;
    Handle<GameObject> outside;
    std::vector<Handle<GameObject>> list;
    Link record;
    // Copied like the other fields, so a clone goes on from its source's count: a source that woke
    // once gives a copy with 2, a template that never woke gives 1.
    int awakes = 0;
    void awake() override { ++awakes; }
};

class Clone : public EngineFixture {};

// Clones its own part during creation, as a component that owns a pull line does.
class Owner : public Component {
    QV_COMPONENT(Owner)
public:
    // Points at a template outside the cloned tree, so the copied Owner has to see the same
    // address as the original.
    const GameObject* part = nullptr;
    Wiring* partWiring = nullptr;
    // Starts at -1 so that an awake that never reached the cloning differs from a true count of 0.
    int partAwakesSeenInAwake = -1;
    void awake() override {
        // On a live object awake runs inside addComponent, before a caller could set part, so null
        // has to be accepted here.
        if (!part) return;
        partWiring = instantiate(*part)->getComponent<Wiring>();
        // Read while the outer instantiate is still running; 1 means the inner copy was woken at
        // once and not queued until the outer one finished.
        partAwakesSeenInAwake = partWiring->awakes;
    }
};

TEST_F(Clone, CloningInsideAwakeWakesTheCopyBeforeReturning) {
    auto part = GameObject::makeDetached("Line");
    part->addComponent<Wiring>();
    auto owner = GameObject::makeDetached("Owner");
    owner->addComponent<Owner>()->part = part.get();

    GameObject* copy = instantiate(*owner);

    auto* o = copy->getComponent<Owner>();
    EXPECT_EQ(o->partAwakesSeenInAwake, 1);
    EXPECT_EQ(find("Line(Clone)")->getComponent<Wiring>(), o->partWiring);
    // Cloning runs awake but not start, so started() is checked after a frame has passed.
    step();
    EXPECT_TRUE(o->partWiring->started());
}

TEST_F(Clone, ReferencesInsideTheTreePointAtTheCopies) {
    GameObject* outsider = GameObject::create("outsider");
    auto tmpl = GameObject::makeDetached("Crate");
    GameObject* lid = tmpl->createDetachedChild("Lid");
    auto* rootWiring = tmpl->addComponent<Wiring>();
    auto* lidWiring = lid->addComponent<Wiring>();
    rootWiring->number = 7;
    rootWiring->self = tmpl.get();
    rootWiring->sibling = lidWiring;
    rootWiring->outside = outsider;
    // Mixes root, child and an outside object, so the elements have to be remapped one by one and
    // keep their order.
    rootWiring->list = {tmpl.get(), lid, outsider};
    rootWiring->record = {"lid", lid};

    GameObject* copy = instantiate(*tmpl);

    ASSERT_NE(copy, nullptr);
    auto* w = copy->getComponent<Wiring>();
    GameObject* copiedLid = &copy->transform().child(0)->gameObject();
    EXPECT_EQ(w->number, 7);
    EXPECT_EQ(w->self.get(), copy);
    EXPECT_EQ(w->sibling.get(), copiedLid->getComponent<Wiring>());
    EXPECT_EQ(w->outside.get(), outsider) << "references out of the tree stay";
    ASSERT_EQ(w->list.size(), 3u);
    EXPECT_EQ(w->list[0].get(), copy);
    EXPECT_EQ(w->list[1].get(), copiedLid);
    EXPECT_EQ(w->list[2].get(), outsider);
    EXPECT_EQ(w->record.target.get(), copiedLid);
    EXPECT_EQ(w->record.label, "lid");
    EXPECT_EQ(rootWiring->self.get(), tmpl.get()) << "the template is untouched";
}

TEST_F(Clone, OnlyTheRootGetsTheCloneSuffix) {
    auto tmpl = GameObject::makeDetached("Crate");
    tmpl->setTag("Ground");
    tmpl->setLayer(3);
    tmpl->createDetachedChild("Lid");
    GameObject* copy = instantiate(*tmpl);
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    EXPECT_EQ(copy->tag(), "Ground");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_EQ(copy->transform().child(0)->gameObject().name(), "Lid");
    // The suffix is added to the name as it stands, with no check for an earlier one, so a copy of
    // a copy carries it twice.
    EXPECT_EQ(instantiate(*copy)->name(), "Crate(Clone)(Clone)");
    EXPECT_EQ(copy->scene(), &SceneManager::activeScene());
}

TEST_F(Clone, CopyOfASceneObjectWakesAgainAndIsPlacedLikeTheOriginal) {
    GameObject* original = GameObject::create("Mover");
    original->transform().setPosition({4.f, 5.f, 0.f});
    original->transform().setLocalRotation(30.f);
    auto* w = original->addComponent<Wiring>();
    w->self = original;
    step();

    GameObject* copy = instantiate(*original);
    EXPECT_EQ(copy->getComponent<Wiring>()->awakes, 2) << "the field is copied, then awake runs on the copy";
    EXPECT_EQ(copy->getComponent<Wiring>()->self.get(), copy);
    EXPECT_EQ(copy->transform().position(), (Vec3{4.f, 5.f, 0.f}));
    EXPECT_FLOAT_EQ(copy->transform().rotation(), 30.f);

    // Position and angle are world values even though a parent is given. The parent is turned by
    // 30 degrees, so a world angle of 90 leaves 60 locally; the round trip through the parent's
    // transform is why the checks allow a tolerance.
    GameObject* placed = instantiate(*original, Vec3{-1.f, 2.f, 0.f}, 90.f, &copy->transform());
    EXPECT_EQ(placed->transform().parent(), &copy->transform());
    EXPECT_NEAR(placed->transform().position().x, -1.f, 1e-4f);
    EXPECT_NEAR(placed->transform().rotation(), 90.f, 1e-4f);
}

TEST_F(Clone, ACopyPlacedUnderTheOriginalsOwnChildCopiesTheTreeAsItWas) {
    GameObject* original = GameObject::create("Holder");
    GameObject* slot = GameObject::create("Slot");
    slot->transform().setParent(&original->transform());
    slot->addComponent<Wiring>()->self = slot;

    // The new parent lies inside the tree being copied. Attaching the copy before the children
    // were read would make it turn up as a child of the copied Slot, and the copying might not
    // end.
    GameObject* copy = instantiate(*original, &slot->transform());

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &slot->transform());
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject& copiedSlot = copy->transform().child(0)->gameObject();
    EXPECT_EQ(copiedSlot.transform().childCount(), 0) << "the copy does not contain itself";
    EXPECT_EQ(copiedSlot.getComponent<Wiring>()->self.get(), &copiedSlot);
    EXPECT_EQ(slot->transform().childCount(), 1);
    // Holder, Slot and one copy of each make four.
    EXPECT_EQ(SceneManager::activeScene().objects().size(), 4u);
}

TEST_F(Clone, InactiveTemplateMakesInactiveCopiesThatWakeWhenActivated) {
    auto tmpl = GameObject::makeDetached("Sleeper");
    tmpl->setActive(false);
    tmpl->addComponent<Wiring>();
    GameObject* copy = instantiate(*tmpl);
    auto* w = copy->getComponent<Wiring>();
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(w->awakes, 0);
    EXPECT_EQ(find("Sleeper(Clone)"), nullptr) << "find sees active objects only";
    copy->setActive(true);
    EXPECT_EQ(w->awakes, 1);
}

TEST_F(Clone, TemplateComponentsNeverWake) {
    auto tmpl = GameObject::makeDetached("T");
    auto* w = tmpl->addComponent<Wiring>();
    // Frames go by without reaching the template's components, since it was never put into a
    // scene.
    step(2);
    EXPECT_EQ(w->awakes, 0);
    EXPECT_FALSE(w->started());
    EXPECT_TRUE(allObjects().empty());
}

}  // namespace
