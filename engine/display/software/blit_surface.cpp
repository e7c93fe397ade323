// The blit surface's life (memory, lock, lost and restored), its blits, clone, mirror and the
// conversion of decoded images into its pixel format.
#include "engine/display/software/blit_surface.h"

#include "engine/display/software/blend_rows.h"
#include "engine/display/software/ddraw_screen.h"
#include "engine/res/image.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// One row of a 24- or 32-bit picture packed into pixels of the surface's layout.
template <typename Pixel>
void PackRow(const uint8_t* from, int32_t fromBytes, uint8_t* to, int32_t count,
             const TPixelFormat& format) {
    // fromBytes is 3 or 4, so the source steps whole image pixels. Only the first three bytes are
    // read, as red, green and blue in the order Pack takes them, which skips a 32-bit image's
    // opacity byte; copyFromImage takes that byte into the alpha map itself.
    for (int32_t x = 0; x < count; ++x, from += fromBytes) {
        const auto pixel = static_cast<Pixel>(format.Pack(from[0], from[1], from[2]));
        // Storing through memcpy writes the narrowed pixel without assuming the row is aligned for
        // Pixel.
        std::memcpy(to + static_cast<size_t>(x) * sizeof(Pixel), &pixel, sizeof(Pixel));
    }
}

// A row of red, green, blue, opacity bytes as X8R8G8B8 pixels, the top byte 0 (what PackRow
// makes of it), in a loop the compiler turns into byte shuffles.
void SplitRgbaRow(const uint8_t* from, uint8_t* to, int32_t count) {
    for (int32_t x = 0; x < count; ++x, from += 4) {
        // Bytes 0x12, 0x34, 0x56, 0x80 become the pixel 0x00123456: the fourth byte is dropped and
        // the top byte stays 0.
        const uint32_t pixel = uint32_t{from[0]} << 16 | uint32_t{from[1]} << 8 | from[2];
        std::memcpy(to + static_cast<size_t>(x) * 4, &pixel, 4);
    }
}

// No picture of this game comes near it; it keeps a damaged size from asking for gigabytes.
constexpr int64_t MAX_SURFACE_BYTES = int64_t{256} << 20;

// Runs a row loop over every row of a rectangle.
template <typename RowLoop>
void EachRow(const TBlitRows& rows, RowLoop rowLoop) {
    // The pitches may be negative (blitOpaque turns them for a bottom-up copy), so the walk
    // follows them as they are. Without an alpha map, opacity is null with pitch 0 and reaches the
    // row loop unchanged.
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    const uint8_t* opacity = rows.opacity;
    for (int32_t y = 0; y < rows.height; ++y) {
        rowLoop(dst, src, opacity);
        dst += rows.dstPitch;
        src += rows.srcPitch;
        opacity += rows.opacityPitch;
    }
}

// The rows of an alpha-map blit walked by the map's runs, for layouts whose blend needs the
// pixel format; blend(dst, src, opacity, count) blends the pixels of a mixed run.
template <typename Blend>
void EachRun(const TAlphaRuns& runs, const TBlitRows& rows, const TRect& src, ptrdiff_t bytes,
             Blend blend) {
    uint8_t* dst = rows.dst;
    const uint8_t* from = rows.src;
    const uint8_t* opacity = rows.opacity;
    // Runs are looked up in source coordinates, y over src.y1..src.y2 and x inside src.x1..src.x2.
    // column turns a run's x into an offset inside the clipped rectangle, so dst, from and opacity
    // share it. Runs that are neither solid nor mixed write nothing.
    for (int32_t y = src.y1; y < src.y2; ++y) {
        runs.eachRun(y, src.x1, src.x2, [&](TAlphaRuns::Kind kind, int32_t x, int32_t count) {
            const ptrdiff_t column = x - src.x1;
            if (kind == TAlphaRuns::SOLID) {
                std::memcpy(dst + column * bytes, from + column * bytes,
                            static_cast<size_t>(count * bytes));
            } else if (kind == TAlphaRuns::MIXED) {
                blend(dst + column * bytes, from + column * bytes, opacity + column, count);
            }
        });
        dst += rows.dstPitch;
        from += rows.srcPitch;
        opacity += rows.opacityPitch;
    }
}

} // namespace

