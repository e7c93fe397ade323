// The tick timer.
#include "engine/display/timer.h"

TTimer::TTimer(TClock& clock) : clock(&clock) {
    reset();
}

void TTimer::reset() {
    currentTick = clock->GetTicks();
    // Equal ticks make the first tick after a reset measure from the reset.
    previousTick = currentTick;
    total = 0.0;
    delta = 0.0;
}

void TTimer::tick() {
    previousTick = currentTick;
    currentTick = clock->GetTicks();
    uint32_t elapsed = currentTick - previousTick;
    // Milliseconds to seconds, times scale: 40 ticks at scale 0.5 give a delta of 0.02.
    delta = static_cast<double>(elapsed) * scale * 0.001;
    total += delta;
}
