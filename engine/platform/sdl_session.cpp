// Start and shutdown of SDL.
#include "engine/platform/sdl_session.h"

#include <SDL.h>

#include <cstdio>

namespace {

constexpr int32_t VIDEO_ATTEMPTS = 5;
constexpr uint32_t VIDEO_RETRY_MS = 200;

} // namespace

TSdlSession::TSdlSession(uint32_t subsystems) {
    uint32_t flags = SDL_INIT_EVENTS;
    if ((subsystems & VIDEO) != 0) {
        flags |= SDL_INIT_VIDEO;
    }
    if ((subsystems & CONTROLLERS) != 0) {
        flags |= SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK;
    }
    ready = SDL_InitSubSystem(flags) == 0;
    // A busy X server may refuse a connection opened right after SDL's probe closed one; it
    // takes the next after a moment.
    for (int32_t attempt = 1; !ready && (flags & SDL_INIT_VIDEO) != 0 && attempt < VIDEO_ATTEMPTS;
         ++attempt) {
        SDL_Delay(VIDEO_RETRY_MS);
        ready = SDL_InitSubSystem(flags) == 0;
    }
    if (ready) {
        sdlFlags = flags;
    } else {
        // The caller's message says what failed; this says why, for whoever can fix it.
        std::fprintf(stderr, "vorn: SDL could not start: %s\n", SDL_GetError());
    }
}

TSdlSession::~TSdlSession() {
    if (!ready) {
        return;
    }
    SDL_QuitSubSystem(sdlFlags);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit(); // the last holder also frees what SDL keeps outside its subsystems
    }
}
