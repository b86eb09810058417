/*
 * Builds the engine before loading the scene into it, and destroys it in TearDown, so step() and
 * engine() must not be used after that.
 */
#include "support/EngineFixture.h"

#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"

EngineFixture::EngineFixture() {
    qv::Engine::Options options;
    options.fixedFrames = true;
    engine_ = std::make_unique<qv::Engine>(options);
    qv::SceneManager::loadEmpty("Test");
    qv::Random::seed(1);
}

EngineFixture::~EngineFixture() = default;

void EngineFixture::TearDown() { engine_.reset(); }

void EngineFixture::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->frame();
}
