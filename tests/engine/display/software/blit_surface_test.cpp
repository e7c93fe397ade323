/*
 * Exercises TBlitSurface on windowless software screens built by the fixtures. It covers creation
 * and lock codes, the screen's list of live surfaces, clipping for the three blit kinds, colour
 * keys, a generic 24-bit layout, image conversion, cloning and mirroring, loss and restore, lines,
 * blended fills, affine quads and overlapping self-copies. Each test builds its own screen, draws
 * onto the back buffer or onto new surfaces, and reads the results back with getPixel. The loss
 * tests rely on the screen raising a shared flag when a surface is restored, running restore
 * callbacks in present, and then clearing that flag.
 */
#include "blit_fixtures.h"

#include "engine/res/image.h"

#include <gtest/gtest.h>

// Video-or-system memory is satisfied from system memory on a software screen. Kind 0 and kind 7
// are refused, and so are non-positive sizes. A size of 1<<20 by 1<<20, which is 2^40 pixels, is
// refused rather than allocated.
TEST(BlitSurface, CreationLockAndRestoreAnswerWithCodes) {
    auto screen = MakeScreen(TPixelFormat::Rgb565());
    struct Case {
        uint16_t kind;
        int32_t width, height;
        int32_t code;
        uint16_t kindAfter;
    };
    const Case cases[] = {
        {MEMORY_OWN, 5, 3, BLIT_OK, MEMORY_OWN},
        {MEMORY_VIDEO_OR_SYSTEM, 5, 3, BLIT_OK, MEMORY_SYSTEM}, // no video memory here
        {MEMORY_SYSTEM | MEMORY_RENDER_TARGET, 5, 3, BLIT_OK, MEMORY_SYSTEM | MEMORY_RENDER_TARGET},
        {0, 5, 3, BLIT_CREATE_FAILED, 0},
        {7, 5, 3, BLIT_CREATE_FAILED, 0},
        {MEMORY_SYSTEM, 0, 3, BLIT_CREATE_FAILED, 0},
        {MEMORY_SYSTEM, 5, -1, BLIT_CREATE_FAILED, 0},
        {MEMORY_SYSTEM, 1 << 20, 1 << 20, BLIT_CREATE_FAILED, 0}, // a damaged size
    };
    for (const Case& c : cases) {
        TBlitSurface surface(*screen);
        EXPECT_EQ(surface.create(c.kind, c.width, c.height), c.code) << c.kind;
        if (c.code == BLIT_OK) {
            EXPECT_EQ(surface.getKind(), c.kindAfter);
            // Five 16-bit pixels take 10 bytes, and rounding up to a multiple of 8 gives a pitch
            // of 16.
            EXPECT_EQ(surface.getPitch(), 16); // 10 bytes rounded up to 8
        }
    }
    TBlitSurface surface(*screen);
    // A surface that has never been created has no memory to lock.
    EXPECT_EQ(surface.lock(), BLIT_LOCK_FAILED); // no memory yet
    ASSERT_EQ(surface.create(MEMORY_SYSTEM, 4, 4), BLIT_OK);
    // unlock fails unless a lock is held.
    EXPECT_EQ(surface.unlock(), BLIT_UNLOCK_FAILED);
    EXPECT_EQ(surface.lock(), BLIT_OK);
    // A second lock while the surface is already locked is still accepted.
    EXPECT_EQ(surface.lock(), BLIT_OK);
    EXPECT_EQ(surface.unlock(), BLIT_OK);
    // A lost surface refuses locks until it is restored. The screen-wide flag is raised by
    // restore, not by markLost, as the checks on either side show.
    surface.markLost();
    EXPECT_EQ(surface.lock(), BLIT_LOCK_FAILED);
    EXPECT_FALSE(screen->haveSurfacesBeenLost());
    EXPECT_EQ(surface.restore(), BLIT_OK);
    EXPECT_TRUE(screen->haveSurfacesBeenLost());
    EXPECT_EQ(surface.lock(), BLIT_OK);
}

