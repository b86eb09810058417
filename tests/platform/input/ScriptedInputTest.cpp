/*
 * Plays short input scripts through ScriptedInput and checks what the game would read on each
 * frame. The fixture parses the text, adds the script as a source to an InputSystem and provides
 * that system's state to the engine, where the static qv::Input queries look. Each pollInput call
 * moves on by one frame, counted from 0, so the tests poll up to a frame before they query it.
 * Other tests ask the script directly for its time steps and screens, or check the messages for
 * text and paths it refuses.
 */
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Screen.h"
#include "platform/scene/Log.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// What the queries must answer once the given frame has been polled.
struct Frame {
    int frame;
    bool down, held, up;
    int touches;
    qv::TouchPhase phase;  // of the first touch, when there is one
    float x, y;            // mouse position
};

class ScriptedInputTest : public EngineFixture {
protected:
    // The frame size that a script's reference size is scaled to, fixed here so that expected
    // positions can be written as plain numbers.
    void SetUp() override { qv::Screen::setSize(800, 600); }

    // Must come before any query in a test. An ASSERT in a helper returns from the helper alone,
    // so after a failed parse the test body would still go on.
    void play(const std::string& text) {
        script = qv::ScriptedInput::parse(text, "test.input");
        ASSERT_TRUE(script);
        input = std::make_unique<qv::InputSystem>();
        // The system gets a plain pointer; the fixture's script member keeps the source alive.
        input->addSource(script.get());
        engine().provide<qv::InputState>(&input->state());
    }
    // Frames must be listed in rising order, because polling cannot go back. Frames left out are
    // still polled, just not checked: starting with frame 3 polls four times, for frames 0 to 3.
    void expectFrames(std::initializer_list<Frame> frames) {
        for (const Frame& f : frames) {
            while (input->framesPolled() <= f.frame) input->pollInput();
            SCOPED_TRACE("frame " + std::to_string(f.frame));
            EXPECT_EQ(qv::Input::getMouseButtonDown(0), f.down);
            EXPECT_EQ(qv::Input::getMouseButton(0), f.held);
            EXPECT_EQ(qv::Input::getMouseButtonUp(0), f.up);
            // Stops here on a wrong count, since the phase check below reads touch 0.
            ASSERT_EQ(qv::Input::touchCount(), f.touches);
            // Without a touch there is no phase to compare, so the phase in a row with 0 touches
            // is only a filler.
            if (f.touches) {
                EXPECT_EQ(qv::Input::getTouch(0).phase, f.phase);
            }
            EXPECT_EQ(qv::Input::mousePosition(), (qv::Vec3{f.x, f.y, 0.f}));
        }
    }
    std::unique_ptr<qv::ScriptedInput> script;
    // Declared after the script so that it is destroyed first: members go in reverse order, and
    // the system holds a pointer to the script.
    std::unique_ptr<qv::InputSystem> input;
};

using P = qv::TouchPhase;
}  // namespace

// The script's one pointer shows both as mouse button 0 and as the first touch. Frames without a
// line keep the button held and the touch Stationary, and after the release the mouse stays at its
// last place, 35 45. The comments and the blank line in the text must not count as events.
TEST_F(ScriptedInputTest, PressDragAndReleaseLandOnTheirFrames) {
    play("# a pull\n0 down 10 20\n2 move 30 40\n\n4 up 35 45   # let go\n");
    expectFrames({{0, true, true, false, 1, P::Began, 10, 20},
                  {1, false, true, false, 1, P::Stationary, 10, 20},
                  {2, false, true, false, 1, P::Moved, 30, 40},
                  {3, false, true, false, 1, P::Stationary, 30, 40},
                  {4, false, false, true, 1, P::Ended, 35, 45},
                  {5, false, false, false, 0, P::Began, 35, 45}});
}

// All three events are written for frame 3 but are spread over frames 3, 4 and 5. Taken together,
// the press and release would cancel out for a game that looks once a frame. The release on frame
// 4 still reports 5 5, so the second press waits with its position.
TEST_F(ScriptedInputTest, ATapWithinOneFrameStillHasADownAndAnUpFrame) {
    play("3 down 5 5\n3 up 5 5\n3 down 6 6\n");
    expectFrames({{3, true, true, false, 1, P::Began, 5, 5},
                  {4, false, false, true, 1, P::Ended, 5, 5},
                  {5, true, true, false, 1, P::Began, 6, 6}});
}

// The script is written for 400 x 300 and the frame is 800 x 600, so both coordinates double: 100
// 150 becomes 200 300. Mouse and touch must agree on it.
TEST_F(ScriptedInputTest, ReferenceSizeScalesToTheFrame) {
    play("size 400 300\n0 down 100 150\n");
    expectFrames({{0, true, true, false, 1, P::Began, 200, 300}});
    EXPECT_EQ(qv::Input::getTouch(0).position, (qv::Vec2{200.f, 300.f}));
}

