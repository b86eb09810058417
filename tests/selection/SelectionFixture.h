#pragma once

#include "platform/scene/Log.h"
#include "platform/storage/SettingsStore.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"
#include "selection/PlayerDataManager.h"
#include "selection/TouchArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// The game's own content and backends, headless, with the flag folder holding only the
/// flags a test names (in a fresh temporary content folder that links to the real files).
class SelectionFixture : public ::testing::Test {
protected:
    ~SelectionFixture() override;

    /// Makes the content with these flags ("france" stands for france_flag-png-square-xs).
    void useFlags(const std::vector<std::string>& countries);
    /// Starts the runtime, with the settings in memory and the game's backends.
    void boot();
    /// Opens the scene and runs its first frames, so that the first pick has happened and the
    /// whole row stands.
    void open(const std::string& scene = "Customize");
    void start() {
        boot();
        open();
    }
    /// Ends the running game, settings and all, so that boot() can start a fresh one.
    void shutDown() { game_.reset(); }
    void run(int frames) { game_->runtime.run(frames); }

    qv::SettingsStore& settings() { return game_->runtime.settings(); }
    const qv::Log::Capture& log() const { return log_; }
    TouchArea& touch();
    /// The row's players in build order.
    std::vector<PlayerDataManager*> players() const;
    bool shown(const char* objectName) const;

    static std::string flag(const std::string& country) { return country + "_flag-png-square-xs"; }

private:
    qv::Log::Capture log_;
    TempFolder content_;
    std::unique_ptr<HeadlessGame> game_;
};
