/*
 * Plays the player selection screen through its TouchArea: which jelly a release picks, what is
 * stored, which button shows, buying, selecting and dragging. Most tests write the record, points
 * and locks between boot and open, then place the camera and let AfterPointUp pick the jelly
 * nearest to it. The results are read back from the settings, the labels and the visible buttons.
 * In a full row of three the jellies stand at x 0, 2 and 4, and south-korea is the default player,
 * bought from the start.
 */
#include "SelectionFixture.h"

#include "core/SettingsKeys.h"
#include "flow/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "world/PointManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TouchAreaTest : public SelectionFixture {
protected:
    qv::Transform& camera() { return qv::Camera::main()->transform(); }
    // Takes the first object of that name, which must carry a Text. The question mark stands for
    // no such object and makes a comparison fail readably.
    std::string label(const char* objectName) {
        for (qv::GameObject* o : qv::allObjects())
            if (o->name() == objectName) return o->getComponent<qv::Text>()->text;
        return "?";
    }
    /// The names of the buttons that show, joined by "+".
    std::string buttons() const {
        // The names are tried in a fixed order, so the result can be compared as one string, and
        // two buttons showing at once would turn up as a joined name.
        std::string out;
        for (const char* name : {"SelectButton", "BuyButton", "DistanceLock"})
            if (shown(name)) out += std::string(out.empty() ? "" : "+") + name;
        return out;
    }
    /// Scrolls with the camera resting near x and picks there.
    void pickNear(float x) {
        // Moves the camera directly, without a drag. An x of 0, 2 or 4 picks the first, second or
        // third jelly.
        camera().setPosition({x, 0.f, -10.f});
        touch().AfterPointUp();
    }
};

TEST_F(TouchAreaTest, AFreshInstallOpensOnTheFirstJellyAndStoresItsPlace) {
    useFlags({"france", "south-korea", "spain"});
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(touch().selected(), nullptr);
    EXPECT_EQ(touch().selected()->name(), flag("france"));
    EXPECT_TRUE(settings().hasKey("cameraX"));
    // The fallback of -1 lies outside the tolerance, so a missing key cannot pass for a place near
    // 0.
    EXPECT_NEAR(settings().getFloat("cameraX", -1.f), 0.f, 0.05f);
    EXPECT_EQ(label("PlayerName"), "France");
}

TEST_F(TouchAreaTest, TheScreenReopensOnTheStoredPlace) {
    useFlags({"france", "south-korea", "spain"});
    ASSERT_NO_FATAL_FAILURE(boot());
    // Written before the scene opens, since the opening pick is what reads it.
    settings().setFloat("cameraX", 4.f);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(touch().selected()->name(), flag("spain"));
    EXPECT_NEAR(camera().position().x, 4.f, 0.01f);
}

TEST_F(TouchAreaTest, OfTwoEqualDistancesTheFirstFoundWinsAndEveryPickPushesDown) {
    useFlags({"france", "spain"});
    ASSERT_NO_FATAL_FAILURE(start());
    run(120);  // landed and settled
    std::vector<PlayerDataManager*> row = players();
    ASSERT_EQ(row.size(), 2u);
    // Both exactly 1 from the camera.
    row[0]->transform().setPosition({0.f, 0.f, 0.f});
    row[1]->transform().setPosition({2.f, 0.f, 0.f});
    camera().setPosition({1.f, 0.f, -10.f});
    touch().AfterPointUp();
    EXPECT_EQ(touch().selected(), &row[0]->gameObject());
    EXPECT_FLOAT_EQ(settings().getFloat("cameraX", -1.f), 0.f);
    // The camera goes to the jelly's x but keeps its own z of -10, its distance from the row.
    EXPECT_EQ(touch().cameraTarget(), qv::Vec3(0.f, 0.f, -10.f));

    // Two rounds on a jelly that is already selected: the push has to come with each release, not
    // just when the selection changes.
    for (int release = 0; release < 2; ++release) {
        SCOPED_TRACE(release);
        // Two seconds for the last push to die away, so that the height read next is one at rest.
        run(120);
        float rest = row[0]->transform().position().y;
        touch().AfterPointUp();  // the same jelly again
        float lowest = rest;
        // Follows the height for a third of a second and keeps the lowest value, because the jelly
        // springs back and a single reading could miss the dip.
        for (int f = 0; f < 20; ++f) {
            run(1);
            lowest = std::min(lowest, row[0]->transform().position().y);
        }
        // A resting jelly barely moves (0.1 mm); the push squashes it several centimetres.
        EXPECT_LT(lowest, rest - 0.03f);
    }
}

