// Desktop mode and message boxes through SDL.
#include "engine/platform/desktop.h"

#include "engine/platform/sdl_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

void getDesktopMode(int32_t* width, int32_t* height, int32_t* bitsPerPixel) {
    // The video session lives only for this call.
    TSdlSession session(TSdlSession::VIDEO);
    SDL_DisplayMode mode;
    // Only display 0 is read. On failure every output keeps its old value.
    if (!session.IsReady() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return;
    }
    if (width != nullptr) {
        *width = mode.w;
    }
    if (height != nullptr) {
        *height = mode.h;
    }
    if (bitsPerPixel != nullptr) {
        *bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
    }
}

namespace {

bool IsHeadless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        // With no video subsystem running, the driver the environment asks for decides instead.
        driver = SDL_getenv("SDL_VIDEODRIVER");
    }
    return driver != nullptr &&
           (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

} // namespace

void ShowMessageBox(const char* text, const char* caption) {
    const char* shownText = text != nullptr ? text : "";
    const char* shownCaption = caption != nullptr ? caption : "";
    // Standard error gets the text first, so it is seen even where the dialog cannot open.
    std::fprintf(stderr, "%s: %s\n", shownCaption, shownText);
    std::fflush(stderr);
    if (!IsHeadless()) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, shownCaption, shownText, nullptr);
    }
}