// Until create runs, pixels is empty, so lock, fills and blits from this surface fail.
TBlitSurface::TBlitSurface(TDDrawScreen& screen) : screen(&screen) {
    screen.addSurface(this);
    format = screen.getPixelFormat();
}

TBlitSurface::~TBlitSurface() {
    // The release callback runs while the surface is still in the screen's list; a detached
    // surface skips only the removal.
    if (releaseCallback) {
        releaseCallback();
    }
    if (screen != nullptr) {
        screen->removeSurface(this);
    }
}

int32_t TBlitSurface::create(uint16_t requestedKind, int32_t newWidth, int32_t newHeight) {
    // The low byte holds the memory kind (1 to 6 accepted); the render-target bit 0x100 lies above
    // it and passes through.
    const uint16_t memory = requestedKind & 0xFF;
    if (memory < MEMORY_VIDEO_OR_SYSTEM || memory > MEMORY_OWN || newWidth <= 0 || newHeight <= 0) {
        return BLIT_CREATE_FAILED;
    }
    if (screen != nullptr) {
        format = screen->getPixelFormat();
    }
    // A format of 0 bits per pixel cannot size a row.
    if (format.bitsPerPixel == 0) {
        return BLIT_CREATE_FAILED;
    }
    // Rows are a multiple of 8 bytes, as the surfaces that own their memory lay them out.
    const int64_t rowBytes = (int64_t{format.bitsPerPixel} * newWidth / 8 + 7) / 8 * 8;
    // At most 256 MiB of pixels.
    if (rowBytes * newHeight > MAX_SURFACE_BYTES) {
        return BLIT_CREATE_FAILED;
    }
    try {
        // The new zeroed buffer is built first and swapped in only afterwards, so on bad_alloc the
        // surface keeps its old pixels, pitch and size.
        std::vector<uint8_t>(static_cast<size_t>(rowBytes * newHeight), 0).swap(pixels);
    } catch (const std::bad_alloc&) {
        return BLIT_CREATE_FAILED;
    }
    pitch = static_cast<int32_t>(rowBytes);
    width = newWidth;
    height = newHeight;
    // Kind 1 is stored as 3 and keeps only the render-target bit; every other kind is stored as
    // requested.
    kind = memory == MEMORY_VIDEO_OR_SYSTEM
               ? static_cast<uint16_t>(MEMORY_SYSTEM | (requestedKind & MEMORY_RENDER_TARGET))
               : requestedKind;
    // Only the bits that describe how the surface was made survive a re-creation.
    flags &= FLAG_OWN_CLIP | FLAG_OWN_RESTORE_CONTEXT;
    // The old map no longer matches the new size.
    alphaMap.reset();
    lost = false;
    return BLIT_OK;
}

int32_t TBlitSurface::lock() {
    // Locking only sets the flag; the pixels always stay reachable through Row.
    if (lost || pixels.empty()) {
        return BLIT_LOCK_FAILED;
    }
    flags |= FLAG_LOCKED;
    return BLIT_OK;
}

int32_t TBlitSurface::unlock() {
    if ((flags & FLAG_LOCKED) == 0) {
        return BLIT_UNLOCK_FAILED;
    }
    flags &= static_cast<uint8_t>(~FLAG_LOCKED);
    return BLIT_OK;
}

int32_t TBlitSurface::restore() {
    if (lost) {
        // Only a lost surface loses its pixels. The screen is told in every case, so each restore
        // call marks the screen's surfaces for their restore callbacks.
        std::fill(pixels.begin(), pixels.end(), uint8_t{0});
        lost = false;
    }
    if (screen != nullptr) {
        screen->markSurfacesLost();
    }
    return BLIT_OK;
}

