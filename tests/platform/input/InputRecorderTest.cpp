#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptedInput.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using K = qv::RawInput::Kind;

qv::RawInput event(K kind, int id, qv::Vec2 at, qv::KeyCode key = qv::KeyCode::None) {
    qv::RawInput e;
    e.kind = kind;
    e.id = id;
    e.position = at;
    e.key = key;
    return e;
}

// One pointer, as a script has: the primary button or the first finger; keys by name; a new
// size line whenever the frame changes size.
TEST(InputRecorderTest, WritesOnePointerAndTheKeysAsAScriptThatLoads) {
    TempFolder folder;
    const auto file = folder / "run.input";
    {
        std::string whyNot;
        // The recorder lives only in this block, so it is gone, and its file complete, before the
        // text is read.
        auto recorder = qv::InputRecorder::open(file.string(), 7, whyNot);
        ASSERT_TRUE(recorder) << whyNot;
        const qv::Vec2 hd{1280, 720}, phone{1080, 2340};
        recorder->record(3, event(K::PointerDown, 0, {640.25f, 300}), hd);
        recorder->record(3, event(K::PointerDown, 1, {10, 10}), hd);  // the right button
        // 0.1f comes out as 0.100000001: nine significant digits are enough to read back exactly
        // the same float.
        recorder->record(4, event(K::PointerMove, 0, {0.1f, 299}), hd);
        recorder->record(5, event(K::PointerUp, 0, {0.1f, 299}), hd);
        // Finger 4 is down first and becomes the script's pointer, so the events of finger 5 leave
        // no line. The new frame size is written once, before this event.
        recorder->record(9, event(K::TouchDown, 4, {500, 1000}), phone);
        recorder->record(9, event(K::TouchDown, 5, {700, 1000}), phone);  // a second finger
        recorder->record(10, event(K::TouchMove, 5, {710, 1000}), phone);
        recorder->record(10, event(K::TouchMove, 4, {510, 990}), phone);
        // A cancel is written as "up", so the pointer does not stay down when the script is
        // played.
        recorder->record(11, event(K::TouchCancel, 4, {510, 990}), phone);
        recorder->record(12, event(K::KeyDown, 0, {}, qv::KeyCode::Escape), phone);
        recorder->record(13, event(K::KeyUp, 0, {}, qv::KeyCode::Escape), phone);
        recorder->record(14, event(K::FocusLost, 0, {}), phone);
        recorder->record(15, event(K::FocusGained, 0, {}), phone);
    }
    const std::string text = readFile(file);
    // The first line is skipped here and only its beginning is checked below.
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              "size 1280 720\n"
              "3 down 640.25 300\n"
              "4 move 0.100000001 299\n"
              "5 up 0.100000001 299\n"
              "size 1080 2340\n"
              "9 down 500 1000\n"
              "10 move 510 990\n"
              "11 up 510 990\n"
              "12 key down escape\n"
              "13 key up escape\n"
              "14 focus lost\n"
              "15 focus gained\n");
    EXPECT_EQ(text.rfind("# Recorded with seed 7: play it again with --seed 7 --input ", 0), 0u) << text;
    EXPECT_TRUE(qv::ScriptedInput::load(file.string()));
}

}  // namespace

// The screen each frame began on, in the file and in the game's script (which says it again at
// its start): a line when it changes, none for the headless 1280 x 720 with no pixel ratio. It
// reads back as the screens the frames had.
TEST(InputRecorderTest, WritesTheScreenWhenItChanges) {
    using S = qv::Screen::Shape;
    auto recorder = qv::InputRecorder::inMemory(7);
    const S headless{}, phone{1480, 720, 2.f}, zoomed{1480, 720, 2.625f};
    const S frames[] = {headless, headless, phone, phone, zoomed, headless, headless};
    for (int f = 0; f < 7; ++f) {
        if (f == 3) recorder->beginGame(3, 8, "Game");
        recorder->frameScreen(f, frames[f]);
    }
    EXPECT_EQ(recorder->gameScript(), "scene Game\n0 screen 1480 720 2\n1 screen 1480 720 2.625\n2 screen 1280 720 0\n");
    const auto script = qv::ScriptedInput::parse(recorder->gameScript(), "game");
    ASSERT_TRUE(script);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(script->screenAt(f), frames[f + 3]) << "frame " << f;
}
