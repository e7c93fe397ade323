/*
 * Checks TKeyboard's two parts: the down and pressed state of each key across reads, and the ring
 * of typed characters. Each read is a rollOver, which keeps the current state as the previous one
 * and takes the any-key flags from it, followed by new down states. isPressed compares the current
 * state with the previous one. The typed-character ring is kept apart from the keys, so releasing
 * keys leaves it alone, while clear empties both.
 */
#include "engine/input/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One update of the display: roll over, then the new read.
void Read(TKeyboard& keyboard, const std::vector<int32_t>& down) {
    // Rolling over before releasing keeps the last read as the one that pressed is measured
    // against. Releasing then starts the new read with all keys up.
    keyboard.rollOver();
    keyboard.releaseAll();
    for (int32_t k : down) {
        keyboard.setDown(k, true);
    }
}

} // namespace

TEST(Keyboard, PressedOnlyInTheFirstReadAfterGoingDown) {
    const int32_t KEY_B = KeyCodeOfLetter('B');
    TKeyboard keyboard;
    struct Case {
        std::vector<int32_t> down;
        bool pressedA;
        bool downA;
    };
    // Read by read: A goes down and is pressed, then is held twice without being pressed, goes up,
    // and comes down again with B to be pressed once more. Last, A goes up while B stays held.
    const Case cases[] = {
        {{}, false, false},      {{KEY_A}, true, true}, {{KEY_A}, false, true},
        {{KEY_A}, false, true},  {{}, false, false},    {{KEY_A, KEY_B}, true, true},
        {{KEY_B}, false, false},
    };
    int step = 0;
    for (const Case& c : cases) {
        Read(keyboard, c.down);
        EXPECT_EQ(keyboard.isPressed(KEY_A), c.pressedA) << "read " << step;
        EXPECT_EQ(keyboard.isDown(KEY_A), c.downA) << "read " << step;
        ++step;
    }
}

TEST(Keyboard, AnyKeyDescribesTheReadBeforeTheLatest) {
    TKeyboard keyboard;
    Read(keyboard, {KEY_SPACE});
    EXPECT_TRUE(keyboard.isPressed(KEY_SPACE));
    EXPECT_FALSE(keyboard.isPressed(KEY_ANY)); // the roll-over looked at the empty read
    EXPECT_FALSE(keyboard.isDown(KEY_ANY));
    Read(keyboard, {KEY_SPACE});
    EXPECT_TRUE(keyboard.isPressed(KEY_ANY));
    EXPECT_TRUE(keyboard.isDown(KEY_ANY));
    Read(keyboard, {});
    EXPECT_FALSE(keyboard.isPressed(KEY_ANY));
    // With no key in the latest read, any is still down because the roll-over saw the held Space.
    // It is not pressed, since any was also down in the read before.
    EXPECT_TRUE(keyboard.isDown(KEY_ANY));
    Read(keyboard, {});
    EXPECT_FALSE(keyboard.isDown(KEY_ANY));
}

TEST(Keyboard, CodesOutsideTheTableAreNeverDown) {
    TKeyboard keyboard;
    for (int32_t k = 0; k < KEY_COUNT; ++k) {
        keyboard.setDown(k, true);
    }
    // Only codes 0 to 255 are in the table. Codes of 256 and up and negative codes read as up even
    // with every key held.
    for (int32_t k : {300, 256, -2, -100}) {
        EXPECT_FALSE(keyboard.isDown(k)) << k;
        EXPECT_FALSE(keyboard.isPressed(k)) << k;
    }
    EXPECT_TRUE(keyboard.isDown(255));
    // A fresh keyboard's previous state is all up, so a key set down without a roll-over already
    // counts as pressed.
    EXPECT_TRUE(keyboard.isPressed(0));
}

TEST(Keyboard, ReadMapsScanCodesAndUnmappedOnesShareKeyZero) {
    TKeyboard keyboard;
    // The map takes each scan code to a key code. Scan codes left at zero all map to key zero, the
    // nothing key.
    uint8_t map[KEY_COUNT] = {};
    uint8_t state[KEY_COUNT] = {};
    map[30] = KEY_A;
    map[57] = KEY_SPACE;
    state[30] = 0x80;
    state[57] = 0x7F; // only the high bit counts
    state[3] = 0x80;  // unmapped, but a later unmapped code is up and wins
    keyboard.read(state, map);
    EXPECT_TRUE(keyboard.isDown(KEY_A));
    EXPECT_FALSE(keyboard.isDown(KEY_SPACE));
    EXPECT_FALSE(keyboard.isDown(KEY_NONE));
    // Now the last scan code, also unmapped, is down, so the shared key zero ends up down.
    state[255] = 0x80;
    keyboard.read(state, map);
    EXPECT_TRUE(keyboard.isDown(KEY_NONE));
}

TEST(Keyboard, TypedCharactersKeepTheFirstThirtyOne) {
    TKeyboard keyboard;
    std::string typed;
    for (int i = 0; i < 40; ++i) {
        typed += static_cast<char>('A' + i % 26);
    }
    for (char c : typed) {
        keyboard.pushChar(static_cast<uint8_t>(c));
    }
    std::string read;
    // popChar returns 0 once the ring is empty, which ends the loop.
    while (uint8_t c = keyboard.popChar()) {
        read += static_cast<char>(c);
    }
    // Of forty pushes only the first thirty-one are kept. Later ones are dropped rather than
    // written over the oldest.
    EXPECT_EQ(read, typed.substr(0, 31));
    EXPECT_EQ(keyboard.popChar(), 0);
}

TEST(Keyboard, RingKeepsOrderAcrossItsWrap) {
    TKeyboard keyboard;
    // Five rounds of twenty push a hundred characters through the ring, so its positions wrap past
    // the end while the order holds. Characters start at 1 because popChar's 0 means empty.
    for (int round = 0; round < 5; ++round) {
        for (uint8_t c = 1; c <= 20; ++c) {
            keyboard.pushChar(static_cast<uint8_t>(c + round));
        }
        for (uint8_t c = 1; c <= 20; ++c) {
            ASSERT_EQ(keyboard.popChar(), c + round) << "round " << round;
        }
        EXPECT_EQ(keyboard.popChar(), 0);
    }
}

TEST(Keyboard, ClearAndReleaseAll) {
    TKeyboard keyboard;
    Read(keyboard, {KEY_LEFT, KEY_ESCAPE});
    keyboard.pushChar('q');
    keyboard.releaseAll();
    EXPECT_FALSE(keyboard.isDown(KEY_LEFT));
    EXPECT_EQ(keyboard.popChar(), 'q'); // releasing keys leaves the typed text alone
    Read(keyboard, {KEY_LEFT});
    keyboard.pushChar('w');
    // clear drops the held keys, the any-key state and the typed text together.
    keyboard.clear();
    EXPECT_FALSE(keyboard.isDown(KEY_LEFT));
    EXPECT_FALSE(keyboard.isDown(KEY_ANY));
    EXPECT_EQ(keyboard.popChar(), 0);
}
