#include "platform/input/Application.h"
#include "platform/input/InputState.h"
#include "platform/input/SdlInputSource.h"
#include "platform/scene/Engine.h"
#include "platform/storage/SettingsStore.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Leaving the game (focus lost, sent to the background, ended by the system) saves at once.
TEST(SdlInputSourceTest, LeavingTheGameSavesTheSettings) {
    struct Case {
        const char* name;
        Uint32 type;
        Uint8 windowEvent;
        bool saves;
    };
    const Case cases[] = {
        {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true},
        {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {"to the background", SDL_APP_WILLENTERBACKGROUND, 0, true},
        {"ended by the system", SDL_APP_TERMINATING, 0, true},
        {"focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
    };
    qv::Engine engine;
    qv::SdlInputSource source;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        qv::SettingsStore store(folder.path());
        engine.provide<qv::SettingsStore>(&store);
        store.setFloat("maxDistance", 42.f);

        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        qv::InputState state;
        source.poll(0, state);
        engine.provide<qv::SettingsStore>(nullptr);

        EXPECT_EQ(qv::SettingsStore(folder.path()).hasKey("maxDistance"), c.saves);
    }
}

// With a window manager the click on a window in the background first gives it the focus; SDL
// drops that click unless told otherwise, so the player's first click back (on Resume) did
// nothing.
TEST(SdlInputSourceTest, TheClickThatBringsTheWindowBackIsDelivered) {
    SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
    ASSERT_FALSE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
    qv::SdlInputSource source;
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
}

// A browser's back gesture arrives from the page's script, between frames: the game must read
// it as the phone's back key, pressed on the next frame and released on the one after.
TEST(SdlInputSourceTest, APressedBackKeyIsReadAsEscapeOnTheNextFrames) {
    qv::SdlInputSource source;
    qv::InputState state;
    source.poll(0, state);  // whatever the system queued before
    state.beginFrame();
    qv::Application::pressBackKey();
    source.poll(1, state);
    EXPECT_TRUE(state.getKeyDown(qv::KeyCode::Escape));
    state.beginFrame();
    EXPECT_TRUE(state.getKeyUp(qv::KeyCode::Escape));
    EXPECT_FALSE(state.getKey(qv::KeyCode::Escape));
}

// A phone turned upright in a browser covers the game with the page's turn card: the page
// hides the window, which the next frame reads as the game losing the player.
TEST(SdlInputSourceTest, AHiddenWindowFromThePageIsReadAsLeavingOnTheNextFrame) {
    qv::SdlInputSource source;
    qv::InputState state;
    source.poll(0, state);
    state.beginFrame();
    qv::Application::hideWindow();
    source.poll(1, state);
    EXPECT_TRUE(state.focusLost());
    EXPECT_FALSE(state.hasFocus());
}

}  // namespace
