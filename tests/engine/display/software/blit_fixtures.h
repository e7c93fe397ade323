// Small helpers for the software blitter tests: a screen without a window in any pixel layout,
// and surfaces filled with one pixel value.
#pragma once

#include "engine/display/software/blit_surface.h"
#include "engine/display/software/ddraw_screen.h"

#include <gtest/gtest.h>

#include <memory>

// A software screen of width x height in the given layout, with no window to show it in.
inline std::unique_ptr<TDDrawScreen> MakeScreen(const TPixelFormat& format, int32_t width = 64,
                                                int32_t height = 48) {
    auto screen = std::make_unique<TDDrawScreen>();
    EXPECT_EQ(screen->create(), TDDrawScreen::SCREEN_OK);
    EXPECT_EQ(screen->setUpWithFormat(TDDrawScreen::SETUP_SOFTWARE, nullptr, width, height, format,
                                      false),
              TDDrawScreen::SCREEN_OK);
    return screen;
}

inline std::unique_ptr<TBlitSurface> MakeSurface(TDDrawScreen& screen, int32_t width,
                                                 int32_t height, uint32_t pixel) {
    auto surface = std::make_unique<TBlitSurface>(screen);
    EXPECT_EQ(surface->create(MEMORY_SYSTEM, width, height), BLIT_OK);
    surface->clear(pixel);
    return surface;
}

// An alpha map of the surface's size with every byte set to opacity.
inline void GiveAlphaMap(TBlitSurface& surface, uint8_t opacity) {
    auto map = std::make_unique<TAlphaMap>();
    map->width = surface.getWidth();
    map->height = surface.getHeight();
    map->opacity.assign(static_cast<size_t>(map->width) * map->height, opacity);
    surface.setAlphaMap(std::move(map));
}
