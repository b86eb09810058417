#pragma once

#include "GameRegistry.h"
#include "Runtime.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ResourceFolder.h"
#include "platform/content/SceneCatalog.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/LocalLeaderboardService.h"
#include "platform/storage/Settings.h"
#include "platform/storage/SettingsStore.h"
#include "support/EngineFixture.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <string>

/// The game's own content, headless, with a fixed seed; the settings kept in `dataDir`, or in
/// memory when none is given.
inline RuntimeOptions realContent(const std::string& dataDir = {}) { return HeadlessGame::options(11, dataDir); }

/// A running engine on the small content of tests/fixtures/flow (scenes "Main" and "Game",
/// templates "PlayerPrefab", "LevelMaker", "SceneSwitcher"), with stored settings and a local
/// leaderboard in a fresh data folder.
class GameFixture : public EngineFixture {
protected:
    GameFixture() {
        registerAllComponents(qv::ComponentRegistry::global());
        engine().provide<qv::ResourceFolder>(&resources);
        catalog.load();
        catalog.install();
        settings = std::make_unique<qv::SettingsStore>(dataDir);
        engine().provide<qv::SettingsStore>(settings.get());
        leaderboard = std::make_unique<qv::LocalLeaderboardService>(dataDir / "leaderboard.json");
        engine().provide<qv::LeaderboardService>(leaderboard.get());
    }

    /// Loads a scene of the fixture content at once (outside a frame).
    void loadScene(const std::string& name) {
        qv::SceneManager::loadScene(name);
        qv::SceneManager::loadPendingNow();
    }
    /// What the data folder holds for the store now (a fresh read of its file).
    qv::SettingsStore savedSettings() const { return qv::SettingsStore(dataDir); }

    TempFolder dataFolder;
    std::filesystem::path dataDir = dataFolder.path();
    qv::ResourceFolder resources{QUIVVLE_TEST_FIXTURES "/flow"};
    qv::SceneCatalog catalog{resources};
    std::unique_ptr<qv::SettingsStore> settings;
    std::unique_ptr<qv::LocalLeaderboardService> leaderboard;
};