TEST_F(ScriptedInputTest, KeysArePressedAndHeld) {
    play("1 key down escape\n3 key up escape\n");
    // The first poll is frame 0, before any line of the script applies; each later poll moves on
    // by one.
    input->pollInput();
    EXPECT_FALSE(qv::Input::getKey(qv::KeyCode::Escape));
    input->pollInput();
    EXPECT_TRUE(qv::Input::getKeyDown(qv::KeyCode::Escape));
    input->pollInput();
    // On frame 2 the script says nothing: the key stays held, but its down edge has passed.
    EXPECT_TRUE(qv::Input::getKey(qv::KeyCode::Escape));
    EXPECT_FALSE(qv::Input::getKeyDown(qv::KeyCode::Escape));
    input->pollInput();
    EXPECT_FALSE(qv::Input::getKey(qv::KeyCode::Escape));
    EXPECT_TRUE(qv::Input::getKeyUp(qv::KeyCode::Escape));
}

// Two different readings: focusLost() is true just on the frame where the focus goes, while
// hasFocus() keeps the state until the focus returns.
TEST_F(ScriptedInputTest, FocusIsLostForOneFrameAndStaysLostUntilRegained) {
    play("1 focus lost\n2 focus lost\n3 focus gained\n");
    input->pollInput();
    EXPECT_FALSE(qv::Input::focusLost());
    input->pollInput();
    EXPECT_TRUE(qv::Input::focusLost());
    input->pollInput();  // lost again while away: nothing new
    EXPECT_FALSE(qv::Input::focusLost());
    EXPECT_FALSE(input->state().hasFocus());
    input->pollInput();
    EXPECT_TRUE(input->state().hasFocus());
}

