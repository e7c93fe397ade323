// TTimer: seconds between ticks of a millisecond clock, and seconds since the last reset.
#pragma once

#include "engine/platform/clock.h"

#include <cstdint>

class TTimer {
public:
    explicit TTimer(TClock& clock);

    void reset();
    // The unsigned 32-bit difference of the tick counts, so a wrapped counter still moves on.
    void tick();
    double getDelta() const { return delta; }
    double getTotal() const { return total; }

    double scale = 1.0;

private:
    TClock* clock;
    double total = 0.0;
    double delta = 0.0;
    uint32_t previousTick = 0;
    uint32_t currentTick = 0;
};
