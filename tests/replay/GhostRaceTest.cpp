#include "OnTheDay.h"
#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Time.h"
#include "replay/DailyButton.h"
#include "replay/RunKeeper.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kDay = "2027-01-03";

struct Frame {
    int index = 0;                 // the frame of play, from 0
    std::vector<qv::Vec3> player;  // the player's mesh in world units
    std::vector<qv::Vec2> ghost;   // the ghost's, when one is raced
    int ghostFrame = -1;
    bool ghostShown = false;
    float timeScale = 1.f;
};

struct Played {
    std::vector<Frame> frames;  // every frame of play the run keeper counted
    GhostRun recorded;          // what it recorded
    std::string log;            // the lines logged from the day's level on
};

std::vector<qv::Vec3> worldMesh(const qv::GameObject& player) {
    std::vector<qv::Vec3> out;
    for (const qv::Vec3& v : player.getComponent<qv::MeshFilter>()->mesh()->vertices())
        out.push_back(player.transform().transformPoint(v));
    return out;
}

// One player's try at the day's level in a fresh run with its own seed, on the data folder
// given: Daily from the menu, a rest, then a full pull (the game slows while it is held) and a
// flight, frame by frame as the run keeper counts frames of play.
Played playTheDay(const std::filesystem::path& data, std::uint32_t runSeed,
                  const std::function<void(Runtime&, int)>& beforeFrame = {}) {
    HeadlessGame headless(onTheDay(kDay, runSeed, data.string()));
    headless.start("Main");
    Runtime& runtime = headless.runtime;
    QueuedInput& pointer = headless.input;
    runtime.run(5);
    qv::findObjectOfType<DailyButton>()->ClickButton();
    qv::Log::Capture log;
    runtime.run(400, [] { return qv::findObjectOfType<RunKeeper>() && qv::findObjectOfType<RunKeeper>()->frames() > 0; });
    Played played;
    RunKeeper* keeper = qv::findObjectOfType<RunKeeper>();
    GameManager* game = qv::findObjectOfType<GameManager>();
    if (!keeper || !game || !game->player()) {
        ADD_FAILURE() << "the day's level did not start";
        return played;
    }
    const auto step = [&] {
        const int before = keeper->frames();
        if (beforeFrame) beforeFrame(runtime, before);
        runtime.run(1);
        if (keeper->frames() == before) return;
        Frame f;
        f.index = keeper->frames() - 1;
        f.player = worldMesh(*game->player());
        f.timeScale = qv::Time::timeScale();
        if (GhostJelly* ghost = keeper->ghost()) {
            f.ghostFrame = ghost->shownFrame();
            f.ghostShown = ghost->gameObject().activeInHierarchy();
            for (const qv::Vec3& v : ghost->gameObject().getComponent<qv::MeshFilter>()->mesh()->vertices())
                f.ghost.push_back(v.xy());
        }
        played.frames.push_back(f);
    };
    for (int i = 0; i < 90; ++i) step();
    const qv::Camera& camera = *qv::Camera::main();
    const qv::Vec3 at = game->player()->transform().position();
    const qv::Vec2 press = camera.worldToScreenPoint(at).xy();
    const qv::Vec2 drag = camera.worldToScreenPoint(at - qv::Vec3{2.5f, 3.f, 0.f}).xy();
    pointer.pointer(qv::RawInput::Kind::PointerDown, press);
    step();
    for (int k = 1; k <= 30; ++k) {
        pointer.pointer(qv::RawInput::Kind::PointerMove, press + (drag - press) * (static_cast<float>(k) / 30.f));
        step();
    }
    pointer.pointer(qv::RawInput::Kind::PointerUp, drag);
    for (int i = 0; i < 150; ++i) step();
    // Kept as the game's end keeps it: with the level's seed and day.
    played.recorded = keeper->run();
    played.recorded.seed = DayClock::seedOf(kDay);
    played.recorded.day = kDay;
    played.log = log.text();
    return played;
}

// The lines of a log without those that tell of the ghost itself.
std::string withoutGhostLines(const std::string& log) {
    std::istringstream lines(log);
    std::string line, out;
    while (std::getline(lines, line))
        if (line.find("[runs]") == std::string::npos) out += line + '\n';
    return out;
}

class GhostRaceTest : public ::testing::Test {
protected:
    TempFolder first, second, alone;
};

