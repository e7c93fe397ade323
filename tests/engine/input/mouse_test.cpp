/*
 * Checks TMouse's state for each update: the position and moved flag, the held buttons, and the
 * clicks made since the last resetFrame. resetFrame ends an update, clearing movement and clicks
 * while the held buttons and the position stay.
 */
#include "engine/input/mouse.h"

#include <gtest/gtest.h>

TEST(Mouse, StartsInsideAndStill) {
    TMouse mouse;
    EXPECT_TRUE(mouse.isInside());
    EXPECT_FALSE(mouse.hasMoved());
    EXPECT_FALSE(mouse.isButtonDown(TMouse::BUTTON_ANY));
}

TEST(Mouse, ResetFrameForgetsClicksAndMovementButNotHeldButtons) {
    TMouse mouse;
    mouse.moveTo(12, 34);
    mouse.pressButton(TMouse::BUTTON_LEFT);
    mouse.pressButton(TMouse::BUTTON_RIGHT);
    EXPECT_EQ(mouse.getX(), 12);
    EXPECT_EQ(mouse.getY(), 34);
    EXPECT_TRUE(mouse.hasMoved());
    EXPECT_TRUE(mouse.wasClicked(TMouse::BUTTON_LEFT));
    EXPECT_TRUE(mouse.wasClicked(TMouse::BUTTON_ANY));
    mouse.resetFrame();
    EXPECT_FALSE(mouse.hasMoved());
    EXPECT_FALSE(mouse.wasClicked(TMouse::BUTTON_ANY));
    EXPECT_TRUE(mouse.isButtonDown(TMouse::BUTTON_LEFT));
    EXPECT_TRUE(mouse.isButtonDown(TMouse::BUTTON_RIGHT));
    EXPECT_EQ(mouse.getX(), 12);
}

TEST(Mouse, ButtonQueries) {
    struct Case {
        int32_t pressed; // -2: none
        int32_t asked;
        bool down;
    };
    const Case cases[] = {
        {TMouse::BUTTON_LEFT, TMouse::BUTTON_LEFT, true},
        {TMouse::BUTTON_LEFT, TMouse::BUTTON_RIGHT, false},
        {TMouse::BUTTON_RIGHT, TMouse::BUTTON_ANY, true},
        {-2, TMouse::BUTTON_ANY, false},
        {TMouse::BUTTON_LEFT, 3, false},
        {TMouse::BUTTON_LEFT, -2, false},
    };
    for (const Case& c : cases) {
        TMouse mouse;
        // Pressing an invalid button such as -2 leaves nothing held, and asking about button 3 or
        // -2 reads as up. BUTTON_ANY answers for either real button.
        mouse.pressButton(c.pressed);
        EXPECT_EQ(mouse.isButtonDown(c.asked), c.down) << c.pressed << " asked " << c.asked;
        // Right after a press, clicked matches held in every case.
        EXPECT_EQ(mouse.wasClicked(c.asked), c.down) << c.pressed << " asked " << c.asked;
    }
}

TEST(Mouse, ReleasingButtons) {
    TMouse mouse;
    mouse.pressButton(TMouse::BUTTON_LEFT);
    mouse.pressButton(TMouse::BUTTON_RIGHT);
    mouse.releaseButton(TMouse::BUTTON_LEFT);
    EXPECT_FALSE(mouse.isButtonDown(TMouse::BUTTON_LEFT));
    EXPECT_TRUE(mouse.isButtonDown(TMouse::BUTTON_RIGHT));
    // releaseButtons lets go of every button at once.
    mouse.releaseButtons();
    EXPECT_FALSE(mouse.isButtonDown(TMouse::BUTTON_ANY));
    EXPECT_TRUE(mouse.wasClicked(TMouse::BUTTON_LEFT)); // the click of this update still counts
}
