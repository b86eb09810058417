#pragma once

#include <string>

class Runtime;

namespace qv {
class AudioDevice;
class InputRecorder;
class InputSystem;
class RenderDevice;
class PhysicsWorld;
class RenderSystem;
class UiSystem;
}  // namespace qv

/// Which backends a run uses: a window, or none (headless) drawing offscreen or nowhere.
struct BackendOptions {
    bool window = false;
    /// Headless only: keep an offscreen surface for screenshots (see Backends::screenshotDevice).
    bool offscreen = false;
    // The window's size in points, or the headless screen's in pixels; a headless screen outside
    // 4:3 to 21:9 is its frame (see Screen::frameForWindow), as a window's would be.
    int width = 1280;
    int height = 720;
    /// A pointer/key script to play (empty: none).
    std::string inputScript;
    /// Where to record the run's pointer and key events as a script (empty: nowhere).
    std::string recordFile;
    /// The game plays itself through the pointer (src/autoplay).
    bool autoplay = false;
};

/// The standard backends, owned by the runtime once installed.
struct Backends {
    qv::InputSystem* input = nullptr;
    qv::UiSystem* ui = nullptr;
    qv::PhysicsWorld* physics = nullptr;
    qv::RenderSystem* render = nullptr;
    /// Null when no sound device could open (logged): the game runs silent.
    qv::AudioDevice* audio = nullptr;
    /// Headless with `offscreen`: the software surface. Frames are drawn into a null device of
    /// the same size, since software drawing costs tens of milliseconds a frame; switch the
    /// render system to this one for the frame that is to be kept.
    qv::RenderDevice* screenshotDevice = nullptr;
    /// The run's recorder (of the game being played, and of the whole run with a record file),
    /// to be finished (and a file's failure told) when the run ends.
    qv::InputRecorder* recorder = nullptr;
};

/// Makes the input, user-interface, physics, rendering and sound backends and hands them
/// to the runtime in frame order (input before the user interface reads it). The app, the
/// scene tests and the benchmarks share this, so they all run the same game. Returns false
/// with a one-line reason when a backend cannot start (no window, unreadable script).
bool installBackends(Runtime& runtime, const BackendOptions& options, Backends& out, std::string& error);