TEST(BlitSurface, TheScreenListsItsLiveSurfaces) {
    auto screen = MakeScreen(TPixelFormat::Xrgb8888());
    // The count is taken after the screen has been set up, so it already includes the screen's own
    // buffers.
    const size_t buffers = screen->getSurfaceCount(); // back buffer and primary
    {
        TBlitSurface a(*screen);
        auto b = MakeSurface(*screen, 2, 2, 0);
        EXPECT_EQ(screen->getSurfaceCount(), buffers + 2);
    }
    // Leaving the scope destroys both surfaces, and each one removes itself from the screen's
    // list.
    EXPECT_EQ(screen->getSurfaceCount(), buffers);
    // A surface that outlives its screen can still be destroyed.
    auto survivor = MakeSurface(*screen, 2, 2, 0);
    // The screen is destroyed first, and only then the surface created from it.
    screen.reset();
    survivor.reset();
}

TEST(BlitSurface, BlitsClipAgainstSourceClipAndDestination) {
    auto screen = MakeScreen(TPixelFormat::Xrgb8888(), 8, 8);
    TBlitSurface& back = *screen->getBackBuffer();
    auto sprite = MakeSurface(*screen, 4, 4, 0);
    // The red byte holds x+1 and the green byte holds y+1, so pixel (1,1) is 0x020200, and no
    // sprite pixel equals the white background.
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            sprite->setPixel(x, y,
                             0x010000u * static_cast<uint32_t>(x + 1) +
                                 0x000100u * static_cast<uint32_t>(y + 1));
        }
    }
    struct Case {
        int32_t x, y;
        TRect src;
        // Where the sprite's pixel (1, 1) should land, or -1 when it is cut away; and the
        // number of pixels written.
        int32_t landX, landY, written;
    };
    // Tracing {-2,0}: two columns fall off the left edge, leaving 2x4 = 8 pixels. The source
    // rectangle at -2 is cut to 0, and the destination moves right by the same two pixels, so
    // (1,1) lands at 2+2+1 = 5. The x of 0x7FFFFFF0 checks that adding the width near the int32
    // limit still clips everything away.
    const Case cases[] = {
        {2, 2, {0, 0, 4, 4}, 3, 3, 16},
        {-2, 0, {0, 0, 4, 4}, -1, 1, 8}, // left edge cut, pixel (1,1) falls off
        {-1, -1, {0, 0, 4, 4}, 0, 0, 9},
        {6, 6, {0, 0, 4, 4}, 7, 7, 4},    // right and bottom edges cut
        {2, 2, {-2, -2, 4, 4}, 5, 5, 16}, // a source rectangle starting before the source
        {2, 2, {0, 0, 9, 9}, 3, 3, 16},   // and one reaching beyond it
        {8, 0, {0, 0, 4, 4}, -1, -1, 0},
        {-4, 0, {0, 0, 4, 4}, -1, -1, 0},
        {0, 0, {3, 3, 1, 1}, -1, -1, 0}, // inverted
        {0x7FFFFFF0, 0, {0, 0, 4, 4}, -1, -1, 0},
    };
    for (const Case& c : cases) {
        for (int32_t kind = 0; kind < 3; ++kind) {
            // The background 0xFFFFFFFF has a top byte no sprite pixel has, so counting pixels
            // that differ from it counts exactly the pixels written.
            back.clear(0xFFFFFFFF);
            if (kind == 0) {
                EXPECT_EQ(sprite->blitOpaque(back, c.x, c.y, c.src), BLIT_OK);
            } else if (kind == 1) {
                // At alpha 255 the blend still keeps 1/256 of the white beneath, so this kind's
                // exact colour is not checked below. Its written count still holds.
                EXPECT_EQ(sprite->blitConstantAlpha(back, c.x, c.y, c.src, 255), BLIT_OK);
            } else {
                // A map of all 255 copies pixels exactly. The map is removed afterwards, so the
                // next cases start without one.
                GiveAlphaMap(*sprite, 255);
                EXPECT_EQ(sprite->blitAlphaMap(back, c.x, c.y, c.src), BLIT_OK);
                sprite->setAlphaMap(nullptr);
            }
            int32_t written = 0;
            for (int32_t y = 0; y < 8; ++y) {
                for (int32_t x = 0; x < 8; ++x) {
                    written += back.getPixel(x, y) != 0xFFFFFFFF ? 1 : 0;
                }
            }
            EXPECT_EQ(written, c.written) << c.x << "," << c.y << " kind " << kind;
            if (c.landX >= 0 && kind != 1) {
                EXPECT_EQ(back.getPixel(c.landX, c.landY), 0x020200u) << c.x << "," << c.y;
            }
        }
    }
    // A clip rectangle of the source's own limits where blits from it land.
    back.clear(0);
    // The clip rectangle runs from x 3 to x 5, so only column 3 of the 4-wide sprite is left. Its
    // pixel (3,0), with red 4 and green 1, lands at destination (3,0).
    sprite->setClipRect({3, 0, 5, 8});
    sprite->blitOpaque(back, 0, 0, {0, 0, 4, 4});
    EXPECT_EQ(back.getPixel(2, 0), 0u);
    EXPECT_EQ(back.getPixel(3, 0), 0x040100u);
    EXPECT_EQ(back.getPixel(4, 0), 0u);
}

