#include "Backends.h"

#include "Runtime.h"
#include "autoplay/Autoplayer.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/input/GameSeeds.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ReplayInput.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInputSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SdlWindowDevice.h"
#include "platform/render/SoftwareDevice.h"
#include "platform/services/LocalAdsService.h"
#include "platform/ui/UiSystem.h"
#include "services/LeaderBoardRunSettings.h"

#include <memory>
#include <optional>
#include <vector>

bool installBackends(Runtime& runtime, const BackendOptions& options, Backends& out, std::string& error) {
    out.input = &runtime.own(std::make_unique<qv::InputSystem>());
    runtime.provide<qv::InputState>(&out.input->state());
    qv::ScriptedInput* script = nullptr;
    if (!options.inputScript.empty()) {
        std::unique_ptr<qv::ScriptedInput> loaded = qv::ScriptedInput::load(options.inputScript);
        if (!loaded) {
            error = "cannot use the input script " + options.inputScript + " (see the log)";
            return false;
        }
        script = &runtime.own(std::move(loaded));
        out.input->addSource(script);
    }
    // Watching a run plays its script in the game; while it plays, it alone drives the game.
    qv::ReplayInput& replay = runtime.own(std::make_unique<qv::ReplayInput>());
    out.input->addSource(&replay);
    if (options.autoplay) out.input->addSource(&runtime.own(std::make_unique<Autoplayer>()));
    if (options.window) out.input->addSource(&runtime.own(std::make_unique<qv::SdlInputSource>()));
    // Every run records the game being played, so that a record can be sent with the run that
    // made it; --record also writes the whole run to a file.
    std::unique_ptr<qv::InputRecorder> recorder = qv::InputRecorder::inMemory(runtime.seed());
    if (!options.recordFile.empty()) {
        std::string whyNot;
        recorder = qv::InputRecorder::open(options.recordFile, runtime.seed(), whyNot);
        if (!recorder) {
            error = "cannot record to " + options.recordFile + ": " + whyNot;
            return false;
        }
    }
    out.recorder = &runtime.own(std::move(recorder));
    out.recorder->listenTo(*out.input);
    runtime.own(std::make_unique<qv::GameSeeds>(runtime.seed(), out.recorder));
    // A record goes with the game that made it, and the settings it was played with.
    runtime.reports().setRunSource([recorder = out.recorder, &runtime] {
        return qv::LeaderboardService::Run{recorder->gameSeed(),
                                           LeaderBoardRunSettings::lines(runtime.settings()) + recorder->gameScript()};
    });
    // A kept run keeps how it was played, to be watched again.
    runtime.runs().setRunSource([recorder = out.recorder] {
        return RunBook::PlayedGame{recorder->gameSeed(), recorder->gameScript(), recorder->gameFirstFrame()};
    });
    out.ui = &runtime.own(std::make_unique<qv::UiSystem>());
    out.physics = &runtime.own(std::make_unique<qv::PhysicsWorld>());
    // Ads deliver their events in the input pass, after the user interface's clicks.
    runtime.provide<qv::AdsService>(
        &runtime.own(std::make_unique<qv::LocalAdsService>(qv::LocalAdsService::optionsFromEnvironment())));

    std::unique_ptr<qv::RenderDevice> device;
    std::string noWindow;
    const qv::Screen::Size frame = qv::Screen::frameForWindow(options.width, options.height);
    if (options.window) {
        qv::WindowOptions window;
        window.width = options.width;
        window.height = options.height;
        device = qv::makeSdlWindowDevice(window, noWindow);
    } else {
        device = std::make_unique<qv::NullDevice>(frame.width, frame.height);
    }
    if (!device) {
        error = "cannot open a window: " + noWindow + "; --headless plays without one";
        return false;
    }
    std::unique_ptr<qv::RenderDevice> offscreen;
    if (!options.window && options.offscreen) {
        offscreen = qv::makeSoftwareDevice(frame.width, frame.height);
        if (!offscreen) {
            error = "cannot make the offscreen surface (see the log)";
            return false;
        }
    }
    // The render system goes before its device (owned backends are freed in hand-in order).
    out.render = &runtime.own(std::make_unique<qv::RenderSystem>(*device));
    runtime.own(std::move(device));
    if (offscreen) out.screenshotDevice = &runtime.own(std::move(offscreen));
    out.ui->attach(*out.render);

    // A headless run plays a script on the screen it was recorded on (a window keeps its own,
    // and a script's positions are scaled to it): the devices take its size, so that each
    // frame's drawing keeps it, and the pixel ratio goes with it.
    std::vector<qv::RenderDevice*> scriptScreens;
    if (script && !options.window) scriptScreens = {&out.render->device(), out.screenshotDevice};
    const auto playScreen = [scriptScreens](qv::Screen::Shape screen) {
        if (screen == qv::Screen::shape()) return;
        for (qv::RenderDevice* d : scriptScreens)
            if (d) d->setViewportSize(screen.width, screen.height);
        qv::Screen::setSize(screen.width, screen.height);
        qv::Screen::setPixelRatio(screen.pixelRatio);
    };
    // The first scene loads on the screen of the first frame, as a game begun by a load did.
    if (!scriptScreens.empty())
        if (std::optional<qv::Screen::Shape> first = script->screenAt(0)) playScreen(*first);
    // A script's frames last what it says (1/60 s where it says nothing), in a window too; the
    // recording writes down what each frame lasted and the screen it was played on.
    runtime.engine().setFrameTimer([script, playScreen, scripted = !scriptScreens.empty(), &replay,
                                    recorder = out.recorder](int frame, float seconds) {
        if (script) seconds = script->frameSeconds(frame, 1.f / 60.f);
        if (scripted)
            if (std::optional<qv::Screen::Shape> screen = script->screenAt(frame)) playScreen(*screen);
        seconds = replay.frameSeconds(frame, seconds);
        recorder->frameScreen(frame, qv::Screen::shape());
        return recorder->frameStep(frame, seconds);
    });

    // Headless runs mix through SDL's dummy driver: clips still decode and mix, nobody hears them.
    if (std::unique_ptr<qv::AudioDevice> audio = qv::MixerAudioDevice::open(options.window ? nullptr : "dummy"))
        out.audio = &runtime.own(std::move(audio));

    return true;
}
