// Lines and translucent rectangles drawn into a blit surface (the back buffer in practice):
// solid vertical and horizontal runs, antialiased lines in 16.16 fixed point, and the software
// mode's blended fill.
#include "engine/display/software/blit_surface.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The surface's clip rectangle cut to its own size.
TRect DrawableArea(const TBlitSurface& surface) {
    // The result is the intersection of the clip with 0..width by 0..height. x2 and y2 are
    // exclusive, and the area may be empty.
    const TRect& clip = surface.getClipRect();
    return {std::max(clip.x1, 0), std::max(clip.y1, 0), std::min(clip.x2, surface.getWidth()),
            std::min(clip.y2, surface.getHeight())};
}

// Takes 64-bit coordinates, so far off-surface line points are compared without overflow.
bool Inside(const TRect& area, int64_t x, int64_t y) {
    return x >= area.x1 && x < area.x2 && y >= area.y1 && y < area.y2;
}

// old x oldWeight / 256 + colour x colourWeight / 256 on every channel widened to 0..255.
uint32_t MixWidened(uint32_t old, uint32_t colour, uint32_t oldWeight, uint32_t colourWeight,
                    const TPixelFormat& f) {
    // loss is the number of low bits the format drops from a channel. Widen scales the field up to
    // 0..255 before the weights apply, and the shift narrows it back.
    auto channel = [&](uint32_t mask, int32_t shift, int32_t loss) {
        const uint32_t o = TPixelFormat::Widen((old & mask) >> shift, loss);
        const uint32_t c = TPixelFormat::Widen((colour & mask) >> shift, loss);
        // Callers pass weights that sum to 256, so the two floored terms never exceed 255.
        const uint32_t mixed = o * oldWeight / 256 + c * colourWeight / 256;
        return ((mixed >> loss) << shift) & mask;
    };
    return channel(f.redMask, f.redShift, f.redLoss) |
           channel(f.greenMask, f.greenShift, f.greenLoss) |
           channel(f.blueMask, f.blueShift, f.blueLoss);
}

} // namespace

void TBlitSurface::drawVerticalLine(int32_t x, int32_t y1, int32_t y2, uint32_t pixel) {
    if (pixels.empty()) {
        return;
    }
    const TRect area = DrawableArea(*this);
    if (x < area.x1 || x >= area.x2) {
        return;
    }
    // Endpoints may come in either order. Both ends are inclusive and clipped to the area, and an
    // empty range draws nothing.
    const int32_t top = std::max(std::min(y1, y2), area.y1);
    const int32_t bottom = std::min(std::max(y1, y2), area.y2 - 1);
    for (int32_t y = top; y <= bottom; ++y) {
        setPixel(x, y, pixel);
    }
}

void TBlitSurface::drawHorizontalLine(int32_t x1, int32_t x2, int32_t y, uint32_t pixel) {
    if (pixels.empty()) {
        return;
    }
    const TRect area = DrawableArea(*this);
    if (y < area.y1 || y >= area.y2) {
        return;
    }
    const int32_t left = std::max(std::min(x1, x2), area.x1);
    const int32_t right = std::min(std::max(x1, x2), area.x2 - 1);
    for (int32_t x = left; x <= right; ++x) {
        setPixel(x, y, pixel);
    }
}

