// The DirectDraw-like screen. How a frame reaches the window: the display draws into the back
// buffer; present unlocks it, restores anything lost (and lets the owners of restored
// surfaces reload them), then stands for the copy of the back buffer onto the primary
// (windowed, or full screen with a system-memory back buffer) or exchanges the two (a flip
// chain); finally the frame is uploaded into an SDL streaming texture and drawn into the window
// at the letterbox rectangle, black around it, waiting for the vertical blank when asked.
//
// Work nobody sees is left out: the copy onto the primary is made only when someone asks for
// the primary (the window is fed straight from the back buffer), the black around the picture
// is painted only when there is room around it, and under SDL's dummy video driver, which
// shows nothing, no texture is made at all.
#include "engine/display/software/ddraw_screen.h"

#include "engine/platform/letterbox.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// SDL's dummy video driver shows nothing, unless it is asked to save its frames.
bool NothingIsShown() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") == 0 &&
           SDL_getenv("SDL_VIDEO_DUMMY_SAVE_FRAMES") == nullptr;
}

} // namespace

TDDrawScreen::~TDDrawScreen() {
    release();
    // Surfaces that outlive the screen keep their pixels but no longer reach it.
    for (TBlitSurface* surface : surfaces) {
        surface->detachScreen();
    }
}

int32_t TDDrawScreen::create() {
    if (!created) {
        kernels = &GetBlendKernels(DetectSimdLevel());
        created = true;
    }
    return SCREEN_OK;
}

int32_t TDDrawScreen::setUpFullScreen(uint32_t flags, SDL_Window* target, int32_t width,
                                      int32_t height, int32_t bpp) {
    TPixelFormat format;
    if (!TPixelFormat::ForDepth(bpp, format)) {
        release();
        return SCREEN_DISPLAY_MODE;
    }
    return setUpWithFormat(flags, target, width, height, format, true);
}

int32_t TDDrawScreen::setUpWindowed(uint32_t flags, SDL_Window* target, int32_t width,
                                    int32_t height, int32_t bpp) {
    TPixelFormat format;
    if (!TPixelFormat::ForDepth(bpp, format)) {
        release();
        return SCREEN_DISPLAY_MODE;
    }
    return setUpWithFormat(flags, target, width, height, format, false);
}

int32_t TDDrawScreen::setUpWithFormat(uint32_t flags, SDL_Window* target, int32_t width,
                                      int32_t height, const TPixelFormat& format, bool fullScreen) {
    release();
    if (!created) {
        return SCREEN_NO_DIRECTDRAW;
    }
    if (format.bitsPerPixel == 0 || width <= 0 || height <= 0) {
        return SCREEN_DISPLAY_MODE;
    }
    setUpFlags = flags;
    windowed = !fullScreen;
    window = target;
    pixelFormat = format;
    clipRect = {0, 0, width, height};
    const bool software = (flags & SETUP_SOFTWARE) != 0;

    primary = std::make_unique<TBlitSurface>(*this);
    if (primary->create(MEMORY_VIDEO, width, height) != BLIT_OK) {
        release();
        return SCREEN_PRIMARY;
    }
    backBuffer = std::make_unique<TBlitSurface>(*this);
    // Windowed: video memory falling back to system memory, or system memory in render mode
    // Software. Full screen: the flip chain's second buffer, or a separate system-memory one.
    const uint16_t kind =
        software ? MEMORY_SYSTEM : (windowed ? MEMORY_VIDEO_OR_SYSTEM : MEMORY_VIDEO);
    if (backBuffer->create(kind, width, height) != BLIT_OK) {
        release();
        return windowed ? SCREEN_PRIMARY : SCREEN_BACK_BUFFER;
    }
    systemBackBuffer = fullScreen && software;
    primaryBehind = false;

    if (window != nullptr && !NothingIsShown()) {
        renderer = SDL_CreateRenderer(window, -1, 0);
        const uint32_t textureFormat = SDL_MasksToPixelFormatEnum(
            format.bitsPerPixel, format.redMask, format.greenMask, format.blueMask, 0);
        if (renderer != nullptr && textureFormat != SDL_PIXELFORMAT_UNKNOWN) {
            texture = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STREAMING, width,
                                        height);
        }
        if (texture == nullptr) {
            release();
            return windowed ? SCREEN_CLIPPER : SCREEN_PRIMARY;
        }
        SDL_RenderSetVSync(renderer, verticalSync ? 1 : 0);
    }
    return SCREEN_OK;
}