TEST(BlitSurface, KeyedPixelsAreNeverWritten) {
    for (TPixelFormat format :
         {TPixelFormat::Rgb565(), TPixelFormat::Rgb555(), TPixelFormat::Xrgb8888()}) {
        auto screen = MakeScreen(format, 40, 4);
        TBlitSurface& back = *screen->getBackBuffer();
        const uint32_t key = format.Pack(0, 255, 0);
        const uint32_t paint = format.Pack(255, 0, 0);
        auto sprite = MakeSurface(*screen, 40, 1, paint);
        // Columns 0, 3, 6 and so on up to 39 hold the key, fourteen pixels in all.
        for (int32_t x = 0; x < 40; x += 3) {
            sprite->setPixel(x, 0, key);
        }
        sprite->setColourKey(key);
        // Alphas of 0 or below must write nothing. Alphas above 255 must still change every pixel
        // that is not keyed, as the expectation below requires.
        for (int32_t alpha : {-1, 0, 1, 128, 255, 256, 1000}) {
            for (int32_t kind = 0; kind < 2; ++kind) {
                back.clear(format.Pack(0, 0, 255));
                if (kind == 0) {
                    sprite->blitOpaque(back, 0, 0, {0, 0, 40, 1});
                } else {
                    sprite->blitConstantAlpha(back, 0, 0, {0, 0, 40, 1}, alpha);
                }
                for (int32_t x = 0; x < 40; ++x) {
                    const bool keyed = x % 3 == 0;
                    const bool changed = back.getPixel(x, 0) != format.Pack(0, 0, 255);
                    EXPECT_EQ(changed, !keyed && (kind == 0 || alpha > 0))
                        << format.bitsPerPixel << " alpha " << alpha << " x " << x;
                }
            }
        }
    }
}

TEST(BlitSurface, GenericLayoutsBlendByTheirMasks) {
    // A 24-bit screen with blue in the low byte: only the generic loops serve it.
    TPixelFormat rgb24;
    ASSERT_TRUE(TPixelFormat::FromMasks(24, 0xFF0000, 0xFF00, 0xFF, rgb24));
    auto screen = MakeScreen(rgb24, 8, 2);
    TBlitSurface& back = *screen->getBackBuffer();
    back.clear(0x000000);
    auto sprite = MakeSurface(*screen, 8, 2, 0xFFFFFF);
    sprite->setPixel(1, 0, 0x00FF00);
    sprite->setColourKey(0x00FF00);
    sprite->blitConstantAlpha(back, 0, 0, {0, 0, 8, 2}, 128);
    // 255*128>>8 = 127 per channel. Pixel (1,0) holds the key and keeps the black background.
    EXPECT_EQ(back.getPixel(0, 0), 0x7F7F7Fu);
    EXPECT_EQ(back.getPixel(1, 0), 0u);
    GiveAlphaMap(*sprite, 64);
    back.clear(0);
    sprite->blitAlphaMap(back, 0, 0, {0, 0, 8, 2});
    // An opacity of 64 gives 255*64>>8 = 63, which is 0x3F per channel.
    EXPECT_EQ(back.getPixel(0, 0), 0x3F3F3Fu);
    back.clear(0);
    sprite->blitOpaque(back, 0, 0, {0, 0, 8, 2});
    EXPECT_EQ(back.getPixel(0, 0), 0xFFFFFFu);
    // blitOpaque also skips keyed pixels in the generic layout.
    EXPECT_EQ(back.getPixel(1, 0), 0u);
}

