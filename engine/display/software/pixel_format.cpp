// The pixel layouts of the software screens and their colour conversions.
#include "engine/display/software/pixel_format.h"

#include <bit>

namespace {

// Reads a channel mask into its lowest bit and its width. For example, 0x07E0 has 5 low zero bits
// and 6 set bits, and 0x07E0 >> 5 equals 0xFFFFFFFF >> 26, so the shift is 5 and the loss is 2.
bool ReadMask(uint32_t mask, int32_t& shift, int32_t& loss) {
    if (mask == 0) {
        return false;
    }
    const int32_t low = std::countr_zero(mask);
    const int32_t bits = std::popcount(mask);
    // One run of set bits, no wider than a byte.
    if (bits > 8 || (mask >> low) != (0xFFFFFFFFu >> (32 - bits))) {
        return false;
    }
    shift = low;
    loss = 8 - bits;
    return true;
}

uint32_t ChannelToByte(float value) {
    // The integer part of value x 255; out-of-range and NaN values are held to 0..255.
    const float scaled = value * 255.0f;
    // A NaN fails this comparison as well as zero and negatives do.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    if (scaled >= 255.0f) {
        return 255;
    }
    return static_cast<uint32_t>(scaled);
}

} // namespace

bool TPixelFormat::FromMasks(int32_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue,
                             TPixelFormat& format) {
    TPixelFormat made;
    made.bitsPerPixel = bitsPerPixel;
    made.redMask = red;
    made.greenMask = green;
    made.blueMask = blue;
    const bool depthKnown = bitsPerPixel == 16 || bitsPerPixel == 24 || bitsPerPixel == 32;
    // Worked in 64 bits so that a depth of 32 gives 0xFFFFFFFF without shifting a 32-bit value by
    // its own width; 16 gives 0xFFFF.
    const uint64_t limit = (uint64_t{1} << bitsPerPixel) - 1;
    // The masks must not overlap, must fit inside the depth, and each must read as one run. On
    // failure the caller's format is reset to the defaults, so its depth is 0.
    if (!depthKnown || (red & green) != 0 || (red & blue) != 0 || (green & blue) != 0 ||
        (red | green | blue) > limit || !ReadMask(red, made.redShift, made.redLoss) ||
        !ReadMask(green, made.greenShift, made.greenLoss) ||
        !ReadMask(blue, made.blueShift, made.blueLoss)) {
        format = TPixelFormat{};
        return false;
    }
    // Only these two exact layouts get a code; any other accepted masks keep GENERIC.
    if (bitsPerPixel == 16 && red == 0xF800u && green == 0x07E0u && blue == 0x001Fu) {
        made.code = RGB565;
    } else if (bitsPerPixel == 16 && red == 0x7C00u && green == 0x03E0u && blue == 0x001Fu) {
        made.code = RGB555;
    }
    format = made;
    return true;
}

// The masks pass every check in FromMasks, so the result is always filled and the return value is
// not needed.
TPixelFormat TPixelFormat::Rgb565() {
    TPixelFormat format;
    FromMasks(16, 0xF800u, 0x07E0u, 0x001Fu, format);
    return format;
}

TPixelFormat TPixelFormat::Rgb555() {
    TPixelFormat format;
    FromMasks(16, 0x7C00u, 0x03E0u, 0x001Fu, format);
    return format;
}

TPixelFormat TPixelFormat::Xrgb8888() {
    TPixelFormat format;
    FromMasks(32, 0xFF0000u, 0xFF00u, 0xFFu, format);
    return format;
}

// FromMasks accepts 24 bits, but this returns false for it and leaves format as it was.
bool TPixelFormat::ForDepth(int32_t bitsPerPixel, TPixelFormat& format) {
    if (bitsPerPixel == 16) {
        format = Rgb565();
        return true;
    }
    if (bitsPerPixel == 32) {
        format = Xrgb8888();
        return true;
    }
    return false;
}

uint32_t TPixelFormat::ColourToPixel(const TColor& colour) const {
    return Pack(ChannelToByte(colour.r), ChannelToByte(colour.g), ChannelToByte(colour.b));
}

void TPixelFormat::Unpack(uint32_t pixel, uint8_t& red, uint8_t& green, uint8_t& blue) const {
    // With 5-6-5, the pixel 0xF800 has a red field of 31 and a loss of 3; Expand gives 248 | 7 =
    // 255.
    red = static_cast<uint8_t>(Expand((pixel & redMask) >> redShift, redLoss));
    green = static_cast<uint8_t>(Expand((pixel & greenMask) >> greenShift, greenLoss));
    blue = static_cast<uint8_t>(Expand((pixel & blueMask) >> blueShift, blueLoss));
}
