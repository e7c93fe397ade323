// TBlitSurface: a picture in memory of our own that the software screens draw with: memory
// kinds, lock and restore with their codes, colour keys, alpha maps, and every blit, fill,
// line and quad the DirectDraw-style display needs.
#pragma once

#include "engine/display/software/alpha_runs.h"
#include "engine/display/software/blend_kernels.h"
#include "engine/display/software/pixel_format.h"
#include "engine/display/surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TDDrawScreen;
class TImage;

// Where a blit surface asks to live. There is no separate video memory here: every kind is
// memory of our own, and kind 1 (video falling back to system) becomes 3 as it would when
// video memory runs out.
enum TBlitMemory : uint16_t {
    MEMORY_VIDEO_OR_SYSTEM = 1,
    MEMORY_VIDEO = 2,
    MEMORY_SYSTEM = 3,
    MEMORY_TEXTURE = 4,
    MEMORY_MANAGED_TEXTURE = 5,
    MEMORY_OWN = 6,
    MEMORY_RENDER_TARGET = 0x100, // with any kind: also a 3D render target
};

// The small codes the blit surfaces answer with.
enum TBlitCode : int32_t {
    BLIT_OK = 0,
    BLIT_CREATE_FAILED = 6,
    BLIT_LOCK_FAILED = 7,
    BLIT_UNLOCK_FAILED = 8,
    BLIT_FILL_FAILED = 25,
    BLIT_COPY_FAILED = 35,
};

// One byte of opacity per pixel, rows of width bytes, and the same coded as runs (made by the
// surface that takes the map, again whenever it changes the map).
struct TAlphaMap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> opacity;
    TAlphaRuns runs;

    // step: the pixels of one step of the vector blend loops (see TAlphaRuns::build).
    void codeRuns(int32_t step) {
        if (opacity.size() >= static_cast<size_t>(width) * static_cast<size_t>(height)) {
            runs.build(opacity.data(), width, height, width, step);
        } else {
            runs.reset();
        }
    }

    const uint8_t* Row(int32_t y) const {
        return opacity.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
};

// A corner of a destination quadrilateral.
struct TQuadCorner {
    int32_t x = 0;
    int32_t y = 0;
};

class TBlitSurface {
public:
    enum Flags : uint8_t {
        FLAG_COLOUR_KEY = 1,
        FLAG_DEVICE_CONTEXT = 2,
        FLAG_LOCKED = 4,
        FLAG_OWN_CLIP = 8,
        FLAG_OWN_RESTORE_CONTEXT = 32,
    };

    // Enters the screen's list of live surfaces; create makes the pixels.
    explicit TBlitSurface(TDDrawScreen& screen);
    ~TBlitSurface();
    TBlitSurface(const TBlitSurface&) = delete;
    TBlitSurface& operator=(const TBlitSurface&) = delete;

    // Pixels in the screen's format, cleared to 0. 6 for a bad kind or size or no memory.
    int32_t create(uint16_t kind, int32_t width, int32_t height);
    // 7 while the surface is lost; locking a locked surface succeeds.
    int32_t lock();
    // 8 when it was not locked.
    int32_t unlock();
    // Makes a lost surface usable again (its pixels are undefined, here 0) and tells the
    // screen that its surfaces need their restore callbacks.
    int32_t restore();
    // A test hook: the surface behaves as a lost device surface until restored.
    void markLost() { lost = true; }
    bool isLost() const { return lost; }

    void setColourKey(uint32_t value);
    void clearColourKey();
    bool hasColourKey() const { return (flags & FLAG_COLOUR_KEY) != 0; }
    uint32_t getColourKey() const { return colourKey; }