TEST(BlitSurface, ImagesConvertWithAlphaMapOrColourKey) {
    TImage image;
    ASSERT_TRUE(image.Create(4, 1, 32));
    // Each pixel is four bytes in R, G, B, A order. The alphas 127 and 128 fall on either side of
    // the threshold used in DDraw mode.
    const uint8_t rgba[4][4] = {
        {255, 0, 0, 255}, {0, 0, 255, 127}, {0, 0, 255, 128}, {10, 20, 30, 0}};
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t c = 0; c < 4; ++c) {
            image.GetData()[i * 4 + c] = rgba[i][c];
        }
    }
    for (TPixelFormat format : {TPixelFormat::Rgb565(), TPixelFormat::Xrgb8888()}) {
        auto screen = MakeScreen(format);
        // Render mode Software keeps the alpha map.
        TBlitSurface soft(*screen);
        ASSERT_EQ(soft.create(MEMORY_SYSTEM, 4, 1), BLIT_OK);
        ASSERT_EQ(soft.copyFromImage(image, false), BLIT_OK);
        ASSERT_NE(soft.getAlphaMap(), nullptr);
        // In Software mode the alpha bytes are copied into the map unchanged, and no colour key is
        // set.
        EXPECT_EQ(soft.getAlphaMap()->opacity, (std::vector<uint8_t>{255, 127, 128, 0}));
        EXPECT_FALSE(soft.hasColourKey());
        for (int32_t x = 0; x < 4; ++x) {
            // The colour channels are kept even where the alpha is 0, as in the last pixel.
            EXPECT_EQ(soft.getPixel(x, 0), format.Pack(rgba[x][0], rgba[x][1], rgba[x][2])) << x;
        }
        // Render mode DDraw: opacity below 128 becomes full green, the key.
        TBlitSurface hard(*screen);
        ASSERT_EQ(hard.create(MEMORY_SYSTEM, 4, 1), BLIT_OK);
        ASSERT_EQ(hard.copyFromImage(image, true), BLIT_OK);
        EXPECT_EQ(hard.getAlphaMap(), nullptr);
        // The key is pure green in each layout, with every green bit set.
        const uint32_t green = format.bitsPerPixel == 16 ? 0x07E0u : 0x00FF00u;
        EXPECT_TRUE(hard.hasColourKey());
        EXPECT_EQ(hard.getColourKey(), green);
        // Pixel 1 (alpha 127) and pixel 3 (alpha 0) become the key. Pixel 2, at exactly 128, keeps
        // its blue.
        const uint32_t expected[4] = {format.Pack(255, 0, 0), green, format.Pack(0, 0, 255), green};
        for (int32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(hard.getPixel(x, 0), expected[x]) << x;
        }
    }
    // Depths without a conversion are refused.
    auto screen = MakeScreen(TPixelFormat::Xrgb8888());
    TBlitSurface surface(*screen);
    ASSERT_EQ(surface.create(MEMORY_SYSTEM, 4, 1), BLIT_OK);
    TImage odd;
    ASSERT_TRUE(odd.Create(4, 1, 16));
    // Conversion is refused both for a 16-bit image and for an image that was never created.
    EXPECT_EQ(surface.copyFromImage(odd, false), BLIT_COPY_FAILED);
    EXPECT_EQ(surface.copyFromImage(TImage(), false), BLIT_COPY_FAILED);
}

