// Settling a frame's drawings. A pass from the last drawing to the first keeps, for every row
// of the back buffer, one stretch that later drawings cover with opaque pixels (a solid fill,
// an opaque copy, the solid runs of an alpha map); each drawing is cut to bands of rows that
// leave out what that stretch hides. A second pass draws the bands in the order asked. Only
// pixels that a later drawing overwrites whole are left out, so the frame is the same.
#include "engine/display/software/frame_queue.h"

#include "engine/display/software/blit_surface.h"

#include <algorithm>
#include <climits>

namespace {

// Whether a copy from source onto back writes any pixel at all.
bool CopyWorks(const TBlitSurface& source, const TBlitSurface& back) {
    return source.getPixels() != nullptr && source.getWidth() > 0 &&
           source.getFormat().bitsPerPixel == back.getFormat().bitsPerPixel;
}

} // namespace

void TFrameQueue::fill(const TRect& rect, uint32_t pixel) {
    drawings.push_back({FILL, 255, pixel, nullptr, 0, 0, rect, {}, {}, 0, 0, true});
}

void TFrameQueue::blend(const TRect& rect, uint32_t pixel, int32_t alpha) {
    drawings.push_back({BLEND, alpha, pixel, nullptr, 0, 0, rect, {}, {}, 0, 0, true});
}

void TFrameQueue::blit(Kind kind, TBlitSurface& source, int32_t x, int32_t y, const TRect& src,
                       int32_t alpha) {
    drawings.push_back({kind, alpha, 0, &source, x, y, src, {}, {}, 0, 0, true});
}

bool TFrameQueue::holds(const TBlitSurface* source) const {
    return source != nullptr &&
           std::any_of(drawings.begin(), drawings.end(),
                       [source](const TDrawing& drawing) { return drawing.source == source; });
}

bool TFrameQueue::Target(TDrawing& drawing, TBlitSurface& back) {
    const TRect& r = drawing.src;
    switch (drawing.kind) {
    case FILL:
        drawing.target = {std::max(r.x1, 0), std::max(r.y1, 0), std::min(r.x2, back.getWidth()),
                          std::min(r.y2, back.getHeight())};
        break;
    case BLEND: {
        const TRect& clip = back.getClipRect();
        drawing.target = {std::max({r.x1, clip.x1, 0}), std::max({r.y1, clip.y1, 0}),
                          std::min({r.x2, clip.x2, back.getWidth()}),
                          std::min({r.y2, clip.y2, back.getHeight()})};
        break;
    }
    default: {
        int32_t x = drawing.x;
        int32_t y = drawing.y;
        drawing.cutSrc = drawing.src;
        if (!drawing.source->clipBlit(back, x, y, drawing.cutSrc)) {
            return false;
        }
        drawing.target = {x, y, x + drawing.cutSrc.x2 - drawing.cutSrc.x1,
                          y + drawing.cutSrc.y2 - drawing.cutSrc.y1};
        break;
    }
    }
    return drawing.target.x1 < drawing.target.x2 && drawing.target.y1 < drawing.target.y2;
}

const TAlphaMap* TFrameQueue::MapOf(const TDrawing& drawing) {
    if (drawing.kind != ALPHA_MAP) {
        return nullptr;
    }
    const TBlitSurface& source = *drawing.source;
    const TAlphaMap* map = source.getAlphaMap();
    // blitAlphaMap draws a map of another size as an opaque copy.
    const bool drawnByMap =
        map != nullptr && map->width == source.getWidth() && map->height == source.getHeight();
    return drawnByMap ? map : nullptr;
}

bool TFrameQueue::Covers(const TDrawing& drawing, const TBlitSurface& back) {
    if (drawing.kind == FILL) {
        return true;
    }
    if (drawing.kind != COPY && drawing.kind != ALPHA_MAP) {
        return false;
    }
    const TBlitSurface& source = *drawing.source;
    if (const TAlphaMap* map = MapOf(drawing)) {
        return CopyWorks(source, back) && map->runs.matches(source.getWidth(), source.getHeight());
    }
    return CopyWorks(source, back) && !source.hasColourKey();
}

void TFrameQueue::Cover(TSpan& span, int32_t x1, int32_t x2) {
    if (x2 <= x1) {
        return;
    }
    if (span.x1 < span.x2 && x1 <= span.x2 && x2 >= span.x1) {
        span = {std::min(span.x1, x1), std::max(span.x2, x2)};
    } else if (x2 - x1 > span.x2 - span.x1) {
        span = {x1, x2}; // one stretch a row: the longer one
    }
}

