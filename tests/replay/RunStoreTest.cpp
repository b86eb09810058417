#include "platform/scene/Log.h"
#include "replay/GhostRun.h"
#include "replay/RunStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <future>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Three frames of a four-vertex jelly far along a level, its vertices off any 1/1024 grid.
GhostRun sampleRun() {
    GhostRun run;
    run.seed = 1465344526u;
    run.day = "2027-01-03";
    run.distance = 42.5f;
    run.flag = "canada_flag-png-square-xs";
    run.script = "scene Game\n10 down 1 2\n12 up 1 2\n";
    run.stepPhase = 0.0125;
    for (int f = 0; f < 3; ++f) {
        std::vector<qv::Vec3> world;
        for (int i = 0; i < 4; ++i)
            world.push_back({812.3377f + 0.1f * f + 0.7319f * std::cos(i * 1.3f), 2.0413f - 0.613f * i, 0.f});
        EXPECT_TRUE(run.addFrame(world));
    }
    return run;
}

TEST(GhostRunTest, AFrameIsKeptWithinAFractionOfAPixel) {
    GhostRun run;
    const std::vector<qv::Vec3> world = {{812.3377f, 2.0413f, 0.f}, {813.1f, 1.2222f, 0.f}, {811.77f, 3.5f, 0.f}};
    ASSERT_TRUE(run.addFrame(world));
    ASSERT_EQ(run.frameCount(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(run.frame(0)[i].x, world[i].x, GhostRun::kUnit / 2 + 1e-4f);
        EXPECT_NEAR(run.frame(0)[i].y, world[i].y, GhostRun::kUnit / 2 + 1e-4f);
    }
    EXPECT_FALSE(run.addFrame({{0.f, 0.f, 0.f}})) << "a frame of another jelly";
}

// What is read back draws exactly what was recorded: a ghost drawn from a stored run and one
// drawn from the run in memory are the same to the bit.
TEST(GhostRunTest, AStoredRunReadsBackToTheBit) {
    const GhostRun run = sampleRun();
    std::string why;
    std::optional<GhostRun> back = GhostRun::fromJson(nlohmann::json::parse(run.toJson().dump()), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->seed, run.seed);
    EXPECT_EQ(back->day, run.day);
    EXPECT_EQ(back->distance, run.distance);
    EXPECT_EQ(back->flag, run.flag);
    EXPECT_EQ(back->script, run.script);
    EXPECT_EQ(back->stepPhase, run.stepPhase);
    ASSERT_EQ(back->vertices.size(), run.vertices.size());
    for (std::size_t i = 0; i < run.vertices.size(); ++i) {
        EXPECT_EQ(back->vertices[i].x, run.vertices[i].x) << i;
        EXPECT_EQ(back->vertices[i].y, run.vertices[i].y) << i;
    }
}

TEST(GhostRunTest, ADocumentThatIsNotAWholeRunIsRefused) {
    const nlohmann::json good = sampleRun().toJson();
    const auto with = [&good](const char* key, nlohmann::json value) {
        nlohmann::json doc = good;
        doc[key] = std::move(value);
        return doc;
    };
    const nlohmann::json cases[] = {
        with("frames", 4),            // more frames than the mesh holds
        with("mesh", "AAAA"),         // bytes of no whole frame
        with("mesh", "not base64!"),  // not base64 at all
        with("vertexCount", 0),
        with("version", 2),
        with("seed", "1465344526"),
    };
    for (const nlohmann::json& doc : cases) {
        std::string why;
        EXPECT_FALSE(GhostRun::fromJson(doc, why)) << doc.dump().substr(0, 120);
        EXPECT_FALSE(why.empty());
    }
}

TEST(RunStoreTest, ADamagedRecordingIsSetAsideAndNotRaced) {
    TempFolder data;
    RunStore(data.path()).save("day-2027-01-03", sampleRun());
    const std::filesystem::path file = data / "runs/day-2027-01-03.json";
    std::string bytes = readFile(file);
    // One vertex byte changed in the middle of the mesh: the checksum no longer agrees.
    const std::size_t mesh = bytes.find('"', bytes.find(':', bytes.find("\"mesh\"")) + 1) + 12;
    bytes[mesh] = bytes[mesh] == 'A' ? 'B' : 'A';
    writeFile(file, bytes);

    qv::Log::Capture log;
    RunStore store(data.path());  // the next start of the game
    EXPECT_FALSE(store.load("day-2027-01-03"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(data / "runs/day-2027-01-03.json.damaged-1"));
    EXPECT_TRUE(log.contains("day-2027-01-03")) << log.text();
}

TEST(RunStoreTest, ASecondSaveKeepsTheFirstAsItsBackup) {
    TempFolder data;
    GhostRun first = sampleRun();
    GhostRun second = sampleRun();
    second.distance = 50.f;
    {
        RunStore store(data.path());
        store.save("kept", first);
        store.save("kept", second);
    }
    writeFile(data / "runs/kept.json", "{\"trunc");
    std::optional<GhostRun> loaded = RunStore(data.path()).load("kept");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->distance, first.distance);
}

// The day's best of the last seven days stays, and the record run and the kept run whatever
// their age; older days' runs go with their backups.
TEST(RunStoreTest, PruningKeepsTheLastSevenDaysAndTheRunsByName) {
    for (bool onDisk : {true, false}) {
        TempFolder data;
        RunStore store(onDisk ? data.path() : std::filesystem::path{});
        const char* days[] = {"2026-12-20", "2026-12-27", "2026-12-28", "2027-01-02", "2027-01-03"};
        for (const char* day : days) {
            store.save(RunStore::dayName(day), sampleRun());
            store.save(RunStore::dayName(day), sampleRun());  // and a backup
        }
        store.save("best", sampleRun());
        store.save("kept", sampleRun());
        store.prune("2027-01-03");
        for (const char* day : {"2026-12-20", "2026-12-27"}) {
            EXPECT_FALSE(store.load(RunStore::dayName(day))) << day << (onDisk ? " on disk" : " in memory");
            if (onDisk) {
                EXPECT_FALSE(std::filesystem::exists(data / ("runs/day-" + std::string(day) + ".json.bak")));
            }
        }
        for (const char* name : {"day-2026-12-28", "day-2027-01-02", "day-2027-01-03", "best", "kept"})
            EXPECT_TRUE(store.load(name)) << name << (onDisk ? " on disk" : " in memory");
        if (onDisk) {
            RunStore next(data.path());
            EXPECT_FALSE(next.load(RunStore::dayName("2026-12-27"))) << "the next start finds it gone too";
            EXPECT_TRUE(next.load(RunStore::dayName("2026-12-28")));
        }
    }
}

// The game saves at its end: the write runs beside the frames while the disk holds it back, and
// the game meanwhile reads the run it saved, never the file being written. The next start
// reads the old run whole until the new one has replaced it.
TEST(RunStoreTest, ASaveHeldUpByTheDiskHoldsUpNoFrameAndReadsAsTheNewRun) {
    TempFolder data;
    GhostRun first = sampleRun();
    GhostRun second = sampleRun();
    second.distance = 77.f;
    RunStore store(data.path());
    store.save("best", first);
    store.finishWrites();

    std::promise<void> diskFree;
    std::shared_future<void> free = diskFree.get_future().share();
    std::promise<void> held;
    std::atomic<bool> framesWentOn{false};
    store.setBeforeReplaceHook([&, free] {
        held.set_value();
        framesWentOn = free.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    });
    store.save("best", second);
    ASSERT_EQ(held.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    ASSERT_TRUE(store.load("best"));
    EXPECT_EQ(store.load("best")->distance, 77.f);
    ASSERT_TRUE(RunStore(data.path()).load("best"));
    EXPECT_EQ(RunStore(data.path()).load("best")->distance, first.distance);
    diskFree.set_value();
    store.finishWrites();
    EXPECT_TRUE(framesWentOn);
    ASSERT_TRUE(RunStore(data.path()).load("best"));
    EXPECT_EQ(RunStore(data.path()).load("best")->distance, 77.f);
}

// The game killed (SIGKILL) as it writes a run leaves the run before it whole; a game that quits
// right after its end, before the writer is done, still leaves the new run.
TEST(RunStoreTest, AGameKilledMidWriteKeepsTheOldRunAndOneThatQuitsKeepsTheNew) {
    const struct {
        const char* name;
        bool killed;
        float found;
    } cases[] = {{"killed before the new file replaces the old", true, 42.5f}, {"quit at once", false, 77.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder data;
        RunStore(data.path()).save("best", sampleRun());
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            {
                RunStore store(data.path());
                if (c.killed) store.setBeforeReplaceHook([] { raise(SIGKILL); });
                GhostRun further = sampleRun();
                further.distance = 77.f;
                store.save("best", further);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, c.killed) << "status " << status;
        qv::Log::Capture log;
        std::optional<GhostRun> run = RunStore(data.path()).load("best");
        ASSERT_TRUE(run) << log.text();
        EXPECT_EQ(run->distance, c.found);
        EXPECT_EQ(run->frameCount(), 3);
        EXPECT_FALSE(log.contains("damaged")) << log.text();
    }
}

}  // namespace