void TBlitSurface::runRestoreCallback() {
    if (restoreCallback) {
        restoreCallback();
    }
}

void TBlitSurface::setColourKey(uint32_t value) {
    colourKey = value;
    flags |= FLAG_COLOUR_KEY;
}

void TBlitSurface::clearColourKey() {
    // colourKey keeps its value, so getColourKey still returns it after the key is switched off.
    flags &= static_cast<uint8_t>(~FLAG_COLOUR_KEY);
}

void TBlitSurface::setClipRect(const TRect& rect) {
    ownClip = rect;
    flags |= FLAG_OWN_CLIP;
}

const TRect& TBlitSurface::getClipRect() const {
    // A detached surface falls back to its own rectangle even if none was set.
    if ((flags & FLAG_OWN_CLIP) != 0 || screen == nullptr) {
        return ownClip;
    }
    return screen->getClipRect();
}

const TBlendKernels& TBlitSurface::kernels() const {
    // A detached surface keeps blending with the scalar kernels.
    return screen != nullptr ? screen->getKernels() : GetBlendKernels(TSimdLevel::SCALAR);
}

void TBlitSurface::countBlit() const {
    // The blits call this before any check, so failed and fully clipped blits are counted too.
    if (screen != nullptr) {
        ++screen->blitsRequested;
    }
}

uint32_t TBlitSurface::getPixel(int32_t x, int32_t y) const {
    const int32_t bytes = format.BytesPerPixel();
    // There is no range check: x and y must lie on the surface, which callers make sure of by
    // clipping or clamping first.
    return ReadPixel(Row(y) + static_cast<ptrdiff_t>(x) * bytes, bytes);
}

void TBlitSurface::setPixel(int32_t x, int32_t y, uint32_t value) {
    const int32_t bytes = format.BytesPerPixel();
    WritePixel(Row(y) + static_cast<ptrdiff_t>(x) * bytes, bytes, value);
}

int32_t TBlitSurface::fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pixel) {
    if (lost) {
        restore(); // a colour fill on a lost surface restores it and tries again
    }
    if (pixels.empty()) {
        return BLIT_FILL_FAILED;
    }
    // The fill is cut to the surface only, not to the clip rectangle; x1 = -5 and x2 = 3 fill
    // columns 0 to 2.
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width);
    y2 = std::min(y2, height);
    if (x2 <= x1 || y2 <= y1) {
        return BLIT_OK;
    }
    const int32_t bytes = format.BytesPerPixel();
    for (int32_t y = y1; y < y2; ++y) {
        uint8_t* p = Row(y) + static_cast<ptrdiff_t>(x1) * bytes;
        // 32-bit rows are filled as whole words, and 16-bit rows with the pixel's low 16 bits;
        // other depths go pixel by pixel through WritePixel.
        if (bytes == 4) {
            std::fill_n(reinterpret_cast<uint32_t*>(p), x2 - x1, pixel);
        } else if (bytes == 2) {
            std::fill_n(reinterpret_cast<uint16_t*>(p), x2 - x1, static_cast<uint16_t>(pixel));
        } else {
            for (int32_t x = x1; x < x2; ++x, p += bytes) {
                WritePixel(p, bytes, pixel);
            }
        }
    }
    return BLIT_OK;
}

int32_t TBlitSurface::clear(uint32_t pixel) {
    return fillRect(0, 0, width, height, pixel);
}