TEST_F(TouchAreaTest, TheButtonsShowWhatThePlayerNeeds) {
    useFlags({"france", "south-korea", "spain"});
    ASSERT_NO_FATAL_FAILURE(boot());
    settings().setFloat("maxDistance", 20.f);  // france and south-korea reached, spain not
    settings().setInt("points", 25);
    settings().setInt(flag("spain") + "Locked", 0);  // bought, yet short of its record
    ASSERT_NO_FATAL_FAILURE(open());
    // With a record of 20, x 2 is the default player, bought and reached; x 0 is reached but not
    // bought, so the points decide; x 4 is bought but asks for 30 m. One point short leaves the
    // buy button visible and merely turns off its clicks.
    const struct {
        const char* name;
        float x;
        int points;
        std::string shownButtons;
        bool buyClickable;
    } cases[] = {
        {"bought default player", 2.f, 25, "SelectButton", false},
        {"price lock, points at the cost", 0.f, 25, "BuyButton", true},
        {"price lock, one point short", 0.f, 24, "BuyButton", false},
        {"bought but below its record: the distance comes first", 4.f, 25, "DistanceLock", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PointManager::Instance()->points(c.points);
        // No frame runs between this pick and the checks, so the buttons and labels must be right
        // as soon as it returns.
        pickNear(c.x);
        EXPECT_EQ(buttons(), c.shownButtons);
        EXPECT_EQ(label("Price"), "-25");
        if (c.shownButtons == "BuyButton") {
            EXPECT_EQ(qv::find("BuyButton")->getComponent<qv::Button>()->interactable, c.buyClickable);
        }
    }
    // The last case left spain picked, and its goal is 30 m.
    EXPECT_EQ(label("Needed"), ">30m");
}

TEST_F(TouchAreaTest, BuyingAtExactlyTheCostLeavesNoPointsAndOffersTheSelectButton) {
    useFlags({"france", "south-korea"});
    ASSERT_NO_FATAL_FAILURE(boot());
    // A record of 100 puts the goals of 10 and 20 m behind the player, so the price is the one
    // lock left.
    settings().setFloat("maxDistance", 100.f);
    settings().setInt("points", 25);
    ASSERT_NO_FATAL_FAILURE(open());
    // The screen opens on france, which is not the default player and so has to be bought.
    ASSERT_EQ(buttons(), "BuyButton");
    qv::find("BuyButton")->getComponent<qv::Button>()->click();
    EXPECT_TRUE(log().contains("No Ad Support"));
    EXPECT_EQ(PointManager::Instance()->points(), 0);
    // The stored points are checked beside the live ones; the fallback of -1 tells a stored 0 from
    // a missing key.
    EXPECT_EQ(settings().getInt("points", -1), 0);
    EXPECT_EQ(settings().getInt(flag("france") + "Locked", -1), 0);
    // No new pick and no frame in between: the purchase itself changes the buttons.
    EXPECT_EQ(buttons(), "SelectButton");
}

TEST_F(TouchAreaTest, APurchaseThePointsDoNotCoverIsRefused) {
    useFlags({"france", "south-korea"});
    ASSERT_NO_FATAL_FAILURE(boot());
    settings().setFloat("maxDistance", 100.f);
    settings().setInt("points", 10);
    ASSERT_NO_FATAL_FAILURE(open());
    touch().BuyAction();  // a press the greyed button would not pass on
    EXPECT_TRUE(log().contains("[selection] france_flag-png-square-xs costs 25, points 10: not bought"));
    // A refusal changes nothing: the points stay at 10, no lock key is written and the player
    // remains locked.
    EXPECT_EQ(PointManager::Instance()->points(), 10);
    EXPECT_FALSE(settings().hasKey(flag("france") + "Locked"));
    EXPECT_TRUE(players()[0]->Locked);
}

TEST_F(TouchAreaTest, SelectingStoresTheNameAndTheGameWearsThatFlag) {
    useFlags({"france", "south-korea", "spain"});
    ASSERT_NO_FATAL_FAILURE(boot());
    settings().setFloat("maxDistance", 100.f);
    settings().setInt(flag("spain") + "Locked", 0);
    ASSERT_NO_FATAL_FAILURE(open());
    pickNear(4.f);
    ASSERT_EQ(buttons(), "SelectButton");
    qv::find("SelectButton")->getComponent<qv::Button>()->click();
    EXPECT_EQ(settings().getString("PlayerName", ""), flag("spain"));
    // The click does not switch scenes at once. This waits up to 300 frames, five seconds, and
    // stops as soon as the game is the active scene.
    for (int i = 0; i < 300 && qv::SceneManager::activeSceneName() != "Game"; ++i) run(1);
    ASSERT_EQ(qv::SceneManager::activeSceneName(), "Game");
    run(2);
    qv::GameObject* player = GameManager::Instance()->player();
    ASSERT_NE(player, nullptr);
    // The flag reaches the game through the stored name, so this covers the whole way from the
    // click to the texture.
    EXPECT_EQ(player->getComponent<qv::MeshRenderer>()->material()->getTexture("_MainTex")->name(), flag("spain"));
}

TEST_F(TouchAreaTest, DraggingLeftMovesTheCameraRightByTheWorldDistance) {
    useFlags({"france", "south-korea", "spain"});
    ASSERT_NO_FATAL_FAILURE(start());
    qv::Camera& cam = *qv::Camera::main();
    const float x0 = cam.transform().position().x;
    const qv::Vec3 from{900.f, 300.f, 0.f}, to{690.f, 320.f, 0.f};  // about 1.4 m on the row
    // Measured before the drag, while the camera is still, since moving it changes what a screen
    // point maps to. Taking from minus to makes a finger that goes left give a positive step, the
    // way the camera should go.
    const float worldStep = (cam.screenToWorldPoint(from) - cam.screenToWorldPoint(to)).x;
    ASSERT_GT(worldStep, 0.f);
    qv::UiPointerEvent e;
    e.position = {from.x, from.y};
    touch().onDrag(e);  // the first drag event only marks where the finger is
    EXPECT_FLOAT_EQ(cam.transform().position().x, x0);
    EXPECT_TRUE(touch().Dragging);
    e.position = {to.x, to.y};
    touch().onDrag(e);
    EXPECT_FLOAT_EQ(cam.transform().position().x, x0 + worldStep);
    run(10);  // no easing back while the finger is down
    EXPECT_FLOAT_EQ(cam.transform().position().x, x0 + worldStep);

    touch().onPointerUp(e);
    EXPECT_FALSE(touch().Dragging);
    // From about 1.4, south-korea at 2 is 0.6 away and france at 0 is 1.4 away.
    EXPECT_EQ(touch().selected()->name(), flag("south-korea"));  // the nearer to x 1.4
}

TEST_F(TouchAreaTest, AnEmptyFlagFolderSelectsNothingHidesTheButtonsAndSaysSoOnce) {
    useFlags({});
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(touch().selected(), nullptr);
    EXPECT_EQ(buttons(), "");
    // The opening has already tried to pick, so the single message counted below covers that
    // attempt and these three calls together.
    touch().AfterPointUp();
    touch().BuyAction();
    touch().SelectAction();
    EXPECT_EQ(log().count("[selection] no player in the scene to select"), 1);
    EXPECT_FALSE(settings().hasKey("PlayerName"));
}

}  // namespace
