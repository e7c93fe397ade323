// Joystick state: raw positions become the four directions, buttons roll over per update.
#include "engine/input/joystick.h"

#include <cstring>

bool TJoystick::isDown(int32_t i) const {
    if (i == ENTRY_ANY_BUTTON) {
        // Any-button looks at the four buttons only; the directions never count.
        for (int32_t b = ENTRY_BUTTON1; b <= ENTRY_BUTTON4; ++b) {
            if (current[b] != 0) {
                return true;
            }
        }
        return false;
    }
    // Entries out of range read as not down instead of indexing past the array.
    return i >= 0 && i < ENTRY_COUNT && current[i] != 0;
}

bool TJoystick::isPressed(int32_t i) const {
    if (i == ENTRY_ANY_BUTTON) {
        for (int32_t b = ENTRY_BUTTON1; b <= ENTRY_BUTTON4; ++b) {
            if (current[b] != 0 && previous[b] == 0) {
                return true;
            }
        }
        return false;
    }
    // Down now and up at the last rollOver, so true only in the first step of a press.
    return i >= 0 && i < ENTRY_COUNT && current[i] != 0 && previous[i] == 0;
}

void TJoystick::rollOver() {
    // Must run before each setState; otherwise previous already equals current and no press shows.
    std::memcpy(previous, current, sizeof current);
}

void TJoystick::reset() {
    present = false;
    std::memset(current, 0, sizeof current);
    std::memset(previous, 0, sizeof previous);
}

void TJoystick::setState(uint32_t buttons, int32_t newX, int32_t newY) {
    for (int32_t b = ENTRY_BUTTON1; b <= ENTRY_BUTTON4; ++b) {
        // Bit b feeds entry b: buttons 0b0110 press buttons 2 and 3.
        current[b] = (buttons >> b) & 1u;
    }
    x = newX;
    y = newY;
    // Strict tests: x = 10000 is left, while 16384 and 32768 are neither.
    current[ENTRY_LEFT] = x < LOW_EDGE ? 1 : 0;
    current[ENTRY_RIGHT] = x > HIGH_EDGE ? 1 : 0;
    current[ENTRY_UP] = y < LOW_EDGE ? 1 : 0;
    current[ENTRY_DOWN] = y > HIGH_EDGE ? 1 : 0;
}
