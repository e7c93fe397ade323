/*
 * Checks TWindowDisplay over SDL with scripted keyboard and joysticks handed in through
 * TInputDevices. The fixture creates the display, keeps the window's ID so pushed events reach it,
 * and drains what the window's creation queued. Each test pushes SDL events or changes the
 * scripted devices, then calls update, which pumps the queue into the keyboard, mouse, joysticks,
 * focus and close state. The scripted devices stay owned by the display; the fixture keeps raw
 * pointers to script them.
 */
#include "engine/audio/sound_system.h"
#include "engine/display/window_display.h"
#include "engine/res/file_system.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A keyboard whose keys the test holds; like a real one it reads nothing while unacquired.
class ScriptedKeyboard : public TKeyboardDevice {
public:
    // The identity map makes an index into held equal to the key code.
    void BuildScanCodeMap(uint8_t map[KEY_COUNT]) override {
        for (int32_t s = 0; s < KEY_COUNT; ++s) {
            map[s] = static_cast<uint8_t>(s); // scan code = KeyCode
        }
    }
    void Acquire() override { acquired = true; }
    void Unacquire() override { acquired = false; }
    // Only the high bit marks a held key, and nothing reads as held while unacquired.
    bool ReadState(uint8_t state[KEY_COUNT]) override {
        for (int32_t s = 0; s < KEY_COUNT; ++s) {
            state[s] = acquired && held[s] ? 0x80 : 0;
        }
        return true;
    }

    bool acquired = false;
    bool held[KEY_COUNT] = {};
};

class ScriptedJoystick : public TJoystickDevice {
public:
    explicit ScriptedJoystick(bool present) : present(present) {}
    bool IsPresent() override { return present; }
    // Counts every read. A joystick that does not answer reports failure and leaves the outputs
    // untouched.
    bool Read(uint32_t& b, int32_t& x, int32_t& y) override {
        ++reads;
        if (!answers) {
            return false;
        }
        b = buttons;
        x = stickX;
        y = stickY;
        return true;
    }

    bool present;
    bool answers = true;
    int reads = 0;
    uint32_t buttons = 0;
    int32_t stickX = 32768;
    int32_t stickY = 32768;
};

class WindowDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        TInputDevices devices;
        // The raw pointers are taken before ownership moves into devices and on into the display.
        auto keys = std::make_unique<ScriptedKeyboard>();
        auto first = std::make_unique<ScriptedJoystick>(true);
        auto second = std::make_unique<ScriptedJoystick>(false);
        keyboard = keys.get();
        joystick = first.get();
        absent = second.get();
        devices.keyboard = std::move(keys);
        devices.joysticks[0] = std::move(first);
        devices.joysticks[1] = std::move(second);
        display = std::make_unique<TWindowDisplay>(files, "Vorn's Vidazuvad", 640, 480, 32, false,
                                                   TWindowApi::PLAIN, std::move(devices));
        id = SDL_GetWindowID(display->getWindow().GetHandle());
        display->update(); // what the window's creation queued
    }

    // SDL_PushEvent returns 1 when the event is queued.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void PushWindowEvent(SDL_WindowEventID kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = id;
        event.window.event = static_cast<Uint8>(kind);
        Push(event);
    }

    void PushText(const std::string& text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = id;
        // Leaving the last byte of the zeroed event as the terminator means any longer text is cut
        // rather than unterminated.
        std::strncpy(event.text.text, text.c_str(), sizeof event.text.text - 1);
        Push(event);
    }

    void PushButton(bool down, Uint8 button, int32_t x, int32_t y) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = id;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }

    TFileSystem files;
    std::unique_ptr<TWindowDisplay> display;
    ScriptedKeyboard* keyboard = nullptr;
    ScriptedJoystick* joystick = nullptr;
    ScriptedJoystick* absent = nullptr;
    uint32_t id = 0;
};

} // namespace

