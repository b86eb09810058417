/*
 * Checks how a scene singleton is found, made, registered and dropped, using small component
 * classes that differ in their fallback policy and in whether they register themselves in awake().
 * The tests call Instance() or load a scene built in code, then step the engine so that frame-end
 * work such as scene loads and removals takes effect. Handles held across those steps show whether
 * an object survived. A second fixture adds a resource folder on disk, so that the template
 * fallback can be tried with a template present and with one absent.
 */
#include "core/SceneSingleton.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceFolder.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Registers itself at creation, like the managers placed in scenes.
class Registering : public SceneSingleton<Registering> {
    QV_COMPONENT(Registering)
public:
    // The object name differs from the class name, so a test can tell that the name came from the
    // policy.
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::NewObject, "Pool Manager"};
    int creationRuns = 0;
    void awake() override {
        // The count goes up after this call, so a duplicate that has just been marked for removal
        // still reaches 1 if its creation code runs on.
        singletonAwake();
        ++creationRuns;
    }
};

// Registered only by Instance(), with a message after the fallback, at either level.
class InfoWhenMade : public SceneSingleton<InfoWhenMade> {
    QV_COMPONENT(InfoWhenMade)
public:
    // The leading space belongs to the message, because the log test compares the whole line.
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::NewObject, "cameraFollow",
                                                     " cameraFollow doesn't exist", qv::Log::Level::Info};
};
class ErrorWhenMade : public SceneSingleton<ErrorWhenMade> {
    QV_COMPONENT(ErrorWhenMade)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::NewObject, "BackgroundSwitcher",
                                                     "No Background Switcher Found!", qv::Log::Level::Error};
};

// Cloned from the template of its own name, carrying a value set in the template.
class Templated : public SceneSingleton<Templated> {
    QV_COMPONENT(Templated)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::Template, "Templated"};
    // The default differs from the 0.25 in the template, so reading 0.25 proves the field was
    // loaded.
    float volume = 1.f;
    int creationRuns = 0;
    void visitFields(qv::FieldVisitor& v) override { qv::field(v, "volume", volume); }
    void awake() override {
        singletonAwake();
        ++creationRuns;
    }
};

// The fixture writes no template of this name, so asking for the instance takes the path where the
// template lookup fails.
class Untemplated : public SceneSingleton<Untemplated> {
    QV_COMPONENT(Untemplated)
public:
    static constexpr SingletonPolicy singletonPolicy{SingletonFallback::Template, "Untemplated"};
};

// Asks for the singleton from its own creation code.
class Asker : public qv::Component {
    QV_COMPONENT(Asker)
public:
    qv::Handle<Registering> found;
    void awake() override { found = Registering::Instance(); }
};

// Collects every match rather than the first, so a test can assert that there is exactly one
// object of a name, or none.
std::vector<qv::GameObject*> objectsNamed(const std::string& name) {
    std::vector<qv::GameObject*> out;
    for (qv::GameObject* o : qv::allObjects())
        if (o->name() == name) out.push_back(o);
    return out;
}

class SceneSingletonTest : public EngineFixture {
protected:
    // Loads a scene that the builder fills, at the end of the next frame.
    void loadBuiltScene(const std::string& name, std::function<void(qv::Scene&)> fill) {
        qv::SceneManager::setSceneList({"Test", name});
        qv::SceneManager::setBuilder([fill = std::move(fill)](qv::Scene& scene) {
            fill(scene);
            return true;
        });
        qv::SceneManager::loadScene(name);
        // The builder runs within this step, so handles that the caller's lambda fills by
        // reference are set when this function returns.
        step();
    }
};

TEST_F(SceneSingletonTest, NewObjectFallbackIsMadeOnceAndNamedFromThePolicy) {
    Registering* first = Registering::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Pool Manager");
    EXPECT_EQ(first->creationRuns, 1);
    EXPECT_EQ(Registering::Instance(), first);
    step();
    EXPECT_EQ(Registering::Instance(), first);
    EXPECT_EQ(objectsNamed("Pool Manager").size(), 1u);
}

TEST_F(SceneSingletonTest, TheFallbacksMessageIsWrittenOnceAtItsLevel) {
    std::vector<std::pair<qv::Log::Level, std::string>> lines;
    int sink = qv::Log::addSink([&](qv::Log::Level level, std::string_view line) { lines.emplace_back(level, line); });
    InfoWhenMade* info = InfoWhenMade::Instance();
    EXPECT_EQ(InfoWhenMade::Instance(), info);
    ErrorWhenMade* error = ErrorWhenMade::Instance();
    EXPECT_EQ(ErrorWhenMade::Instance(), error);
    // The sink holds a reference to the local vector, so it has to go before the test ends.
    qv::Log::removeSink(sink);

    EXPECT_EQ(info->gameObject().name(), "cameraFollow");
    EXPECT_EQ(error->gameObject().name(), "BackgroundSwitcher");
    using Line = std::pair<qv::Log::Level, std::string>;
    // Each Instance() was called twice, yet exactly two lines are expected: a repeated message, or
    // any other line logged meanwhile, would fail the comparison.
    EXPECT_EQ(lines, (std::vector<Line>{{qv::Log::Level::Info, " cameraFollow doesn't exist"},
                                        {qv::Log::Level::Error, "No Background Switcher Found!"}}));
}