bool TBlitSurface::clipBlit(const TBlitSurface& dst, int32_t& x, int32_t& y, TRect& src) const {
    // Wide arithmetic: positions far off the screen must clip, not wrap.
    int64_t sx1 = src.x1;
    int64_t sy1 = src.y1;
    // Only the far edges are cut to the surface here. A src.x1 beyond the width or a src.x2 below
    // 0 leaves a negative w, which is rejected below.
    int64_t sx2 = std::min<int64_t>(src.x2, width);
    int64_t sy2 = std::min<int64_t>(src.y2, height);
    int64_t dx = x;
    int64_t dy = y;
    // A rectangle starting before the source moves the destination with it.
    if (sx1 < 0) {
        // src.x1 = -3 with x = 5 gives sx1 = 0 and dx = 8: the columns outside the source are
        // dropped, and the rest lands where it would have.
        dx -= sx1;
        sx1 = 0;
    }
    if (sy1 < 0) {
        dy -= sy1;
        sy1 = 0;
    }
    const TRect& clip = getClipRect();
    // The clip rectangle belongs to this (source) surface but is taken in dst coordinates and is
    // further cut to dst's size.
    const int64_t cx1 = std::max(clip.x1, 0);
    const int64_t cy1 = std::max(clip.y1, 0);
    const int64_t cx2 = std::min(clip.x2, dst.width);
    const int64_t cy2 = std::min(clip.y2, dst.height);
    int64_t w = sx2 - sx1;
    int64_t h = sy2 - sy1;
    // Cutting the destination's left edge moves the source's left edge the same way. dx = 2
    // against cx1 = 10 drops 8 columns from both.
    if (dx < cx1) {
        w -= cx1 - dx;
        sx1 += cx1 - dx;
        dx = cx1;
    }
    // dst width 100, dx = 95 and w = 10 leave w = 5.
    if (dx + w > cx2) {
        w = cx2 - dx;
    }
    if (dy < cy1) {
        h -= cy1 - dy;
        sy1 += cy1 - dy;
        dy = cy1;
    }
    if (dy + h > cy2) {
        h = cy2 - dy;
    }
    // On false, x, y and src are left as they came.
    if (w < 1 || h < 1) {
        return false;
    }
    // Every value now lies inside one of the surfaces, so narrowing back to 32 bits keeps it.
    src = {static_cast<int32_t>(sx1), static_cast<int32_t>(sy1), static_cast<int32_t>(sx1 + w),
           static_cast<int32_t>(sy1 + h)};
    x = static_cast<int32_t>(dx);
    y = static_cast<int32_t>(dy);
    return true;
}

TBlitRows TBlitSurface::rowsFor(TBlitSurface& dst, int32_t x, int32_t y, const TRect& src) {
    const ptrdiff_t bytes = format.BytesPerPixel();
    // The width here is in pixels; the byte copies through copyRows change it to bytes first.
    return {dst.Row(y) + x * bytes, dst.pitch,      Row(src.y1) + src.x1 * bytes, pitch, nullptr, 0,
            src.x2 - src.x1,        src.y2 - src.y1};
}