TEST_F(WindowDisplayTest, CloseRequestIsSeenByTheNextUpdate) {
    struct Case {
        bool closeQuits;
        bool quitEvent; // the program's quit instead of the window's close box
    };
    const Case cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const Case& c : cases) {
        // Builds a fresh display for each case, so no close request carries over from the previous
        // one.
        SetUp();
        display->setCloseQuits(c.closeQuits);
        if (c.quitEvent) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            Push(quit);
        } else {
            PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
        // Either event sets the close request. update returns false only from the next call, and
        // only when a close quits.
        EXPECT_TRUE(display->update()); // received during this pump
        EXPECT_TRUE(display->isCloseRequested());
        EXPECT_EQ(display->update(), !c.closeQuits);
        EXPECT_TRUE(display->isCloseRequested()); // until the application clears it
    }
}

TEST_F(WindowDisplayTest, FocusLossReleasesHeldKeysAndButtons) {
    keyboard->held[KEY_LEFT] = true;
    PushButton(true, SDL_BUTTON_LEFT, 10, 10);
    display->update();
    display->update();
    EXPECT_TRUE(display->getKeyboard().isDown(KEY_LEFT));
    EXPECT_TRUE(display->getMouse().isButtonDown(TMouse::BUTTON_LEFT));

    // The key-up never arrives: the player switched to another window while holding it.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    display->update();
    EXPECT_FALSE(display->isActive());
    EXPECT_FALSE(display->getKeyboard().isDown(KEY_LEFT));
    EXPECT_FALSE(display->getMouse().isButtonDown(TMouse::BUTTON_ANY));
    display->update();
    EXPECT_FALSE(display->getKeyboard().isDown(KEY_LEFT)); // unacquired: nothing is read

    keyboard->held[KEY_LEFT] = false;
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    display->update();
    EXPECT_TRUE(display->isActive());
    // The key is held only after focus returns, so the next read sees it as newly pressed.
    keyboard->held[KEY_RIGHT] = true;
    display->update();
    EXPECT_TRUE(display->getKeyboard().isPressed(KEY_RIGHT));
    EXPECT_FALSE(display->getKeyboard().isDown(KEY_LEFT));
}

TEST_F(WindowDisplayTest, TypedTextReachesTheCharacterRing) {
    PushText("Vo");
    // The two-byte UTF-8 text is expected in the ring as the single byte 0xF1.
    PushText("\xC3\xB1");
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    Push(key);
    // Backspace and return keydowns add '\b' and '\r' after the typed text.
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    Push(key);
    display->update();
    std::string typed;
    // popChar returns 0 once the ring is empty, which ends the loop.
    while (uint8_t c = display->getKeyboard().popChar()) {
        typed += static_cast<char>(c);
    }
    EXPECT_EQ(typed, "Vo\xF1\b\r");
}

TEST_F(WindowDisplayTest, MouseMessagesFeedTheMouseInPictureCoordinates) {
    // The window is twice the 640 x 480 picture, so window position (300, 200) maps to picture
    // (150, 100).
    SDL_SetWindowSize(display->getWindow().GetHandle(), 1280, 960);
    display->update();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.x = 300;
    motion.motion.y = 200;
    Push(motion);
    PushButton(true, SDL_BUTTON_RIGHT, 300, 200);
    display->update();
    TMouse& mouse = display->getMouse();
    EXPECT_EQ(mouse.getX(), 150);
    EXPECT_EQ(mouse.getY(), 100);
    EXPECT_TRUE(mouse.hasMoved());
    EXPECT_TRUE(mouse.wasClicked(TMouse::BUTTON_RIGHT));
    EXPECT_FALSE(mouse.wasClicked(TMouse::BUTTON_LEFT));
    PushButton(false, SDL_BUTTON_RIGHT, 300, 200);
    display->update();
    // Movement and clicks count for one update only: with no new motion or press they read false
    // again.
    EXPECT_FALSE(mouse.hasMoved());
    EXPECT_FALSE(mouse.wasClicked(TMouse::BUTTON_RIGHT));
    EXPECT_FALSE(mouse.isButtonDown(TMouse::BUTTON_RIGHT));
}

