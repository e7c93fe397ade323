/*
 * Checks TPlatformWindow over SDL: how events addressed to its window become TWindowMessage
 * entries, how mouse positions map back to the 640 x 480 picture whatever the window size, the
 * full-screen viewport under FIT and WHOLE scaling, and the cursor-inside test at the client
 * area's edges. The WindowTest fixture opens a plain 640 x 480 window, drains what its creation
 * queued, and builds events stamped with that window's id. Each case pushes one event and polls,
 * so every poll sees only the messages of that event.
 */
#include "engine/core/error.h"
#include "engine/platform/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TPlatformWindow>("Test", 640, 480, false, TWindowApi::PLAIN);
        id = SDL_GetWindowID(window->GetHandle());
        Poll(); // what the window's creation queued
    }

    // Each call fills a fresh vector, so messages from earlier polls never carry over.
    std::vector<TWindowMessage> Poll() {
        std::vector<TWindowMessage> messages;
        window->PollMessages(messages);
        return messages;
    }

    SDL_Event WindowEvent(SDL_WindowEventID kind) const {
        // Zeroing the event leaves unused fields, such as other window ids and key modifiers, at
        // zero.
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = id;
        event.window.event = static_cast<Uint8>(kind);
        return event;
    }

    SDL_Event Text(const char* text) const {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = id;
        // At most the buffer size less one is copied, and the zeroed buffer keeps the text
        // terminated.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        return event;
    }

    SDL_Event Key(SDL_Scancode scancode) const {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = id;
        event.key.keysym.scancode = scancode;
        return event;
    }

    SDL_Event Motion(int32_t x, int32_t y) const {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = id;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    SDL_Event Button(bool down, Uint8 button, int32_t x, int32_t y) const {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = id;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    std::unique_ptr<TPlatformWindow> window;
    uint32_t id = 0;
};

// value holds the activation flag or the character; x and y are set only for mouse messages.
struct Expected {
    TWindowMessage::Kind kind;
    int32_t value;
    int32_t x;
    int32_t y;
};

} // namespace

TEST_F(WindowTest, EventsBecomeWindowMessages) {
    struct Case {
        const char* what;
        SDL_Event event;
        std::vector<Expected> messages;
    };
    // A quit event names no window, yet still closes this one.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event otherWindow = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    // An id no window has, so the close must produce no message.
    otherWindow.window.windowID = id + 100;
    // Losing focus gives ACTIVATE 0 then KILL_FOCUS, in that order, while minimising only
    // deactivates; a malformed lead byte is skipped and the character after it kept; only Return,
    // keypad Enter and Backspace yield characters among key presses; the middle button yields
    // nothing.
    const Case cases[] = {
        {"focus gained",
         WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
         {{TWindowMessage::ACTIVATE, 1, 0, 0}}},
        {"focus lost",
         WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
         {{TWindowMessage::ACTIVATE, 0, 0, 0}, {TWindowMessage::KILL_FOCUS, 0, 0, 0}}},
        {"minimised",
         WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
         {{TWindowMessage::ACTIVATE, 0, 0, 0}}},
        {"close box", WindowEvent(SDL_WINDOWEVENT_CLOSE), {{TWindowMessage::CLOSE, 0, 0, 0}}},
        {"quit", quit, {{TWindowMessage::CLOSE, 0, 0, 0}}},
        {"another window", otherWindow, {}},
        {"text",
         Text("ab"),
         {{TWindowMessage::CHAR, 'a', 0, 0}, {TWindowMessage::CHAR, 'b', 0, 0}}},
        {"Latin-1 kept, the rest dropped",
         Text("\xC3\xB1\xE2\x82\xAC\xC3\xBF"),
         {{TWindowMessage::CHAR, 0xF1, 0, 0}, {TWindowMessage::CHAR, 0xFF, 0, 0}}},
        {"malformed text", Text("\xC3z"), {{TWindowMessage::CHAR, 'z', 0, 0}}},
        {"return", Key(SDL_SCANCODE_RETURN), {{TWindowMessage::CHAR, '\r', 0, 0}}},
        {"keypad enter", Key(SDL_SCANCODE_KP_ENTER), {{TWindowMessage::CHAR, '\r', 0, 0}}},
        {"backspace", Key(SDL_SCANCODE_BACKSPACE), {{TWindowMessage::CHAR, '\b', 0, 0}}},
        {"other key", Key(SDL_SCANCODE_A), {}},
        {"motion", Motion(100, 50), {{TWindowMessage::MOUSE_MOVE, 0, 100, 50}}},
        {"left down",
         Button(true, SDL_BUTTON_LEFT, 3, 4),
         {{TWindowMessage::LBUTTON_DOWN, 0, 3, 4}}},
        {"left up", Button(false, SDL_BUTTON_LEFT, 3, 4), {{TWindowMessage::LBUTTON_UP, 0, 3, 4}}},
        {"right down",
         Button(true, SDL_BUTTON_RIGHT, 5, 6),
         {{TWindowMessage::RBUTTON_DOWN, 0, 5, 6}}},
        {"right up",
         Button(false, SDL_BUTTON_RIGHT, 5, 6),
         {{TWindowMessage::RBUTTON_UP, 0, 5, 6}}},
        {"middle", Button(true, SDL_BUTTON_MIDDLE, 5, 6), {}},
    };
    for (const Case& c : cases) {
        SDL_Event event = c.event;
        // ASSERT so a failed push does not show up as misleading message mismatches.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        std::vector<TWindowMessage> got = Poll();
        // Sizes are asserted first so c.messages[i] stays in range below.
        ASSERT_EQ(got.size(), c.messages.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, c.messages[i].kind) << c.what;
            EXPECT_EQ(got[i].value, c.messages[i].value) << c.what;
            EXPECT_EQ(got[i].x, c.messages[i].x) << c.what;
            EXPECT_EQ(got[i].y, c.messages[i].y) << c.what;
        }
    }
}

