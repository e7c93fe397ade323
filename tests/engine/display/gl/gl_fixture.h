// What the OpenGL display tests share: a 640 x 480 display on the X server, generated
// pictures, and reading pixels back from frames.
#pragma once

#include "engine/display/gl/opengl_display.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"
#include "fixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// Distinct colours per pixel, so that a misplaced or mirrored pixel shows. 32-bit pictures are
// opaque unless alphaOf is given.
TImage PatternImage(int32_t width, int32_t height, int32_t bpp);
// A picture of one colour (0xAARRGGBB; the alpha byte only at 32 bits).
TImage SolidImage(int32_t width, int32_t height, int32_t bpp, uint32_t argb);
// 0xRRGGBB of a pixel of a 24- or 32-bit picture (grey pictures give the grey in all three).
uint32_t RgbAt(const TImage& image, int32_t x, int32_t y);
uint8_t AlphaAt(const TImage& image, int32_t x, int32_t y);
// The number of pixels whose colour differs between two pictures of one size.
int32_t CountDifferences(const TImage& a, const TImage& b);

// The current GL drawable's size as the X server has it (SDL reports the size it asked for);
// false when there is no current drawable.
bool RealDrawableSize(int32_t& width, int32_t& height);

class GlDisplayTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A display of the given depth (the fixture's own one is 32 bits).
    std::unique_ptr<TOpenGLDisplay> MakeDisplay(int32_t bpp, bool fullScreen = false);
    // createSurface, held by the test until tear-down.
    TSurface* Make(const TImage& image, const char* name = nullptr);
    // The frame being drawn, read back at 32 bits.
    TImage Frame();
    // Starts a frame cleared to the given colour.
    void Begin(const TColor& colour = {0.2f, 0.4f, 0.6f, 1.0f});

    TFileSystem files;
    std::unique_ptr<TOpenGLDisplay> display;
    std::vector<TSurface*> held;
};

// Tests that need an X server skip without one.
#define VORN_NEEDS_X_SERVER()                                                                      \
    do {                                                                                           \
        if (std::getenv("DISPLAY") == nullptr) {                                                   \
            VORN_SKIP_OR_FAIL("OpenGL needs an X server: set DISPLAY (./test starts Xvfb)");       \
        }                                                                                          \
    } while (false)
