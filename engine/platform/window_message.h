// TWindowMessage: what the window tells the display, one message per platform event, in the
// terms of the common window procedure.
#pragma once

#include <cstdint>

struct TWindowMessage {
    enum Kind : int32_t {
        ACTIVATE,     // value 1 when the window became active, 0 when it stopped being so
        KILL_FOCUS,   // the keyboard focus went elsewhere
        CLOSE,        // the player asked to close the window or the program
        CHAR,         // value is a typed character (Latin-1 byte)
        MOUSE_MOVE,   // x, y in picture coordinates
        LBUTTON_DOWN, // left button
        LBUTTON_UP,
        RBUTTON_DOWN, // right button
        RBUTTON_UP,
    };

    Kind kind = ACTIVATE;
    int32_t value = 0;
    int32_t x = 0;
    int32_t y = 0;
};
