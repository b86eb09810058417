/*
 * Puts a headless run together for tests: options() fills in the settings, the constructor
 * installs the backends, and start() loads a scene.
 */
#include "support/HeadlessGame.h"

#include "platform/input/InputSystem.h"

#include <stdexcept>
#include <utility>

RuntimeOptions HeadlessGame::options(std::uint32_t seed, const std::string& dataDir) {
    RuntimeOptions o;
    o.headless = true;
    o.seed = seed;
    o.dataDir = dataDir;
    o.inMemorySettings = dataDir.empty();
    return o;
}

HeadlessGame::HeadlessGame(RuntimeOptions options, const BackendOptions& backendOptions)
    : runtime(std::move(options)) {
    std::string error;
    if (!installBackends(runtime, backendOptions, backends, error)) throw std::runtime_error(error);
    // Has to follow installBackends, which fills in `backends`; before that there is no input
    // system to add to.
    backends.input->addSource(&input);
}

void HeadlessGame::start(const std::string& scene) {
    if (!runtime.startScene(scene)) throw std::runtime_error("no scene " + scene);
}