TEST(BlitSurface, MirrorAndCloneKeepPixelsKeyAndAlphaTogether) {
    for (TPixelFormat format : {TPixelFormat::Rgb565(), TPixelFormat::Xrgb8888()}) {
        auto screen = MakeScreen(format);
        auto sprite = MakeSurface(*screen, 5, 2, 0);
        GiveAlphaMap(*sprite, 0);
        // setAlphaMap takes ownership, so the map is copied, edited in row 1, and then handed
        // back.
        auto map = std::make_unique<TAlphaMap>(*sprite->getAlphaMap());
        for (int32_t x = 0; x < 5; ++x) {
            sprite->setPixel(x, 1, static_cast<uint32_t>(x + 1));
            map->opacity[5 + x] = static_cast<uint8_t>(x * 10);
        }
        sprite->setAlphaMap(std::move(map));
        // The key 3 equals the pixel at (2,1). The test checks only that the clone carries the
        // key, not how any blit treats it.
        sprite->setColourKey(3);
        std::unique_ptr<TBlitSurface> copy = sprite->clone();
        ASSERT_NE(copy, nullptr);
        // Only the clone is mirrored, and the original is checked below, so the clone must hold
        // its own pixel and map storage.
        copy->mirrorHorizontally();
        for (int32_t x = 0; x < 5; ++x) {
            EXPECT_EQ(copy->getPixel(x, 1), static_cast<uint32_t>(5 - x));
            // The map row mirrors along with the pixels: position x now holds the opacity from
            // column 4-x.
            EXPECT_EQ(copy->getAlphaMap()->Row(1)[x], (4 - x) * 10);
            EXPECT_EQ(sprite->getPixel(x, 1), static_cast<uint32_t>(x + 1)); // the original stays
        }
        EXPECT_TRUE(copy->hasColourKey());
        EXPECT_EQ(copy->getColourKey(), 3u);
    }
}

TEST(BlitSurface, LostSurfacesAreRestoredAndTheCopyTriedAgain) {
    auto screen = MakeScreen(TPixelFormat::Xrgb8888(), 4, 4);
    TBlitSurface& back = *screen->getBackBuffer();
    back.clear(0xFFFFFF);
    auto sprite = MakeSurface(*screen, 2, 2, 0x123456);
    int32_t reloads = 0;
    // The callback counts its calls and refills the sprite, so the test can see both when
    // restoring happens and what content it produces.
    sprite->setRestoreCallback([&] {
        ++reloads;
        sprite->clear(0x654321);
    });
    sprite->markLost();
    // The lock-based blit fails with the lock's code; the device copy restores and retries.
    EXPECT_EQ(sprite->blitConstantAlpha(back, 0, 0, {0, 0, 2, 2}, 128), BLIT_LOCK_FAILED);
    EXPECT_EQ(back.getPixel(0, 0), 0xFFFFFFu);
    // The device copy restores the sprite and then succeeds on its second attempt.
    EXPECT_EQ(sprite->blitOpaque(back, 0, 0, {0, 0, 2, 2}), BLIT_OK);
    EXPECT_FALSE(sprite->isLost());
    EXPECT_EQ(back.getPixel(0, 0), 0u); // restored memory holds nothing until reloaded
    EXPECT_TRUE(screen->haveSurfacesBeenLost());
    EXPECT_EQ(screen->present(0), TDDrawScreen::SCREEN_OK); // runs the restore callbacks
    EXPECT_EQ(reloads, 1);
    // present clears the flag once the callbacks have run.
    EXPECT_FALSE(screen->haveSurfacesBeenLost());
    sprite->blitOpaque(back, 0, 0, {0, 0, 2, 2});
    // The refill written by the callback is what the next blit copies.
    EXPECT_EQ(back.getPixel(1, 1), 0x654321u);
}

