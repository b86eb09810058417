#pragma once

#include "platform/content/ResourceFolder.h"
#include "platform/content/SceneCatalog.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Random.h"
#ifdef QUIVVLE_BOARD_CLIENT
#include "platform/services/BoardLeaderboardService.h"
#endif
#include "platform/services/LocalLeaderboardService.h"
#include "platform/services/QueuedLeaderboardService.h"
#include "platform/services/LocalShareService.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/SettingsStore.h"
#include "replay/RunBook.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

/// How one run is put together.
struct RuntimeOptions {
    /// Fixed 1/60 s frames; the caller picks null backends (no window, no sound device).
    bool headless = false;
    /// The content folder; empty: $QUIVVLE_CONTENT_DIR, else the one this build was made from.
    std::string contentDir;
    /// The data folder for stored settings; empty: $QUIVVLE_DATA_DIR, else the player's own.
    std::string dataDir;
    /// Keeps the settings in memory only (tests that must not touch any folder).
    bool inMemorySettings = false;
    /// The shared random generator's seed; none: one from the system.
    std::optional<std::uint32_t> seed;
    /// Every game of the run wears this theme (by its name) instead of a drawn one; empty: drawn.
    std::string theme;
    /// The day the day's level is drawn for ("YYYY-MM-DD", UTC); empty: $QUIVVLE_DATE, else the
    /// system clock's today.
    std::string date;
    /// The online board's address (http://HOST:PORT) records are sent to and shown from; empty:
    /// the local stand-in.
    std::string boardAddress;
};

/// The composition root of the game: the engine with its clocks, every component class, the
/// content folder with its scene list and builder, and the stored settings. Backends (physics,
/// rendering, input, user interface, audio) are made by app/ or a test and handed in, so the
/// same runtime serves the window, headless runs, tests and benchmarks.
///
/// One runtime at a time (there is one engine at a time).
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The content folder the options pick (option, then environment, then the build's own).
    static std::string contentRoot(const RuntimeOptions& options);

    /// The content folder with its scene list could be read (else logged).
    bool ready() const { return ready_; }
    const RuntimeOptions& options() const { return options_; }
    std::uint32_t seed() const { return seed_; }
    qv::Engine& engine() { return *engine_; }
    qv::ResourceFolder& resources() { return resources_; }
    const qv::SceneCatalog& scenes() const { return scenes_; }
    qv::SettingsStore& settings() { return *settings_; }
    /// The resolved data folder (settings, leaderboard, shared picture); empty when in memory.
    const std::filesystem::path& dataFolder() const { return dataFolder_.path(); }

    /// The level the next games are played on, and the runs kept to race and watch.
    RunBook& runs() { return *runs_; }
    /// The leaderboard the game reports to, which keeps what could not be sent yet.
    qv::QueuedLeaderboardService& reports() { return *reports_; }
    /// The online board, when one is configured and this build can reach it; else null.
#ifdef QUIVVLE_BOARD_CLIENT
    qv::BoardLeaderboardService* board() { return board_.get(); }
#endif

    /// A backend that takes part in the frame; the caller keeps it alive longer than the runtime.
    void addSubsystem(qv::Subsystem* subsystem) { engine_->addSubsystem(subsystem); }
    /// A service game or engine code finds through Engine::service<T>(); not owned.
    template <class T>
    void provide(T* service) { engine_->provide(service); }
    /// Takes ownership of a backend, provides it as a service and, when it is a Subsystem, adds
    /// it to the frame. Owned backends outlive the engine, so scene objects never outlive them;
    /// they then go in the order they were handed in, so hand in a user before what it uses
    /// (the render system before its device).
    template <class T>
    T& own(std::unique_ptr<T> backend) {
        T& ref = *backend;
        engine_->provide<T>(&ref);
        if constexpr (std::is_base_of_v<qv::Subsystem, T>) engine_->addSubsystem(&ref);
        owned_.push_back(std::shared_ptr<void>(std::move(backend)));
        return ref;
    }

    /// Loads the first scene at once; false (logged) when it is not in the list or has no file.
    bool startScene(const std::string& name);
    /// Runs frames until quit is requested, stop() says so or maxFrames have run (0: no limit).
    /// Returns the number of frames run.
    int run(int maxFrames, const std::function<bool()>& stop = {});

private:
    RuntimeOptions options_;
    std::uint32_t seed_;
    // Declared before the engine: backends go last, after every scene object.
    std::vector<std::shared_ptr<void>> owned_;
    std::unique_ptr<qv::Engine> engine_;
    qv::ResourceFolder resources_;
    qv::SceneCatalog scenes_;
    qv::DataFolder dataFolder_;
    std::unique_ptr<qv::SettingsStore> settings_;
    // The board file sits beside the settings; with settings in memory, the board is too.
    std::unique_ptr<qv::LocalLeaderboardService> leaderboard_;
#ifdef QUIVVLE_BOARD_CLIENT
    std::unique_ptr<qv::BoardLeaderboardService> board_;
#endif
    std::unique_ptr<qv::QueuedLeaderboardService> reports_;
    std::unique_ptr<RunBook> runs_;
    qv::LocalShareService share_;
    qv::Screen::State screen_;
    qv::Random::State random_;
    bool ready_ = false;
};