// A bad line makes parse return null for the whole script and log the name it was given, the line
// counted from 1, and the reason.
TEST_F(ScriptedInputTest, BadScriptsAreRefusedWithTheLineNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {{"0 down 1 2\nx down 1 2\n", "test.input:2: expected a frame number"},
                          {"0 press 1 2\n", "test.input:1: unknown phase \"press\""},
                          {"0 down 1\n", "test.input:1: expected: <frame> down <x> <y>"},
                          {"0 down 1 2 3\n", "test.input:1: expected: <frame> down <x> <y>"},
                          {"5 down 1 2\n4 up 1 2\n", "test.input:2: frame 4 comes after frame 5"},
                          {"0 key down nosuchkey\n", "test.input:1: expected: <frame> key down|up <name>"},
                          {"0 focus away\n", "test.input:1: expected: <frame> focus lost|gained"},
                          {"size 0 10\n", "test.input:1: expected: size <width> <height>"},
                          {"-1 down 1 2\n", "test.input:1: expected a frame number"},
                          // Positions that would scale to an infinity on the frame.
                          {"size 1e-30 1e-30\n0 down 1 1\n", "test.input:1: expected: size <width> <height>"},
                          {"0 down 1e30 2\n", "test.input:1: expected: <frame> down <x> <y>"},
                          {"0 move 2 -1e39\n", "test.input:1: expected: <frame> move <x> <y>"},
                          {"0 up nan 2\n", "test.input:1: expected: <frame> up <x> <y>"},
                          // A frame of no time, a negative one or one longer than the clock's cap.
                          {"0 dt 0\n", "test.input:1: expected: <frame> dt <seconds>"},
                          {"0 dt -0.01\n", "test.input:1: expected: <frame> dt <seconds>"},
                          {"0 dt 0.5\n", "test.input:1: expected: <frame> dt <seconds>"},
                          {"0 dt nan\n", "test.input:1: expected: <frame> dt <seconds>"},
                          {"3 dt 0.01\n3 dt 0.02\n", "test.input:2: a second time step for frame 3"},
                          {"5 dt 0.01\n4 down 1 2\n", "test.input:2: frame 4 comes after frame 5"},
                          {"scene ../Main\n", "test.input:1: expected: scene <name>"},
                          {"0 down 1 2\nscene Game\n", "test.input:2: the scene line must come before"},
                          {"scene Game\nscene Main\n", "test.input:2: a second scene line"},
                          // Screens no device has: no pixels, too many, outside 4:3 to 21:9 (a
                          // window that shape shows a frame with bars), a ratio below a quarter.
                          {"0 screen 0 0 1\n", "test.input:1: expected: <frame> screen"},
                          {"0 screen 32768 16384 1\n", "test.input:1: expected: <frame> screen"},
                          {"0 screen 1280 1280 1\n", "test.input:1: expected: <frame> screen"},
                          {"0 screen 16384 1 1\n", "test.input:1: expected: <frame> screen"},
                          {"0 screen 1280.5 720 1\n", "test.input:1: expected: <frame> screen"},
                          {"0 screen 1280 720\n", "test.input:1: expected: <frame> screen"},
                          {"0 screen 1280 720 -1\n", "test.input:1: expected: <frame> screen"},
                          {"0 screen 1280 720 0.1\n", "test.input:1: expected: <frame> screen"},
                          {"0 screen 1280 720 21\n", "test.input:1: expected: <frame> screen"},
                          {"0 screen 1280 720 nan\n", "test.input:1: expected: <frame> screen"},
                          {"0 screen 1280 720 1 1\n", "test.input:1: expected: <frame> screen"},
                          {"2 screen 1280 720 1\n2 screen 1480 720 2\n", "test.input:2: a second screen for frame 2"},
                          {"5 screen 1280 720 1\n4 down 1 2\n", "test.input:2: frame 4 comes after frame 5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case, so that a message logged by an earlier one cannot satisfy
        // this check.
        qv::Log::Capture log;
        EXPECT_FALSE(qv::ScriptedInput::parse(c.text, "test.input"));
        // A substring is enough, so the table can give just the start of a long message.
        EXPECT_TRUE(log.contains(c.message)) << log.text();
    }
}

// A frame lasts the step given at or before it; before the first, what the caller offers.
TEST_F(ScriptedInputTest, TimeStepsHoldFromTheirFrameOn) {
    // A time step and a press may share frame 3; what is refused is a second step for the same
    // frame.
    play("scene Game\n3 dt 0.008333334\n3 down 1 2\n7 dt 0.025\n8 up 1 2\n");
    EXPECT_EQ(script->startScene(), "Game");
    EXPECT_EQ(script->lastFrame(), 8);
    // The offered 0.5 is longer than a script may give, so it can come from nowhere but the
    // caller. Frame 6 still has the step from frame 3, and frame 100 the one from frame 7.
    const std::pair<int, float> frames[] = {{0, 0.5f}, {2, 0.5f}, {3, 0.008333334f}, {6, 0.008333334f},
                                            {7, 0.025f}, {100, 0.025f}};
    for (auto [frame, seconds] : frames) EXPECT_EQ(script->frameSeconds(frame, 0.5f), seconds) << "frame " << frame;
}

// A screen holds from its line on; before the first the script names none (the run's own),
// and the screens a player has (a 4:3 tablet, a 21:9 phone, no ratio or a zoomed one) are read.
TEST_F(ScriptedInputTest, ScreensHoldFromTheirFrameOn) {
    // The values sit at the edges of what is accepted: 1024 x 768 is exactly 4:3, 2520 x 1080
    // exactly 21:9, and 16384 x 7022 is just inside it at about 2.3332. The ratios 0.25 and 20 are
    // taken where the refused cases have 0.1 and 21, and 0 stands for no ratio.
    play("2 screen 1024 768 0\n2 down 1 2\n5 screen 2520 1080 2.625\n6 screen 1280 720 0.25\n"
         "7 screen 16384 7022 20\n");
    // The last line is a screen and not an event of the pointer, and it counts towards the
    // script's length all the same.
    EXPECT_EQ(script->lastFrame(), 7);
    using S = qv::Screen::Shape;
    // An empty optional is the answer before frame 2, which differs from a screen with zeros in
    // it.
    const std::pair<int, std::optional<S>> frames[] = {{0, std::nullopt},        {1, std::nullopt},
                                                      {2, S{1024, 768, 0.f}},   {4, S{1024, 768, 0.f}},
                                                      {5, S{2520, 1080, 2.625f}}, {6, S{1280, 720, 0.25f}},
                                                      {100, S{16384, 7022, 20.f}}};
    for (const auto& [frame, screen] : frames) EXPECT_EQ(script->screenAt(frame), screen) << "frame " << frame;
}

TEST_F(ScriptedInputTest, AMissingFileOrAFolderIsRefused) {
    TempFolder folder;
    // One path does not exist; the other does but is a folder, so checking that the path exists
    // would not be enough.
    for (const std::string& path : {std::string("/nonexistent/dir/play.input"), folder.path().string()}) {
        qv::Log::Capture log;
        EXPECT_FALSE(qv::ScriptedInput::load(path));
        EXPECT_TRUE(log.contains("cannot read input script " + path)) << log.text();
    }
}

// A plain TEST without the fixture, so nothing provides an InputState. The queries must then
// answer with zero and false instead of following a null pointer.
TEST(InputWithoutSystem, QueriesReadEmpty) {
    // Checks the premise first: a state left over from another test would make the answers below
    // prove nothing.
    EXPECT_EQ(qv::Engine::find<qv::InputState>(), nullptr);
    EXPECT_EQ(qv::Input::touchCount(), 0);
    EXPECT_FALSE(qv::Input::getMouseButton(0));
    EXPECT_FALSE(qv::Input::getKeyDown(qv::KeyCode::Space));
}
