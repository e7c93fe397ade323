// The DirectDraw-style display's surface: it loads its own picture by name (and reloads it
// whenever the screen loses it or the display switches form), keeps a mirrored copy made on
// demand, and draws with the software rules of render modes DDraw and Software.
#include "engine/display/software/ddraw_display.h"

#include "engine/core/error.h"
#include "engine/res/file_system.h"
#include "engine/res/image.h"

#include <algorithm>
#include <cmath>

namespace {

// Positions are held inside this range before they become 32-bit blit arguments.
constexpr int64_t POSITION_LIMIT = int64_t{1} << 30;

// Holds a 64-bit placement inside plus or minus 2^30 before it becomes a 32-bit blit argument, so
// it cannot wrap around: 3,000,000,000 becomes 1,073,741,824, keeping its sign and a large size.
int32_t HoldPosition(int64_t value) {
    return static_cast<int32_t>(std::clamp(value, -POSITION_LIMIT, POSITION_LIMIT));
}

// Truncation of a transformed corner; NaN gives false.
bool CornerCoordinate(float value, int32_t& out) {
    // NaN must be turned away here: std::clamp compares false against both bounds and returns NaN,
    // and converting NaN to int32_t is undefined. Infinities clamp to plus or minus 1e9.
    if (std::isnan(value)) {
        return false;
    }
    out = static_cast<int32_t>(std::clamp(value, -1.0e9f, 1.0e9f));
    return true;
}

} // namespace

TDDrawSurface::TDDrawSurface(TDDrawDisplay& display, const char* name)
    : TSurface(&display, name, 0, 0), owner(display) {
    // Width and height stay 0 until fillPictures sets them; a missing or undecodable file throws
    // out of the constructor.
    load();
}

TDDrawSurface::~TDDrawSurface() {
    // The frame queue may still hold blits that read this surface's pictures, so they are made
    // before the unique_ptr members free them.
    settleDrawings();
}

void TDDrawSurface::settleDrawings() {
    // The queue is settled only when it holds one of this surface's pictures, so an unrelated
    // surface going away does not force held drawings out early.
    if (owner.queue.holds(image.get()) || owner.queue.holds(mirrored.get())) {
        owner.settle();
    }
}

void TDDrawSurface::load() {
    const char* name = getName() != nullptr ? getName() : "";
    std::unique_ptr<TStream> stream = owner.getFileSystem().Open(name, "rb");
    if (!stream) {
        throw TError(ERR_FILE_NOT_FOUND, name);
    }
    TImage decoded;
    if (!decoded.Load(*stream)) {
        throw TError(ERR_BAD_IMAGE, name);
    }
    fillPictures(decoded);
}

void TDDrawSurface::fillPictures(const TImage& decoded) {
    // Queued blits still read the old picture, so they are made before it is replaced.
    settleDrawings();
    const char* name = getName() != nullptr ? getName() : "";
    auto picture = std::make_unique<TBlitSurface>(owner.screen);
    const uint16_t kind = owner.isSoftware() ? MEMORY_SYSTEM : MEMORY_VIDEO_OR_SYSTEM;
    if (picture->create(kind, decoded.GetWidth(), decoded.GetHeight()) != BLIT_OK ||
        picture->copyFromImage(decoded, !owner.isSoftware()) != BLIT_OK) {
        throw TError(ERR_BAD_IMAGE, name);
    }
    // The screen's restoreLost runs this after restoring lost memory, so reload refills the
    // picture in place.
    picture->setRestoreCallback([this] { reload(); });
    image = std::move(picture);
    // The old mirror copies the old picture. hasMirror remembers that a mirror was wanted, and
    // prepareMirror rebuilds it from the new picture; it returns early while mirrored is set, so
    // the reset must come first.
    mirrored.reset();
    width = decoded.GetWidth();
    height = decoded.GetHeight();
    if (hasMirror) {
        hasMirror = false;
        prepareMirror();
    }
}

void TDDrawSurface::reload() {
    // The screen lost the picture's memory: read it again. A file that went away leaves the
    // picture blank rather than stopping the frame.
    std::unique_ptr<TStream> stream =
        owner.getFileSystem().Open(getName() != nullptr ? getName() : "", "rb");
    TImage decoded;
    // After releaseDevice there is no picture to refill.
    if (!stream || !decoded.Load(*stream) || !image) {
        return;
    }
    settleDrawings();
    image->copyFromImage(decoded, !owner.isSoftware());
    if (mirrored) {
        // The mirror is filled from the decoded file and flipped again, not cloned from image.
        mirrored->copyFromImage(decoded, !owner.isSoftware());
        mirrored->mirrorHorizontally();
    }
}

void TDDrawSurface::releaseDevice() {
    settleDrawings();
    // hasMirror is kept, so the load in restoreDevice rebuilds the mirror as well.
    mirrored.reset();
    image.reset();
}

void TDDrawSurface::restoreDevice() {
    load();
}

void TDDrawSurface::prepareMirror() {
    if (mirrored || !image) {
        return;
    }
    mirrored = image->clone();
    if (!mirrored) {
        throw TError(ERR_CLONE_SURFACE, "Can\u00b4t clone surface");
    }
    mirrored->mirrorHorizontally();
    hasMirror = true;
}