void TFrameQueue::AddCover(const TDrawing& drawing, const TBlitSurface& back) {
    if (!Covers(drawing, back)) {
        return;
    }
    const TRect& t = drawing.target;
    const TAlphaMap* map = MapOf(drawing);
    if (map == nullptr) {
        for (int32_t y = t.y1; y < t.y2; ++y) {
            Cover(cover[static_cast<size_t>(y)], t.x1, t.x2);
        }
        return;
    }
    // The whole rectangle asked for, so that a picture cut by the screen's edge still finds
    // the rows worked out for it.
    const TRect& asked = drawing.src;
    const TRect& cut = drawing.cutSrc;
    const TAlphaRuns::TStretch* solid =
        map->runs.longestSolid(asked.x1, asked.y1, asked.x2, asked.y2) +
        (cut.y1 - std::max(asked.y1, 0));
    const int32_t shift = t.x1 - cut.x1;
    for (int32_t y = t.y1; y < t.y2; ++y, ++solid) {
        Cover(cover[static_cast<size_t>(y)], std::max(solid->x1, cut.x1) + shift,
              std::min(solid->x2, cut.x2) + shift);
    }
}

void TFrameQueue::Split(TDrawing& drawing) {
    const TRect& t = drawing.target;
    drawing.firstBand = static_cast<uint32_t>(bands.size());
    drawing.bandCount = 0;
    drawing.whole = true;
    for (int32_t y = t.y1; y < t.y2 && drawing.whole; ++y) {
        const TSpan& c = cover[static_cast<size_t>(y)];
        drawing.whole = c.x2 <= t.x1 || c.x1 >= t.x2 || c.x1 >= c.x2;
    }
    if (drawing.whole) {
        return;
    }
    for (int32_t top = t.y1; top < t.y2; top += BAND_ROWS) {
        const int32_t end = std::min(top + BAND_ROWS, t.y2);
        TRect band{INT_MAX, -1, INT_MIN, -1};
        for (int32_t y = top; y < end; ++y) {
            const TSpan& c = cover[static_cast<size_t>(y)];
            int32_t from = t.x1;
            int32_t to = t.x2;
            if (c.x1 < c.x2 && c.x1 <= t.x1) {
                from = std::max(from, c.x2);
            } else if (c.x1 < c.x2 && c.x2 >= t.x2) {
                to = std::min(to, c.x1);
            }
            if (from >= to) {
                continue;
            }
            band = {std::min(band.x1, from), band.y1 < 0 ? y : band.y1, std::max(band.x2, to),
                    y + 1};
        }
        if (band.y1 < 0) {
            continue;
        }
        if (drawing.bandCount > 0) {
            TRect& last = bands.back();
            if (last.x1 == band.x1 && last.x2 == band.x2 && last.y2 == band.y1) {
                last.y2 = band.y2; // the same columns go on: one blit
                continue;
            }
        }
        bands.push_back(band);
        ++drawing.bandCount;
    }
}

void TFrameQueue::Draw(const TDrawing& drawing, TBlitSurface& back, const TRect* band) {
    const TRect& r = band != nullptr ? *band : drawing.src;
    int32_t x = drawing.x;
    int32_t y = drawing.y;
    TRect src = drawing.src;
    if (band != nullptr && drawing.source != nullptr) {
        // The band's part of the cut source, placed where the band is.
        const TRect& t = drawing.target;
        const TRect& cut = drawing.cutSrc;
        src = {cut.x1 + band->x1 - t.x1, cut.y1 + band->y1 - t.y1, cut.x1 + band->x2 - t.x1,
               cut.y1 + band->y2 - t.y1};
        x = band->x1;
        y = band->y1;
    }
    switch (drawing.kind) {
    case FILL:
        back.fillRect(r.x1, r.y1, r.x2, r.y2, drawing.pixel);
        break;
    case BLEND:
        back.blendRect(r.x1, r.y1, r.x2, r.y2, drawing.pixel, drawing.alpha);
        break;
    case COPY:
        drawing.source->blitOpaque(back, x, y, src);
        break;
    case ALPHA_MAP:
        drawing.source->blitAlphaMap(back, x, y, src);
        break;
    case CONSTANT_ALPHA:
        drawing.source->blitConstantAlpha(back, x, y, src, drawing.alpha);
        break;
    }
}

void TFrameQueue::settle(TBlitSurface& back) {
    if (drawings.empty()) {
        return;
    }
    // Lost surfaces are restored by the drawing that meets them: every drawing is made then,
    // so that each restore happens as it would have.
    bool plain = !hiding || back.isLost() || back.getPixels() == nullptr;
    for (const TDrawing& drawing : drawings) {
        plain = plain || (drawing.source != nullptr && drawing.source->isLost());
    }
    if (!plain) {
        cover.assign(static_cast<size_t>(back.getHeight()), TSpan{});
        bands.clear();
        for (size_t i = drawings.size(); i-- > 0;) {
            TDrawing& drawing = drawings[i];
            drawing.whole = true;
            if (!Target(drawing, back)) {
                continue; // drawn as asked: it writes nothing
            }
            Split(drawing);
            drawingsHidden += !drawing.whole && drawing.bandCount == 0 ? 1 : 0;
            AddCover(drawing, back);
        }
    }
    for (const TDrawing& drawing : drawings) {
        if (plain || drawing.whole) {
            Draw(drawing, back, nullptr);
            continue;
        }
        for (uint32_t i = 0; i < drawing.bandCount; ++i) {
            Draw(drawing, back, &bands[drawing.firstBand + i]);
        }
        bandsDrawn += drawing.bandCount;
    }
    drawings.clear();
}
