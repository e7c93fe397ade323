// TKeyboard: the key state of the latest read and the one before, and the typed-character ring.
#pragma once

#include "engine/input/key_code.h"

#include <cstdint>

class TKeyboard {
public:
    // k = -1 asks about any key, as of the last roll-over; k outside 0..255 is never down.
    bool isDown(int32_t k) const;
    // Down in the latest read and up in the one before.
    bool isPressed(int32_t k) const;

    // 0 when no character waits.
    uint8_t popChar();
    // Dropped when 31 characters already wait.
    void pushChar(uint8_t c);

    void clear();
    // Sets the any-key flags from the state before the new read, then keeps that state as the
    // previous one.
    void rollOver();

    // The new read: for every scan code s, the key map[s] takes the high bit of state[s]. Unmapped
    // codes all write key 0, the last one written wins.
    void read(const uint8_t state[KEY_COUNT], const uint8_t map[KEY_COUNT]);
    // Sets one key of the latest read directly (test and replay input).
    void setDown(int32_t k, bool down);
    // Focus loss: every key of the latest read goes up, so none stays stuck.
    void releaseAll();

private:
    uint8_t current[KEY_COUNT] = {};
    uint8_t previous[KEY_COUNT] = {};
    uint32_t anyPressed = 0;
    uint32_t anyDown = 0;
    uint32_t charWrite = 0;
    uint32_t charRead = 0;
    uint8_t chars[32] = {};
};
