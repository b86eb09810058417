/*
 * Plays the players screen through its touch handlers and buttons: where it opens, which jelly a
 * release picks, which buttons show, buying, selecting, dragging and gliding. Most tests name
 * their flags, boot, write the stored settings and only then open the scene, so that it starts
 * from them. The flags stand 2 apart from x 0 in the order named, which is how a camera x is
 * turned into an expected flag. Tests with several cases either boot afresh for each or carry
 * state from one to the next on purpose.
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
#include "selection/BuyPrompt.h"
#include "world/PointManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class TouchAreaTest : public SelectionFixture {
protected:
    qv::Transform& camera() { return qv::Camera::main()->transform(); }
    std::string label(const char* objectName) {
        for (qv::GameObject* o : qv::allObjects())
            if (o->name() == objectName) return o->getComponent<qv::Text>()->text;
        return "?";
    }
    /// The names of the buttons that show, joined by "+".
    std::string buttons() const {
        std::string out;
        // The fixed order makes the joined string comparable; two buttons showing at once would
        // read "SelectButton+BuyButton" and fail a check for either.
        for (const char* name : {"SelectButton", "BuyButton", "DistanceLock"})
            if (shown(name)) out += std::string(out.empty() ? "" : "+") + name;
        return out;
    }
    // The whole text has to match, line breaks included.
    static bool shownText(qv::GameObject& root, const std::string& text) {
        for (qv::Text* t : root.getComponentsInChildren<qv::Text>())
            if (t->text == text) return true;
        return false;
    }
    qv::Button& promptButton(const char* name) {
        qv::GameObject* prompt = BuyPrompt::current();
        EXPECT_NE(prompt, nullptr);
        qv::Transform* button = prompt->transform().find("Card")->find(name);
        EXPECT_NE(button, nullptr);
        return *button->gameObject().getComponent<qv::Button>();
    }
    /// A finger pressed at x 1000 that moves `pixelsPerFrame` to the left (right when
    /// negative) for `frames` frames, rests `restFrames` and lifts.
    void swipe(float pixelsPerFrame, int frames, int restFrames) {
        // The drag event at the press point only marks the finger's place. After that each frame
        // runs before the finger moves, so the speed is measured over real frames: 60 px for 6
        // frames takes the finger from x 1000 to 640.
        qv::UiPointerEvent e;
        e.position = {1000.f, 300.f};
        touch().onPointerDown(e);
        touch().onDrag(e);
        for (int f = 0; f < frames; ++f) {
            run(1);
            e.position.x -= pixelsPerFrame;
            touch().onDrag(e);
        }
        if (restFrames > 0) run(restFrames);  // run(0) would run on without end
        touch().onPointerUp(e);
    }
    /// The x of the jelly nearest to the camera now.
    float nearestJellyX() {
        // The strict comparison keeps the earlier player of the row when two are equally near.
        float best = 1e9f, x = 0.f;
        for (PlayerDataManager* p : players()) {
            float d = std::abs(p->transform().position().x - camera().position().x);
            if (d < best) best = d, x = p->transform().position().x;
        }
        return x;
    }
    /// Scrolls with the camera resting near x and picks there.
    void pickNear(float x) {
        // The pick goes by the camera's place, so the camera is moved first. No frame runs in
        // between that could ease it away.
        camera().setPosition({x, 0.f, -10.f});
        touch().AfterPointUp();
    }
};

TEST_F(TouchAreaTest, WithNoStoredPlaceTheScreenOpensOnTheWornFlagAndStoresItsPlace) {
    const struct {
        const char* name;
        const char* worn;  // the stored player; null: none stored, the game wears south-korea
        const char* opensOn;
        float x;
        const char* shownName;
    } cases[] = {
        {"fresh install: the flag the game starts with", nullptr, "south-korea", 4.f, "South Korea"},
        {"a chosen flag", "sweden", "sweden", 8.f, "Sweden"},
        {"a stored player the row lacks", "atlantis", "argentina", 0.f, "Argentina"},
    };
    // The places are argentina 0, france 2, south-korea 4, spain 6 and sweden 8, which gives the x
    // of each case.
    useFlags({"argentina", "france", "south-korea", "spain", "sweden"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(boot());
        // Written between boot() and open(), because the scene looks for the worn player as it
        // opens.
        if (c.worn) settings().setString("PlayerName", flag(c.worn));
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_NE(touch().selected(), nullptr);
        EXPECT_EQ(touch().selected()->name(), flag(c.opensOn));
        // There from the first frame on, not eased to from the far end of the row.
        EXPECT_NEAR(camera().position().x, c.x, 0.01f);
        // The default of -1 is no place in the row, so a missing key cannot pass for argentina's
        // 0.
        EXPECT_NEAR(settings().getFloat("cameraX", -1.f), c.x, 0.05f);
        EXPECT_EQ(label("PlayerName"), c.shownName);
        shutDown();
    }
}

TEST_F(TouchAreaTest, TheScreenReopensOnTheStoredPlaceWhereverTheWornFlagIs) {
    const struct {
        float stored;
        const char* opensOn;
    } cases[] = {{4.f, "spain"}, {0.f, "france"}};  // a stored 0 is a place too
    // Here the row is france 0, south-korea 2, spain 4. No player is stored, so a screen that
    // ignored the stored place would open on the default south-korea in both cases.
    useFlags({"france", "south-korea", "spain"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opensOn);
        ASSERT_NO_FATAL_FAILURE(boot());
        settings().setFloat("cameraX", c.stored);
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_EQ(touch().selected()->name(), flag(c.opensOn));
        EXPECT_NEAR(camera().position().x, c.stored, 0.01f);
        shutDown();
    }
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
    // Only x follows the jelly; the target keeps the camera's height and its depth of -10.
    EXPECT_EQ(touch().cameraTarget(), qv::Vec3(0.f, 0.f, -10.f));

    for (int release = 0; release < 2; ++release) {
        SCOPED_TRACE(release);
        // Lets the last push die out, so that the rest height is read from a jelly that lies
        // still.
        run(120);
        float rest = row[0]->transform().position().y;
        touch().AfterPointUp();  // the same jelly again
        float lowest = rest;
        for (int f = 0; f < 20; ++f) {
            run(1);
            lowest = std::min(lowest, row[0]->transform().position().y);
        }
        // A resting jelly barely moves (0.1 mm); the push squashes it several centimetres.
        EXPECT_LT(lowest, rest - 0.03f);
    }
}

TEST_F(TouchAreaTest, TheButtonsShowWhatThePlayerNeeds) {
    useFlags({"france", "south-korea", "spain", "sweden"});
    ASSERT_NO_FATAL_FAILURE(boot());
    // A record of 15 lies between what france asks and what the other three ask, so one row gives
    // both kinds of lock.
    settings().setFloat("maxDistance", 15.f);  // france reached; south-korea, spain and sweden not
    settings().setInt("points", 25);
    settings().setInt(flag("spain") + "Locked", 0);  // bought, yet short of its record
    ASSERT_NO_FATAL_FAILURE(open());
    const struct {
        const char* name;
        float x;
        int points;
        std::string shownButtons;
        bool buyClickable;
    } cases[] = {
        {"the default player, worn, short of its record", 2.f, 25, "DistanceLock", false},
        {"price lock, points at the cost", 0.f, 25, "BuyButton", true},
        {"price lock, one point short", 0.f, 24, "BuyButton", false},
        {"bought but short of its record: the distance still holds it", 4.f, 25, "DistanceLock", false},
        {"neither bought nor at its record: the distance comes first", 6.f, 25, "DistanceLock", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the pick, so that the buttons it shows are judged by this case's points.
        PointManager::Instance()->points(c.points);
        pickNear(c.x);
        EXPECT_EQ(buttons(), c.shownButtons);
        EXPECT_EQ(label("Price"), "-25");
        // Whether the button can be clicked matters only while it shows; the other cases' false is
        // not checked.
        if (c.shownButtons == "BuyButton") {
            EXPECT_EQ(qv::find("BuyButton")->getComponent<qv::Button>()->interactable, c.buyClickable);
        }
    }
    // Still the text of the last case, sweden at x 6.
    EXPECT_EQ(label("Needed"), ">40m");
}

TEST_F(TouchAreaTest, BuyAsksFirstAndOnlyTheConfirmedPurchaseTakesTheStars) {
    useFlags({"france", "south-korea"});
    ASSERT_NO_FATAL_FAILURE(boot());
    // Far enough for france, which leaves the price as the only lock.
    settings().setFloat("maxDistance", 100.f);
    settings().setInt("points", 25);
    ASSERT_NO_FATAL_FAILURE(open());
    pickNear(0.f);
    ASSERT_EQ(buttons(), "BuyButton");

    const struct {
        const char* answer;  // the prompt's button pressed
        bool bought;
    } cases[] = {{"Cancel", false}, {"Buy", true}};
    // The order matters: Cancel must leave the 25 points and the lock as they were, or the second
    // round would have nothing to buy. Both rounds run in the same game.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        qv::find("BuyButton")->getComponent<qv::Button>()->click();
        run(1);
        qv::GameObject* prompt = BuyPrompt::current();
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(shownText(*prompt, "Buy France\nfor 25 stars?"));
        // Asking takes nothing yet.
        EXPECT_EQ(PointManager::Instance()->points(), 25);
        EXPECT_FALSE(settings().hasKey(flag("france") + "Locked"));
        EXPECT_EQ(log().count("playSound: chime"), 0);

        promptButton(c.answer).click();
        run(1);
        EXPECT_EQ(BuyPrompt::current(), nullptr);
        EXPECT_EQ(PointManager::Instance()->points(), c.bought ? 0 : 25);
        EXPECT_EQ(settings().getInt("points", -1), c.bought ? 0 : 25);
        // A stored 0 means bought. The default -1 tells that apart from a key that was never
        // written, as after Cancel.
        EXPECT_EQ(settings().getInt(flag("france") + "Locked", -1), c.bought ? 0 : -1);
        EXPECT_EQ(buttons(), c.bought ? "SelectButton" : "BuyButton");
        // The sparkle and its chime come with the purchase, not with the question.
        EXPECT_EQ(log().count("playSound: chime"), c.bought ? 1 : 0);
        EXPECT_EQ(log().count("No Ad Support"), c.bought ? 1 : 0);
    }
}

TEST_F(TouchAreaTest, APurchaseThePointsDoNotCoverIsRefused) {
    useFlags({"france", "south-korea"});
    ASSERT_NO_FATAL_FAILURE(boot());
    settings().setFloat("maxDistance", 100.f);
    settings().setInt("points", 10);
    ASSERT_NO_FATAL_FAILURE(open());
    pickNear(0.f);
    // The prompt opens even with too few points, and it is there at once, without a frame in
    // between. The refusal has to leave points, key and lock as they were.
    touch().BuyAction();  // a press the greyed button would not pass on
    promptButton("Buy").click();
    EXPECT_TRUE(log().contains("[selection] france_flag-png-square-xs costs 25, points 10: not bought"));
    EXPECT_EQ(PointManager::Instance()->points(), 10);
    EXPECT_FALSE(settings().hasKey(flag("france") + "Locked"));
    // The first player of the row is france, the one picked at x 0.
    EXPECT_TRUE(players()[0]->Locked);
    EXPECT_EQ(log().count("playSound: chime"), 0);
}

TEST_F(TouchAreaTest, SelectingStoresTheNameAndTheGameWearsThatFlag) {
    useFlags({"france", "south-korea", "spain"});
    ASSERT_NO_FATAL_FAILURE(boot());
    settings().setFloat("maxDistance", 100.f);
    // Bought, and with its record reached: both are needed before SelectButton shows.
    settings().setInt(flag("spain") + "Locked", 0);
    ASSERT_NO_FATAL_FAILURE(open());
    pickNear(4.f);
    ASSERT_EQ(buttons(), "SelectButton");
    qv::find("SelectButton")->getComponent<qv::Button>()->click();
    EXPECT_EQ(settings().getString("PlayerName", ""), flag("spain"));
    // The change of scene takes a number of frames; the limit ends the wait if it never comes, and
    // the check below then fails.
    for (int i = 0; i < 300 && qv::SceneManager::activeSceneName() != "Game"; ++i) run(1);
    ASSERT_EQ(qv::SceneManager::activeSceneName(), "Game");
    run(2);
    qv::GameObject* player = GameManager::Instance()->player();
    ASSERT_NE(player, nullptr);
    // Follows the choice through to the other scene: the stored name must end up as the texture on
    // the player's mesh.
    EXPECT_EQ(player->getComponent<qv::MeshRenderer>()->material()->getTexture("_MainTex")->name(), flag("spain"));
}

TEST_F(TouchAreaTest, DraggingLeftMovesTheCameraRightByTheWorldDistance) {
    useFlags({"france", "south-korea", "spain"});
    ASSERT_NO_FATAL_FAILURE(boot());
    settings().setFloat("cameraX", 0.f);  // on france
    ASSERT_NO_FATAL_FAILURE(open());
    qv::Camera& cam = *qv::Camera::main();
    const float x0 = cam.transform().position().x;
    const qv::Vec3 from{900.f, 300.f, 0.f}, to{690.f, 320.f, 0.f};  // about 1.4 m on the row
    // Taken before any drag, because screen points turn into world points through the camera's
    // present place. The finger goes left, so from minus to is positive, and the camera must go
    // right by that much.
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

    // With the camera at about 1.4, france at 0 is 1.4 away and south-korea at 2 only 0.6, so the
    // release picks south-korea.
    touch().onPointerUp(e);
    EXPECT_FALSE(touch().Dragging);
    EXPECT_EQ(touch().selected()->name(), flag("south-korea"));  // the nearer to x 1.4
}

TEST_F(TouchAreaTest, AnEmptyFlagFolderSelectsNothingHidesTheButtonsAndSaysSoOnce) {
    useFlags({});
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_EQ(touch().selected(), nullptr);
    EXPECT_EQ(buttons(), "");
    // Each of these meets an empty selection. The message counted below was already due when the
    // scene opened, and repeating the actions must not add another.
    touch().AfterPointUp();
    touch().BuyAction();
    touch().SelectAction();
    EXPECT_EQ(log().count("[selection] no player in the scene to select"), 1);
    EXPECT_FALSE(settings().hasKey("PlayerName"));
}

TEST_F(TouchAreaTest, AFlickGlidesOnAndSettlesOnTheNearestFlagWhereItStops) {
    const std::vector<std::string> row = {"argentina", "australia", "austria", "bangladesh", "belgium", "brazil",
                                          "canada", "chile", "china", "colombia", "denmark", "finland"};
    useFlags(row);  // x 0 to 22
    // The same speeds give the other two ranges. Six frames of 60 px are 360 px, or 2.4 m at 150
    // px to the metre. Held still there, the nearest flag is the one at 2. Dragged the other way,
    // the camera lifts at about -2.4 and the nearest is the first flag, at 0.
    const struct {
        const char* name;
        float pixelsPerFrame;
        int restFrames;
        bool glides;
        float minX, maxX;  // where the pick lands
    } cases[] = {
        // 60 px a frame is 3,600 px/s, about 24 m/s: the lift is at 2.4 m, the glide goes on ~11 m.
        {"a flick", 60.f, 0, true, 8.f, 20.f},
        {"the same drag, the finger still before the lift", 60.f, 10, false, 1.9f, 2.1f},
        {"a flick off the start of the row", -60.f, 0, true, -0.1f, 0.1f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(boot());
        // Starts each case on argentina; with nothing stored, the screen would open on the worn
        // flag or its fallback.
        settings().setFloat("cameraX", 0.f);
        ASSERT_NO_FATAL_FAILURE(open());
        run(60);
        swipe(c.pixelsPerFrame, 6, c.restFrames);
        const float lift = camera().position().x;
        EXPECT_EQ(touch().gliding(), c.glides);
        if (c.glides) {
            EXPECT_EQ(touch().selected()->name(), flag("argentina"));  // the pick waits for the glide
            // Nothing to buy or select until the row settles on a player.
            EXPECT_EQ(buttons(), "");
            run(10);
            if (c.pixelsPerFrame > 0.f) {
                EXPECT_GT(camera().position().x, lift + 1.f);
            }
            // Keeps the leftmost place the camera reaches during the glide, since the end alone
            // would not show an overrun that came back.
            float lowest = camera().position().x;
            for (int f = 0; f < 300 && touch().gliding(); ++f) {
                run(1);
                lowest = std::min(lowest, camera().position().x);
            }
            ASSERT_FALSE(touch().gliding());
            // Nothing lies before the first flag: a glide there ends at once instead of running on.
            EXPECT_GT(lowest, std::min(lift, 0.f) - 0.5f);
        }
        EXPECT_FALSE(touch().Dragging);
        // The target is set by the pick at once, while the camera still needs frames to get there.
        const float picked = touch().cameraTarget().x;
        EXPECT_GE(picked, c.minX);
        EXPECT_LE(picked, c.maxX);
        // Settled as a release does: the nearest flag, and the camera eases on to it.
        EXPECT_NEAR(picked, nearestJellyX(), 0.01f);
        EXPECT_NEAR(settings().getFloat("cameraX", -1.f), picked, 0.01f);
        EXPECT_NE(buttons(), "");
        run(120);
        EXPECT_NEAR(camera().position().x, picked, 0.05f);
        shutDown();
    }
}

TEST_F(TouchAreaTest, AFingerThatLandsMidGlideHoldsTheRowAndItsLiftPicksThere) {
    useFlags({"argentina", "australia", "austria", "bangladesh", "belgium", "brazil", "canada", "chile"});
    ASSERT_NO_FATAL_FAILURE(boot());
    settings().setFloat("cameraX", 0.f);
    ASSERT_NO_FATAL_FAILURE(open());
    swipe(60.f, 6, 0);
    // Short enough that the glide is still under way when the finger lands.
    run(8);
    ASSERT_TRUE(touch().gliding());
    qv::UiPointerEvent e;
    e.position = {600.f, 300.f};
    touch().onPointerDown(e);
    EXPECT_FALSE(touch().gliding());
    // Read after the press, which ends the glide. Twenty frames with the finger down must neither
    // carry it on nor ease the camera to a flag.
    const float held = camera().position().x;
    run(20);
    EXPECT_FLOAT_EQ(camera().position().x, held);
    // Lifts without having moved, so there is no speed for a new glide and the pick comes at once.
    touch().onPointerUp(e);
    EXPECT_NEAR(touch().cameraTarget().x, nearestJellyX(), 0.01f);
}

// Frames come at 60 a second and physics steps at 50: a camera moved only on steps would stand
// still on every sixth frame of the snap, a stutter the eye catches.
TEST_F(TouchAreaTest, TheCameraMovesOnEveryFrameOfASnapOrAGlideUntilItArrives) {
    struct Case {
        const char* name;
        float pixelsPerFrame;
        int frames, restFrames;
    };
    // The slow drag covers 200 px, about 1.3 m, and the rest before the lift rules out a glide.
    // The camera then has some 0.7 m to ease to the flag at 2, which is the snap.
    const Case cases[] = {{"a slow drag, held still, then let go", 20.f, 10, 10}, {"a flick", 60.f, 6, 0}};
    useFlags({"argentina", "australia", "austria", "bangladesh", "belgium", "brazil", "canada", "chile"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(boot());
        settings().setFloat("cameraX", 0.f);
        ASSERT_NO_FATAL_FAILURE(open());
        swipe(c.pixelsPerFrame, c.frames, c.restFrames);
        float last = camera().position().x;
        int moving = 0;
        for (int f = 0; f < 240; ++f) {
            run(1);
            const float x = camera().position().x;
            // Tested before the comparison below, because a camera that has arrived may stand
            // still. While it glides, being near the target does not count as arriving.
            if (!touch().gliding() && std::abs(x - touch().cameraTarget().x) < 0.002f) break;
            ASSERT_NE(x, last) << "frame " << f << " after the lift repeats the camera's place";
            last = x;
            ++moving;
        }
        // Shows that the loop really watched a movement and did not leave on its first frames.
        EXPECT_GT(moving, 20);
        EXPECT_NEAR(camera().position().x, touch().cameraTarget().x, 0.002f);
        shutDown();
    }
}

}  // namespace