// The day's best run raced by another player on the same day: the ghost is drawn where the
// run's jelly was, frame for frame, through the rest, the slowed pull and the flight; and it
// touches nothing, so the player who plays the same as that run plays it exactly.
TEST_F(GhostRaceTest, TheGhostIsDrawnWhereTheRunWasFrameForFrame) {
    const Played best = playTheDay(first.path(), 1);
    ASSERT_GT(best.recorded.frameCount(), 200);
    RunStore(second.path()).save(RunStore::dayName(kDay), best.recorded);  // on disk once the store is gone

    const Played race = playTheDay(second.path(), 987654);
    ASSERT_EQ(race.frames.size(), best.frames.size());
    int slowed = 0, normal = 0;
    for (std::size_t k = 0; k < race.frames.size(); ++k) {
        const Frame& f = race.frames[k];
        ASSERT_EQ(f.index, best.frames[k].index);
        ASSERT_EQ(f.ghostFrame, f.index) << "no ghost, or out of step, in frame " << f.index;
        const qv::Vec2* kept = best.recorded.frame(f.index);
        for (std::size_t i = 0; i < f.ghost.size(); ++i) {
            ASSERT_EQ(f.ghost[i].x, kept[i].x) << "frame " << k << " vertex " << i;
            ASSERT_EQ(f.ghost[i].y, kept[i].y) << "frame " << k << " vertex " << i;
            // The recording is the jelly as it was drawn, to a fraction of a pixel.
            ASSERT_NEAR(kept[i].x, best.frames[k].player[i].x, GhostRun::kUnit);
            ASSERT_NEAR(kept[i].y, best.frames[k].player[i].y, GhostRun::kUnit);
        }
        // Nothing of the ghost reaches the player.
        for (std::size_t i = 0; i < f.player.size(); ++i) {
            ASSERT_EQ(f.player[i].x, best.frames[k].player[i].x) << "frame " << k;
            ASSERT_EQ(f.player[i].y, best.frames[k].player[i].y) << "frame " << k;
        }
        (f.timeScale < 1.f ? slowed : normal) += 1;
    }
    EXPECT_GT(slowed, 20) << "the pull's slow motion was not raced";
    EXPECT_GT(normal, 100);
    // The run flew: the ghost is not a jelly standing still.
    EXPECT_GT(best.frames.back().player[0].x - best.frames.front().player[0].x, 3.f);
}

// The same game with and without a ghost: the same log and the same files in the data folder.
TEST_F(GhostRaceTest, AGhostChangesNothingTheGameLogsOrKeeps) {
    const Played best = playTheDay(first.path(), 1);
    RunStore(second.path()).save(RunStore::dayName(kDay), best.recorded);  // on disk once the store is gone
    const Played raced = playTheDay(second.path(), 5);
    const Played solo = playTheDay(alone.path(), 5);
    EXPECT_NE(raced.log.find("[runs] racing the ghost"), std::string::npos) << raced.log.substr(0, 400);
    std::string racedLog = withoutGhostLines(raced.log), soloLog = withoutGhostLines(solo.log);
    // The folder's own name is in a line or two.
    const auto unnamed = [](std::string& log, const std::string& folder) {
        for (std::size_t at; (at = log.find(folder)) != std::string::npos;) log.replace(at, folder.size(), "DATA");
    };
    unnamed(racedLog, second.path().string());
    unnamed(soloLog, alone.path().string());
    EXPECT_EQ(racedLog, soloLog);
    for (const char* file : {"settings.json", "settings.json.bak", "leaderboard.json", "leaderboard-waiting.json"})
        EXPECT_EQ(readFile(second / file), readFile(alone / file)) << file;
}

// The Ghosts toggle (on the pause panel) turned off in the middle of a race: the ghost goes at
// once and the player plays on alone.
TEST_F(GhostRaceTest, TurningGhostsOffHidesTheGhostAtOnce) {
    const Played best = playTheDay(first.path(), 1);
    RunStore(second.path()).save(RunStore::dayName(kDay), best.recorded);  // on disk once the store is gone
    const Played race = playTheDay(second.path(), 5, [](Runtime& runtime, int frame) {
        if (frame == 60) runtime.settings().setInt(SettingsKeys::ghosts.name, 0);
    });
    ASSERT_GT(race.frames.size(), 100u);
    for (const Frame& f : race.frames) EXPECT_EQ(f.ghostShown, f.index < 60) << "frame " << f.index;
}

// A day's best that does not read back is set aside and the day is played alone.
TEST_F(GhostRaceTest, ADamagedDaysBestIsSetAsideAndTheDayPlaysAlone) {
    const Played best = playTheDay(first.path(), 1);
    RunStore(second.path()).save(RunStore::dayName(kDay), best.recorded);  // on disk once the store is gone
    const std::filesystem::path file = second / ("runs/day-" + std::string(kDay) + ".json");
    std::string bytes = readFile(file);
    bytes.resize(bytes.size() / 2);
    writeFile(file, bytes);
    const Played alone = playTheDay(second.path(), 5);
    ASSERT_EQ(alone.frames.size(), best.frames.size()) << "the game went on";
    EXPECT_EQ(alone.frames.back().ghostFrame, -1);
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged-1"));
}

}  // namespace
