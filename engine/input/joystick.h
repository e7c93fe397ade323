// TJoystick: one controller's stick and four buttons, as of the latest read and the one before.
#pragma once

#include <cstdint>

class TJoystick {
public:
    // Entries 0-3 are buttons 1 to 4 (fire, jump, and two more); then the four directions.
    enum Entry : int32_t {
        ENTRY_ANY_BUTTON = -1,
        ENTRY_BUTTON1 = 0,
        ENTRY_BUTTON2 = 1,
        ENTRY_BUTTON3 = 2,
        ENTRY_BUTTON4 = 3,
        ENTRY_LEFT = 4,
        ENTRY_RIGHT = 5,
        ENTRY_UP = 6,
        ENTRY_DOWN = 7,
    };
    static constexpr int32_t ENTRY_COUNT = 8;
    // Positions run 0..65535; strictly beyond these the stick counts as pushed.
    static constexpr int32_t LOW_EDGE = 16384;
    static constexpr int32_t HIGH_EDGE = 49152;

    bool isPresent() const { return present; }
    void setPresent(bool value) { present = value; }
    int32_t getX() const { return x; }
    int32_t getY() const { return y; }

    // i = -1 asks about any of buttons 1-4.
    bool isDown(int32_t i) const;
    bool isPressed(int32_t i) const;
    void rollOver();
    void reset();

    // A successful read: bits 0-3 of buttons are buttons 1-4, x and y the raw positions.
    void setState(uint32_t buttons, int32_t newX, int32_t newY);

private:
    bool present = false;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t current[ENTRY_COUNT] = {};
    uint8_t previous[ENTRY_COUNT] = {};
};
