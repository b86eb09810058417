#include "Runtime.h"

#include "GameRegistry.h"
#include "core/SettingsKeys.h"
#include "flow/SceneSwitcher.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"
#include "platform/ui/Notice.h"
#include "world/Themer.h"
#ifdef QUIVVLE_BOARD_CLIENT
#ifdef __EMSCRIPTEN__
#include "platform/services/FetchBoardConnection.h"
#else
#include "platform/services/HttpBoardConnection.h"
#endif
#endif

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>

namespace {

#ifdef QUIVVLE_BOARD_CLIENT
#ifdef QUIVVLE_BUILD_ID_TEXT
// The build a board checks runs with (the same as the board's own build of the game).
constexpr const char* kBuildId = QUIVVLE_BUILD_ID_TEXT;
#else
constexpr const char* kBuildId = "unknown";
#endif
#endif

#ifdef QUIVVLE_BOARD_CLIENT
// The browser reaches the board through the page; a native build speaks HTTP itself.
std::unique_ptr<qv::BoardConnection> boardConnectionTo(const std::string& address) {
#ifdef __EMSCRIPTEN__
    return std::make_unique<qv::FetchBoardConnection>(address);
#else
    return std::make_unique<qv::HttpBoardConnection>(address);
#endif
}
#endif

// What the player is told when progress did not reach the disk (the reason is in the log).
constexpr const char* kSaveFailedNotice = "Progress could not be saved";

qv::Engine::Options engineOptions(const RuntimeOptions& options) {
    qv::Engine::Options o;
    o.fixedFrames = options.headless;
    return o;
}

std::filesystem::path dataFolderFor(const RuntimeOptions& options) {
    return options.inMemorySettings ? std::filesystem::path{} : qv::DataFolder::resolve(options.dataDir);
}

// A day given by the options or the environment stands still (a headless run's frames do not
// follow the wall clock); a day that is not one is logged and today is played.
DayClock dayClockFor(const RuntimeOptions& options) {
    std::string day = options.date;
    if (const char* env = std::getenv("QUIVVLE_DATE"); day.empty() && env) day = env;
    if (day.empty()) return DayClock{};
    if (std::optional<DayClock> fixed = DayClock::fixedOn(day)) return *fixed;
    qv::Log::error("[runs] \"" + day + "\" is not a day (YYYY-MM-DD): playing today's level");
    return DayClock{};
}

std::unique_ptr<qv::SettingsStore> makeSettings(const std::filesystem::path& folder) {
    // No usable folder (logged): the game still runs, with settings that last this run only.
    return folder.empty() ? std::make_unique<qv::SettingsStore>() : std::make_unique<qv::SettingsStore>(folder);
}

}  // namespace

std::string Runtime::contentRoot(const RuntimeOptions& options) {
    if (!options.contentDir.empty()) return options.contentDir;
    if (const char* env = std::getenv("QUIVVLE_CONTENT_DIR"); env && *env) return env;
    return QUIVVLE_CONTENT_DIR;
}

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      seed_(options_.seed ? *options_.seed : std::random_device{}()),
      engine_(std::make_unique<qv::Engine>(engineOptions(options_))),
      resources_(contentRoot(options_)),
      scenes_(resources_),
      dataFolder_(dataFolderFor(options_)),
      settings_(makeSettings(dataFolder_.path())) {
    engine_->provide<qv::Random::State>(&random_);
    engine_->provide<qv::Screen::State>(&screen_);
    qv::Random::seed(seed_);
    Themer::forceTheme(Themer::themeNamed(options_.theme));
    registerAllComponents(qv::ComponentRegistry::global());
    engine_->provide<qv::ResourceFolder>(&resources_);
    engine_->provide<qv::SettingsStore>(settings_.get());
    settings_->setSaveFailedHandler([] { qv::Notice::show(kSaveFailedNotice); });
    if (!dataFolder_.path().empty()) engine_->provide<qv::DataFolder>(&dataFolder_);
    leaderboard_ = std::make_unique<qv::LocalLeaderboardService>(
        dataFolder().empty() ? dataFolder() : dataFolder() / "leaderboard.json",
        qv::LocalLeaderboardService::optionsFromEnvironment());
    // The board's set-up on the service side: the game reports hundredths of a metre.
    leaderboard_->setBoardFormat("QV_distance", {"Best distances", 2, " m"});
    // A record made before records were reported is on no board: the board shows the stored
    // record as the player's own best, in the same hundredths.
    leaderboard_->setPlayerBest("QV_distance", [store = settings_.get()]() -> std::optional<std::int64_t> {
        if (!store->hasKey(SettingsKeys::maxDistance.name)) return std::nullopt;
        return static_cast<std::int64_t>(store->getFloat(SettingsKeys::maxDistance.name, 0.f) * 100.f);
    });
#ifdef QUIVVLE_BOARD_CLIENT
    if (!options_.boardAddress.empty()) {
        board_ = std::make_unique<qv::BoardLeaderboardService>(
            boardConnectionTo(options_.boardAddress), kBuildId,
            qv::BoardLeaderboardService::loadOrMakeIdentity(dataFolder().empty() ? dataFolder()
                                                                                 : dataFolder() / "board-install.json"));
        engine_->addSubsystem(board_.get());
    }
#endif
    // Reports the board turns down wait in the data folder for the next sign-in.
    qv::LeaderboardService* online = nullptr;
#ifdef QUIVVLE_BOARD_CLIENT
    online = board_.get();
#endif
    qv::LeaderboardService& board = online ? *online : *leaderboard_;
    reports_ = std::make_unique<qv::QueuedLeaderboardService>(
        board, dataFolder().empty() ? dataFolder() : dataFolder() / "leaderboard-waiting.json");
    engine_->provide<qv::LeaderboardService>(reports_.get());
    // The browser page asks it for the game being played.
    engine_->provide<qv::QueuedLeaderboardService>(reports_.get());
    engine_->provide<qv::ShareService>(&share_);
    ready_ = scenes_.load();
    runs_ = std::make_unique<RunBook>(dataFolder(), dayClockFor(options_),
                                      scenes_.names().empty() ? std::string{} : scenes_.names().front());
    engine_->provide<RunBook>(runs_.get());
    engine_->addSubsystem(runs_.get());
#ifdef QUIVVLE_BOARD_CLIENT
    // A run watched from the board plays as Watch at a game's end plays the player's own: from
    // the scene its script began in, a fresh run's steps with no time gathered before them.
    if (board_)
        board_->setWatcher([runs = runs_.get()](const qv::BoardLeaderboardService::StoredRun& run) {
            runs->watch({run.seed, run.script});
            SceneSwitcher::Instance()->ChangeScene(runs->watchScene());
        });
#endif
    scenes_.install();
}

Runtime::~Runtime() {
    // Scene objects go first, while the settings, the content and the backends still exist.
    engine_.reset();
    // Writes made since the last explicit save reach the disk when the game ends.
    if (!dataFolder().empty()) settings_->save();
    for (std::shared_ptr<void>& backend : owned_) backend.reset();
}

bool Runtime::startScene(const std::string& name) {
    if (!scenes_.hasScene(name)) {
        qv::Log::error("[content] no scene \"" + name + "\" (not in scenes/scenes.json or no file)");
        return false;
    }
    qv::SceneManager::loadScene(name);
    return qv::SceneManager::loadPendingNow();
}

int Runtime::run(int maxFrames, const std::function<bool()>& stop) {
    int frames = 0;
    while ((maxFrames <= 0 || frames < maxFrames) && !engine_->quitRequested() && !(stop && stop())) {
        engine_->frame();
        ++frames;
    }
    return frames;
}