TEST_F(WindowTest, MouseIsReportedInPictureCoordinatesWhateverTheWindowSize) {
    struct Case {
        int32_t windowWidth, windowHeight;
        int32_t x, y;
        int32_t pictureX, pictureY;
    };
    // At 1280 x 960 the scale is 2, so (200, 100) becomes (100, 50) and the last pixel (1279, 959)
    // truncates to (639, 479); at 800 x 480 the height allows scale 1, so x 180 less the 80-pixel
    // bar gives 100.
    const Case cases[] = {
        {640, 480, 100, 50, 100, 50},
        {1280, 960, 200, 100, 100, 50},
        {800, 480, 180, 10, 100, 10}, // bars of 80 pixels left and right
        {1280, 960, 1279, 959, 639, 479},
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(window->GetHandle(), c.windowWidth, c.windowHeight);
        // Drains the resize's own messages so that only the motion's message is counted.
        Poll();
        SDL_Event motion = Motion(c.x, c.y);
        SDL_PushEvent(&motion);
        std::vector<TWindowMessage> got = Poll();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].x, c.pictureX) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(got[0].y, c.pictureY) << c.windowWidth << "x" << c.windowHeight;
    }
}

TEST_F(WindowTest, FullScreenIsTheDesktopModeWithTheViewportScaled) {
    window->SetFullScreen(true);
    EXPECT_TRUE(window->IsFullScreen());
    TViewport viewport = window->GetViewport();
    // FIT on the 1024 x 768 desktop scales by 1.6 in both directions, so the picture fills it with
    // no bar.
    EXPECT_EQ(viewport.width, 1024); // 1024 x 768: filled, aspect kept
    EXPECT_EQ(viewport.x, 0);
    // Under WHOLE the largest whole multiple that fits is 1, since 2 would need 1280 pixels.
    SetPictureScaling(TPictureScaling::WHOLE);
    viewport = window->GetViewport();
    // Scaling is a global setting, so it is put back to FIT straight after the read, before any
    // check, leaving later tests at FIT.
    SetPictureScaling(TPictureScaling::FIT);
    EXPECT_EQ(viewport.width, 640); // whole multiples: once, centred
    EXPECT_EQ(viewport.x, (1024 - 640) / 2);
    window->SetFullScreen(false);
    EXPECT_FALSE(window->IsFullScreen());
}

TEST_F(WindowTest, CursorInsideTheClientAreaEdgesIncluded) {
    // The dummy driver has no desktop pointer: its desktop position is the last one inside the
    // window. The pointer is left at (10, 10) and the window moved around it.
    SDL_Window* handle = window->GetHandle();
    SDL_SetWindowPosition(handle, 0, 0);
    SDL_WarpMouseInWindow(handle, 10, 10);
    Poll();
    struct Case {
        int32_t windowX, windowY;
        bool inside;
    };
    // The pointer sits at window position 10 minus the window's offset; it counts as inside for 0
    // to 640 across and 0 to 480 down, so offset -630 gives 640 (inside) and -631 gives 641
    // (outside), and offset 11 gives -1 (outside).
    const Case cases[] = {
        {0, 0, true},   {10, 10, true}, {-630, -470, true}, // left, top, right, bottom edges
        {11, 0, false}, {0, 11, false}, {-631, 0, false},   {0, -471, false},
    };
    for (const Case& c : cases) {
        SDL_SetWindowPosition(handle, c.windowX, c.windowY);
        EXPECT_EQ(window->IsCursorInside(), c.inside) << c.windowX << "," << c.windowY;
    }
}
