#include "Backends.h"
#include "CommandLine.h"
#include "Runtime.h"
#include "platform/input/InputRecorder.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Log.h"
#include "platform/scene/Time.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DataFolderLock.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#ifdef __EMSCRIPTEN__
#include "browser/MainLoop.h"
#endif

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) { interrupted = 1; }

/// A wrong command line or missing content: one line on stderr, exit code 2.
int usageError(const std::string& message) {
    std::fprintf(stderr, "quivvle: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<CommandLine> line = parseCommandLine(argc, argv, error);
    if (!line) return usageError(error);
    if (line->help) {
        std::fputs(commandLineUsage().c_str(), stdout);
        return 0;
    }
#ifndef __EMSCRIPTEN__
    // A terminal flooded with every sprite and sound the game names hides the lines a player
    // needs; the browser's console is a developer's tool and keeps everything.
    if (!line->verbose) qv::Log::setEcho(qv::Log::Echo::NoticesAndErrors);
#endif
    // A folder asked for by name must hold the settings; running on with them in memory would
    // look like success while nothing is kept.
    if (!line->runtime.dataDir.empty() && qv::DataFolder::prepare(line->runtime.dataDir, error).empty())
        return usageError("cannot use the data folder " + line->runtime.dataDir + ": " + error);

    // From the moment the data folder is held, a stop asked for ends the game by its own path,
    // which lets the lock go; while the content loads, the run then plays no frame at all.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // One game per data folder, held until the end of main: the last of two games to quit
    // would otherwise write its progress over the other's. Taken before anything is written.
    std::optional<qv::DataFolderLock> lock;
    if (std::filesystem::path folder = qv::DataFolder::resolve(line->runtime.dataDir); !folder.empty()) {
        lock.emplace(folder);
        if (!lock->held()) return usageError(lock->whyNot());
        line->runtime.dataDir = folder.string();
    }

    if (!line->logFile.empty() && !qv::Log::openFile(line->logFile))
        return usageError("cannot write the log file " + line->logFile);
    if (line->logFrames) qv::Log::setFilePrefix([] { return std::to_string(qv::Time::frameCount()) + ": "; });

    std::string content = Runtime::contentRoot(line->runtime);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(content + "/scenes/scenes.json", ec))
        return usageError("no content folder at " + content + " (it needs scenes/scenes.json)");

    auto owned = std::make_unique<Runtime>(line->runtime);
    Runtime& runtime = *owned;
    if (!runtime.ready()) return usageError("the scene list in " + content + " cannot be used");
    std::string scene = line->scene;
    if (scene.empty() && !runtime.scenes().names().empty()) scene = runtime.scenes().names().front();
    if (!runtime.scenes().hasScene(scene)) return usageError("no scene \"" + scene + "\"");

    BackendOptions backendOptions;
    backendOptions.window = !line->runtime.headless;
    backendOptions.offscreen = !line->screenshotFile.empty();
    backendOptions.inputScript = line->inputFile;
    backendOptions.recordFile = line->recordFile;
    backendOptions.autoplay = line->autoplay;
    backendOptions.width = line->width;
    backendOptions.height = line->height;
    Backends backends;
    if (!installBackends(runtime, backendOptions, backends, error)) return usageError(error);
    qv::RenderSystem& render = *backends.render;

    qv::Log::notice("quivvle: start scene=" + scene + (line->runtime.headless ? " headless" : " window") +
                  " seed=" + std::to_string(runtime.seed()));
#ifdef __EMSCRIPTEN__
    // The first scene loads on the page's screen, as every later one does (and a replay of
    // the game begun there).
    readPixelRatio();
#endif
    if (!runtime.startScene(scene)) return usageError("scene \"" + scene + "\" could not be loaded");
#ifdef __EMSCRIPTEN__
    // The page runs the frames; the runtime lives on after main returns.
    runInBrowser(std::move(owned));
    return 0;
#endif
    int maxFrames = line->frames > 0 ? line->frames : (line->runtime.headless ? kHeadlessFrameCap : 0);
    int frames = runtime.run(maxFrames, [] { return interrupted != 0; });
    qv::Log::notice("quivvle: ran " + std::to_string(frames) + " frames");
    if (!line->screenshotFile.empty()) {
        // Drawn again from the state the last frame left: nothing has moved since.
        if (backends.screenshotDevice) render.setDevice(*backends.screenshotDevice);
        render.requestScreenshot(line->screenshotFile);
        render.render();
        if (!render.screenshotWritten()) return usageError("cannot write the screenshot " + line->screenshotFile);
    }
    // A recording that lost events plays back another run: a file asked for and not written.
    if (std::string whyNot; backends.recorder && !backends.recorder->finish(whyNot))
        return usageError("the recording " + line->recordFile + " is incomplete: " + whyNot);
    qv::Log::closeFile();
    return 0;
}
