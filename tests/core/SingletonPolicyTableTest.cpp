#include "core/SceneSingleton.h"

#include "GameRegistry.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "flow/GameManager.h"
#include "flow/SceneSwitcher.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceFolder.h"
#include "services/iOSGameCenter.h"
#include "support/EngineFixture.h"
#include "world/BackgroundSwitcher.h"
#include "world/LevelMaker.h"
#include "world/PointManager.h"
#include "world/PoolManager.h"
#include "world/Themer.h"
#include "world/cameraFollow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Two instances made one after the other in the running scene: true when the second one
// removed its own object at creation, which only a class that registers itself does.
template <class T>
bool secondInstanceRemovesItself() {
    qv::GameObject::create("first")->addComponent<T>();
    qv::GameObject* second = qv::GameObject::create("second");
    second->addComponent<T>();
    return second->destroyScheduled();
}

template <class T>
qv::Component* instance() {
    return T::Instance();
}

// What each scene singleton of the game does when a scene holds none and code asks for it:
// the object it makes (a clone of the game's own template, or a bare object with just the
// class), that object's name, the line it logs, and whether the class registers itself at
// creation. Scenes and code find these objects by those names.
struct Row {
    const char* className;
    std::function<qv::Component*()> instance;
    bool fromTemplate;
    const char* name;
    const char* message;  // null: none
    qv::Log::Level level;
    bool registers;
    std::function<bool()> secondRemovesItself;
};

class SingletonPolicyTable : public EngineFixture {
protected:
    SingletonPolicyTable() {
        registerAllComponents(qv::ComponentRegistry::global());
        engine().provide<qv::ResourceFolder>(&content);
    }
    /// Ends every object of the scene, so the next row starts from a scene holding none.
    void clearScene() {
        for (qv::GameObject* o : qv::allObjects()) qv::destroy(o);
        step();
    }
    qv::ResourceFolder content{QUIVVLE_CONTENT_DIR};
};

TEST_F(SingletonPolicyTable, EachClassMakesItsFallbackNamesItAndReportsAsTheGameExpects) {
    using qv::Log::Level;
    const Row rows[] = {
        {"GameManager", instance<GameManager>, false, "GameManager", nullptr, Level::Info, true,
         secondInstanceRemovesItself<GameManager>},
        {"SceneSwitcher", instance<SceneSwitcher>, true, "SceneSwitcher", nullptr, Level::Info, true,
         secondInstanceRemovesItself<SceneSwitcher>},
        {"LevelMaker", instance<LevelMaker>, true, "LevelMaker", nullptr, Level::Info, false,
         secondInstanceRemovesItself<LevelMaker>},
        {"MusicManager", instance<MusicManager>, true, "MusicManager", nullptr, Level::Info, true,
         secondInstanceRemovesItself<MusicManager>},
        {"SoundManager", instance<SoundManager>, true, "SoundManager", nullptr, Level::Info, true,
         secondInstanceRemovesItself<SoundManager>},
        {"Themer", instance<Themer>, true, "Themer", nullptr, Level::Info, false, secondInstanceRemovesItself<Themer>},
        {"PointManager", instance<PointManager>, false, "PointManager", nullptr, Level::Info, true,
         secondInstanceRemovesItself<PointManager>},
        {"PoolManager", instance<PoolManager>, false, "Pool Manager", nullptr, Level::Info, true,
         secondInstanceRemovesItself<PoolManager>},
        {"cameraFollow", instance<cameraFollow>, false, "cameraFollow", " cameraFollow doesn't exist", Level::Info,
         true, secondInstanceRemovesItself<cameraFollow>},
        {"BackgroundSwitcher", instance<BackgroundSwitcher>, false, "BackgroundSwitcher",
         "No Background Switcher Found!", Level::Error, false, secondInstanceRemovesItself<BackgroundSwitcher>},
        {"iOSGameCenter", instance<iOSGameCenter>, false, "iOSGameCenter", nullptr, Level::Info, false,
         secondInstanceRemovesItself<iOSGameCenter>},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        clearScene();
        std::vector<std::pair<Level, std::string>> lines;
        const int sink = qv::Log::addSink([&](Level level, std::string_view line) { lines.emplace_back(level, line); });
        qv::Component* made = row.instance();
        qv::Log::removeSink(sink);
        ASSERT_NE(made, nullptr);
        qv::GameObject& object = made->gameObject();
        EXPECT_EQ(object.name(), row.name);
        EXPECT_EQ(row.instance(), made) << "made once";

        const qv::GameObject* original = qv::Resources::loadTemplate(row.className);
        if (row.fromTemplate) {
            ASSERT_NE(original, nullptr);
            EXPECT_EQ(object.components().size(), original->components().size());
            EXPECT_EQ(object.transform().childCount(), original->transform().childCount());
        } else {
            EXPECT_EQ(object.components().size(), 1u) << "a bare object with just the class";
            EXPECT_EQ(object.transform().childCount(), 0);
        }
        const auto said = [&](const std::pair<Level, std::string>& l) { return l.second == row.message; };
        if (row.message) {
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(), said), 1);
            for (const auto& l : lines) {
                if (said(l)) {
                    EXPECT_EQ(l.first, row.level);
                }
            }
        }

        clearScene();
        EXPECT_EQ(row.secondRemovesItself(), row.registers);
    }
}

}  // namespace
