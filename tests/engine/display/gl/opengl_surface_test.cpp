/*
 * Tests for the surfaces the fixture's 32-bit display makes: texture sizes, refused pictures,
 * drawing of regions with flips, drawing through a matrix and tint, and splitting pictures into
 * tiles. Each test builds a picture with PatternImage or SolidImage and turns it into a surface
 * with Make, which holds it until tear-down. It then starts a cleared frame with Begin, draws,
 * reads the frame back with Frame and compares pixels against the source picture. Where a test
 * lowers the largest texture with setMaxTextureSize, it sets it back to 0, 0 right after making
 * the one surface it wants split, so surfaces made later are not split.
 */
#include "engine/display/gl/opengl_surface.h"
#include "engine/display/tiled_surface.h"
#include "gl_fixture.h"

#include <string>

namespace {

// Begin's default clear colour {0.2, 0.4, 0.6} times 255 gives 51, 102 and 153, that is 0x33, 0x66
// and 0x99.
constexpr uint32_t CLEAR_RGB = 0x336699; // Begin()'s clear colour

// Every picture pixel lands on its own screen pixel, and the ring around the picture keeps the
// clear colour. Odd widths of RGB pictures catch rows read with the wrong alignment.
TEST_F(GlDisplayTest, TexturesArePowersOfTwoAndDrawThePictureAtItsOwnSize) {
    // The texture sides expected are the next power of two at or above each picture side: 100
    // gives 128, 30 gives 32, 7 gives 8, and a side of 1 stays 1.
    struct Case {
        int32_t width, height, bpp;
        int32_t textureWidth, textureHeight;
    };
    const Case cases[] = {
        {100, 30, 24, 128, 32}, {100, 30, 32, 128, 32}, {1, 7, 24, 1, 8},
        {3, 5, 24, 4, 8},       {33, 17, 8, 64, 32},    {64, 64, 24, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                     std::to_string(c.bpp));
        const TImage picture = PatternImage(c.width, c.height, c.bpp);
        // The texture-size getters belong to TOpenGLSurface, so a null here means createSurface
        // returned nothing or a surface of another kind.
        auto* surface = dynamic_cast<TOpenGLSurface*>(Make(picture));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->getWidth(), c.width);
        EXPECT_EQ(surface->getHeight(), c.height);
        EXPECT_EQ(surface->getTextureWidth(), c.textureWidth);
        EXPECT_EQ(surface->getTextureHeight(), c.textureHeight);
        // Only the 32-bit pictures report alpha; the 8- and 24-bit ones report none.
        EXPECT_EQ(surface->getHasAlpha(), c.bpp == 32);

        Begin();
        surface->draw(10, 20, false, false, 1.0f);
        const TImage frame = Frame();
        int32_t wrong = 0;
        // The loops also cover a one-pixel ring around the picture: for the 3 x 5 case, x runs
        // 9..13 and y 19..25, and the ring must keep the clear colour.
        for (int32_t y = 19; y <= 20 + c.height; ++y) {
            for (int32_t x = 9; x <= 10 + c.width; ++x) {
                const bool inside = x >= 10 && x < 10 + c.width && y >= 20 && y < 20 + c.height;
                // For the 8-bit picture, RgbAt repeats the grey in all three channels, so the
                // expected colour is that grey.
                const uint32_t expected = inside ? RgbAt(picture, x - 10, y - 20) : CLEAR_RGB;
                wrong += RgbAt(frame, x, y) != expected ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(GlDisplayTest, CreateSurfaceRefusesPicturesItCannotHold) {
    TImage empty;
    // A picture that was never created and a 16-bit one both give null, so Make, which would hold
    // them, is not used.
    EXPECT_EQ(display->createSurface("Vacia.png", empty), nullptr);
    TImage sixteen;
    ASSERT_TRUE(sixteen.Create(4, 4, 16));
    EXPECT_EQ(display->createSurface("Dieciseis.png", sixteen), nullptr);
}

// Flips exchange the texture coordinates: a mirrored draw shows column width-1-x at x.
TEST_F(GlDisplayTest, DrawRegionPlacesTheClipRectangleAndMirrorsIt) {
    struct Case {
        const char* what;
        TRect subRect, clipRect;
        bool flipH, flipV;
    };
    // The clip rectangle is in picture coordinates; the sub-rectangle's top-left corner is placed
    // at (x, y). With the offset sub-rectangle, column 12 lands at 200 + 12 - 10 = 202.
    const Case cases[] = {
        {"whole", {0, 0, 40, 24}, {0, 0, 40, 24}, false, false},
        {"inner clip", {0, 0, 40, 24}, {5, 3, 30, 20}, false, false},
        {"sub-rect offset", {10, 4, 40, 24}, {12, 6, 38, 22}, false, false},
        {"mirrored", {0, 0, 40, 24}, {5, 3, 30, 20}, true, false},
        {"upside down", {0, 0, 40, 24}, {5, 3, 30, 20}, false, true},
        {"both, offset", {10, 4, 40, 24}, {12, 6, 38, 22}, true, true},
    };
    const TImage picture = PatternImage(40, 24, 24);
    TSurface* surface = Make(picture);
    ASSERT_NE(surface, nullptr);
    const int32_t x = 200;
    const int32_t y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin();
        surface->drawRegion(x, y, c.subRect, c.clipRect, c.flipH, c.flipV, 1.0f);
        const TImage frame = Frame();
        int32_t wrong = 0;
        int32_t painted = 0;
        for (int32_t row = c.clipRect.y1; row < c.clipRect.y2; ++row) {
            for (int32_t column = c.clipRect.x1; column < c.clipRect.x2; ++column) {
                // Mirroring is across the sub-rectangle, not the clip rectangle: in the "mirrored"
                // case column 5 lands at 200 + 40 - 1 - 5 = 234.
                const int32_t screenX =
                    c.flipH ? x + c.subRect.x2 - 1 - column : x + column - c.subRect.x1;
                const int32_t screenY =
                    c.flipV ? y + c.subRect.y2 - 1 - row : y + row - c.subRect.y1;
                wrong += RgbAt(frame, screenX, screenY) != RgbAt(picture, column, row) ? 1 : 0;
            }
        }
        // Counting every pixel that is not the clear colour, and comparing with the clip area
        // below, shows that nothing outside the clip rectangle was drawn.
        for (int32_t sy = 0; sy < 480; ++sy) {
            for (int32_t sx = 0; sx < 640; ++sx) {
                painted += RgbAt(frame, sx, sy) != CLEAR_RGB ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(painted, (c.clipRect.x2 - c.clipRect.x1) * (c.clipRect.y2 - c.clipRect.y1));
    }
}

// Exact matrices map pixel centres onto texel centres, so nearest sampling is exact.
TEST_F(GlDisplayTest, TransformedDrawingFollowsTheMatrixAndTint) {
    // The three function pointers give where picture pixel (c, r) should land and what colour it
    // should have there, so each case can be checked with the same loop.
    struct Case {
        const char* what;
        float m00, m01, m10, m11, tx, ty;
        TColor tint;
        bool region;
        // Where picture pixel (c, r) lands, and its expected colour from the picture's.
        int32_t (*screenX)(int32_t c, int32_t r);
        int32_t (*screenY)(int32_t c, int32_t r);
        uint32_t (*colour)(uint32_t rgb);
    };
    const auto same = [](uint32_t rgb) { return rgb; };
    const Case cases[] = {
        {"moved",
         1,
         0,
         0,
         1,
         100,
         50,
         {1, 1, 1, 1},
         false,
         [](int32_t c, int32_t) { return 100 + c; },
         [](int32_t, int32_t r) { return 50 + r; },
         same},
        {"quarter turn",
         0,
         1,
         -1,
         0,
         300,
         50,
         {1, 1, 1, 1},
         false,
         [](int32_t, int32_t r) { return 300 - r - 1; },
         [](int32_t c, int32_t) { return 50 + c; },
         same},
        {"green tint",
         1,
         0,
         0,
         1,
         100,
         200,
         {0, 1, 0, 1},
         false,
         [](int32_t c, int32_t) { return 100 + c; },
         [](int32_t, int32_t r) { return 200 + r; },
         [](uint32_t rgb) { return rgb & 0x00FF00u; }},
        {"tint alpha leaves an opaque picture unblended",
         1,
         0,
         0,
         1,
         100,
         200,
         {1, 1, 1, 0.25f},
         false,
         [](int32_t c, int32_t) { return 100 + c; },
         [](int32_t, int32_t r) { return 200 + r; },
         same},
        {"region",
         1,
         0,
         0,
         1,
         400,
         300,
         {1, 1, 1, 1},
         true,
         [](int32_t c, int32_t) { return 400 + c - 2; },
         [](int32_t, int32_t r) { return 300 + r - 1; },
         same},
    };
    // In the quarter turn, pixel (0, 0) lands at (299, 50) and pixel (3, 2) at (297, 53): the x
    // side is negated, so pixel r covers the range from 300 - r - 1 to 300 - r.
    const TImage picture = PatternImage(24, 16, 24);
    TSurface* surface = Make(picture);
    ASSERT_NE(surface, nullptr);
    // For region drawing the sub-rectangle's corner (2, 1) is placed at the translation, so pixel
    // (c, r) lands at (400 + c - 2, 300 + r - 1). Only clip columns 4..19 and rows 3..11 are
    // checked.
    const TRect subRect{2, 1, 24, 16};
    const TRect clipRect{4, 3, 20, 12};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTransform transform;
        transform.colour = c.tint;
        transform.matrix[0][0] = c.m00;
        transform.matrix[0][1] = c.m01;
        transform.matrix[1][0] = c.m10;
        transform.matrix[1][1] = c.m11;
        transform.matrix[2][0] = c.tx;
        transform.matrix[2][1] = c.ty;
        Begin();
        if (c.region) {
            surface->drawRegionTransformed(transform, subRect, clipRect);
        } else {
            surface->drawTransformed(transform);
        }
        const TImage frame = Frame();
        // Draws without a region are checked over the whole 24 x 16 picture.
        const TRect drawn = c.region ? clipRect : TRect{0, 0, 24, 16};
        int32_t wrong = 0;
        for (int32_t r = drawn.y1; r < drawn.y2; ++r) {
            for (int32_t col = drawn.x1; col < drawn.x2; ++col) {
                wrong += RgbAt(frame, c.screenX(col, r), c.screenY(col, r)) !=
                                 c.colour(RgbAt(picture, col, r))
                             ? 1
                             : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// A picture larger than the largest texture is split into tiles that together draw exactly
// what one texture would, wherever and however it is drawn, including partly off the screen.
TEST_F(GlDisplayTest, TiledPicturesDrawLikeASingleTexture) {
    struct Case {
        const char* what;
        void (*drawIt)(TSurface& surface);
    };
    const Case cases[] = {
        {"plain", [](TSurface& s) { s.draw(10, 10, false, false, 1.0f); }},
        {"mirrored", [](TSurface& s) { s.draw(10, 10, true, false, 1.0f); }},
        {"upside down", [](TSurface& s) { s.draw(10, 10, false, true, 1.0f); }},
        {"half transparent", [](TSurface& s) { s.draw(10, 10, false, false, 0.5f); }},
        {"far tile still on screen", [](TSurface& s) { s.draw(-80, 10, false, false, 1.0f); }},
        {"partly below", [](TSurface& s) { s.draw(600, 460, true, false, 1.0f); }},
        {"region across tiles",
         [](TSurface& s) {
             s.drawRegion(50, 60, {0, 0, 100, 30}, {20, 5, 90, 28}, false, false, 1.0f);
         }},
        {"mirrored region across tiles",
         [](TSurface& s) {
             s.drawRegion(50, 60, {0, 0, 100, 30}, {20, 5, 90, 28}, true, true, 1.0f);
         }},
    };
    for (int32_t bpp : {24, 32}) {
        const TImage picture = PatternImage(100, 30, bpp);
        // This surface is made before the limit is lowered, so it is one texture, which serves as
        // the reference drawing.
        TSurface* single = Make(picture);
        display->setMaxTextureSize(32, 16);
        EXPECT_EQ(display->getMaxTextureWidth(), 32);
        TSurface* tiled = Make(picture);
        display->setMaxTextureSize(0, 0);
        ASSERT_NE(single, nullptr);
        ASSERT_NE(tiled, nullptr);
        auto* tiles = dynamic_cast<TTiledSurface*>(tiled);
        ASSERT_NE(tiles, nullptr);
        // With a 32 x 16 limit, 100 columns need 4 tiles (32, 32, 32, 4) and 30 rows need 2 (16,
        // 14): 8 tiles.
        EXPECT_EQ(tiles->getTileCount(), 4 * 2);
        EXPECT_EQ(dynamic_cast<TTiledSurface*>(single), nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(bpp) + " bits");
            // Each case draws the single texture and the tiled surface into separate fresh frames
            // with the same clear colour, so any pixel that differs comes from the tiling.
            Begin();
            c.drawIt(*single);
            const TImage expected = Frame();
            Begin();
            c.drawIt(*tiled);
            EXPECT_EQ(CountDifferences(Frame(), expected), 0);
        }
    }
}

// The driver's limit, unless a test asks for a smaller one.
TEST_F(GlDisplayTest, LargestTextureComesFromTheDriver) {
    // The limit is read from the driver at display creation and must be at least
    // DEFAULT_MAX_TEXTURE, with equal width and height.
    EXPECT_GE(display->getMaxTextureWidth(), TOpenGLDisplay::DEFAULT_MAX_TEXTURE);
    EXPECT_EQ(display->getMaxTextureWidth(), display->getMaxTextureHeight());
    // One column more than the limit needs two tiles across, while a height of 2 fits in one row,
    // so 2 tiles are expected.
    const TImage picture = SolidImage(display->getMaxTextureWidth() + 1, 2, 24, 0xFF0000);
    auto* tiled = dynamic_cast<TTiledSurface*>(Make(picture));
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(tiled->getTileCount(), 2);
}

} // namespace
