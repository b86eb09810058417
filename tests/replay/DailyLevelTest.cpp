#include "OnTheDay.h"
#include "flow/GameManager.h"
#include "platform/scene/Scene.h"
#include "replay/DailyButton.h"
#include "world/LevelMaker.h"
#include "world/Themer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Level {
    std::string pieces;  // every piece's name and place, in slot order
    std::string theme;
};

// What a player who presses Daily on the menu is given, on a run with its own seed.
Level dailyLevel(std::uint32_t runSeed, const std::string& day) {
    HeadlessGame game(onTheDay(day, runSeed));
    game.start("Main");
    Runtime& runtime = game.runtime;
    runtime.run(3);
    qv::findObjectOfType<DailyButton>()->ClickButton();
    runtime.run(300, [] {
        GameManager* manager = qv::findObjectOfType<GameManager>();
        return manager && manager->player();
    });
    Level level;
    LevelMaker* maker = qv::findObjectOfType<LevelMaker>();
    if (!maker || maker->pieces().empty()) {
        ADD_FAILURE() << "no level on " << day;
        return level;
    }
    for (const auto& piece : maker->pieces())
        level.pieces += piece->name() + "@" + std::to_string(piece->transform().position().x) + " ";
    level.theme = Themer::themeName(qv::findObjectOfType<Themer>()->theme);
    return level;
}

// Every player gets the same level and theme on a day, whatever their own run drew before;
// the next day brings another.
TEST(DailyLevelTest, EveryPlayerGetsTheSameLevelOnADay) {
    const Level one = dailyLevel(1, "2027-01-03");
    const Level other = dailyLevel(3141592, "2027-01-03");
    EXPECT_EQ(one.pieces, other.pieces);
    EXPECT_EQ(one.theme, other.theme);
    const Level tomorrow = dailyLevel(1, "2027-01-04");
    EXPECT_NE(tomorrow.pieces, one.pieces);
}

}  // namespace
