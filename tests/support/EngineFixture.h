#pragma once

#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"

#include <gtest/gtest.h>

#include <memory>

/// Base fixture for tests that need a running engine:
///  - an Engine with fixed 1/60 s frames and an empty scene named "Test";
///  - the shared random generator seeded with 1, so runs repeat;
///  - log() captures every log line from set-up to tear-down (the engine's included).
/// Derive from it (`class MyTest : public EngineFixture {}`) and call step(n) to run frames.
/// The engine goes in TearDown (every object's onDestroy runs then), so members of a derived
/// fixture outlive it; locals of a test body do not, so keep what onDestroy touches in members.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;
    void TearDown() override;

    /// Runs n frames of 1/60 s each.
    void step(int frames = 1);
    qv::Engine& engine() { return *engine_; }
    const qv::Log::Capture& log() const { return log_; }

private:
    qv::Log::Capture log_;  // first, so it hears the engine's tear-down
    std::unique_ptr<qv::Engine> engine_;
};
