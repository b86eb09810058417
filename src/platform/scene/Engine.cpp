#include "platform/scene/Engine.h"

#include "platform/scene/EngineState.h"
#include "platform/scene/Time.h"

#include <algorithm>

namespace qv {
namespace {

Engine*& currentEngine() {
    static Engine* engine = nullptr;
    return engine;
}

// Equal up to rounding: 0.1 s of 1/60 s frames holds five whole 0.02 s steps.
constexpr double kFixedEpsilon = 1e-9;

template <class F>
void guardSubsystem(const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::error(std::string("[scene] subsystem ") + hook + " failed: " + e.what());
    } catch (...) {
        Log::error(std::string("[scene] subsystem ") + hook + " failed");
    }
}

// The components a pass visits, taken before it starts: objects made during the pass wait for
// their start, and nothing is freed before the end of the frame, so the pointers stay valid.
// Those whose hook for the pass does nothing are left out. The list is gathered again only
// when a component has joined, left or started since: walking every component of a world of
// jellies three times a frame reads thousands of objects that have nothing to do.
const std::vector<Component*>& startedComponents(Engine::State& s, FramePass pass) {
    Engine::State::PassList& list = s.passLists[pass == kFixedUpdatePass ? 0 : pass == kUpdatePass ? 1 : 2];
    if (list.contentsVersion == sceneContentsVersion() && list.startsRun == s.startsRun) return list.components;
    list.components.clear();
    for (Scene* scene : {s.scene.get(), s.survivors.get()})
        for (auto& o : scene->objects())
            for (auto& c : o->components())
                if (c->started() && c->takesPart(pass)) list.components.push_back(c.get());
    list.contentsVersion = sceneContentsVersion();
    list.startsRun = s.startsRun;
    return list.components;
}

template <class Hook>
void runPass(Engine::State& s, FramePass pass, const char* name, Hook hook) {
    for (Component* c : startedComponents(s, pass))
        if (c->isActiveAndEnabled()) safeCall(*c, name, [&] { (c->*hook)(); });
}

}  // namespace

Engine::Engine(Options options) : state_(std::make_unique<State>()), options_(options) {
    if (currentEngine()) Log::error("[scene] a second engine was made; the newest one runs");
    state_->engine = this;
    state_->scene = std::make_unique<Scene>("Untitled", -1);
    state_->survivors = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    currentEngine() = this;
}

Engine::~Engine() {
    // Everything gets its onDisable/onDestroy, as at a scene change, while the engine still runs.
    for (Scene* s : {state_->scene.get(), state_->survivors.get()})
        for (auto& o : s->objects()) state_->scheduleDestroy(*o);
    state_->sweep();
    state_->routines.clear();
    state_->scene.reset();
    state_->survivors.reset();
    if (currentEngine() == this) currentEngine() = nullptr;
}

Engine* Engine::current() { return currentEngine(); }

bool Engine::inFrame() const { return state_->inFrame; }

std::size_t Engine::nextServiceSlot() {
    static std::size_t next = 0;
    return next++;
}

void Engine::frame() {
    auto now = std::chrono::steady_clock::now();
    float real = std::chrono::duration<float>(now - state_->lastClock).count();
    state_->lastClock = now;
    float seconds = options_.fixedFrames ? options_.fixedFrameSeconds : std::min(real, options_.maxFrameSeconds);
    if (timer_) seconds = timer_(state_->frameCount, seconds);
    runFrame(seconds);
}

void Engine::frame(float unscaledSeconds) {
    state_->lastClock = std::chrono::steady_clock::now();
    runFrame(std::max(0.f, unscaledSeconds));
}

void Engine::runFrame(float unscaled) {
    State& s = *state_;
    if (s.inFrame) {
        Log::error("[scene] frame() called inside a frame; ignored");
        return;
    }
    s.inFrame = true;

    ++s.frameCount;
    s.unscaledDeltaTime = unscaled;
    s.deltaTime = unscaled * s.timeScale;
    s.unscaledTime += unscaled;
    s.time += s.deltaTime;

    // Components made since the last start pass start before the fixed steps, and those made
    // during a step before the next one: none meets fixedUpdate or a physics step unstarted.
    s.runStarts();
    s.fixedAccumulator += s.deltaTime;
    const double fixed = Time::fixedDeltaTime();
    for (Subsystem* sub : subsystems_) guardSubsystem("beginFixedSteps", [&] { sub->beginFixedSteps(); });
    while (s.timeScale > 0.f && s.fixedAccumulator + kFixedEpsilon >= fixed) {
        s.fixedAccumulator -= fixed;
        s.fixedTime += fixed;
        s.inFixedStep = true;
        runPass(s, kFixedUpdatePass, "fixedUpdate", &Component::fixedUpdate);
        for (Subsystem* sub : subsystems_) guardSubsystem("fixedStep", [&] { sub->fixedStep(float(fixed)); });
        s.inFixedStep = false;
        s.runStarts();
    }
    for (Subsystem* sub : subsystems_)
        guardSubsystem("endFixedSteps", [&] { sub->endFixedSteps(Time::fixedStepFraction()); });

    for (Subsystem* sub : subsystems_) guardSubsystem("pollInput", [&] { sub->pollInput(); });

    s.runStarts();
    runPass(s, kUpdatePass, "update", &Component::update);

    s.runDueCalls();
    s.resumeDue(false);

    runPass(s, kLateUpdatePass, "lateUpdate", &Component::lateUpdate);

    for (Subsystem* sub : subsystems_) guardSubsystem("render", [&] { sub->render(); });

    s.resumeDue(true);
    for (auto& d : s.delayedDestroys)
        if (GameObject* o = d.target.get(); o && d.due <= s.time) s.scheduleDestroy(*o);
    std::erase_if(s.delayedDestroys, [&](const State::DelayedDestroy& d) { return !d.target || d.due <= s.time; });
    s.sweep();
    if (s.preparing) guardSubsystem("prepareScene", [&] { s.prepareStep(options_.fixedFrames); });
    s.inFrame = false;
    if (s.pendingLoad) {
        auto request = std::move(*s.pendingLoad);
        s.pendingLoad.reset();
        s.performLoad(request);
    }
}

}  // namespace qv
