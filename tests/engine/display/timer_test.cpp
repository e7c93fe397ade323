/*
 * Checks that TTimer turns readings of a TFakeClock's 32-bit count into deltas and a running
 * total, with the unit worth 0.001 as the cases show. Each tick measures from the previous reading
 * modulo 2^32 and multiplies by scale, and reset zeroes both the delta and the total.
 */
#include "recording_display.h"

#include "engine/display/timer.h"

#include <gtest/gtest.h>

TEST(Timer, TicksMeasureSecondsAcrossTheCounterWrap) {
    struct Case {
        uint32_t start;
        std::vector<uint32_t> ticks;
        double lastDelta;
        double total;
    };
    // Case one: the steps of 10, 20 and 0 leave a last delta of 0 and a total of 0.030. Case two:
    // from 0xFFFFFFF0 to 0x10 is 32 units across the wrap. Case three: going back from 500 to 400
    // counts as a wrap of 2^32 - 100 units.
    const Case cases[] = {
        {1000, {1010, 1030, 1030}, 0.0, 0.030},
        {0xFFFFFFF0u, {0x10u}, 0.032, 0.032}, // the 32-bit counter wrapped
        {500, {400}, (0x100000000 - 100) * 0.001, (0x100000000 - 100) * 0.001},
    };
    for (const Case& c : cases) {
        TFakeClock clock;
        clock.now = c.start;
        TTimer timer(clock);
        EXPECT_EQ(timer.getTotal(), 0.0);
        for (uint32_t tick : c.ticks) {
            clock.now = tick;
            timer.tick();
        }
        EXPECT_NEAR(timer.getDelta(), c.lastDelta, 1e-9) << c.start;
        EXPECT_NEAR(timer.getTotal(), c.total, 1e-9) << c.start;
    }
}

TEST(Timer, ResetStartsOverAndScaleAppliesToEveryDelta) {
    TFakeClock clock;
    TTimer timer(clock);
    clock.now += 100;
    timer.tick();
    timer.reset();
    EXPECT_EQ(timer.getTotal(), 0.0);
    EXPECT_EQ(timer.getDelta(), 0.0);
    // With scale 2, 250 units give 0.25 * 2 = 0.5 for both the delta and the total.
    timer.scale = 2.0;
    clock.now += 250;
    timer.tick();
    EXPECT_DOUBLE_EQ(timer.getDelta(), 0.5);
    EXPECT_DOUBLE_EQ(timer.getTotal(), 0.5);
}
