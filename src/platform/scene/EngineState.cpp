#include "platform/scene/EngineState.h"

#include <algorithm>
#include <unordered_set>

namespace qv {
namespace {

bool lifecycleLive(const GameObject& o) { return o.scene() && !o.scene()->loading(); }

}  // namespace

void Engine::State::sync(Component& c) {
    GameObject& o = c.gameObject();
    if (!lifecycleLive(o)) return;
    if (!c.awoken() && o.activeInHierarchy()) {
        c.markAwoken();
        safeCall(c, "awake", [&] { c.awake(); });
    }
    // Checked again: awake may have disabled or deactivated it.
    bool want = c.awoken() && c.isActiveAndEnabled();
    if (want && !c.enableNotified()) {
        c.setEnableNotified(true);
        if (!c.started()) queueStart(c);
        safeCall(c, "onEnable", [&] { c.onEnable(); });
    } else if (!want && c.enableNotified()) {
        c.setEnableNotified(false);
        safeCall(c, "onDisable", [&] { c.onDisable(); });
    }
}

void Engine::State::syncTree(GameObject& root) {
    // By index: a callback may add components to its own object.
    auto syncObject = [this](GameObject& o) {
        for (std::size_t i = 0; i < o.components().size(); ++i) sync(*o.components()[i]);
    };
    // Most objects switched on and off are leaves (a theme turns off a thousand props): one
    // object needs no walk.
    if (root.transform().children().empty()) return syncObject(root);
    TreeWalk walk(*this, root);
    for (GameObject* o : walk.objects()) syncObject(*o);
}

void Engine::State::queueStart(Component& c) { pendingStarts.emplace_back(&c); }

void Engine::State::runStarts() {
    // By index: components made by a start join this same pass.
    for (std::size_t i = 0; i < pendingStarts.size(); ++i) {
        Component* c = pendingStarts[i].get();
        if (!c || c->started() || c->destroyScheduled() || !c->isActiveAndEnabled()) continue;
        c->markStarted();
        ++startsRun;
        safeCall(*c, "start", [&] { c->start(); });
    }
    // One that was disabled meanwhile is queued again by its next onEnable.
    pendingStarts.clear();
}

void Engine::State::startRoutine(Component& owner, const std::string& name, Routine routine) {
    if (routine.done()) return;
    auto entry = std::make_unique<RoutineEntry>();
    entry->owner = &owner;
    entry->name = name;
    entry->routine = std::move(routine);
    RoutineEntry* e = entry.get();
    routines.push_back(std::move(entry));
    resume(*e);
}

void Engine::State::resume(RoutineEntry& e) {
    e.resuming = true;
    e.routine.resume();
    e.resuming = false;
    auto& promise = e.routine.handle().promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            Log::error("[scene] routine \"" + e.name + "\" of " + e.owner->typeName() + " on \"" + e.owner->name() +
                       "\" failed: " + ex.what());
        } catch (...) {
            Log::error("[scene] routine \"" + e.name + "\" of " + e.owner->typeName() + " on \"" + e.owner->name() +
                       "\" failed");
        }
        e.stopped = true;
    }
    if (e.routine.done()) e.stopped = true;
    e.waitFrame = frameCount;
    // A routine that stopped itself (or was stopped from inside its step) is freed only now,
    // once its frame is no longer running.
    if (e.stopped) e.routine = Routine{};
}

void Engine::State::stopRoutines(const Component& owner, const std::string* name) {
    for (auto& e : routines) {
        if (e->stopped || e->owner != &owner || (name && e->name != *name)) continue;
        e->stopped = true;
        if (!e->resuming) e->routine = Routine{};
    }
}

bool Engine::State::routineRunning(const Component& owner, const std::string& name) const {
    return std::any_of(routines.begin(), routines.end(), [&](const std::unique_ptr<RoutineEntry>& e) {
        return !e->stopped && e->owner == &owner && e->name == name;
    });
}

void Engine::State::resumeDue(bool endOfFrame) {
    // Only routines that waited before this pass: one resumed here that waits again goes
    // on in a later pass.
    std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines[i];
        if (e.stopped) continue;
        const auto& p = e.routine.handle().promise();
        bool due = false;
        switch (p.wait) {
            case Routine::WaitKind::EndOfFrame: due = endOfFrame; break;
            case Routine::WaitKind::NextFrame:
            case Routine::WaitKind::None: due = !endOfFrame && frameCount > e.waitFrame; break;
            case Routine::WaitKind::GameSeconds: due = !endOfFrame && frameCount > e.waitFrame && time >= p.dueTime; break;
            case Routine::WaitKind::RealSeconds:
                due = !endOfFrame && frameCount > e.waitFrame && unscaledTime >= p.dueTime;
                break;
        }
        if (due) resume(e);
    }
    std::erase_if(routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped && !e->resuming; });
}

void Engine::State::runDueCalls() {
    // Calls made during this pass wait for the next one, so a call that invokes itself
    // with no delay runs once per frame instead of forever.
    std::uint64_t passEnd = nextCallOrder;
    for (;;) {
        auto next = calls.end();
        for (auto it = calls.begin(); it != calls.end(); ++it) {
            if (it->order >= passEnd || it->due > time) continue;
            if (next == calls.end() || it->due < next->due || (it->due == next->due && it->order < next->order))
                next = it;
        }
        if (next == calls.end()) return;
        Handle<Component> target = next->target;
        std::string name = std::move(next->name);
        calls.erase(next);
        if (Component* c = target.get()) c->runCall(name);
    }
}