void TDDrawScreen::setVerticalSync(bool wanted) {
    if (wanted != verticalSync && renderer != nullptr) {
        SDL_RenderSetVSync(renderer, wanted ? 1 : 0);
    }
    verticalSync = wanted;
}

int32_t TDDrawScreen::present(uint32_t) {
    if (!primary || !backBuffer) {
        return SCREEN_NO_PRIMARY;
    }
    for (TBlitSurface* buffer : {backBuffer.get(), primary.get()}) {
        if ((buffer->getFlags() & TBlitSurface::FLAG_LOCKED) != 0 && buffer->unlock() != BLIT_OK) {
            return SCREEN_PRESENT;
        }
    }
    // A copy or flip that meets a lost buffer restores it and tries once more.
    for (TBlitSurface* buffer : {backBuffer.get(), primary.get()}) {
        if (buffer->isLost()) {
            buffer->restore();
        }
    }
    if (surfacesLost) {
        restoreLost();
    }
    if (windowed || systemBackBuffer) {
        // The copy is owed to the primary; the window is fed from the back buffer, which holds
        // the same pixels until the next frame is drawn.
        primaryBehind = true;
        return show(*backBuffer);
    }
    bringPrimaryUpToDate();
    primary->swapPixels(*backBuffer);
    return show(*primary);
}

TBlitSurface* TDDrawScreen::getPrimary() {
    bringPrimaryUpToDate();
    return primary.get();
}

void TDDrawScreen::bringPrimaryUpToDate() {
    if (primaryBehind && primary && backBuffer) {
        // Both buffers have the screen's size and layout.
        const size_t bytes = static_cast<size_t>(primary->getPitch()) * primary->getHeight();
        std::memcpy(primary->getPixels(), backBuffer->getPixels(), bytes);
    }
    primaryBehind = false;
}

int32_t TDDrawScreen::show(const TBlitSurface& frame) {
    if (renderer == nullptr || texture == nullptr) {
        return SCREEN_OK; // no window, or one nobody sees: the frame stays in memory
    }
    if (SDL_UpdateTexture(texture, nullptr, frame.getPixels(), frame.getPitch()) != 0) {
        return SCREEN_PRESENT;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const TViewport viewport =
        ComputeLetterbox(outputWidth, outputHeight, frame.getWidth(), frame.getHeight());
    const SDL_Rect target{viewport.x, viewport.y, viewport.width, viewport.height};
    SDL_SetTextureScaleMode(texture, IsWholeScale(viewport, frame.getWidth(), frame.getHeight())
                                         ? SDL_ScaleModeNearest
                                         : SDL_ScaleModeLinear);
    if (viewport.x > 0 || viewport.y > 0 || viewport.width < outputWidth ||
        viewport.height < outputHeight) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer); // the bars around the picture
    }
    if (SDL_RenderCopy(renderer, texture, nullptr, &target) != 0) {
        return SCREEN_PRESENT;
    }
    SDL_RenderPresent(renderer);
    return SCREEN_OK;
}

int32_t TDDrawScreen::restoreLost() {
    for (TBlitSurface* surface : surfaces) {
        if (surface->isLost()) {
            surface->restore();
        }
    }
    surfacesLost = false;
    // A callback may make or destroy surfaces, so it works on a copy of the list and skips
    // the surfaces that went away meanwhile.
    const std::vector<TBlitSurface*> listed = surfaces;
    for (TBlitSurface* surface : listed) {
        if (std::find(surfaces.begin(), surfaces.end(), surface) != surfaces.end()) {
            surface->runRestoreCallback();
        }
    }
    surfacesLost = false;
    return SCREEN_OK;
}

void TDDrawScreen::releasePresentation() {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
}

void TDDrawScreen::release() {
    releasePresentation();
    primaryBehind = false;
    backBuffer.reset();
    primary.reset();
    systemBackBuffer = false;
}

void TDDrawScreen::addSurface(TBlitSurface* surface) {
    surfaces.push_back(surface);
}

void TDDrawScreen::removeSurface(TBlitSurface* surface) {
    auto found = std::find(surfaces.begin(), surfaces.end(), surface);
    if (found != surfaces.end()) {
        surfaces.erase(found);
    }
}

TScanlineEntry* TDDrawScreen::getScanlineTable(int32_t which, int32_t rows) {
    if (rows > scanlineRows) {
        scanlineTables[0].resize(static_cast<size_t>(rows));
        scanlineTables[1].resize(static_cast<size_t>(rows));
        scanlineRows = rows;
    }
    return scanlineTables[which != 0 ? 1 : 0].data();
}