int32_t TBlitSurface::blitOpaque(TBlitSurface& dst, int32_t x, int32_t y, const TRect& srcRect) {
    countBlit();
    // A device copy needs both surfaces unlocked.
    if ((flags & FLAG_LOCKED) != 0 && unlock() != BLIT_OK) {
        return BLIT_UNLOCK_FAILED;
    }
    if ((dst.flags & FLAG_LOCKED) != 0 && dst.unlock() != BLIT_OK) {
        return BLIT_UNLOCK_FAILED;
    }
    // The copy reports a lost surface: both are restored and it is tried once more.
    if (lost || dst.lost) {
        // On a blit onto itself, the surface is restored twice, which only marks the screen again.
        restore();
        dst.restore();
    }
    if (pixels.empty() || dst.pixels.empty() || format.bitsPerPixel != dst.format.bitsPerPixel) {
        return BLIT_COPY_FAILED;
    }
    TRect src = srcRect;
    if (!clipBlit(dst, x, y, src)) {
        return BLIT_OK;
    }
    TBlitRows rows = rowsFor(dst, x, y, src);
    // y > src.y1 means the destination lies below the source.
    if (&dst == this && y > src.y1) {
        // A copy down within one surface runs from the bottom row up, so that no row is
        // overwritten before it is read.
        rows.dst += rows.dstPitch * (rows.height - 1);
        rows.src += rows.srcPitch * (rows.height - 1);
        rows.dstPitch = -rows.dstPitch;
        rows.srcPitch = -rows.srcPitch;
    }
    const int32_t bytes = format.BytesPerPixel();
    const size_t rowBytes = static_cast<size_t>(rows.width) * static_cast<size_t>(bytes);
    // Within one row only a rightward move reads pixels it has already written. A leftward move,
    // or one onto other rows, reads ahead of its writes or never touches them.
    if (hasColourKey() && &dst == this && y == src.y1 && x > src.x1) {
        // A keyed copy to the right along the same rows reads ahead of what it writes: each
        // source row is set aside first.
        std::vector<uint8_t> copy(rowBytes);
        EachRow(rows, [&](uint8_t* to, const uint8_t* from, const uint8_t*) {
            std::memcpy(copy.data(), from, rowBytes);
            KeyedCopyGeneric(to, copy.data(), rows.width, colourKey, format);
        });
        return BLIT_OK;
    }
    if (hasColourKey()) {
        if (bytes == 4) {
            // The vector kernels are used for 32- and 16-bit pixels; 24-bit pixels go through the
            // generic row loop.
            kernels().keyedCopyRows32(rows, 0, colourKey);
        } else if (bytes == 2) {
            kernels().keyedCopyRows16(rows, 0, colourKey);
        } else {
            EachRow(rows, [&](uint8_t* to, const uint8_t* from, const uint8_t*) {
                KeyedCopyGeneric(to, from, rows.width, colourKey, format);
            });
        }
        return BLIT_OK;
    }
    // memmove also covers the rightward copy along the same rows that the unkeyed case leaves to
    // it.
    if (&dst == this) {
        // A copy within one surface may overlap itself.
        EachRow(rows, [&](uint8_t* to, const uint8_t* from, const uint8_t*) {
            std::memmove(to, from, rowBytes);
        });
    } else {
        // copyRows works in bytes, so the width is given in bytes.
        rows.width = static_cast<int32_t>(rowBytes);
        kernels().copyRows(rows, 0, 0);
    }
    return BLIT_OK;
}

int32_t TBlitSurface::blitConstantAlpha(TBlitSurface& dst, int32_t x, int32_t y,
                                        const TRect& srcRect, int32_t alpha) {
    countBlit();
    // Both surfaces stay locked when this returns.
    if (int32_t code = lock(); code != BLIT_OK) {
        return code;
    }
    if (int32_t code = dst.lock(); code != BLIT_OK) {
        return code;
    }
    if (format.bitsPerPixel != dst.format.bitsPerPixel) {
        return BLIT_COPY_FAILED;
    }
    // Above 255 the rule would overshoot the source; at 0 nothing changes.
    const uint32_t a = static_cast<uint32_t>(std::clamp(alpha, 0, 255));
    TRect src = srcRect;
    // Alpha 0 returns before clipping, since nothing would change.
    if (a == 0 || !clipBlit(dst, x, y, src)) {
        return BLIT_OK;
    }
    const TBlitRows rows = rowsFor(dst, x, y, src);
    const bool keyed = hasColourKey();
    const TBlendKernels& loops = kernels();
    // The 5-6-5 and X8R8G8B8 layouts use the screen's kernels, and key or no key picks the kernel
    // for the call; 5-5-5 and the other layouts blend row by row in plain loops.
    if (format.code == TPixelFormat::RGB565) {
        (keyed ? loops.constantAlphaKeyedRows565 : loops.constantAlphaRows565)(rows, a, colourKey);
    } else if (format.IsXrgb8888()) {
        (keyed ? loops.constantAlphaKeyedRows32 : loops.constantAlphaRows32)(rows, a, colourKey);
    } else if (format.code == TPixelFormat::RGB555) {
        EachRow(rows, [&](uint8_t* to, const uint8_t* from, const uint8_t*) {
            ConstantAlpha555(reinterpret_cast<uint16_t*>(to),
                             reinterpret_cast<const uint16_t*>(from), rows.width, a, keyed,
                             colourKey);
        });
    } else {
        EachRow(rows, [&](uint8_t* to, const uint8_t* from, const uint8_t*) {
            ConstantAlphaGeneric(to, from, rows.width, a, keyed, colourKey, format);
        });
    }
    return BLIT_OK;
}

