// TFrameQueue: the drawings of a frame held back until something needs the back buffer, then
// drawn in order, each leaving out the rows and columns that later drawings cover with opaque
// pixels. A scene is drawn back to front, sky first; most of what the far layers draw is
// overwritten by the solid bodies of the nearer ones, and drawing it is most of a frame.
#pragma once

#include "engine/display/software/alpha_runs.h"
#include "engine/display/surface.h"

#include <cstdint>
#include <vector>

class TBlitSurface;
struct TAlphaMap;

class TFrameQueue {
public:
    enum Kind : uint8_t {
        FILL,           // a solid colour (the clear too)
        BLEND,          // a translucent colour
        COPY,           // TBlitSurface::blitOpaque
        ALPHA_MAP,      // TBlitSurface::blitAlphaMap
        CONSTANT_ALPHA, // TBlitSurface::blitConstantAlpha
    };

    // Rows of a drawing are drawn in bands of at most this many, each as wide as its rows'
    // visible parts: narrower bands leave out more, but every band is a blit of its own.
    static constexpr int32_t BAND_ROWS = 16;

    // rect in back buffer pixels (cut to the buffer when drawn), as TBlitSurface::fillRect.
    void fill(const TRect& rect, uint32_t pixel);
    // As TBlitSurface::blendRect.
    void blend(const TRect& rect, uint32_t pixel, int32_t alpha);
    // source drawn onto the back buffer at (x, y) by the kind's blit; alpha for
    // CONSTANT_ALPHA. The source must stay unchanged and alive until the queue is settled.
    void blit(Kind kind, TBlitSurface& source, int32_t x, int32_t y, const TRect& src,
              int32_t alpha = 255);

    bool empty() const { return drawings.empty(); }
    // Whether a drawing held draws from source.
    bool holds(const TBlitSurface* source) const;
    // Forgets every drawing held without drawing it.
    void drop() { drawings.clear(); }
    // Draws everything held onto back, in order, and empties the queue. The back buffer ends
    // as it would had each drawing been made when it was asked for.
    void settle(TBlitSurface& back);

    // A test and benchmark hook: with false, every drawing is drawn whole.
    void setHiding(bool wanted) { hiding = wanted; }

    // Drawings left out whole, and bands drawn, by the settles so far (tests and benchmarks).
    uint64_t drawingsHidden = 0;
    uint64_t bandsDrawn = 0;

private:
    // A stretch of a row covered by opaque pixels drawn later.
    using TSpan = TAlphaRuns::TStretch;

    struct TDrawing {
        Kind kind;
        int32_t alpha;
        uint32_t pixel;
        TBlitSurface* source;
        int32_t x;
        int32_t y;
        TRect src; // for fills, the rectangle
        // Filled in by settle: the part of the back buffer the drawing writes (for blits, where
        // the cut source rectangle cutSrc lands), and its bands.
        TRect target;
        TRect cutSrc;
        uint32_t firstBand;
        uint32_t bandCount;
        bool whole; // nothing drawn later covers any of it: drawn as asked
    };

    // Where the drawing lands on back, with src cut to match for blits; false when nowhere.
    static bool Target(TDrawing& drawing, TBlitSurface& back);
    // The alpha map a drawing is drawn by, run coded; null when it is drawn otherwise.
    static const TAlphaMap* MapOf(const TDrawing& drawing);
    // Whether the drawing writes opaque pixels over what it covers, and which.
    static bool Covers(const TDrawing& drawing, const TBlitSurface& back);
    void AddCover(const TDrawing& drawing, const TBlitSurface& back);
    // Adds columns x1 to x2 to a row's covered stretch.
    static void Cover(TSpan& span, int32_t x1, int32_t x2);
    // The bands of the target that are not covered.
    void Split(TDrawing& drawing);
    // The drawing as asked (band null) or its part in band.
    static void Draw(const TDrawing& drawing, TBlitSurface& back, const TRect* band);

    std::vector<TDrawing> drawings;
    // Per row of the back buffer, one stretch that the drawings after the current one cover:
    // stretches that touch are joined, of two apart the longer is kept.
    std::vector<TSpan> cover;
    std::vector<TRect> bands;
    bool hiding = true;
};
