/*
 * Checks that createSurface splits an image larger than maxTextureWidth or maxTextureHeight into a
 * TTiledSurface. Each tile is a TSubSurface over its own texture, and its sub rectangle places
 * that texture within the whole image while its clip keeps only the texture's own pixels. Drawing
 * the tiled surface must paint exactly what drawing the same image untiled does, mirrored drawing
 * and regions across a tile edge included. Also checks that build returns null when a tile cannot
 * be made and leaves nothing cached.
 */
#include "recording_display.h"

#include "engine/display/tiled_surface.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"

#include <gtest/gtest.h>

namespace {

// Every pixel different: red and green from x, blue from y.
TImage MakeImage(int32_t width, int32_t height) {
    // Writes bytes in the order x low byte, x high byte, y, 255. The high byte keeps columns 256
    // and above distinct from columns 0 to 43 in the 300-wide images.
    TImage image;
    image.Create(width, height, 32);
    uint8_t* p = image.GetData();
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            *p++ = static_cast<uint8_t>(x);
            *p++ = static_cast<uint8_t>(x >> 8);
            *p++ = static_cast<uint8_t>(y);
            *p++ = 255;
        }
    }
    return image;
}

} // namespace

TEST(TiledSurface, TileGridFollowsTheLargestTexture) {
    struct Case {
        int32_t width, height, limit;
        int32_t tiles;
    };
    // The expected count is the columns times the rows, each rounded up. For example, 300 x 200
    // gives 2 x 1, 513 x 300 gives 3 x 2 = 6 and 10 x 600 gives 1 x 3. With a limit of 1 << 16
    // nothing is split.
    const Case cases[] = {
        {300, 200, 256, 2}, {256, 256, 256, 1}, {257, 256, 256, 2},
        {513, 300, 256, 6}, {10, 600, 256, 3},  {300, 200, 1 << 16, 1},
    };
    for (const Case& c : cases) {
        TFileSystem files;
        TRecordingDisplay display(files);
        display.maxTextureWidth = display.maxTextureHeight = c.limit;
        TImage image = MakeImage(c.width, c.height);
        TSurface* surface = display.createSurface("Fondo.png", image);
        ASSERT_NE(surface, nullptr);
        auto* tiled = dynamic_cast<TTiledSurface*>(surface);
        // A surface that was not split is not a TTiledSurface and counts as one tile.
        int32_t tiles = tiled != nullptr ? tiled->getTileCount() : 1;
        EXPECT_EQ(tiles, c.tiles) << c.width << "x" << c.height << " limit " << c.limit;
        EXPECT_EQ(surface->getWidth(), c.width);
        EXPECT_EQ(surface->getHeight(), c.height);
        delete surface;
    }
}

TEST(TiledSurface, TilesSpanTheImageInTheirOwnCoordinates) {
    TFileSystem files;
    TRecordingDisplay display(files);
    display.maxTextureWidth = display.maxTextureHeight = 256;
    TImage image = MakeImage(300, 200);
    auto* tiled = dynamic_cast<TTiledSurface*>(display.createSurface("Fondo.png", image));
    ASSERT_NE(tiled, nullptr);
    ASSERT_EQ(tiled->getTileCount(), 2);
    struct Expected {
        TRect subRect, clipRect;
        int32_t tileWidth;
    };
    // The second tile's texture is 300 - 256 = 44 wide. Its sub rectangle starts at -256, so the
    // full image's coordinates put the texture at x = 256, and the clip keeps its 44 columns.
    const Expected expected[] = {{{0, 0, 300, 200}, {0, 0, 256, 200}, 256},
                                 {{-256, 0, 44, 200}, {0, 0, 44, 200}, 44}};
    for (int32_t i = 0; i < 2; ++i) {
        const TSubSurface& tile = tiled->getTile(i);
        EXPECT_EQ(tile.getSubRect().x1, expected[i].subRect.x1);
        EXPECT_EQ(tile.getSubRect().x2, expected[i].subRect.x2);
        EXPECT_EQ(tile.getClipRect().x2, expected[i].clipRect.x2);
        EXPECT_EQ(tile.getParent().getWidth(), expected[i].tileWidth);
        // Each texture is held only by its tile, and no tile has a name.
        EXPECT_EQ(tile.getParent().getRefCount(), 1);
        EXPECT_EQ(tile.getName(), nullptr);
    }
    delete tiled; // releases the tiles, which leave the cache
    // After the delete, nothing is left under a null name.
    EXPECT_EQ(display.findSurface(nullptr), nullptr);
}

TEST(TiledSurface, DrawsLikeTheWholeImageMirroredIncluded) {
    TImage image = MakeImage(300, 200);
    struct Case {
        int32_t x, y;
        bool flipH, flipV;
        bool region;
    };
    const Case cases[] = {
        {0, 0, false, false, false},  {170, 140, false, false, false},
        {20, 30, true, false, false}, {-120, 10, true, true, false},
        {10, 10, false, false, true}, {35, 60, true, false, true},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> pictures[2];
        for (int32_t tiled = 0; tiled < 2; ++tiled) {
            TFileSystem files;
            TRecordingDisplay display(files);
            // The same image is drawn once split at 256 and once whole, and the two canvases must
            // be equal.
            display.maxTextureWidth = display.maxTextureHeight = tiled != 0 ? 256 : 1 << 16;
            TSurface* surface = display.createSurface("Fondo.png", image);
            ASSERT_NE(surface, nullptr);
            ASSERT_EQ(dynamic_cast<TTiledSurface*>(surface) != nullptr, tiled != 0);
            if (c.region) {
                // A part crossing the tile edge at x = 256.
                surface->drawRegion(c.x, c.y, {0, 0, 300, 200}, {200, 50, 290, 150}, c.flipH,
                                    c.flipV, 1.0f);
            } else {
                surface->draw(c.x, c.y, c.flipH, c.flipV, 1.0f);
            }
            pictures[tiled] = display.canvas;
            delete surface;
        }
        // Guards against both canvases being blank, which would also compare equal.
        EXPECT_NE(std::count(pictures[0].begin(), pictures[0].end(), 0u),
                  static_cast<long>(pictures[0].size())); // something was drawn
        EXPECT_TRUE(pictures[0] == pictures[1])
            << "at " << c.x << "," << c.y << " flipH " << c.flipH << " flipV " << c.flipV
            << " region " << c.region;
    }
}

TEST(TiledSurface, ATileThatCannotBeMadeGivesNothingAndLeaksNothing) {
    TFileSystem files;
    TRecordingDisplay display(files);
    int made = 0;
    // A 300 x 300 image in 100 x 100 tiles needs nine tiles, and the factory fails on its fifth
    // call. The test expects build to stop there, return null and leave "Fondo.png" out of the
    // cache.
    TTiledSurface* tiled = TTiledSurface::build(
        display, "Fondo.png", 300, 300, 100, 100, [&](int32_t, int32_t, int32_t w, int32_t h) {
            return ++made == 5
                       ? nullptr
                       : display.createPixelSurface(
                             nullptr, w, h, std::vector<uint32_t>(static_cast<size_t>(w * h), 0));
        });
    EXPECT_EQ(tiled, nullptr);
    EXPECT_EQ(made, 5);
    EXPECT_EQ(display.findSurface("Fondo.png"), nullptr);
}
