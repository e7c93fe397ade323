#include "engine/platform/sdl_input.h"
#include "engine/platform/sdl_session.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

TEST(SdlInput, ScanCodesMapToKeyCodes) {
    uint8_t map[KEY_COUNT];
    BuildSdlScanCodeMap(map);
    struct Case {
        SDL_Scancode scancode;
        int32_t key;
    };
    const Case cases[] = {
        {SDL_SCANCODE_A, KEY_A},
        {SDL_SCANCODE_X, KeyCodeOfLetter('X')},
        {SDL_SCANCODE_Z, KEY_Z},
        {SDL_SCANCODE_0, KEY_0},
        {SDL_SCANCODE_1, KEY_1},
        {SDL_SCANCODE_9, KEY_9},
        {SDL_SCANCODE_KP_0, KEY_NUMPAD0},
        {SDL_SCANCODE_KP_1, KEY_NUMPAD1},
        {SDL_SCANCODE_KP_9, KEY_NUMPAD9},
        {SDL_SCANCODE_LEFT, KEY_LEFT},
        {SDL_SCANCODE_RIGHT, KEY_RIGHT},
        {SDL_SCANCODE_UP, KEY_UP},
        {SDL_SCANCODE_DOWN, KEY_DOWN},
        {SDL_SCANCODE_TAB, KEY_TAB},
        {SDL_SCANCODE_LSHIFT, KEY_LSHIFT},
        {SDL_SCANCODE_LCTRL, KEY_LCONTROL},
        {SDL_SCANCODE_LALT, KEY_LMENU},
        {SDL_SCANCODE_RSHIFT, KEY_RSHIFT},
        {SDL_SCANCODE_RCTRL, KEY_RCONTROL},
        {SDL_SCANCODE_RALT, KEY_RMENU},
        {SDL_SCANCODE_RETURN, KEY_RETURN},
        {SDL_SCANCODE_SPACE, KEY_SPACE},
        {SDL_SCANCODE_KP_PLUS, KEY_ADD},
        {SDL_SCANCODE_KP_MINUS, KEY_SUBTRACT},
        {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
        {SDL_SCANCODE_F1, KEY_NONE},
        {SDL_SCANCODE_KP_ENTER, KEY_NONE},
        {SDL_SCANCODE_BACKSPACE, KEY_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map[c.scancode], c.key) << SDL_GetScancodeName(c.scancode);
    }
    // Every key the game names can be pressed, through exactly one scan code; the twelve extra
    // codes are reached only from the keyboard's international keys, each at most once.
    int32_t hits[KEY_COUNT] = {};
    for (int32_t s = 0; s < KEY_COUNT; ++s) {
        if (map[s] == KEY_NONE) {
            continue;
        }
        ASSERT_LE(map[s], KEY_ESCAPE) << SDL_GetScancodeName(static_cast<SDL_Scancode>(s));
        ++hits[map[s]];
        if (map[s] >= KEY_EXTRA_FIRST && map[s] <= KEY_EXTRA_LAST) {
            EXPECT_GE(s, SDL_SCANCODE_INTERNATIONAL1);
            EXPECT_LE(s, SDL_SCANCODE_INTERNATIONAL9);
        }
    }
    for (int32_t key = KEY_A; key <= KEY_ESCAPE; ++key) {
        const bool extra = key >= KEY_EXTRA_FIRST && key <= KEY_EXTRA_LAST;
        if (extra) {
            EXPECT_LE(hits[key], 1) << "key " << key;
        } else {
            EXPECT_EQ(hits[key], 1) << "key " << key;
        }
    }
}

TEST(SdlInput, KeyboardReadsNothingWhileUnacquired) {
    TSdlSession session(TSdlSession::VIDEO);
    ASSERT_TRUE(session.IsReady());
    TSdlKeyboardDevice device;
    uint8_t state[KEY_COUNT];
    std::fill(std::begin(state), std::end(state), uint8_t{0x80});
    device.Unacquire();
    EXPECT_TRUE(device.ReadState(state));
    EXPECT_EQ(std::count(std::begin(state), std::end(state), 0), KEY_COUNT);
    device.Acquire();
    EXPECT_TRUE(device.ReadState(state));
}

TEST(SdlInput, MissingJoysticksAreAbsentAndNeverAnswer) {
    TSdlSession session(TSdlSession::CONTROLLERS);
    ASSERT_TRUE(session.IsReady());
    for (int32_t index : {-1, SDL_NumJoysticks(), 7}) {
        TSdlJoystickDevice device(index);
        EXPECT_FALSE(device.IsPresent()) << index;
        uint32_t buttons = 99;
        int32_t x = 5;
        int32_t y = 6;
        EXPECT_FALSE(device.Read(buttons, x, y));
        EXPECT_EQ(buttons, 99u);
        EXPECT_EQ(x, 5);
    }
}
