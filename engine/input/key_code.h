// KeyCode: the engine's own key numbering, the only one the game sees.
#pragma once

#include <cstdint>

enum KeyCode : int32_t {
    KEY_ANY = -1, // in a query: any key
    KEY_NONE = 0, // every unmapped scan code lands here
    KEY_A = 1,    // letters run A to Z in alphabetical order
    KEY_Z = 26,
    KEY_EXTRA_FIRST = 27, // twelve codes for the keyboard's international keys
    KEY_EXTRA_LAST = 38,
    KEY_0 = 39,
    KEY_1 = 40, // digits run 1 to 9
    KEY_9 = 48,
    KEY_NUMPAD0 = 49,
    KEY_NUMPAD1 = 50, // keypad digits run 1 to 9
    KEY_NUMPAD9 = 58,
    KEY_LEFT = 59,
    KEY_RIGHT = 60,
    KEY_UP = 61,
    KEY_DOWN = 62,
    KEY_TAB = 63,
    KEY_LSHIFT = 64,
    KEY_LCONTROL = 65,
    KEY_LMENU = 66, // left Alt
    KEY_RSHIFT = 67,
    KEY_RCONTROL = 68,
    KEY_RMENU = 69, // right Alt
    KEY_RETURN = 70,
    KEY_SPACE = 71,
    KEY_ADD = 72,      // keypad plus
    KEY_SUBTRACT = 73, // keypad minus
    KEY_ESCAPE = 74,
};

constexpr int32_t KEY_COUNT = 256;

// The letter's code, for 'A'..'Z'.
constexpr int32_t KeyCodeOfLetter(char letter) {
    return KEY_A + (letter - 'A');
}