TEST(BlitSurface, SolidAndAntialiasedLines) {
    auto screen = MakeScreen(TPixelFormat::Xrgb8888(), 8, 8);
    TBlitSurface& back = *screen->getBackBuffer();
    back.clear(0);
    back.drawVerticalLine(2, 6, 1, 0xFFFFFF);     // either order, both ends included
    back.drawHorizontalLine(-5, 20, 7, 0x00FF00); // cut to the surface
    for (int32_t y = 0; y < 8; ++y) {
        // Column 2 is black at row 0, white from row 1 to row 6, and green at row 7, where the
        // horizontal line crosses it.
        EXPECT_EQ(back.getPixel(2, y), y >= 1 && y <= 6 ? 0xFFFFFFu : (y == 7 ? 0x00FF00u : 0u))
            << y;
    }
    EXPECT_EQ(back.getPixel(0, 7), 0x00FF00u);
    // The horizontal line from -5 to 20 is cut to columns 0 to 7.
    EXPECT_EQ(back.getPixel(7, 7), 0x00FF00u);

    // From (0, 0) to (4, 2): y advances half a pixel per step. Step 1 sits at y = 0.5:
    // f = 128, so (1, 0) keeps 129/256 of black and gets 127/256 of white, (1, 1) 128/256.
    back.clear(0);
    back.drawAntialiasedLine(4, 2, 0, 0, 0xFFFFFF); // drawn from the smaller x
    struct Expect {
        int32_t x, y;
        uint32_t grey;
    };
    // At f = 0 a pixel gets 255/256 of the colour: 254.
    const Expect expected[] = {{0, 0, 254}, {0, 1, 0},   {1, 0, 126}, {1, 1, 127}, {2, 1, 254},
                               {2, 2, 0},   {3, 1, 126}, {3, 2, 127}, {4, 2, 254}, {4, 3, 0}};
    for (const Expect& e : expected) {
        EXPECT_EQ(back.getPixel(e.x, e.y), e.grey * 0x010101u) << e.x << "," << e.y;
    }
    // A steep line off the top edge writes only what it can.
    back.drawAntialiasedLine(5, -100, 6, 100, 0xFFFFFF);
    // Only the direction of the check is fixed: some pixel on row 0 must have been written,
    // without any exact value.
    EXPECT_NE(back.getPixel(5, 0), 0u);
}

TEST(BlitSurface, BlendedFillKeepsTheRestOfEachChannel) {
    struct Case {
        TPixelFormat format;
        uint32_t d, c;
        int32_t alpha;
        uint32_t expected;
    };
    // 0x7E7E7E comes from 255*127/256 = 126.5, truncated to 126. In the last case red is 31*255>>8
    // = 30, which gives 0xF000, while green keeps 63*1>>8 = 0.
    const Case cases[] = {
        {TPixelFormat::Xrgb8888(), 0xFFFFFF, 0x000000, 127, 0x808080}, // 255*129/256
        {TPixelFormat::Xrgb8888(), 0x000000, 0xFFFFFF, 127, 0x7E7E7E},
        {TPixelFormat::Rgb565(), 0xFFFF, 0x0000, 127, 0x7BEF},
        {TPixelFormat::Rgb565(), 0x07E0, 0xF800, 255, 0xF000},
    };
    for (const Case& c : cases) {
        auto screen = MakeScreen(c.format, 4, 4);
        TBlitSurface& back = *screen->getBackBuffer();
        back.clear(c.d);
        back.blendRect(1, 1, 3, 3, c.c, c.alpha);
        EXPECT_EQ(back.getPixel(1, 1), c.expected) << std::hex << c.d;
        EXPECT_EQ(back.getPixel(2, 2), c.expected);
        EXPECT_EQ(back.getPixel(3, 3), c.d); // x2, y2 excluded
        // Pixel (0,1) lies to the left of the rectangle and must keep the original colour.
        EXPECT_EQ(back.getPixel(0, 1), c.d);
    }
}

