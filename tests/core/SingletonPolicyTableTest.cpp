#include "core/SceneSingleton.h"

#include "flow/GameManager.h"
#include "flow/SceneSwitcher.h"
#include "services/iOSGameCenter.h"
#include "support/EngineFixture.h"
#include "world/LevelMaker.h"
#include "world/PointManager.h"
#include "world/PoolManager.h"
#include "world/cameraFollow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// The scene singletons and what each does when the scene holds none: the fallback, the name of
// the template or the new object, the line logged after it, and whether the class registers
// itself at creation. The classes still to come join this table.
struct Row {
    const char* className;
    const SingletonPolicy& policy;
    SingletonFallback fallback;
    const char* name;
    const char* message;  // null: none
    qv::Log::Level level;
    bool registers;
    std::function<bool()> secondRemovesItself;
};

class SingletonPolicyTable : public EngineFixture {};

TEST_F(SingletonPolicyTable, EachClassFallsBackNamesAndReportsAsTheGameExpects) {
    using enum SingletonFallback;
    using qv::Log::Level;
    const Row rows[] = {
        {"GameManager", GameManager::singletonPolicy, NewObject, "GameManager", nullptr, Level::Info, true,
         secondInstanceRemovesItself<GameManager>},
        {"SceneSwitcher", SceneSwitcher::singletonPolicy, Template, "SceneSwitcher", nullptr, Level::Info, true,
         secondInstanceRemovesItself<SceneSwitcher>},
        {"LevelMaker", LevelMaker::singletonPolicy, Template, "LevelMaker", nullptr, Level::Info, false,
         secondInstanceRemovesItself<LevelMaker>},
        {"PointManager", PointManager::singletonPolicy, NewObject, "PointManager", nullptr, Level::Info, true,
         secondInstanceRemovesItself<PointManager>},
        {"PoolManager", PoolManager::singletonPolicy, NewObject, "Pool Manager", nullptr, Level::Info, true,
         secondInstanceRemovesItself<PoolManager>},
        {"cameraFollow", cameraFollow::singletonPolicy, NewObject, "cameraFollow", " cameraFollow doesn't exist",
         Level::Info, true, secondInstanceRemovesItself<cameraFollow>},
        {"iOSGameCenter", iOSGameCenter::singletonPolicy, NewObject, "iOSGameCenter", nullptr, Level::Info, false,
         secondInstanceRemovesItself<iOSGameCenter>},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.className);
        EXPECT_EQ(row.policy.fallback, row.fallback);
        EXPECT_STREQ(row.policy.name, row.name);
        if (row.message) {
            EXPECT_STREQ(row.policy.message, row.message);
            EXPECT_EQ(row.policy.level, row.level);
        } else {
            EXPECT_EQ(row.policy.message, nullptr);
        }
        EXPECT_EQ(row.secondRemovesItself(), row.registers);
    }
}

}  // namespace