void TBlitSurface::drawAntialiasedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                       uint32_t pixel) {
    // Only 16- and 32-bit pixels are blended. Other formats draw nothing.
    if (pixels.empty() || (format.bitsPerPixel != 16 && format.bitsPerPixel != 32)) {
        return;
    }
    const TRect area = DrawableArea(*this);
    // The differences are taken in 64 bits because two int32 endpoints can differ by more than
    // int32 holds.
    const int64_t dx = int64_t{x2} - x1;
    const int64_t dy = int64_t{y2} - y1;
    // When |dx| equals |dy|, the line is stepped along x.
    const bool alongX = std::llabs(dx) >= std::llabs(dy);
    // Step the longer axis from its smaller end.
    int64_t major = alongX ? x1 : y1;
    int64_t majorEnd = alongX ? x2 : y2;
    int64_t minor = alongX ? y1 : x1;
    int64_t minorEnd = alongX ? y2 : x2;
    if (major > majorEnd) {
        std::swap(major, majorEnd);
        std::swap(minor, minorEnd);
    }
    const int64_t length = majorEnd - major;
    if (length == 0) {
        return; // a single point is never an antialiased line
    }
    // Lines reaching far off the surface are only walked where they can be seen.
    const int64_t visibleFirst = alongX ? area.x1 : area.y1;
    const int64_t visibleLast = (alongX ? area.x2 : area.y2) - 1;
    // The step is the minor change per major step, in 16.16 and truncated toward zero. For a line
    // from (0, 0) to (4, 1) it is 65536 / 4 = 16384.
    const int64_t step = (minorEnd - minor) * 65536 / length; // |step| <= 65536
    const int64_t first = std::max(major, visibleFirst);
    const int64_t last = std::min(majorEnd, visibleLast);
    // Starts at the first visible major coordinate without walking the hidden part. If first is
    // past last, the loop draws nothing.
    int64_t position = minor * 65536 + step * (first - major);
    for (int64_t m = first; m <= last; ++m, position += step) {
        const int64_t whole = position >> 16;
        // Keeps the top eight bits of the 16-bit fraction, 0..255. A fraction of 0.25 gives f =
        // 64.
        const uint32_t f = static_cast<uint32_t>((position >> 8) & 255);
        const int64_t px = alongX ? m : whole;
        const int64_t py = alongX ? whole : m;
        if (Inside(area, px, py)) {
            const int32_t ix = static_cast<int32_t>(px);
            const int32_t iy = static_cast<int32_t>(py);
            // The pixel on the line takes colour weight 255 - f and keeps f + 1 of the old value.
            // At f = 64 that is 191 and 65. At f = 0 the old pixel keeps only 1/256.
            setPixel(ix, iy, MixWidened(getPixel(ix, iy), pixel, f + 1, 255 - f, format));
        }
        // The neighbour is one step further along the minor axis and takes colour weight f. At f =
        // 0 it is left unchanged.
        const int64_t nx = alongX ? px : px + 1;
        const int64_t ny = alongX ? py + 1 : py;
        if (Inside(area, nx, ny)) {
            const int32_t ix = static_cast<int32_t>(nx);
            const int32_t iy = static_cast<int32_t>(ny);
            setPixel(ix, iy, MixWidened(getPixel(ix, iy), pixel, 256 - f, f, format));
        }
    }
}

void TBlitSurface::blendRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pixel,
                             int32_t alpha) {
    if (pixels.empty()) {
        return;
    }
    const TRect area = DrawableArea(*this);
    x1 = std::max(x1, area.x1);
    y1 = std::max(y1, area.y1);
    x2 = std::min(x2, area.x2);
    y2 = std::min(y2, area.y2);
    if (x2 <= x1 || y2 <= y1) {
        return;
    }
    // At 256 the colour replaces each channel exactly, and at 0 the channels are unchanged.
    const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 256));
    const TPixelFormat& f = format;
    // The colour's share is the same for every pixel.
    auto share = [&](uint32_t mask, int32_t shift) {
        // Each channel's share is floor(value x a / 256), computed once for the whole rectangle.
        return ((((pixel & mask) >> shift) * a) >> 8) << shift;
    };
    const uint32_t colourPart = share(f.redMask, f.redShift) | share(f.greenMask, f.greenShift) |
                                share(f.blueMask, f.blueShift);
    const uint32_t keep = 256 - a;
    const int32_t bytes = f.BytesPerPixel();
    for (int32_t y = y1; y < y2; ++y) {
        // The cast to ptrdiff_t comes before the multiply, so the byte offset is computed in the
        // wider type.
        uint8_t* p = Row(y) + static_cast<ptrdiff_t>(x1) * bytes;
        for (int32_t x = x1; x < x2; ++x, p += bytes) {
            const uint32_t d = ReadPixel(p, bytes);
            const uint32_t kept = ((((d & f.redMask) >> f.redShift) * keep) >> 8) << f.redShift |
                                  ((((d & f.greenMask) >> f.greenShift) * keep) >> 8)
                                      << f.greenShift |
                                  ((((d & f.blueMask) >> f.blueShift) * keep) >> 8) << f.blueShift;
            // floor(c x a / 256) + floor(d x (256 - a) / 256) never exceeds the channel's maximum,
            // so the addition never carries into a neighbour. Bits outside the three masks are
            // written as 0.
            WritePixel(p, bytes, kept + colourPart);
        }
    }
}
