// TPixelFormat: how a screen packs red, green and blue into a pixel, and the colour and channel
// conversions every software drawing path shares.
#pragma once

#include "engine/display/color.h"

#include <cstdint>

struct TPixelFormat {
    // The fixed 16-bit layouts that have loops of their own; everything else is generic.
    enum Code : int32_t { GENERIC = 0, RGB555 = 1, RGB565 = 2 };

    int32_t bitsPerPixel = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    int32_t redShift = 0;
    int32_t greenShift = 0;
    int32_t blueShift = 0;
    // 8 minus the channel's bits.
    int32_t redLoss = 0;
    int32_t greenLoss = 0;
    int32_t blueLoss = 0;
    int32_t code = GENERIC;

    // Shifts, losses and the code from the masks. Masks must be contiguous runs of at most 8
    // bits; false otherwise (the format is then left empty).
    static bool FromMasks(int32_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue,
                          TPixelFormat& format);
    static TPixelFormat Rgb565();
    static TPixelFormat Rgb555();
    static TPixelFormat Xrgb8888();
    // The screen layout of a configured depth: 16 is 5-6-5, 32 is X8R8G8B8; false otherwise.
    static bool ForDepth(int32_t bitsPerPixel, TPixelFormat& format);

    int32_t BytesPerPixel() const { return (bitsPerPixel + 7) / 8; }
    // True for the 32-bit layout with red, green and blue in bytes 2, 1, 0.
    bool IsXrgb8888() const {
        return bitsPerPixel == 32 && redMask == 0xFF0000u && greenMask == 0xFF00u &&
               blueMask == 0xFFu;
    }

    // Each channel's integer part of c x 255, reduced by its loss, moved to its shift.
    uint32_t ColourToPixel(const TColor& colour) const;
    // From 8-bit channel values, truncating as the colour conversion does.
    uint32_t Pack(uint32_t red, uint32_t green, uint32_t blue) const {
        return ((red >> redLoss) << redShift) | ((green >> greenLoss) << greenShift) |
               ((blue >> blueLoss) << blueShift);
    }
    // A channel's value widened to 0..255 (the full value of the field counts as 255), as
    // the antialiased lines count.
    static uint32_t Widen(uint32_t value, int32_t loss) {
        const uint32_t full = 0xFFu >> loss;
        return value == full ? 255u : value << loss;
    }
    // A channel's value widened to 0..255 by repeating its top bits: how pictures are read
    // back for comparison.
    static uint32_t Expand(uint32_t value, int32_t loss) {
        if (loss == 0) {
            return value;
        }
        const int32_t bits = 8 - loss;
        uint32_t wide = value << loss;
        for (int32_t shift = bits; shift < 8; shift += bits) {
            wide |= (value << loss) >> shift;
        }
        return wide & 0xFFu;
    }
    // The pixel's three channels widened to 8 bits each by Expand.
    void Unpack(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue) const;
};