int32_t TBlitSurface::blitAlphaMap(TBlitSurface& dst, int32_t x, int32_t y, const TRect& srcRect) {
    // A missing map, or one sized for another picture, turns the blit into an opaque copy that
    // still honours the colour key.
    if (!alphaMap || alphaMap->width != width || alphaMap->height != height) {
        return blitOpaque(dst, x, y, srcRect);
    }
    countBlit();
    if (int32_t code = lock(); code != BLIT_OK) {
        return code;
    }
    if (int32_t code = dst.lock(); code != BLIT_OK) {
        return code;
    }
    if (format.bitsPerPixel != dst.format.bitsPerPixel) {
        return BLIT_COPY_FAILED;
    }
    TRect src = srcRect;
    if (!clipBlit(dst, x, y, src)) {
        return BLIT_OK;
    }
    TBlitRows rows = rowsFor(dst, x, y, src);
    // The map has the surface's size, so its offsets are the source's own coordinates, and a row
    // of it is width bytes.
    rows.opacity = alphaMap->Row(src.y1) + src.x1;
    rows.opacityPitch = alphaMap->width;
    // A blit onto itself keeps the pixel-by-pixel order of the plain loop.
    const TAlphaRuns& runs = alphaMap->runs;
    // Runs are used only when the screen allows them, the blit is not onto itself, and the runs
    // were coded for this surface's size.
    const bool runsWanted = (screen == nullptr || screen->usesAlphaRuns()) && &dst != this &&
                            runs.matches(width, height);
    // Uniform means no mixed runs and not both clear and solid ones: the picture is wholly clear
    // or wholly solid.
    const bool uniform = !runs.hasMixed() && (!runs.hasClear() || !runs.hasSolid());
    // Otherwise runs pay only when they are long on average and the clipped rows are wide enough;
    // the per-pixel kernels handle all other cases.
    if (runsWanted && (uniform || (runs.averageRun() >= TAlphaRuns::WORTH_AVERAGE &&
                                   rows.width >= TAlphaRuns::WORTH_WIDTH))) {
        blitRuns(rows, src);
        return BLIT_OK;
    }
    const TBlendKernels& loops = kernels();
    if (format.code == TPixelFormat::RGB565) {
        loops.alphaMapRows565(rows, 0, 0);
    } else if (format.IsXrgb8888()) {
        loops.alphaMapRows32(rows, 0, 0);
    } else if (format.code == TPixelFormat::RGB555) {
        EachRow(rows, [&](uint8_t* to, const uint8_t* from, const uint8_t* opacity) {
            AlphaMap555(reinterpret_cast<uint16_t*>(to), reinterpret_cast<const uint16_t*>(from),
                        opacity, rows.width);
        });
    } else {
        EachRow(rows, [&](uint8_t* to, const uint8_t* from, const uint8_t* opacity) {
            AlphaMapGeneric(to, from, opacity, rows.width, format);
        });
    }
    return BLIT_OK;
}

