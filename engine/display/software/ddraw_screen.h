// TDDrawScreen: the DirectDraw-like screen of the software displays: a back buffer and a
// primary in memory of our own (16-bit 5-6-5 or 32-bit X8R8G8B8), the list of live blit
// surfaces with their restore callbacks, the quad scanline tables, and the presentation of the
// primary in the SDL window.
#pragma once

#include "engine/display/software/blend_kernels.h"
#include "engine/display/software/blit_surface.h"
#include "engine/display/software/pixel_format.h"
#include "engine/display/surface.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// One row of a quad edge in 16.16 fixed point: destination x and source u, v (held wide, so
// that pictures and positions of any size stay exact).
struct TScanlineEntry {
    int64_t x = 0;
    int64_t u = 0;
    int64_t v = 0;
    bool set = false;
};

class TDDrawScreen {
public:
    // Set-up flag: the back buffer lives in system memory (render mode Software).
    static constexpr uint32_t SETUP_SOFTWARE = 2;

    enum Code : int32_t {
        SCREEN_OK = 0,
        SCREEN_NO_DIRECTDRAW = 1,
        SCREEN_DISPLAY_MODE = 2,
        SCREEN_COOPERATIVE_LEVEL = 3,
        SCREEN_PRIMARY = 4,
        SCREEN_BACK_BUFFER = 5,
        SCREEN_PRESENT = 26,
        SCREEN_CLIPPER = 32,
        SCREEN_NO_PRIMARY = 50,
    };

    TDDrawScreen() = default;
    ~TDDrawScreen();
    TDDrawScreen(const TDDrawScreen&) = delete;
    TDDrawScreen& operator=(const TDDrawScreen&) = delete;

    // Chooses the blend loops for this processor (once).
    int32_t create();
    // Full screen: a flip chain, or with SETUP_SOFTWARE a primary plus a system-memory back
    // buffer that present copies. bpp 16 or 32 (2 otherwise). window may be null: nothing is
    // shown then, everything else works.
    int32_t setUpFullScreen(uint32_t flags, SDL_Window* window, int32_t width, int32_t height,
                            int32_t bpp);
    // Windowed: a primary and a back buffer that present copies onto it.
    int32_t setUpWindowed(uint32_t flags, SDL_Window* window, int32_t width, int32_t height,
                          int32_t bpp);
    // Either set-up with any pixel layout the blitters serve (tests and benchmarks).
    int32_t setUpWithFormat(uint32_t flags, SDL_Window* window, int32_t width, int32_t height,
                            const TPixelFormat& format, bool fullScreen);
    // Back buffer to primary (copy or flip), lost surfaces restored on the way, then the
    // primary into the window scaled to fit. 26 or 50 on failure.
    int32_t present(uint32_t flags);
    // Presentation waits for the vertical blank while this is on.
    void setVerticalSync(bool wanted);
    // Restores every lost surface of this screen, then runs every restore callback.
    int32_t restoreLost();
    // Drops the surfaces and the presentation objects.
    void release();

    // Blit surfaces enter and leave the list as they are made and destroyed.
    void addSurface(TBlitSurface* surface);
    void removeSurface(TBlitSurface* surface);
    void markSurfacesLost() { surfacesLost = true; }
    bool haveSurfacesBeenLost() const { return surfacesLost; }
    size_t getSurfaceCount() const { return surfaces.size(); }

    // One of the two edge tables, holding at least rows entries.
    TScanlineEntry* getScanlineTable(int32_t which, int32_t rows);

    const TPixelFormat& getPixelFormat() const { return pixelFormat; }
    const TRect& getClipRect() const { return clipRect; }
    TBlitSurface* getBackBuffer() const { return backBuffer.get(); }
    // The primary as last presented (the copy from the back buffer is made on this request).
    TBlitSurface* getPrimary();
    bool isWindowed() const { return windowed; }
    bool hasSystemBackBuffer() const { return systemBackBuffer; }
    uint32_t getSetUpFlags() const { return setUpFlags; }

    const TBlendKernels& getKernels() const { return *kernels; }
    // A test and benchmark hook: use the loops of another level.
    void setSimdLevel(TSimdLevel level) { kernels = &GetBlendKernels(level); }
    // A benchmark hook: with false, alpha maps are blended pixel by pixel, runs unused.
    void setAlphaRuns(bool wanted) { alphaRuns = wanted; }
    bool usesAlphaRuns() const { return alphaRuns; }

    // Blits made on this screen's surfaces (tests see whether a blit was reached); a drawing
    // the display's frame queue leaves out whole makes none.
    uint64_t blitsRequested = 0;

private:
    // Uploads the frame into the window's texture and shows it letterboxed.
    int32_t show(const TBlitSurface& frame);
    // Makes the copy of the back buffer onto the primary that the last present owes it.
    void bringPrimaryUpToDate();
    void releasePresentation();

    std::vector<TScanlineEntry> scanlineTables[2];
    int32_t scanlineRows = 0;
    uint32_t setUpFlags = 0;
    bool systemBackBuffer = false;
    TRect clipRect;
    bool windowed = true;
    SDL_Window* window = nullptr;
    TPixelFormat pixelFormat;
    std::unique_ptr<TBlitSurface> backBuffer;
    std::unique_ptr<TBlitSurface> primary;
    bool created = false;
    bool surfacesLost = false;
    bool verticalSync = false;
    bool alphaRuns = true;
    bool primaryBehind = false; // the last present's copy onto the primary is still owed
    const TBlendKernels* kernels = &GetBlendKernels(TSimdLevel::SCALAR);
    std::vector<TBlitSurface*> surfaces;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};
