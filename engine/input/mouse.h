// TMouse: the pointer position and buttons as the window procedure last reported them.
#pragma once

#include <cstdint>

class TMouse {
public:
    enum Button : int32_t { BUTTON_ANY = -1, BUTTON_LEFT = 0, BUTTON_MIDDLE = 1, BUTTON_RIGHT = 2 };

    int32_t getX() const { return x; }
    int32_t getY() const { return y; }
    // b = -1 asks about any of the three buttons; other values outside 0..2 are never down.
    bool isButtonDown(int32_t b) const;
    // Clicked since the last update.
    bool wasClicked(int32_t b) const;
    bool isInside() const { return inside; }
    bool hasMoved() const { return moved; }
    // Start of every update: clicks and movement belong to one update only.
    void resetFrame();

    // Fed by the window procedure.
    void moveTo(int32_t newX, int32_t newY);
    void pressButton(int32_t b);
    void releaseButton(int32_t b);
    void releaseButtons();
    void setInside(bool value) { inside = value; }

private:
    int32_t x = 0;
    int32_t y = 0;
    uint8_t buttonDown[3] = {};
    uint8_t clicked[3] = {};
    bool inside = true;
    bool moved = false;
};