void TBlitSurface::blitRuns(const TBlitRows& rows, const TRect& src) {
    const TAlphaRuns& runs = alphaMap->runs;
    const TBlendKernels& loops = kernels();
    const int32_t bytes = format.BytesPerPixel();
    // Neither mixed nor solid runs means the whole picture is clear.
    if (!runs.hasMixed() && !runs.hasSolid()) {
        return; // a clear picture leaves the destination as it is
    }
    if (!runs.hasMixed() && !runs.hasClear()) {
        TBlitRows copy = rows; // a solid picture is a plain copy
        // copyRows takes its width in bytes.
        copy.width = rows.width * bytes;
        loops.copyRows(copy, 0, 0);
        return;
    }
    if (format.code == TPixelFormat::RGB565) {
        // The runs are located in the map by src.x1 and src.y1, since rows starts at the clipped
        // corner.
        loops.alphaRunRows565(rows, runs, src.x1, src.y1);
    } else if (format.IsXrgb8888()) {
        loops.alphaRunRows32(rows, runs, src.x1, src.y1);
    } else if (format.code == TPixelFormat::RGB555) {
        RowsByRuns<uint16_t, AlphaMap555>(rows, runs, src.x1, src.y1);
    } else {
        EachRun(runs, rows, src, bytes,
                [&](uint8_t* to, const uint8_t* from, const uint8_t* opacity, int32_t count) {
                    AlphaMapGeneric(to, from, opacity, count, format);
                });
    }
}

void TBlitSurface::setAlphaMap(std::unique_ptr<TAlphaMap> map) {
    // The map's size is not checked here; blitAlphaMap falls back to an opaque copy when it
    // differs from the surface.
    alphaMap = std::move(map);
    codeAlphaRuns();
}

void TBlitSurface::codeAlphaRuns() {
    if (!alphaMap) {
        return;
    }
    // The vector loops of 32-bit and 5-6-5 pixels take 16 bytes a step; the others are plain.
    const bool vector = format.IsXrgb8888() || format.code == TPixelFormat::RGB565;
    // 32-bit pixels code runs in steps of 4 pixels and 5-6-5 pixels in steps of 8; other layouts
    // use a step of 1.
    alphaMap->codeRuns(vector ? 16 / format.BytesPerPixel() : 1);
}

std::unique_ptr<TBlitSurface> TBlitSurface::clone() const {
    if (screen == nullptr || pixels.empty()) {
        return nullptr;
    }
    auto copy = std::make_unique<TBlitSurface>(*screen);
    // create takes the format from the screen again, so the source's format is set once more after
    // it. The pitches must agree so that the copied pixel vector lines up row for row.
    copy->format = format;
    if (copy->create(MEMORY_SYSTEM, width, height) != BLIT_OK || copy->pitch != pitch) {
        return nullptr;
    }
    copy->format = format;
    copy->pixels = pixels;
    copy->colourKey = colourKey;
    // Only the colour key and any clip rectangle of its own carry over; the lock and lost states
    // and the callbacks do not.
    copy->flags = static_cast<uint8_t>(copy->flags | (flags & FLAG_COLOUR_KEY));
    if ((flags & FLAG_OWN_CLIP) != 0) {
        copy->setClipRect(ownClip);
    }
    if (alphaMap) {
        // The copy gets a map of its own, so mirroring one surface leaves the other's opacity
        // alone.
        copy->alphaMap = std::make_unique<TAlphaMap>(*alphaMap);
    }
    return copy;
}

void TBlitSurface::mirrorHorizontally() {
    const int32_t bytes = format.BytesPerPixel();
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = Row(y);
        // Pixel i swaps with pixel width - 1 - i, one whole pixel of bytes at a time; the middle
        // pixel of an odd width stays where it is.
        for (int32_t i = 0, j = width - 1; i < j; ++i, --j) {
            std::swap_ranges(row + static_cast<ptrdiff_t>(i) * bytes,
                             row + static_cast<ptrdiff_t>(i + 1) * bytes,
                             row + static_cast<ptrdiff_t>(j) * bytes);
        }
    }
    if (alphaMap) {
        for (int32_t y = 0; y < alphaMap->height; ++y) {
            uint8_t* row = alphaMap->opacity.data() + static_cast<size_t>(y) * alphaMap->width;
            // The map is reversed across its own width, and its runs are coded again because they
            // depend on positions.
            std::reverse(row, row + alphaMap->width);
        }
        codeAlphaRuns();
    }
}

