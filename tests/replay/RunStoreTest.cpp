#include "platform/scene/Log.h"
#include "replay/GhostRun.h"
#include "replay/RunStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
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
    RunStore store(data.path());
    ASSERT_TRUE(store.save("day-2027-01-03", sampleRun()));
    const std::filesystem::path file = data / "runs/day-2027-01-03.json";
    std::string bytes = readFile(file);
    // One vertex byte changed in the middle of the mesh: the checksum no longer agrees.
    const std::size_t mesh = bytes.find('"', bytes.find(':', bytes.find("\"mesh\"")) + 1) + 12;
    bytes[mesh] = bytes[mesh] == 'A' ? 'B' : 'A';
    writeFile(file, bytes);

    qv::Log::Capture log;
    EXPECT_FALSE(store.load("day-2027-01-03"));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(data / "runs/day-2027-01-03.json.damaged-1"));
    EXPECT_TRUE(log.contains("day-2027-01-03")) << log.text();
}

TEST(RunStoreTest, ASecondSaveKeepsTheFirstAsItsBackup) {
    TempFolder data;
    RunStore store(data.path());
    GhostRun first = sampleRun();
    ASSERT_TRUE(store.save("kept", first));
    GhostRun second = sampleRun();
    second.distance = 50.f;
    ASSERT_TRUE(store.save("kept", second));
    writeFile(data / "runs/kept.json", "{\"trunc");
    std::optional<GhostRun> loaded = store.load("kept");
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
            ASSERT_TRUE(store.save(RunStore::dayName(day), sampleRun()));
            ASSERT_TRUE(store.save(RunStore::dayName(day), sampleRun()));  // and a backup
        }
        ASSERT_TRUE(store.save("best", sampleRun()));
        ASSERT_TRUE(store.save("kept", sampleRun()));
        store.prune("2027-01-03");
        for (const char* day : {"2026-12-20", "2026-12-27"}) {
            EXPECT_FALSE(store.load(RunStore::dayName(day))) << day << (onDisk ? " on disk" : " in memory");
            if (onDisk) {
                EXPECT_FALSE(std::filesystem::exists(data / ("runs/day-" + std::string(day) + ".json.bak")));
            }
        }
        for (const char* name : {"day-2026-12-28", "day-2027-01-02", "day-2027-01-03", "best", "kept"})
            EXPECT_TRUE(store.load(name)) << name << (onDisk ? " on disk" : " in memory");
    }
}

}  // namespace
