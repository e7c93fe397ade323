// The mouse state kept for the game between two updates.
#include "engine/input/mouse.h"

namespace {

bool InRange(int32_t b) {
    return b >= 0 && b < 3;
}

bool Query(const uint8_t (&flags)[3], int32_t b) {
    // BUTTON_ANY checks all three buttons.
    if (b == TMouse::BUTTON_ANY) {
        return flags[0] != 0 || flags[1] != 0 || flags[2] != 0;
    }
    return InRange(b) && flags[b] != 0;
}

} // namespace

bool TMouse::isButtonDown(int32_t b) const {
    return Query(buttonDown, b);
}

bool TMouse::wasClicked(int32_t b) const {
    return Query(clicked, b);
}

void TMouse::resetFrame() {
    clicked[BUTTON_LEFT] = 0;
    clicked[BUTTON_RIGHT] = 0;
    // Position is kept; only the moved flag clears.
    moved = false;
}

void TMouse::moveTo(int32_t newX, int32_t newY) {
    x = newX;
    y = newY;
    moved = true;
}

// A press sets both flags but a release clears only buttonDown, so a button pressed and released
// within one update still reads as clicked.
void TMouse::pressButton(int32_t b) {
    if (InRange(b)) {
        buttonDown[b] = 1;
        clicked[b] = 1;
    }
}

void TMouse::releaseButton(int32_t b) {
    if (InRange(b)) {
        buttonDown[b] = 0;
    }
}

void TMouse::releaseButtons() {
    // Clicks already recorded stay until resetFrame.
    buttonDown[0] = buttonDown[1] = buttonDown[2] = 0;
}