int32_t TBlitSurface::copyFromImage(const TImage& image, bool keyTransparency) {
    const int32_t depth = image.GetBpp();
    if (image.IsEmpty() || pixels.empty() || (depth != 8 && depth != 24 && depth != 32)) {
        return BLIT_COPY_FAILED;
    }
    const int32_t imageBytes = depth / 8;
    const int32_t bytes = format.BytesPerPixel();
    // Only the overlap of image and surface is written; the rest of the surface keeps its pixels.
    const int32_t w = std::min(width, image.GetWidth());
    const int32_t h = std::min(height, image.GetHeight());
    std::unique_ptr<TAlphaMap> map;
    if (depth == 32) {
        map = std::make_unique<TAlphaMap>();
        map->width = width;
        map->height = height;
        // The map covers the whole surface, and its zeros leave the pixels outside the image fully
        // clear.
        map->opacity.assign(static_cast<size_t>(width) * height, 0);
    }
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* from = image.GetData() + static_cast<size_t>(y) * image.GetPitch();
        uint8_t* to = Row(y);
        if (map) {
            uint8_t* opacity = map->opacity.data() + static_cast<size_t>(y) * width;
            for (int32_t x = 0; x < w; ++x) {
                opacity[x] = from[4 * x + 3];
            }
        }
        // Colour pictures onto 32- and 16-bit surfaces, nearly all that is ever loaded, in
        // loops the compiler can unroll; the rest pixel by pixel.
        if (imageBytes == 4 && format.IsXrgb8888()) {
            SplitRgbaRow(from, to, w);
        } else if (imageBytes >= 3 && bytes == 4) {
            PackRow<uint32_t>(from, imageBytes, to, w, format);
        } else if (imageBytes >= 3 && bytes == 2) {
            PackRow<uint16_t>(from, imageBytes, to, w, format);
        } else {
            for (int32_t x = 0; x < w; ++x, from += imageBytes, to += bytes) {
                const uint32_t red = from[0];
                // An 8-bit image is grey: its one byte goes to all three channels.
                const uint32_t green = imageBytes >= 3 ? from[1] : red;
                const uint32_t blue = imageBytes >= 3 ? from[2] : red;
                WritePixel(to, bytes, format.Pack(red, green, blue));
            }
        }
    }
    // Any old map is dropped, so an 8- or 24-bit image leaves the surface without one; the
    // colour-key flag is not touched.
    alphaMap.reset();
    if (!map) {
        return BLIT_OK;
    }
    if (!keyTransparency) {
        setAlphaMap(std::move(map));
        return BLIT_OK;
    }
    // Render mode DDraw: hard edges through the colour key instead of blending.
    const uint32_t key = format.Pack(0, 255, 0);
    // The whole surface is scanned, so everything outside the image, at opacity 0, becomes the key
    // as well.
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* opacity = map->Row(y);
        for (int32_t x = 0; x < width; ++x) {
            // Opacity 0 to 127 becomes the key, and 128 to 255 keeps the image's colour; the map
            // itself is freed on return.
            if (opacity[x] < 128) {
                setPixel(x, y, key);
            }
        }
    }
    setColourKey(key);
    return BLIT_OK;
}

void TBlitSurface::swapPixels(TBlitSurface& other) {
    // Surfaces of another width, height or pitch are left as they are, without an error. Formats
    // and alpha maps are not exchanged.
    if (other.width == width && other.height == height && other.pitch == pitch) {
        pixels.swap(other.pixels);
    }
}