    // Solid fill of (x1, y1)-(x2, y2), x2 and y2 exclusive, cut to the surface.
    int32_t fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pixel);
    int32_t clear(uint32_t pixel);

    // This surface's srcRect onto dst at (x, y), cut to this surface, to its clip rectangle
    // and to dst. Opaque copy (keyed pixels skipped when the key is on).
    int32_t blitOpaque(TBlitSurface& dst, int32_t x, int32_t y, const TRect& srcRect);
    // Every channel moved by alpha / 256 (0..255) towards the source; keyed pixels skipped.
    int32_t blitConstantAlpha(TBlitSurface& dst, int32_t x, int32_t y, const TRect& srcRect,
                              int32_t alpha);
    // Per pixel by the alpha map (0 skips, 255 copies); without a map, an opaque copy.
    int32_t blitAlphaMap(TBlitSurface& dst, int32_t x, int32_t y, const TRect& srcRect);
    // srcRect mapped affinely onto the quadrilateral whose corners receive srcRect's top-left,
    // top-right, bottom-right and bottom-left; alpha-mapped surfaces blend per pixel, keyed
    // pixels are skipped, others copy.
    int32_t drawQuad(TBlitSurface& dst, const TQuadCorner corners[4], const TRect& srcRect);

    // A system-memory copy with the same pixels, key and alpha map; null when it cannot be made.
    std::unique_ptr<TBlitSurface> clone() const;
    void mirrorHorizontally();
    // Converts a 24- or 32-bit image (8-bit grey too) into this surface's pixels from (0, 0); a
    // 32-bit image brings its alpha map. keyTransparency (render mode DDraw): opacity below
    // 128 becomes the colour key (full green) and the alpha map is dropped. 35 for other
    // depths.
    int32_t copyFromImage(const TImage& image, bool keyTransparency);

    // Lines and translucent fills on this surface, cut to its clip rectangle (16 and 32 bits).
    void drawVerticalLine(int32_t x, int32_t y1, int32_t y2, uint32_t pixel);
    void drawHorizontalLine(int32_t x1, int32_t x2, int32_t y, uint32_t pixel);
    void drawAntialiasedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pixel);
    // Per channel floor(d x (256 - alpha) / 256) + floor(c x alpha / 256) on every pixel of
    // (x1, y1)-(x2, y2).
    void blendRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t pixel, int32_t alpha);

    // The destination clipping rectangle of blits from this surface: the screen's unless set.
    void setClipRect(const TRect& rect);
    const TRect& getClipRect() const;

    // Called with nothing after the screen restored its lost surfaces; the owner reloads.
    void setRestoreCallback(std::function<void()> callback) {
        restoreCallback = std::move(callback);
    }
    void setReleaseCallback(std::function<void()> callback) {
        releaseCallback = std::move(callback);
    }
    void runRestoreCallback();

    // Exchanges the pixels of two surfaces of one size (a flip).
    void swapPixels(TBlitSurface& other);

    TDDrawScreen* getScreen() const { return screen; }
    // The screen is going away: the surface stays readable but no longer reaches it.
    void detachScreen() { screen = nullptr; }
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    int32_t getPitch() const { return pitch; }
    uint16_t getKind() const { return kind; }
    uint8_t getFlags() const { return flags; }
    const TPixelFormat& getFormat() const { return format; }
    uint8_t* getPixels() { return pixels.data(); }
    const uint8_t* getPixels() const { return pixels.data(); }
    uint8_t* Row(int32_t y) { return pixels.data() + static_cast<size_t>(y) * pitch; }
    const uint8_t* Row(int32_t y) const { return pixels.data() + static_cast<size_t>(y) * pitch; }
    uint32_t getPixel(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, uint32_t value);
    const TAlphaMap* getAlphaMap() const { return alphaMap.get(); }
    // Takes the map and codes its runs.
    void setAlphaMap(std::unique_ptr<TAlphaMap> map);

    // The common clipping of every blit from this surface: src and (x, y) cut to this surface,
    // its clip rectangle and dst; false when nothing remains.
    bool clipBlit(const TBlitSurface& dst, int32_t& x, int32_t& y, TRect& src) const;

private:
    // The rows of a clipped blit of src to (x, y) on dst, without an alpha map.
    TBlitRows rowsFor(TBlitSurface& dst, int32_t x, int32_t y, const TRect& src);
    // blitAlphaMap's rows by the runs of the map: clear runs skipped, solid ones copied, mixed
    // ones blended.
    void blitRuns(const TBlitRows& rows, const TRect& src);
    const TBlendKernels& kernels() const;
    // Codes the alpha map's runs for this surface's pixel layout.
    void codeAlphaRuns();
    void countBlit() const;

    TDDrawScreen* screen;
    int32_t pitch = 0;
    std::vector<uint8_t> pixels;
    int32_t height = 0;
    int32_t width = 0;
    uint32_t colourKey = 0;
    TRect ownClip;
    uint8_t flags = 0;
    std::unique_ptr<TAlphaMap> alphaMap;
    std::function<void()> restoreCallback;
    std::function<void()> releaseCallback;
    uint16_t kind = 0;
    TPixelFormat format;
    bool lost = false;
};
