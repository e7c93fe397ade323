// Tiled surfaces: the split into tiles, and every drawing call handed to each tile in order.
#include "engine/display/tiled_surface.h"

#include "engine/display/display.h"

#include <algorithm>

TTiledSurface::TTiledSurface(TDisplay& display, const char* name, int32_t width, int32_t height)
    : TSurface(&display, name, width, height) {}

TTiledSurface* TTiledSurface::build(TDisplay& display, const char* name, int32_t imageWidth,
                                    int32_t imageHeight, int32_t tileWidth, int32_t tileHeight,
                                    const TileMaker& makeTile) {
    // Any non-positive size gives null before anything is allocated, which also keeps the tile
    // counts below from dividing by zero.
    if (imageWidth <= 0 || imageHeight <= 0 || tileWidth <= 0 || tileHeight <= 0) {
        return nullptr;
    }
    auto* tiled = new TTiledSurface(display, name, imageWidth, imageHeight);
    // Ceiling division: a 1000-wide image in 256-wide tiles gives (999 / 256) + 1 = 4 columns, and
    // the min below cuts the last one to 1000 - 768 = 232.
    int32_t columns = (imageWidth - 1) / tileWidth + 1;
    int32_t rows = (imageHeight - 1) / tileHeight + 1;
    try {
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t column = 0; column < columns; ++column) {
                int32_t tileX = column * tileWidth;
                int32_t tileY = row * tileHeight;
                int32_t width = std::min(tileWidth, imageWidth - tileX);
                int32_t height = std::min(tileHeight, imageHeight - tileY);
                TSurface* tile = makeTile(tileX, tileY, width, height);
                if (tile == nullptr) {
                    // The destructor releases the sub-surfaces already pushed, so the tiles made
                    // before this one go with the tiled surface.
                    delete tiled;
                    return nullptr;
                }
                // The tile joins the display's cache here; from now on it is given back through
                // destroySurface, as the catch below does when the wrap fails.
                display.linkSurface(tile);
                TSubSurface* part = nullptr;
                try {
                    // For a tile at (256, 0) of a 1000 x 600 image the first rectangle is {-256,
                    // 0, 744, 600}, the whole image in the tile's coordinates, and the second
                    // keeps the draw to the tile's own 232 x 600 part.
                    part =
                        new TSubSurface(&display, nullptr, *tile,
                                        {-tileX, -tileY, imageWidth - tileX, imageHeight - tileY},
                                        {0, 0, width, height});
                } catch (...) {
                    display.destroySurface(tile);
                    throw;
                }
                // The tiled surface holds its own reference on each part, which the destructor
                // gives back.
                part->addRef();
                tiled->tiles.push_back(part);
            }
        }
    } catch (...) {
        // Anything thrown while building frees the parts made so far before passing on.
        delete tiled;
        throw;
    }
    return tiled;
}

TTiledSurface::~TTiledSurface() {
    for (TSubSurface* tile : tiles) {
        tile->release();
    }
}

void TTiledSurface::prepareMirror() {
    for (TSubSurface* tile : tiles) {
        tile->prepareMirror();
    }
}

void TTiledSurface::drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                                          const TRect& clipRect) {
    // Every tile gets the same call and arguments; each one's clip keeps it to its own part, so
    // together they draw the whole picture.
    for (TSubSurface* tile : tiles) {
        tile->drawRegionTransformed(transform, subRect, clipRect);
    }
}

void TTiledSurface::drawTransformed(const TTransform& transform) {
    for (TSubSurface* tile : tiles) {
        tile->drawTransformed(transform);
    }
}

void TTiledSurface::drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect,
                               bool flipH, bool flipV, float alpha) {
    for (TSubSurface* tile : tiles) {
        tile->drawRegion(x, y, subRect, clipRect, flipH, flipV, alpha);
    }
}

void TTiledSurface::draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) {
    for (TSubSurface* tile : tiles) {
        tile->draw(x, y, flipH, flipV, alpha);
    }
}
