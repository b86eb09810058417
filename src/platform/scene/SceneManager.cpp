/*
 * Scene changes pass through one slot in the running engine's state: loadScene and loadEmpty fill
 * pendingLoad, and loadPendingNow empties it into performLoad. Without an engine, the setters and
 * load calls log an error and change nothing, while the getters return an empty list, a nameless
 * scene or 0.
 */
#include "platform/scene/SceneManager.h"

#include "platform/scene/EngineState.h"
#include "platform/scene/Log.h"

namespace qv::SceneManager {
namespace {

Engine::State* state(const char* what) {
    Engine* e = Engine::current();
    if (!e) {
        Log::error(std::string("[scene] SceneManager::") + what + " without a running engine");
        return nullptr;
    }
    return &e->state();
}

}  // namespace

void setSceneList(std::vector<std::string> names) {
    if (auto* s = state("setSceneList")) s->sceneList = std::move(names);
}

const std::vector<std::string>& sceneList() {
    static const std::vector<std::string> none;
    Engine* e = Engine::current();
    return e ? e->state().sceneList : none;
}

void setBuilder(Builder builder) {
    if (auto* s = state("setBuilder")) s->builder = std::move(builder);
}

void setPreparer(Preparer preparer) {
    if (auto* s = state("setPreparer")) s->preparer = std::move(preparer);
}

void prepareScene(const std::string& name) {
    auto* s = state("prepareScene");
    // Calling an empty std::function would throw, so without a start function the request is
    // dropped.
    if (!s || !s->preparer.start) return;
    for (const std::string& listed : s->sceneList) {
        if (listed != name) continue;
        s->prebuilt.reset();
        s->preparingName = name;
        s->preparer.start(name);
        s->preparing = true;
        return;
    }
}

void loadScene(const std::string& name) {
    auto* s = state("loadScene");
    if (!s) return;
    for (std::size_t i = 0; i < s->sceneList.size(); ++i) {
        if (s->sceneList[i] != name) continue;
        // The first match wins: in a list A, B, A the name A gives index 0, and the last one is
        // reached only by index 2. A later request replaces one still waiting.
        s->pendingLoad = Engine::State::LoadRequest{name, static_cast<int>(i), false};
        return;
    }
    Log::error("[scene] scene doesn't exist: " + name);
}

void loadScene(int buildIndex) {
    auto* s = state("loadScene");
    if (!s) return;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(s->sceneList.size())) {
        Log::error("[scene] scene doesn't exist: build index " + std::to_string(buildIndex));
        return;
    }
    s->pendingLoad = Engine::State::LoadRequest{s->sceneList[buildIndex], buildIndex, false};
}

void loadEmpty(const std::string& name) {
    auto* s = state("loadEmpty");
    if (!s) return;
    s->pendingLoad = Engine::State::LoadRequest{name, -1, true};
    // When busy, the request stays in the slot, which avoids the error loadPendingNow would log.
    if (!s->busy()) loadPendingNow();
}

bool loadPendingNow() {
    auto* s = state("loadPendingNow");
    if (!s || !s->pendingLoad) return false;
    if (s->busy()) {
        Log::error("[scene] loadPendingNow inside a frame or a load; it waits for the end of the frame");
        return false;
    }
    // Moved out and the slot cleared before the load runs, so a request made during performLoad is
    // not wiped afterwards.
    auto request = std::move(*s->pendingLoad);
    s->pendingLoad.reset();
    return s->performLoad(request);
}

Scene& activeScene() {
    // Static, so the returned reference, and the name activeSceneName takes from it, outlive the
    // call.
    static Scene none("", -1);
    Engine* e = Engine::current();
    return e ? *e->state().scene : none;
}

const std::string& activeSceneName() { return activeScene().name(); }
int activeSceneBuildIndex() { return activeScene().buildIndex(); }

int sceneCount() {
    Engine* e = Engine::current();
    return e ? static_cast<int>(e->state().sceneList.size()) : 0;
}

}  // namespace qv::SceneManager