TEST(BlitSurface, QuadsMapTheSourceAffinely) {
    auto screen = MakeScreen(TPixelFormat::Xrgb8888(), 16, 16);
    TBlitSurface& back = *screen->getBackBuffer();
    auto sprite = MakeSurface(*screen, 4, 4, 0);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            // Every sprite pixel is distinct and nonzero, so a background of 0 shows exactly which
            // pixels were drawn.
            sprite->setPixel(x, y, static_cast<uint32_t>(0x10 * x + y + 1));
        }
    }
    // The identity quad is a plain copy.
    back.clear(0);
    // The corners run clockwise from the top left and span 4x4 pixels, the same size as the source
    // rectangle.
    const TQuadCorner identity[4] = {{2, 3}, {6, 3}, {6, 7}, {2, 7}};
    EXPECT_EQ(sprite->drawQuad(back, identity, {0, 0, 4, 4}), BLIT_OK);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 7;
            EXPECT_EQ(back.getPixel(x, y), inside ? sprite->getPixel(x - 2, y - 3) : 0u)
                << x << "," << y;
        }
    }
    // Twice the size: each source pixel covers 2 x 2; mirrored corners mirror the picture.
    back.clear(0);
    // The left and right corners are swapped and the size is doubled, so destination x reads
    // source column 3 - x/2. For example, x = 0 reads column 3.
    const TQuadCorner doubled[4] = {{8, 0}, {0, 0}, {0, 8}, {8, 8}};
    sprite->drawQuad(back, doubled, {0, 0, 4, 4});
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            EXPECT_EQ(back.getPixel(x, y), sprite->getPixel(3 - x / 2, y / 2)) << x << "," << y;
        }
    }
    // Keyed pixels stay out of transformed drawings too; corners far away only clip.
    back.clear(0);
    // The key is the value of pixel (0,0), which is 1, so only that pixel is skipped.
    sprite->setColourKey(sprite->getPixel(0, 0));
    sprite->drawQuad(back, identity, {0, 0, 4, 4});
    EXPECT_EQ(back.getPixel(2, 3), 0u);
    EXPECT_EQ(back.getPixel(3, 3), sprite->getPixel(1, 0));
    // The differences between these corners, 4e9, exceed the int32 range, yet the call must still
    // return BLIT_OK.
    const TQuadCorner huge[4] = {{-2000000000, -2000000000},
                                 {2000000000, -2000000000},
                                 {2000000000, 2000000000},
                                 {-2000000000, 2000000000}};
    EXPECT_EQ(sprite->drawQuad(back, huge, {0, 0, 4, 4}), BLIT_OK);
}

// A surface copied onto itself with the areas overlapping (scrolling a picture in place) must
// give what a copy through a separate buffer gives, in every direction, keyed or not.
TEST(BlitSurface, OverlappingCopyOntoItselfMatchesACopyThroughABuffer) {
    auto screen = MakeScreen(TPixelFormat::Xrgb8888());
    constexpr uint32_t KEY = 0x00FF00;
    struct Case {
        int32_t x, y;
        TRect src;
        bool keyed;
    };
    const Case cases[] = {
        {2, 3, {0, 0, 12, 10}, false}, {0, 4, {0, 0, 16, 10}, false}, // down
        {1, 0, {0, 2, 14, 6}, false},  {3, 0, {0, 0, 12, 16}, true},  // right
        {0, 0, {2, 3, 16, 16}, false}, {0, 0, {4, 1, 16, 9}, true},   // up and left
        {5, 1, {0, 2, 10, 14}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " keyed " << c.keyed);
        auto surface = MakeSurface(*screen, 16, 16, 0);
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                // Every seventh pixel is the key, so keyed copies skip some.
                surface->setPixel(x, y, (x + y * 16) % 7 == 0 ? KEY : 0x010203u * (x + y * 16));
            }
        }
        if (c.keyed) {
            surface->setColourKey(KEY);
        }
        // The expected picture is built from a snapshot taken before the blit, which models a copy
        // through a separate buffer.
        std::vector<uint32_t> expected(256);
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                expected[static_cast<size_t>(y * 16 + x)] = surface->getPixel(x, y);
            }
        }
        for (int32_t y = c.src.y1; y < c.src.y2; ++y) {
            for (int32_t x = c.src.x1; x < c.src.x2; ++x) {
                const uint32_t pixel = surface->getPixel(x, y);
                const int32_t tx = c.x + x - c.src.x1, ty = c.y + y - c.src.y1;
                // The cases only use non-negative targets, so only the right and bottom edges need
                // clipping here.
                if (tx < 16 && ty < 16 && !(c.keyed && pixel == KEY)) {
                    expected[static_cast<size_t>(ty * 16 + tx)] = pixel;
                }
            }
        }
        // The same surface is both source and destination, so the copy order must cope with the
        // overlap in every direction.
        ASSERT_EQ(surface->blitOpaque(*surface, c.x, c.y, c.src), BLIT_OK);
        for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
                ASSERT_EQ(surface->getPixel(x, y), expected[static_cast<size_t>(y * 16 + x)])
                    << "at " << x << "," << y;
            }
        }
    }
}