TEST_F(WindowDisplayTest, CursorIsHiddenOnlyOverTheWindowAndOnlyWhenNotWanted) {
    // The dummy driver's desktop pointer is its last position inside the window: (10, 10) with
    // the window at the origin. Moving the window away puts the pointer outside.
    SDL_Window* handle = display->getWindow().GetHandle();
    SDL_SetWindowPosition(handle, 0, 0);
    SDL_WarpMouseInWindow(handle, 10, 10);
    display->update();
    struct Case {
        bool inside;
        bool wanted;
        bool shown;
    };
    // The cursor is shown whenever it is wanted or the pointer is outside the window, and hidden
    // only for an unwanted cursor over the window.
    const Case cases[] = {
        {true, false, false}, {true, true, true},   {true, false, false},
        {false, false, true}, {true, false, false}, {false, true, true},
    };
    for (const Case& c : cases) {
        SDL_SetWindowPosition(handle, c.inside ? 0 : 100, 0);
        display->showCursor(c.wanted);
        EXPECT_EQ(display->isCursorShown(), c.shown) << c.inside << c.wanted;
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE, c.shown) << c.inside << c.wanted;
        EXPECT_EQ(display->getMouse().isInside(), c.inside);
    }
    // Each update applies the rule again with the last wish.
    SDL_SetWindowPosition(handle, 100, 0);
    // The pointer is outside, so the cursor stays shown despite the wish.
    display->showCursor(false);
    EXPECT_TRUE(display->isCursorShown());
    EXPECT_TRUE(display->isCursorShown());
    SDL_SetWindowPosition(handle, 0, 0);
    display->update();
    EXPECT_FALSE(display->isCursorShown());
}

TEST_F(WindowDisplayTest, JoysticksPresentAtStartAreReadEachUpdate) {
    EXPECT_TRUE(display->getJoystick(0)->isPresent());
    EXPECT_FALSE(display->getJoystick(1)->isPresent());
    // Button bit value 2 should read as a new press of ENTRY_BUTTON2, and stickX 16383 as left.
    joystick->buttons = 2;
    joystick->stickX = 16383;
    display->update();
    TJoystick& first = *display->getJoystick(0);
    EXPECT_TRUE(first.isPressed(TJoystick::ENTRY_BUTTON2));
    EXPECT_TRUE(first.isDown(TJoystick::ENTRY_LEFT));
    // A joystick that stops answering keeps its last state.
    joystick->answers = false;
    display->update();
    EXPECT_TRUE(first.isDown(TJoystick::ENTRY_BUTTON2));
    EXPECT_FALSE(first.isPressed(TJoystick::ENTRY_BUTTON2));
    // One that was absent at start is never read, even once it is plugged in.
    absent->present = true;
    display->update();
    EXPECT_EQ(absent->reads, 0);
    EXPECT_FALSE(display->getJoystick(1)->isDown(TJoystick::ENTRY_ANY_BUTTON));
}

TEST_F(WindowDisplayTest, FullScreenSwitchesTheWindowOnlyOnChange) {
    display->setFullScreen(true);
    EXPECT_TRUE(display->isFullScreen());
    EXPECT_TRUE(display->getWindow().IsFullScreen());
    display->setFullScreen(true);
    EXPECT_TRUE(display->getWindow().IsFullScreen());
    display->setFullScreen(false);
    EXPECT_FALSE(display->getWindow().IsFullScreen());
    EXPECT_NE(display->getWindowHandle(), nullptr);
}

TEST_F(WindowDisplayTest, WaitMessageReturnsAtOnceWhileActive) {
    // While the window is active, the call returns with an empty queue.
    display->waitMessage(); // would block for ever if it waited: nothing is queued
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    display->update();
    ASSERT_FALSE(display->isActive());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // Inactive now, the call waits for an event; the queued focus gain lets it return.
    display->waitMessage(); // an event waits, so this returns
    EXPECT_TRUE(display->update());
    EXPECT_TRUE(display->isActive());
}

TEST_F(WindowDisplayTest, SoundSystemIsAlwaysMade) {
    // A sound system is expected even though the display is built with nothing else for audio.
    std::unique_ptr<TSoundSystem> sound = display->createSoundSystem();
    EXPECT_NE(sound, nullptr);
}
