#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace qv {

class Scene;

/// A piece of the engine that takes part in the frame (physics, input, rendering, ui, audio).
/// The engine calls the hooks at their places in the frame, in the order subsystems were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Once a frame, before its fixed steps (and before their fixedUpdate pass), whether or not
    /// a step runs: drawn poses go back to the simulated ones here.
    virtual void beginFixedSteps() {}
    /// One physics step of the fixed interval, after every component's fixedUpdate.
    virtual void fixedStep(float /*seconds*/) {}
    /// Once a frame, after its fixed steps; `fraction` is how far this frame lies between the
    /// last step and the next one (0 to 1).
    virtual void endFixedSteps(float /*fraction*/) {}
    /// Platform events into input state, then user-interface pointer events.
    virtual void pollInput() {}
    /// Draws the frame (world, then user interface).
    virtual void render() {}
    /// Called before the running scene's objects are destroyed by a scene load.
    virtual void sceneUnloading() {}
    /// Called once a load has woken the new scene's objects, before its first frame: what the
    /// subsystem would otherwise make on first use in that frame can be made here instead.
    virtual void sceneLoaded() {}
};

/// The frame loop and its clocks. One engine runs at a time; Engine::current() finds it.
class Engine {
public:
    struct State;
    struct Options {
        bool fixedFrames = false;          // headless: every frame lasts fixedFrameSeconds
        float fixedFrameSeconds = 1.f / 60.f;
        float maxFrameSeconds = 1.f / 3.f;  // cap on one frame's unscaled delta
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    /// Runs one frame in the documented order.
    void frame();
    /// Runs one frame that lasts exactly the given unscaled seconds (tests).
    void frame(float unscaledSeconds);
    /// Decides how long each frame() lasts, given the frame's number (counted from 0) and the
    /// length the clock or the fixed frames gave it: a script that says how long its frames
    /// lasted, or a recorder that rounds real frames to lengths it can write down. Null: as given.
    using FrameTimer = std::function<float(int frame, float seconds)>;
    void setFrameTimer(FrameTimer timer) { timer_ = std::move(timer); }
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    /// Registers a subsystem; the engine does not own it.
    void addSubsystem(Subsystem* s) { subsystems_.push_back(s); }
    /// Engine use: the clocks, scenes and schedules behind Time, SceneManager and the components.
    State& state() { return *state_; }
    const Options& options() const { return options_; }
    /// True while frame() runs.
    bool inFrame() const;

    /// Makes a service findable through service<T>() (null: none); the provider keeps it alive
    /// while it is provided.
    template <class T>
    void provide(T* service) {
        std::size_t slot = serviceSlot<T>();
        if (slot >= services_.size()) services_.resize(slot + 1, nullptr);
        services_[slot] = service;
    }
    /// A service provided by app/ or a test (physics world, renderer, input…), or null.
    template <class T>
    T* service() const {
        std::size_t slot = serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }
    /// Takes a service that is going away off the registry, unless another one replaced it.
    template <class T>
    void withdraw(const T* service) {
        if (this->service<T>() == service) provide<T>(nullptr);
    }
    /// The running engine's service, or null when no engine runs or it was given none: how code
    /// without an engine reference (components, content loading) finds the run's services.
    template <class T>
    static T* find() {
        Engine* engine = current();
        return engine ? engine->service<T>() : nullptr;
    }
    /// Withdraws a service from the running engine, if one runs (destructors of services).
    template <class T>
    static void withdrawFromCurrent(const T* service) {
        if (Engine* engine = current()) engine->withdraw(service);
    }

private:
    // Each service type's place in services_, handed out the first time the type is named.
    // Hashing a type_index hashes the type's name: building a jelly asked for the physics
    // world thousands of times.
    static std::size_t nextServiceSlot();
    template <class T>
    static std::size_t serviceSlot() {
        static const std::size_t slot = nextServiceSlot();
        return slot;
    }
    void runFrame(float unscaledSeconds);
    std::unique_ptr<State> state_;
    Options options_;
    bool quit_ = false;
    FrameTimer timer_;
    std::vector<Subsystem*> subsystems_;
    std::vector<void*> services_;
};

}  // namespace qv