TEST_F(SceneSingletonTest, AnInstanceInTheSceneIsFoundInsteadOfMakingOne) {
    auto* placed = qv::GameObject::create("Placed")->addComponent<InfoWhenMade>();
    EXPECT_EQ(InfoWhenMade::Instance(), placed);
    EXPECT_FALSE(log().contains("cameraFollow doesn't exist"));
    EXPECT_TRUE(objectsNamed("cameraFollow").empty());
}

TEST_F(SceneSingletonTest, ASecondInstanceRemovesItsObjectAtTheEndOfTheFrame) {
    qv::Handle<Registering> first, second;
    loadBuiltScene("Two", [&](qv::Scene& scene) {
        first = scene.createObject("First")->addComponent<Registering>();
        second = scene.createObject("Second")->addComponent<Registering>();
    });
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Removal is only scheduled here. The duplicate stays alive, and its handle valid, until the
    // next step.
    EXPECT_TRUE(second->gameObject().destroyScheduled());
    EXPECT_FALSE(first->gameObject().destroyScheduled());
    EXPECT_EQ(second->creationRuns, 1) << "the rest of the creation code still runs";
    EXPECT_EQ(Registering::Instance(), first.get());

    step();
    EXPECT_FALSE(second);
    EXPECT_TRUE(objectsNamed("Second").empty());
    EXPECT_EQ(Registering::Instance(), first.get());
}

TEST_F(SceneSingletonTest, AnInstanceFoundBeforeItsCreationCodeRanStaysRegistered) {
    qv::Handle<Asker> asker;
    qv::Handle<Registering> placed;
    loadBuiltScene("Early", [&](qv::Scene& scene) {
        // The asker is created first so that its awake() calls Instance() before the placed
        // component's own awake() has run. The placed one must then recognise itself as the
        // instance already registered and not schedule its own removal.
        asker = scene.createObject("Asker")->addComponent<Asker>();
        placed = scene.createObject("Placed")->addComponent<Registering>();
    });
    ASSERT_TRUE(placed);
    EXPECT_EQ(asker->found.get(), placed.get());
    EXPECT_EQ(placed->creationRuns, 1);
    step();
    EXPECT_TRUE(placed);
    EXPECT_EQ(Registering::Instance(), placed.get());
    EXPECT_TRUE(objectsNamed("Pool Manager").empty());
}

TEST_F(SceneSingletonTest, AfterASceneChangeTheInstanceIsTheNewScenesOwn) {
    // A handle is used because the scene change destroys this object: the handle then tests false,
    // where a raw pointer would dangle.
    qv::Handle<Registering> old = Registering::Instance();
    qv::Handle<Registering> placed;
    loadBuiltScene("Next", [&](qv::Scene& scene) {
        placed = scene.createObject("Placed")->addComponent<Registering>();
    });
    EXPECT_FALSE(old);
    ASSERT_TRUE(placed);
    EXPECT_FALSE(placed->gameObject().destroyScheduled()) << "the stale instance must not count as alive";
    EXPECT_EQ(Registering::Instance(), placed.get());

    // A scene without one gets a fresh instance of its own.
    loadBuiltScene("Empty", [](qv::Scene&) {});
    // The empty scene holds no instance and the previous one went with its scene, so this call has
    // to take the new-object fallback.
    Registering* fresh = Registering::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->gameObject().scene(), &qv::SceneManager::activeScene());
}

class TemplateSingletonTest : public SceneSingletonTest {
protected:
    TemplateSingletonTest() {
        std::filesystem::create_directories(root_ / "resources");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the resource folder is created.
        std::ofstream(root_ / "resources" / "Templated.json")
            << R"({"objects": [{"id": 1, "name": "Templated",
                               "components": [{"type": "Templated", "fields": {"volume": 0.25}}]}]})";
        // The template names its component by type, so that type is registered before anything is
        // cloned.
        registry_.add<Templated>();
        folder_ = std::make_unique<qv::ResourceFolder>(root_.path().string(), registry_);
        // The engine receives a plain pointer, and ownership stays with the fixture.
        engine().provide<qv::ResourceFolder>(folder_.get());
    }
private:
    TempFolder root_;
    qv::ComponentRegistry registry_;
    // Declared last, so it is destroyed before the registry and the temporary folder it was built
    // from.
    std::unique_ptr<qv::ResourceFolder> folder_;
};

TEST_F(TemplateSingletonTest, TheTemplateCloneCarriesTheTemplatesNameWithoutCloneSuffix) {
    Templated* made = Templated::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Templated");
    // 0.25 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(made->volume, 0.25f);
    EXPECT_EQ(made->creationRuns, 1) << "registered by its own creation code during the cloning, not removed";
    step();
    EXPECT_EQ(Templated::Instance(), made);
    EXPECT_FALSE(made->gameObject().destroyScheduled());
    EXPECT_EQ(objectsNamed("Templated").size(), 1u);
}

TEST_F(TemplateSingletonTest, AMissingTemplateIsLoggedAndANewObjectKeepsTheGameGoing) {
    Untemplated* made = Untemplated::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Untemplated");
    // The failed lookup is logged, and the object made instead still takes its name from the
    // policy.
    EXPECT_TRUE(log().contains("[singleton] no template \"Untemplated\""));
    EXPECT_EQ(Untemplated::Instance(), made);
}

}  // namespace
