// Affine drawing of a source rectangle onto a quadrilateral. Each edge writes, for every
// destination row it crosses inside the clip rectangle, its x and source u, v in 16.16 fixed
// point into one of the screen's two scanline tables (edges going down into one, edges going
// up into the other); each row is then filled between its two entries with u and v
// interpolated linearly. Rows and pixels are sampled at their centres.
#include "engine/display/software/blit_surface.h"

#include "engine/display/software/ddraw_screen.h"

#include <algorithm>

namespace {

// Corners further out than this are held there: no picture reaches that far, and the fixed
// point products stay inside 64 bits.
constexpr int32_t CORNER_LIMIT = 1 << 24;

// a x t / d truncated, for |t| <= |d| and t of the same sign as d, without the product a x t.
int64_t Interpolate(int64_t a, int64_t t, int64_t d) {
    return a / d * t + a % d * t / d;
}

} // namespace

int32_t TBlitSurface::drawQuad(TBlitSurface& dst, const TQuadCorner givenCorners[4],
                               const TRect& srcRect) {
    countBlit();
    TQuadCorner corners[4];
    for (int32_t i = 0; i < 4; ++i) {
        corners[i] = {std::clamp(givenCorners[i].x, -CORNER_LIMIT, CORNER_LIMIT),
                      std::clamp(givenCorners[i].y, -CORNER_LIMIT, CORNER_LIMIT)};
    }
    if (int32_t code = lock(); code != BLIT_OK) {
        return code;
    }
    if (int32_t code = dst.lock(); code != BLIT_OK) {
        return code;
    }
    if (screen == nullptr || format.bitsPerPixel != dst.format.bitsPerPixel) {
        return BLIT_COPY_FAILED;
    }
    const TRect src{std::max(srcRect.x1, 0), std::max(srcRect.y1, 0), std::min(srcRect.x2, width),
                    std::min(srcRect.y2, height)};
    if (src.x2 <= src.x1 || src.y2 <= src.y1) {
        return BLIT_OK;
    }
    const TRect& clip = getClipRect();
    const TRect area{std::max(clip.x1, 0), std::max(clip.y1, 0), std::min(clip.x2, dst.width),
                     std::min(clip.y2, dst.height)};
    int32_t top = corners[0].y;
    int32_t bottom = corners[0].y;
    for (int32_t i = 1; i < 4; ++i) {
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    const int32_t firstRow = std::max(top, area.y1);
    const int32_t endRow = std::min(bottom, area.y2);
    if (endRow <= firstRow || area.x2 <= area.x1) {
        return BLIT_OK;
    }
    TScanlineEntry* tables[2] = {screen->getScanlineTable(0, area.y2),
                                 screen->getScanlineTable(1, area.y2)};
    for (TScanlineEntry* table : tables) {
        for (int32_t y = firstRow; y < endRow; ++y) {
            table[y].set = false;
        }
    }

    // The source corners that land on the four destination corners, in 16.16.
    const int64_t us[4] = {int64_t{src.x1} << 16, int64_t{src.x2} << 16, int64_t{src.x2} << 16,
                           int64_t{src.x1} << 16};
    const int64_t vs[4] = {int64_t{src.y1} << 16, int64_t{src.y1} << 16, int64_t{src.y2} << 16,
                           int64_t{src.y2} << 16};
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t j = (i + 1) % 4;
        const int64_t y0 = corners[i].y;
        const int64_t dy = int64_t{corners[j].y} - y0;
        if (dy == 0) {
            continue;
        }
        TScanlineEntry* table = tables[dy > 0 ? 0 : 1];
        const int64_t x0 = int64_t{corners[i].x} << 16;
        const int64_t dx = (int64_t{corners[j].x} << 16) - x0;
        const int64_t du = us[j] - us[i];
        const int64_t dv = vs[j] - vs[i];
        const int32_t from = std::max(std::min(corners[i].y, corners[j].y), firstRow);
        const int32_t to = std::min(std::max(corners[i].y, corners[j].y), endRow);
        for (int32_t y = from; y < to; ++y) {
            // Each row is met at its centre: t + 1/2 of dy, kept exact by doubling both.
            const int64_t t = 2 * (y - y0) + 1;
            table[y] = {x0 + Interpolate(dx, t, 2 * dy), us[i] + Interpolate(du, t, 2 * dy),
                        vs[i] + Interpolate(dv, t, 2 * dy), true};
        }
    }

    const int32_t bytes = format.BytesPerPixel();
    const bool keyed = hasColourKey();
    const TAlphaMap* map = alphaMap && alphaMap->width == width && alphaMap->height == height
                               ? alphaMap.get()
                               : nullptr;
    for (int32_t y = firstRow; y < endRow; ++y) {
        const TScanlineEntry* left = &tables[0][y];
        const TScanlineEntry* right = &tables[1][y];
        if (!left->set || !right->set) {
            continue;
        }
        if (left->x > right->x) {
            std::swap(left, right);
        }
        const int64_t start = left->x >> 16;
        const int64_t end = right->x >> 16;
        if (end <= start) {
            continue;
        }
        const int64_t stepU = (right->u - left->u) / (end - start);
        const int64_t stepV = (right->v - left->v) / (end - start);
        const int64_t first = std::max<int64_t>(start, area.x1);
        const int64_t last = std::min<int64_t>(end, area.x2);
        // Sampled at pixel centres, so that mirrored and scaled quads take whole pixels.
        int64_t u = left->u + stepU * (first - start) + stepU / 2;
        int64_t v = left->v + stepV * (first - start) + stepV / 2;
        uint8_t* out = dst.Row(y) + first * bytes;
        for (int64_t x = first; x < last; ++x, u += stepU, v += stepV, out += bytes) {
            const int32_t su =
                static_cast<int32_t>(std::clamp<int64_t>(u >> 16, src.x1, src.x2 - 1));
            const int32_t sv =
                static_cast<int32_t>(std::clamp<int64_t>(v >> 16, src.y1, src.y2 - 1));
            const uint32_t s = getPixel(su, sv);
            if (map != nullptr) {
                const uint32_t o = map->Row(sv)[su];
                if (o == 255) {
                    WritePixel(out, bytes, s);
                } else if (o != 0) {
                    WritePixel(out, bytes, BlendPixel(ReadPixel(out, bytes), s, o, format));
                }
            } else if (!keyed || s != colourKey) {
                WritePixel(out, bytes, s);
            }
        }
    }
    return BLIT_OK;
}