void TDDrawSurface::blitWithAlpha(TBlitSurface& source, int32_t x, int32_t y, const TRect& src,
                                  float alpha, bool region) {
    if (owner.screen.getBackBuffer() == nullptr) {
        return;
    }
    TFrameQueue& queue = owner.queue;
    const bool mapped = source.getAlphaMap() != nullptr;
    // Full alpha takes the plain copy, or the alpha-map blit, in both render modes.
    if (alpha == 1.0f) {
        queue.blit(mapped ? TFrameQueue::ALPHA_MAP : TFrameQueue::COPY, source, x, y, src);
        return;
    }
    if (!owner.isSoftware()) {
        // Render mode DDraw never blends a sprite: it is either dropped or drawn opaquely.
        if (alpha > 0.5f) {
            queue.blit(TFrameQueue::COPY, source, x, y, src);
        }
        return;
    }
    if (mapped) {
        // The alpha map carries the blending; the alpha value only decides visibility.
        if (alpha > 0.5f) {
            queue.blit(TFrameQueue::ALPHA_MAP, source, x, y, src);
        }
        return;
    }
    // For example, 0.5 gives 127.95 and a = 127. Alpha 2 gives 511. The cap at 65536 keeps huge
    // alphas inside int32_t. A small negative such as -0.003 gives -0.77, which truncates to a = 0
    // and still queues a blit.
    const float scaled = alpha * 255.9f;
    if (!(scaled > -1.0f)) {
        return; // the integer part is below 0 (or alpha is not a number)
    }
    const int32_t a = scaled >= 65536.0f ? 65536 : static_cast<int32_t>(scaled);
    // In draw, a of 255 or more becomes a plain copy. In drawRegion it stays a constant-alpha
    // blit.
    if (a < 255 || region) {
        queue.blit(TFrameQueue::CONSTANT_ALPHA, source, x, y, src, a);
    } else {
        queue.blit(TFrameQueue::COPY, source, x, y, src);
    }
}

void TDDrawSurface::draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) {
    // The surface is dropped only when it lies wholly outside the display. The sums are 64-bit, so
    // x + width cannot overflow.
    if (x > owner.getWidth() || y > owner.getHeight() || int64_t{x} + width < 0 ||
        int64_t{y} + height < 0) {
        return;
    }
    TBlitSurface* source = image.get();
    if (flipH) {
        prepareMirror();
        source = mirrored.get();
    }
    if (flipV) {
        throw TError(ERR_NOT_IMPLEMENTED, "Espejo vertical no implementado");
    }
    if (source != nullptr) {
        blitWithAlpha(*source, x, y, {0, 0, width, height}, alpha, false);
    }
}

void TDDrawSurface::drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect,
                               bool flipH, bool flipV, float alpha) {
    // The placement is x plus clipRect's offset inside subRect. Flipped, the offset is measured
    // from the right: with x 100, subRect x 0..64 and clipRect x 16..32, placedX is 116, or 100 +
    // 64 - 32 = 132 when flipped.
    const int64_t regionWidth = int64_t{clipRect.x2} - clipRect.x1;
    const int64_t regionHeight = int64_t{clipRect.y2} - clipRect.y1;
    const int64_t placedX =
        flipH ? int64_t{x} + subRect.x2 - clipRect.x2 : int64_t{x} + clipRect.x1 - subRect.x1;
    const int64_t placedY = int64_t{y} + clipRect.y1 - subRect.y1;
    if (placedX > owner.getWidth() || placedY > owner.getHeight() || placedX + regionWidth < 0 ||
        placedY + regionHeight < 0) {
        return;
    }
    TBlitSurface* source = image.get();
    TRect src = clipRect;
    if (flipH) {
        prepareMirror();
        source = mirrored.get();
        const int32_t mirrorWidth = source != nullptr ? source->getWidth() : 0;
        // The same columns in the mirrored picture: width 128 and clipRect x 16..32 give 96..112.
        src = {mirrorWidth - clipRect.x2, clipRect.y1, mirrorWidth - clipRect.x1, clipRect.y2};
    }
    if (flipV) {
        throw TError(ERR_NOT_IMPLEMENTED, "Espejo vertical no implementado");
    }
    if (source != nullptr) {
        blitWithAlpha(*source, HoldPosition(placedX), HoldPosition(placedY), src, alpha, true);
    }
}

void TDDrawSurface::drawQuadOf(const TTransform& transform, const TRect& corners,
                               const TRect& src) {
    // getScreen settles the queue first, because drawQuad writes straight into the back buffer
    // rather than through the queue.
    TBlitSurface* back = owner.getScreen().getBackBuffer();
    if (back == nullptr || !image) {
        return;
    }
    const float points[4][2] = {{static_cast<float>(corners.x1), static_cast<float>(corners.y1)},
                                {static_cast<float>(corners.x2), static_cast<float>(corners.y1)},
                                {static_cast<float>(corners.x2), static_cast<float>(corners.y2)},
                                {static_cast<float>(corners.x1), static_cast<float>(corners.y2)}};
    TQuadCorner quad[4];
    for (int32_t i = 0; i < 4; ++i) {
        float tx = 0.0f;
        float ty = 0.0f;
        transform.apply(points[i][0], points[i][1], tx, ty);
        // A single NaN coordinate drops the whole quad.
        if (!CornerCoordinate(tx, quad[i].x) || !CornerCoordinate(ty, quad[i].y)) {
            return;
        }
    }
    image->drawQuad(*back, quad, src);
}

void TDDrawSurface::drawTransformed(const TTransform& transform) {
    drawQuadOf(transform, {0, 0, width, height}, {0, 0, width, height});
}

void TDDrawSurface::drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                                          const TRect& clipRect) {
    // The corners are clipRect relative to subRect's origin, and the source is clipRect itself:
    // subRect at (32, 0) and clipRect (40, 8, 56, 24) give corners (8, 8, 24, 24).
    drawQuadOf(transform,
               {clipRect.x1 - subRect.x1, clipRect.y1 - subRect.y1, clipRect.x2 - subRect.x1,
                clipRect.y2 - subRect.y1},
               clipRect);
}
