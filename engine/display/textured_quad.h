// Where an untransformed textured draw lands, shared by the texture-based backends.
#pragma once

#include "engine/display/surface.h"

#include <cstdint>
#include <utility>

// The screen rectangle and texture coordinates of a draw: the clip part of a picture placed as
// if subRect's top-left were at (x, y), mirrored as asked. A mirrored draw keeps its place on
// the screen (the clip part appears where the mirrored picture would show it) and swaps the
// texture coordinates.
struct TTexturedQuad {
    float left, top, right, bottom; // on the screen
    float u1, v1, u2, v2;           // in the texture, swapped for the flips

    static TTexturedQuad Place(int32_t x, int32_t y, const TRect& subRect, const TRect& clip,
                               bool flipH, bool flipV, int32_t textureWidth,
                               int32_t textureHeight) {
        const int32_t left = flipH ? x + (subRect.x2 - clip.x2) : x + (clip.x1 - subRect.x1);
        const int32_t top = flipV ? y + (subRect.y2 - clip.y2) : y + (clip.y1 - subRect.y1);
        const auto tw = static_cast<float>(textureWidth);
        const auto th = static_cast<float>(textureHeight);
        TTexturedQuad quad{static_cast<float>(left),
                           static_cast<float>(top),
                           static_cast<float>(left + clip.x2 - clip.x1),
                           static_cast<float>(top + clip.y2 - clip.y1),
                           static_cast<float>(clip.x1) / tw,
                           static_cast<float>(clip.y1) / th,
                           static_cast<float>(clip.x2) / tw,
                           static_cast<float>(clip.y2) / th};
        if (flipH) {
            std::swap(quad.u1, quad.u2);
        }
        if (flipV) {
            std::swap(quad.v1, quad.v2);
        }
        return quad;
    }
};
