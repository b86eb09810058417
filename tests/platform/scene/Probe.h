#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"

#include <functional>
#include <string>
#include <vector>

/// The order things happened in, as "<label>.<hook>" entries.
using Trace = std::vector<std::string>;

/// A component that writes every lifecycle hook it receives to a trace.
class Probe : public qv::Component {
    QV_COMPONENT(Probe)
public:
    Probe() = default;
    Probe(Trace* trace, std::string label) : trace_(trace), label_(std::move(label)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void note(const std::string& what) {
        if (trace_) trace_->push_back(label_ + "." + what);
    }
    int count(const std::string& what) const {
        int n = 0;
        for (auto& e : *trace_) n += e == label_ + "." + what;
        return n;
    }

private:
    Trace* trace_ = nullptr;
    std::string label_;
};

/// Writes the engine's own frame places (fixed step, input, render) to a trace.
class ProbeSubsystem : public qv::Subsystem {
public:
    explicit ProbeSubsystem(Trace* trace) : trace_(trace) {}
    void fixedStep(float) override { trace_->push_back("engine.fixedStep"); }
    void pollInput() override { trace_->push_back("engine.pollInput"); }
    void render() override { trace_->push_back("engine.render"); }
    void sceneUnloading() override { trace_->push_back("engine.sceneUnloading"); }

private:
    Trace* trace_;
};

/// A probe whose start, update and lateUpdate also run test code.
class Hooks : public Probe {
    QV_COMPONENT(Hooks)
public:
    using Probe::Probe;
    std::function<void(Hooks&)> onStart, onUpdate, onLateUpdate;

    void start() override {
        Probe::start();
        if (onStart) onStart(*this);
    }
    void update() override {
        Probe::update();
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override {
        Probe::lateUpdate();
        if (onLateUpdate) onLateUpdate(*this);
    }
};
