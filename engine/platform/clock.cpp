// The machine's clock through SDL.
#include "engine/platform/clock.h"

#include <SDL.h>

uint32_t TSystemClock::GetTicks() {
    return SDL_GetTicks();
}

void TSystemClock::Sleep(uint32_t milliseconds) {
    SDL_Delay(milliseconds);
}
