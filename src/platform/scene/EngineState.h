#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Log.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv {

/// What the engine keeps between and during frames: clocks, scenes, and the schedules of
/// starts, routines, delayed calls and destruction. Engine-internal; game code never sees it.
struct Engine::State {
    Engine* engine = nullptr;

    // Clocks, in seconds. Doubles so long sessions keep sub-millisecond steps exact.
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    int frameCount = 0;
    double fixedAccumulator = 0.0;
    double fixedTime = 0.0;  // game time at the end of the latest fixed step
    bool inFixedStep = false;
    bool inFrame = false;
    bool loading = false;  // a scene load is swapping scenes; further loads wait for a frame end
    /// True while loads must be deferred rather than run at once.
    bool busy() const { return inFrame || loading; }
    std::chrono::steady_clock::time_point lastClock = std::chrono::steady_clock::now();

    std::unique_ptr<Scene> scene;
    std::unique_ptr<Scene> survivors;
    Scene* building = nullptr;  // the scene a builder fills, until it is swapped in
    std::vector<std::string> sceneList;
    SceneManager::Builder builder;
    SceneManager::Preparer preparer;
    bool preparing = false;  // preparer.step runs at every frame's end
    std::string preparingName;
    /// The scene being prepared, built once the preparer is done (its objects wait, unawake,
    /// outside the running scenes); its load takes it instead of building. Null scene: the
    /// build failed, and was reported then.
    struct Prebuilt {
        std::string name;
        std::unique_ptr<Scene> scene;
    };
    std::optional<Prebuilt> prebuilt;
    struct LoadRequest {
        std::string name;
        int buildIndex = -1;
        bool empty = false;  // no builder: a scene made in code by a test or the app
    };
    std::optional<LoadRequest> pendingLoad;

    std::vector<Handle<Component>> pendingStarts;
    /// Counts the components ever started, so the pass lists know when one has joined.
    std::uint64_t startsRun = 0;
    /// The components each update-like pass visits (fixedUpdate, update, lateUpdate), kept
    /// until a component joins, starts or leaves.
    struct PassList {
        std::vector<Component*> components;
        std::uint64_t contentsVersion = 0;
        std::uint64_t startsRun = 0;
    };
    PassList passLists[3];

    struct RoutineEntry {
        Component* owner = nullptr;
        std::string name;
        Routine routine;
        bool stopped = false;
        bool resuming = false;
        int waitFrame = 0;  // the frame in which its current wait began
    };
    std::vector<std::unique_ptr<RoutineEntry>> routines;

    struct PendingCall {
        Handle<Component> target;
        std::string name;
        double due = 0.0;  // game time
        std::uint64_t order = 0;
    };
    std::vector<PendingCall> calls;
    std::uint64_t nextCallOrder = 0;

    struct DelayedDestroy {
        Handle<GameObject> target;
        double due = 0.0;  // game time
    };
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Handle<GameObject>> destroyQueue;
    std::vector<Handle<Component>> componentDestroyQueue;

    /// Where new objects go: the scene being built during a load, else the running one.
    Scene& targetScene() { return building ? *building : *scene; }

    // Lifecycle.
    /// Brings a component's callbacks in line with its state: a first awake once its object
    /// is active, then onEnable/onDisable as its effective state changes.
    void sync(Component& c);
    /// sync for every component of the object and its descendants.
    void syncTree(GameObject& o);

    /// An object and its descendants in a list kept from walk to walk (objects are activated,
    /// pooled and destroyed every few frames). One list per walk under way: a callback during
    /// one (an onEnable that activates another object) may start another.
    class TreeWalk {
    public:
        TreeWalk(State& state, GameObject& root) : state_(state) {
            if (state.treeWalkDepth == state.treeWalks.size()) state.treeWalks.emplace_back();
            list_ = &state.treeWalks[state.treeWalkDepth++];
            root.hierarchy(*list_);
        }
        ~TreeWalk() { --state_.treeWalkDepth; }
        TreeWalk(const TreeWalk&) = delete;
        TreeWalk& operator=(const TreeWalk&) = delete;
        const std::vector<GameObject*>& objects() const { return *list_; }

    private:
        State& state_;
        std::vector<GameObject*>* list_;
    };
    std::deque<std::vector<GameObject*>> treeWalks;  // a deque: growing it moves no list in use
    std::size_t treeWalkDepth = 0;
    void queueStart(Component& c);
    /// Starts every component waiting for it, including ones created during this pass.
    void runStarts();

    // Routines.
    void startRoutine(Component& owner, const std::string& name, Routine routine);
    void stopRoutines(const Component& owner, const std::string* name);
    bool routineRunning(const Component& owner, const std::string& name) const;
    void resumeDue(bool endOfFrame);
    /// Runs a routine to its next wait and frees it when it has ended.
    void resume(RoutineEntry& e);

    // Delayed calls.
    void runDueCalls();
    /// Game time starts again from zero; what waits on it keeps the rest of its wait.
    void restartGameClock();

    // Destruction and loading.
    void scheduleDestroy(GameObject& o);
    void scheduleDestroy(Component& c);
    /// onDisable/onDestroy of everything marked, then frees it; repeats while callbacks mark more.
    void sweep();
    /// Runs onDisable/onDestroy of every object in the scene and frees them all.
    void unloadAll(Scene& s);
    /// Builds the requested scene and swaps it in; false (and the old scene kept) when building failed.
    bool performLoad(const LoadRequest& request);
    bool swapIn(const LoadRequest& request);
    /// The request's scene filled by the builder; null (logged) when it could not be.
    std::unique_ptr<Scene> build(const LoadRequest& request);
    /// One frame's share of preparing a load (see SceneManager::Preparer), the scene's own
    /// build last.
    void prepareStep(bool wait);
    /// Calls a subsystem hook of every subsystem; one that fails is logged and the rest go on.
    void tellSubsystems(void (Subsystem::*hook)(), const char* when);
};

/// Runs one game callback. An exception it throws is logged with the component and the hook
/// and goes no further, so one faulty component cannot stop the frame.
template <class F>
void safeCall(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(std::string("[scene] ") + hook + " of " + c.typeName() + " on \"" + c.name() +
                   "\" failed: " + e.what());
    } catch (...) {
        Log::error(std::string("[scene] ") + hook + " of " + c.typeName() + " on \"" + c.name() +
                   "\" failed");
    }
}

}  // namespace qv
