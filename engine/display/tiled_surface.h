// TTiledSurface: an image larger than the backend's largest texture, held as tiles that each
// draw their own part of every drawing call.
#pragma once

#include "engine/display/surface.h"

#include <functional>
#include <vector>

class TTiledSurface : public TSurface {
public:
    // Makes the backend surface for the image part at (x, y) of width x height, or null.
    using TileMaker = std::function<TSurface*(int32_t x, int32_t y, int32_t width, int32_t height)>;

    // Splits an imageWidth x imageHeight image into tiles of at most tileWidth x tileHeight, row
    // by row, columns left to right. Each tile is entered in the display's cache and wrapped in
    // an anonymous sub-surface that spans the whole image in the tile's coordinates and is
    // clipped to the tile. Null when a tile cannot be made (the tiles made so far are freed).
    static TTiledSurface* build(TDisplay& display, const char* name, int32_t imageWidth,
                                int32_t imageHeight, int32_t tileWidth, int32_t tileHeight,
                                const TileMaker& makeTile);

    ~TTiledSurface() override;

    void prepareMirror() override;
    void drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                               const TRect& clipRect) override;
    void drawTransformed(const TTransform& transform) override;
    void drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect, bool flipH,
                    bool flipV, float alpha) override;
    void draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) override;

    int32_t getTileCount() const { return static_cast<int32_t>(tiles.size()); }
    TSubSurface& getTile(int32_t i) const { return *tiles[static_cast<size_t>(i)]; }

private:
    TTiledSurface(TDisplay& display, const char* name, int32_t width, int32_t height);

    std::vector<TSubSurface*> tiles; // one reference held on each
};
