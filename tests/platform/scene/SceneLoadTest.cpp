/*
 * Checks how scenes are replaced. loadScene() only records a request, and at the end of the frame
 * the builder fills the new scene, the old objects go, the survivors move over and the new objects
 * wake. A request that names no known scene, or a build that fails, leaves the running scene as it
 * was. The fixture's builder notes each scene it is asked for in `built`, so the tests can tell a
 * build from a refusal. PreparedLoad adds scenes that are built before their load is requested.
 */
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "support/EngineFixture.h"
#include "platform/scene/Probe.h"

using namespace qv;

namespace {

// A component that finds its partner in awake, as game code does with scene references.
class Seeker : public Component {
    QV_COMPONENT(Seeker)
public:
    Handle<GameObject> partner;
    bool partnerSetAtAwake = false;
    // Records whether the partner was set at this moment; reading `partner` later could not show
    // when it was set.
    void awake() override { partnerSetAtAwake = bool(partner); }
};

class SceneLoad : public EngineFixture {
protected:
    Trace trace;
    std::vector<std::string> built;

    void SetUp() override {
        // The place in the list is the build index: Main is 0, Game is 1.
        SceneManager::setSceneList({"Main", "Game"});
        SceneManager::setBuilder([this](Scene& scene) {
            built.push_back(scene.name());
            GameObject* a = scene.createObject(scene.name() + "-a");
            GameObject* b = scene.createObject(scene.name() + "-b");
            // The reference is set after the component exists, as a loader does.
            a->addComponent<Seeker>()->partner = b;
            // Fails only after both objects exist, so a failed build has something to discard.
            return scene.name() != "Broken";
        });
    }
};

TEST_F(SceneLoad, HandlesReadAbsentAfterALoadAndSurvivorsStay) {
    // Writes to the same trace as the probe on "old", which puts the engine's entries and the
    // object's hooks in one order.
    ProbeSubsystem sub(&trace);
    engine().addSubsystem(&sub);
    GameObject* old = GameObject::create("old");
    old->addComponent<Probe>(&trace, "old");
    GameObject* keeper = GameObject::create("keeper");
    GameObject* keeperChild = GameObject::create("keeperChild");
    keeperChild->transform().setParent(&keeper->transform());
    // Only the parent is marked; the child has to be kept through it.
    dontDestroyOnLoad(keeper);
    Handle<GameObject> oldHandle = old, keeperHandle = keeper, childHandle = keeperChild;
    // Lets the first frame's awake and start entries pass, so that clearing the trace leaves just
    // the frame of the load.
    step();
    trace.clear();

    SceneManager::loadScene("Game");
    EXPECT_EQ(SceneManager::activeSceneName(), "Test") << "the load waits for the end of the frame";
    EXPECT_TRUE(oldHandle);
    step();

    EXPECT_FALSE(oldHandle);
    EXPECT_TRUE(keeperHandle);
    EXPECT_TRUE(childHandle) << "a survivor's children survive with it";
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // Guards end() - 4 below.
    ASSERT_GE(trace.size(), 4u);
    // The frame is rendered before anything is torn down, and subsystems hear of the unloading
    // while the old objects still exist.
    EXPECT_EQ(Trace(trace.end() - 4, trace.end()),
              (Trace{"engine.render", "engine.sceneUnloading", "old.onDisable", "old.onDestroy"}));
    EXPECT_NE(find("Game-a"), nullptr);
    EXPECT_EQ(allObjects().back(), keeperChild) << "survivors come last";
}

TEST_F(SceneLoad, LoadedObjectsWakeOnlyOnceTheSceneIsComplete) {
    SceneManager::loadScene(0);
    step();
    auto* seeker = find("Main-a")->getComponent<Seeker>();
    ASSERT_NE(seeker, nullptr);
    EXPECT_TRUE(seeker->partnerSetAtAwake);
    EXPECT_EQ(seeker->partner.get(), find("Main-b"));
    // The scene came in at the end of the frame, so its objects are awake, but start() waits for
    // the next one.
    EXPECT_FALSE(seeker->started());
    step();
    EXPECT_TRUE(seeker->started());
}

struct BadLoad {
    const char* name;
    // Kept as a function so that the request is made inside the loop, one frame per case.
    std::function<void()> request;
    const char* logLine;
};

TEST_F(SceneLoad, UnknownScenesAreReportedAndTheSceneStays) {
    const BadLoad cases[] = {
        {"unknown name", [] { SceneManager::loadScene("Nowhere"); }, "[scene] scene doesn't exist: Nowhere"},
        {"index past the end", [] { SceneManager::loadScene(2); }, "[scene] scene doesn't exist: build index 2"},
        {"negative index", [] { SceneManager::loadScene(-1); }, "[scene] scene doesn't exist: build index -1"},
    };
    GameObject* stay = GameObject::create("stay");
    for (const auto& c : cases) {
        c.request();
        step();
        EXPECT_EQ(log().count(c.logLine), 1) << c.name;
        EXPECT_EQ(SceneManager::activeSceneName(), "Test") << c.name;
        EXPECT_EQ(find("stay"), stay) << c.name;
    }
    // The name or index is checked before the builder is called.
    EXPECT_TRUE(built.empty());
}

TEST_F(SceneLoad, AFailedBuildKeepsTheRunningScene) {
    // Makes "Broken" a known scene, so the load gets past the lookup and fails in the build.
    SceneManager::setSceneList({"Broken"});
    GameObject* stay = GameObject::create("stay");
    SceneManager::loadScene("Broken");
    step();
    EXPECT_EQ(built, (std::vector<std::string>{"Broken"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Test");
    EXPECT_EQ(find("stay"), stay);
    // What the builder had made is thrown away. The old scene can stay because it is not unloaded
    // until the build has succeeded.
    EXPECT_EQ(find("Broken-a"), nullptr);
    EXPECT_TRUE(log().contains("[scene] scene \"Broken\" could not be built"));
}

// Throws something that is no std::exception when the scene unloads.
struct ThrowingSubsystem final : Subsystem {
    // A handler for std::exception alone would let this through and break off the load halfway.
    void sceneUnloading() override { throw 42; }
};

TEST_F(SceneLoad, ASubsystemThatThrowsWhileTheSceneUnloadsIsLoggedAndTheLoadGoesOn) {
    ThrowingSubsystem sub;
    engine().addSubsystem(&sub);
    Handle<GameObject> old = GameObject::create("old");
    SceneManager::loadScene("Game");
    step();
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
    EXPECT_NE(find("Game-a"), nullptr);
    EXPECT_TRUE(log().contains("[scene] a subsystem failed while the scene unloaded")) << log().text();
}

TEST_F(SceneLoad, LoadEmptyReplacesTheSceneAtOnceOutsideAFrame) {
    Handle<GameObject> o = GameObject::create("o");
    SceneManager::loadEmpty("Other");
    // No step() is needed here, unlike after loadScene().
    EXPECT_FALSE(o);
    EXPECT_EQ(SceneManager::activeSceneName(), "Other");
    // The new scene is not taken from the list, so it has no index.
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), -1);
    EXPECT_TRUE(built.empty());
}

// A scene prepared ahead (the switcher asks as its cover starts to close) is built in the frame
// its preparer finishes, after every step the preparer asked for, and waits outside the running
// scenes, unawake, for its load, which takes it instead of building again. A load of another
// scene builds that one; a prepared build that failed is not tried again.
class PreparedLoad : public SceneLoad {
protected:
    int stepsLeft = 0;
    std::vector<int> builtAtFrame;

    void SetUp() override {
        // Has to come first: it sets the builder and a shorter list, which the next line replaces.
        SceneLoad::SetUp();
        SceneManager::setSceneList({"Main", "Game", "Broken"});
        // The first function gets the scene's name, the second is asked once a frame whether there
        // is more to prepare. With stepsLeft = 2 it answers true, true, false, and the build
        // follows the false; with 0 the build comes in the first frame.
        SceneManager::setPreparer({[](const std::string&) {}, [this](bool) { return stepsLeft-- > 0; }});
    }
    void stepCountingBuilds() {
        const std::size_t before = built.size();
        step();
        // Usually adds nothing; a build during the step is noted under the number of the frame
        // just run.
        for (std::size_t i = before; i < built.size(); ++i) builtAtFrame.push_back(Time::frameCount());
    }
};

TEST_F(PreparedLoad, ThePreparedSceneIsBuiltAfterThePreparationWaitsUnawakeAndItsLoadTakesIt) {
    stepsLeft = 2;
    step();
    // The number of the next frame, in which preparation begins. Two frames go to the two steps,
    // so the build falls in prepared + 2.
    const int prepared = Time::frameCount() + 1;
    SceneManager::prepareScene("Game");
    for (int i = 0; i < 4; ++i) stepCountingBuilds();
    EXPECT_EQ(built, (std::vector<std::string>{"Game"}));
    EXPECT_EQ(builtAtFrame, (std::vector<int>{prepared + 2})) << "two steps first, then the build";
    // find() looks through the running scene, where the prepared objects are not yet.
    EXPECT_EQ(find("Game-a"), nullptr) << "the prepared scene is not running yet";
    EXPECT_EQ(SceneManager::activeSceneName(), "Test");

    SceneManager::loadScene("Game");
    step();
    // Still the one build from the preparation: the load took that scene over.
    EXPECT_EQ(built.size(), 1u) << "the load built the scene again";
    EXPECT_EQ(SceneManager::activeSceneName(), "Game");
    GameObject* a = find("Game-a");
    ASSERT_NE(a, nullptr);
    auto* seeker = a->getComponent<Seeker>();
    ASSERT_NE(seeker, nullptr);
    EXPECT_TRUE(seeker->partnerSetAtAwake) << "woke at the load, its scene complete";
    EXPECT_EQ(seeker->partner.get(), find("Game-b"));
}

TEST_F(PreparedLoad, LoadingAnotherSceneBuildsThatOne) {
    SceneManager::prepareScene("Game");
    step();
    SceneManager::loadScene("Main");
    step();
    EXPECT_EQ(built, (std::vector<std::string>{"Game", "Main"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Main");
    EXPECT_NE(find("Main-a"), nullptr);
    // The prepared Game was built but never becomes part of the running scene.
    EXPECT_EQ(find("Game-a"), nullptr);
}

TEST_F(PreparedLoad, APreparedBuildThatFailedKeepsTheRunningSceneWithoutASecondTry) {
    GameObject* stay = GameObject::create("stay");
    SceneManager::prepareScene("Broken");
    // The build fails here, before any load was asked for; the load below must still report the
    // failure and keep "stay".
    step();
    SceneManager::loadScene("Broken");
    step();
    // One entry for two requests: the load used the known failure and did not call the builder.
    EXPECT_EQ(built, (std::vector<std::string>{"Broken"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Test");
    EXPECT_EQ(find("stay"), stay);
    EXPECT_TRUE(log().contains("[scene] scene \"Broken\" could not be built"));
}

}  // namespace
