// Start and shutdown of SDL.
#include "engine/platform/sdl_session.h"

#include <SDL.h>

TSdlSession::TSdlSession(uint32_t subsystems) {
    uint32_t flags = SDL_INIT_EVENTS;
    if ((subsystems & VIDEO) != 0) {
        flags |= SDL_INIT_VIDEO;
    }
    if ((subsystems & CONTROLLERS) != 0) {
        flags |= SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK;
    }
    ready = SDL_InitSubSystem(flags) == 0;
    if (ready) {
        sdlFlags = flags;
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
