/*
 * Follows components from creation to destruction and checks which hooks fire at each change of
 * state. A Probe writes its hooks to the fixture's trace, so the tests can compare exact sequences
 * or count single hooks. Awake and onEnable run inside the call that makes a component active,
 * whereas start and the updates need a step and destruction takes effect at the end of one. The
 * last tests cover the lookups by name, tag and type, and how they treat inactive objects and
 * disabled components.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "platform/scene/Probe.h"

#include <initializer_list>
#include <stdexcept>

using namespace qv;

namespace {

class Lifecycle : public EngineFixture {
protected:
    Trace trace;
};

TEST_F(Lifecycle, AddComponentWakesAndEnablesBeforeReturning) {
    GameObject* o = GameObject::create("o");
    EXPECT_EQ(o->tag(), "Untagged");
    o->addComponent<Probe>(&trace, "p");
    EXPECT_EQ(trace, (Trace{"p.awake", "p.onEnable"}));
}

TEST_F(Lifecycle, InactiveObjectWakesAtItsFirstActivation) {
    GameObject* parent = GameObject::create("parent");
    GameObject* child = GameObject::create("child");
    child->transform().setParent(&parent->transform());
    // Switched off before the component is added, so addComponent has to hold awake back until the
    // parent is active again.
    parent->setActive(false);
    auto* p = child->addComponent<Probe>(&trace, "p");
    EXPECT_TRUE(trace.empty());
    // activeSelf is the child's own flag and stays true; activeInHierarchy also takes the inactive
    // parent into account.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    step();
    EXPECT_TRUE(trace.empty()) << "no start or update while inactive";

    parent->setActive(true);
    EXPECT_EQ(trace, (Trace{"p.awake", "p.onEnable"}));
    step();
    EXPECT_EQ(p->count("start"), 1);
    EXPECT_EQ(p->count("update"), 1);
}

TEST_F(Lifecycle, ActiveAndEnabledChangesPairOnEnableWithOnDisable) {
    GameObject* parent = GameObject::create("parent");
    GameObject* child = GameObject::create("child");
    child->transform().setParent(&parent->transform());
    auto* p = child->addComponent<Probe>(&trace, "p");
    trace.clear();

    // The hooks follow one combined state: enabled and active in the hierarchy. It turns false
    // here and true again when the parent is reactivated. The two calls between leave it false,
    // and detaching the child at the end leaves it true, so one pair is recorded.
    p->setEnabled(false);
    parent->setActive(false);  // already disabled: nothing more
    p->setEnabled(true);       // object inactive: still nothing
    parent->setActive(true);
    child->transform().setParent(nullptr);
    EXPECT_EQ(trace, (Trace{"p.onDisable", "p.onEnable"}));
}

/// A probe that activates another object when it is enabled.
class Activator : public Probe {
    QV_COMPONENT(Activator)
public:
    using Probe::Probe;
    GameObject* other = nullptr;
    // Starts a second activation from inside the first, so setActive is entered again while the
    // outer walk still has objects to visit. Its own entry is written first to keep the trace in
    // order.
    void onEnable() override {
        Probe::onEnable();
        if (other) other->setActive(true);
    }
};

TEST_F(Lifecycle, AnObjectActivatedDuringAnotherActivationWakesAndTheFirstGoesOn) {
    auto tree = [](const char* root, std::initializer_list<const char*> children) {
        GameObject* r = GameObject::create(root);
        for (const char* name : children) GameObject::create(name)->transform().setParent(&r->transform());
        // Switched off before the components are added, so that nothing wakes until the test
        // activates the tree.
        r->setActive(false);
        return r;
    };
    // The second tree is the larger: walked in the first one's list, it would take a2's place.
    GameObject* a = tree("a", {"a1", "a2"});
    GameObject* b = tree("b", {"b1", "b2", "b3"});
    // Setting other after addComponent is early enough because the object is inactive; on an
    // active one onEnable would already have run with null.
    a->transform().find("a1")->gameObject().addComponent<Activator>(&trace, "a1")->other = b;
    a->transform().find("a2")->gameObject().addComponent<Probe>(&trace, "a2");
    b->transform().find("b1")->gameObject().addComponent<Probe>(&trace, "b1");
    a->setActive(true);
    // The whole inner activation, b1, lies between a1 and a2: the outer walk goes on where it was
    // interrupted.
    EXPECT_EQ(trace, (Trace{"a1.awake", "a1.onEnable", "b1.awake", "b1.onEnable", "a2.awake", "a2.onEnable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    auto* p = GameObject::create("o")->addComponent<Probe>(&trace, "p");
    // The component has already been woken and enabled; what this holds back is its start, which
    // then comes in the first step after it is enabled again.
    p->setEnabled(false);
    step(2);
    EXPECT_EQ(p->count("start"), 0);
    EXPECT_EQ(p->count("update"), 0);
    p->setEnabled(true);
    step();
    EXPECT_EQ(p->count("start"), 1);
    EXPECT_EQ(p->count("update"), 1);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject* o = GameObject::create("o");
    auto* p = o->addComponent<Probe>(&trace, "p");
    Handle<Probe> h = p;
    destroy(p);
    // The object keeps the component until the frame ends, so code running later in the same frame
    // still finds it.
    EXPECT_EQ(o->getComponent<Probe>(), p) << "still there until the end of the frame";
    step();
    EXPECT_FALSE(h);
    EXPECT_EQ(o->getComponent<Probe>(), nullptr);
    EXPECT_EQ(find("o"), o);
    EXPECT_EQ(trace.back(), "p.onDestroy");
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildrenAndDelayedDestroyWaitsForGameTime) {
    GameObject* parent = GameObject::create("parent");
    GameObject* child = GameObject::create("child");
    child->transform().setParent(&parent->transform());
    child->addComponent<Probe>(&trace, "child");
    Handle<GameObject> c = child;
    // The delay is measured in game time: 29 steps of 1/60 s give 0.483 s and 31 give 0.517 s, so
    // the 0.5 s run out between the two checks. The child has no timer of its own and goes with
    // its parent.
    destroy(parent, 0.5f);
    step(29);  // 0.483 s
    EXPECT_TRUE(c);
    step(2);
    EXPECT_FALSE(c);
    EXPECT_EQ(trace.back(), "child.onDestroy");
    EXPECT_TRUE(SceneManager::activeScene().objects().empty());
}

class Thrower : public Probe {
    QV_COMPONENT(Thrower)
public:
    using Probe::Probe;
    // Writes its entry before throwing, so the call is on record even though it fails.
    void update() override {
        Probe::update();
        throw std::runtime_error("boom");
    }
};

TEST_F(Lifecycle, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    GameObject::create("bad")->addComponent<Thrower>(&trace, "bad");
    auto* good = GameObject::create("good")->addComponent<Probe>(&trace, "good");
    // good was added after bad, so its update comes later in the same pass and would be lost if
    // the exception ended the pass.
    step(2);
    EXPECT_EQ(good->count("update"), 2);
    EXPECT_EQ(good->count("lateUpdate"), 2);
    // Two lines for two frames: a component that throws is not switched off and is called again in
    // the next frame. The line names the hook, the class, the object and the exception's text.
    EXPECT_EQ(log().count("[scene] update of Thrower on \"bad\" failed: boom"), 2);
}

TEST_F(Lifecycle, FindersSeeActiveObjectsInSceneOrder) {
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b");
    GameObject* c = GameObject::create("c");
    for (GameObject* o : {a, b, c}) o->setTag("Point");
    b->setActive(false);
    // Without a trace note writes nothing, so these probes serve the lookups alone; count would
    // follow the null pointer and must not be called on them.
    auto* pa = a->addComponent<Probe>();
    auto* pc = c->addComponent<Probe>();
    // Sits on an active object but is disabled, so the lookup by type leaves it out unless true is
    // passed, which brings the total to 3.
    c->addComponent<Probe>()->setEnabled(false);
    EXPECT_EQ(findGameObjectsWithTag("Point"), (std::vector<GameObject*>{a, c}));
    EXPECT_EQ(findWithTag("Point"), a);
    EXPECT_EQ(find("b"), nullptr);
    EXPECT_EQ(findObjectOfType<Probe>(), pa);
    EXPECT_EQ(findObjectsOfType<Probe>(), (std::vector<Probe*>{pa, pc}));
    EXPECT_EQ(findObjectsOfType<Probe>(true).size(), 3u);
}

TEST_F(Lifecycle, ComponentsAreFoundInChildrenAndParents) {
    GameObject* root = GameObject::create("root");
    GameObject* mid = GameObject::create("mid");
    GameObject* leaf = GameObject::create("leaf");
    mid->transform().setParent(&root->transform());
    leaf->transform().setParent(&mid->transform());
    auto* top = root->addComponent<Probe>();
    auto* bottom = leaf->addComponent<Probe>();
    // The search begins at the object itself: leaf returns its own probe, while mid has none and
    // goes up to root.
    EXPECT_EQ(leaf->getComponentInParent<Probe>(), bottom);
    EXPECT_EQ(mid->getComponentInParent<Probe>(), top);
    EXPECT_EQ(mid->getComponentInChildren<Probe>(), bottom);
    EXPECT_EQ(root->getComponentsInChildren<Probe>(), (std::vector<Probe*>{top, bottom}));
    leaf->setActive(false);
    // mid is still active, but the probe sits on the inactive leaf, which the search skips unless
    // true is passed.
    EXPECT_EQ(mid->getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(mid->getComponentInChildren<Probe>(true), bottom);
}

}  // namespace