void Engine::State::scheduleDestroy(GameObject& o) {
    if (o.destroyScheduled()) return;
    TreeWalk walk(*this, o);
    for (GameObject* x : walk.objects()) x->markDestroyScheduled();
    destroyQueue.emplace_back(&o);
}

void Engine::State::scheduleDestroy(Component& c) {
    if (c.destroyScheduled()) return;
    c.markDestroyScheduled();
    componentDestroyQueue.emplace_back(&c);
}

namespace {

void runDestroyCallbacks(Component& c) {
    if (c.enableNotified()) {
        c.setEnableNotified(false);
        safeCall(c, "onDisable", [&] { c.onDisable(); });
    }
    // Only a component that woke up has anything to tear down.
    if (c.awoken()) safeCall(c, "onDestroy", [&] { c.onDestroy(); });
}

}  // namespace

void Engine::State::sweep() {
    // Callbacks may destroy more; a bound keeps a faulty chain from hanging the frame.
    for (int round = 0; round < 64 && (!destroyQueue.empty() || !componentDestroyQueue.empty()); ++round) {
        auto components = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        destroyQueue.clear();
        for (auto& h : components) {
            Component* c = h.get();
            if (!c || c->gameObject().destroyScheduled()) continue;  // goes with its object
            runDestroyCallbacks(*c);
            stopRoutines(*c, nullptr);
            c->gameObject().removeComponent(c);
        }
        // Every marked object goes, also one moved out from under a destroyed parent.
        std::vector<GameObject*> dying;
        for (Scene* s : {scene.get(), survivors.get()})
            for (auto& o : s->objects())
                if (o->destroyScheduled()) dying.push_back(o.get());
        for (GameObject* o : dying)
            for (std::size_t i = 0; i < o->components().size(); ++i) runDestroyCallbacks(*o->components()[i]);
        for (GameObject* o : dying)
            for (auto& c : o->components()) stopRoutines(*c, nullptr);
        std::unordered_set<const GameObject*> set(dying.begin(), dying.end());
        for (Scene* s : {scene.get(), survivors.get()}) {
            // Freed here: each unlinks itself from any living parent.
            auto freed = s->extract(set);
        }
    }
}

void Engine::State::restartGameClock() {
    const double elapsed = time;
    time = 0.0;
    fixedTime = 0.0;
    for (PendingCall& c : calls) c.due -= elapsed;
    for (DelayedDestroy& d : delayedDestroys) d.due -= elapsed;
    for (auto& e : routines)
        if (auto& p = e->routine.handle().promise(); p.wait == Routine::WaitKind::GameSeconds) p.dueTime -= elapsed;
}

void Engine::State::unloadAll(Scene& s) {
    for (GameObject* o : s.rootObjects()) scheduleDestroy(*o);
    sweep();
}

bool Engine::State::performLoad(const LoadRequest& request) {
    preparing = false;
    loading = true;
    bool done = swapIn(request);
    loading = false;
    return done;
}

std::unique_ptr<Scene> Engine::State::build(const LoadRequest& request) {
    auto next = std::make_unique<Scene>(request.name, request.buildIndex);
    if (request.empty || !builder) return next;
    next->setLoading(true);
    building = next.get();
    bool built = false;
    try {
        built = builder(*next);
    } catch (const std::exception& ex) {
        Log::error("[scene] building scene \"" + request.name + "\" failed: " + ex.what());
    } catch (...) {
        Log::error("[scene] building scene \"" + request.name + "\" failed");
    }
    building = nullptr;
    if (!built) return nullptr;
    return next;
}

void Engine::State::prepareStep(bool wait) {
    preparing = false;  // a step that throws is not tried again
    if (preparer.step && preparer.step(wait)) {
        preparing = true;
        return;
    }
    for (std::size_t i = 0; i < sceneList.size(); ++i)
        if (sceneList[i] == preparingName) {
            prebuilt = Prebuilt{preparingName, build(LoadRequest{preparingName, static_cast<int>(i), false})};
            return;
        }
}

bool Engine::State::swapIn(const LoadRequest& request) {
    std::unique_ptr<Scene> next;
    if (prebuilt && !request.empty && prebuilt->name == request.name)
        next = std::move(prebuilt->scene);
    else
        next = build(request);
    prebuilt.reset();
    if (!next) {
        Log::error("[scene] scene \"" + request.name + "\" could not be built; keeping \"" + scene->name() + "\"");
        return false;
    }
    tellSubsystems(&Subsystem::sceneUnloading, "unloaded");
    unloadAll(*scene);
    scene = std::move(next);
    noteSceneContentsChanged();
    scene->setLoading(false);
    // Wake the loaded objects in file order, each once every object and reference exists.
    for (std::size_t i = 0; i < scene->objects().size(); ++i) {
        GameObject* o = scene->objects()[i].get();
        for (std::size_t k = 0; k < o->components().size(); ++k) sync(*o->components()[k]);
    }
    tellSubsystems(&Subsystem::sceneLoaded, "loaded");
    return true;
}

void Engine::State::tellSubsystems(void (Subsystem::*hook)(), const char* when) {
    for (Subsystem* sub : engine->subsystems_) {
        try {
            (sub->*hook)();
        } catch (const std::exception& ex) {
            Log::error(std::string("[scene] a subsystem failed while the scene ") + when + ": " + ex.what());
        } catch (...) {
            Log::error(std::string("[scene] a subsystem failed while the scene ") + when);
        }
    }
}

}  // namespace qv
