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
    // No two scan codes share a key, and the extra keys stay within their twelve codes.
    std::set<int32_t> seen;
    for (int32_t s = 0; s < KEY_COUNT; ++s) {
        if (map[s] == KEY_NONE) {
            continue;
        }
        EXPECT_TRUE(seen.insert(map[s]).second) << "key " << int{map[s]} << " twice";
        EXPECT_LE(map[s], KEY_ESCAPE);
    }
    EXPECT_EQ(seen.size(), 74u - 12u + 4u);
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
