/*
 * Checks how TJoystick turns a raw state of button bits and a 0 to 65535 stick position into a
 * down and a pressed flag for each entry. setState stores one read, and rollOver keeps it as the
 * previous read. isPressed is true only for entries that are down now but were not down before.
 * Indexes outside the entries read as up.
 */
#include "engine/input/joystick.h"

#include <gtest/gtest.h>

TEST(Joystick, PositionsBecomeDirectionsStrictlyBeyondTheEdges) {
    struct Case {
        int32_t x, y;
        bool left, right, up, down;
    };
    // A direction needs the position strictly past a quarter of the range: below 16384 is left or
    // up, above 49152 is right or down. So 16384 and 49152 themselves are still centre, and at a
    // corner both axes act at once.
    const Case cases[] = {
        {32768, 32768, false, false, false, false}, {16384, 32768, false, false, false, false},
        {16383, 32768, true, false, false, false},  {49152, 32768, false, false, false, false},
        {49153, 32768, false, true, false, false},  {0, 65535, true, false, false, true},
        {65535, 0, false, true, true, false},       {32768, 16384, false, false, false, false},
        {32768, 16383, false, false, true, false},  {32768, 49153, false, false, false, true},
    };
    for (const Case& c : cases) {
        TJoystick joystick;
        joystick.setState(0, c.x, c.y);
        EXPECT_EQ(joystick.isDown(TJoystick::ENTRY_LEFT), c.left) << c.x << "," << c.y;
        EXPECT_EQ(joystick.isDown(TJoystick::ENTRY_RIGHT), c.right) << c.x << "," << c.y;
        EXPECT_EQ(joystick.isDown(TJoystick::ENTRY_UP), c.up) << c.x << "," << c.y;
        EXPECT_EQ(joystick.isDown(TJoystick::ENTRY_DOWN), c.down) << c.x << "," << c.y;
        // The raw position is kept as given, whatever direction it makes.
        EXPECT_EQ(joystick.getX(), c.x);
        EXPECT_EQ(joystick.getY(), c.y);
    }
}

TEST(Joystick, ButtonsComeFromTheLowFourBits) {
    TJoystick joystick;
    joystick.setState(0xF5u, 32768, 32768); // bits 0 and 2, and high bits that are no buttons
    EXPECT_TRUE(joystick.isDown(TJoystick::ENTRY_BUTTON1));
    EXPECT_FALSE(joystick.isDown(TJoystick::ENTRY_BUTTON2));
    EXPECT_TRUE(joystick.isDown(TJoystick::ENTRY_BUTTON3));
    EXPECT_FALSE(joystick.isDown(TJoystick::ENTRY_BUTTON4));
    EXPECT_FALSE(joystick.isDown(TJoystick::ENTRY_LEFT));
    // The any-button entry is down while at least one of the four buttons is.
    EXPECT_TRUE(joystick.isDown(TJoystick::ENTRY_ANY_BUTTON));
    // Indexes past the entries, or negative ones, read as up rather than failing.
    EXPECT_FALSE(joystick.isDown(8));
    EXPECT_FALSE(joystick.isDown(-2));
}

TEST(Joystick, PressedOnceAcrossRollOvers) {
    TJoystick joystick;
    joystick.setState(0, 32768, 32768);
    joystick.rollOver();
    // After the roll-over the previous read is all up and centred, so button 2, the any-button
    // entry and the stick pushed to 0 all count as pressed.
    joystick.setState(2, 0, 32768);
    EXPECT_TRUE(joystick.isPressed(TJoystick::ENTRY_BUTTON2));
    EXPECT_TRUE(joystick.isPressed(TJoystick::ENTRY_ANY_BUTTON));
    EXPECT_TRUE(joystick.isPressed(TJoystick::ENTRY_LEFT));
    // The same state held over another roll-over stays down but is no longer pressed.
    joystick.rollOver();
    joystick.setState(2, 0, 32768);
    EXPECT_FALSE(joystick.isPressed(TJoystick::ENTRY_BUTTON2));
    EXPECT_FALSE(joystick.isPressed(TJoystick::ENTRY_ANY_BUTTON));
    EXPECT_FALSE(joystick.isPressed(TJoystick::ENTRY_LEFT));
    EXPECT_TRUE(joystick.isDown(TJoystick::ENTRY_BUTTON2));
}

TEST(Joystick, ArrowsDoNotCountAsAnyButton) {
    TJoystick joystick;
    // A stick pushed to a corner gives directions only, and the any-button entry ignores them.
    joystick.setState(0, 0, 0);
    EXPECT_FALSE(joystick.isDown(TJoystick::ENTRY_ANY_BUTTON));
    EXPECT_FALSE(joystick.isPressed(TJoystick::ENTRY_ANY_BUTTON));
}

TEST(Joystick, ResetForgetsPresenceAndState) {
    TJoystick joystick;
    joystick.setPresent(true);
    // Value 15 sets all four button bits.
    joystick.setState(15, 0, 0);
    joystick.reset();
    EXPECT_FALSE(joystick.isPresent());
    // Starts at -1 so an out-of-range index is checked along with every entry.
    for (int32_t i = -1; i < TJoystick::ENTRY_COUNT; ++i) {
        EXPECT_FALSE(joystick.isDown(i)) << i;
    }
}
