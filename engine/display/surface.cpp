// Surfaces: reference counting, and the sub-surface's forwarding into its parent's coordinates.
#include "engine/display/surface.h"

#include "engine/core/error.h"
#include "engine/display/display.h"

#include <algorithm>
#include <exception>

TSurface::TSurface(TDisplay* display, const char* name, int32_t width, int32_t height)
    : width(width), height(height), display(display), name(name) {}

TSurface::~TSurface() noexcept(false) {
    if (cached && display != nullptr) {
        display->unlinkSurface(this); // never leave a dangling link in the cache
    }
    // While another error unwinds, a second one would end the program instead of reporting.
    if (refCount != 0 && std::uncaught_exceptions() == 0) {
        throw TError(ERR_SURFACE_REFERENCED, name.CStr());
    }
}

// At zero, the display takes over destroying the surface when there is one. A surface without a
// display deletes itself, so it must have been made with new.
void TSurface::release() {
    if (--refCount != 0) {
        return;
    }
    if (display != nullptr) {
        display->destroySurface(this);
    } else {
        delete this;
    }
}

// The size is taken from subRect, which may reach beyond the parent. The parent's extra reference
// is given back in the destructor.
TSubSurface::TSubSurface(TDisplay* display, const char* name, TSurface& parent,
                         const TRect& subRect, const TRect& clipRect)
    : TSurface(display, name, subRect.x2 - subRect.x1, subRect.y2 - subRect.y1), parent(&parent),
      clipRect(clipRect), subRect(subRect) {
    parent.addRef();
}

TSubSurface::~TSubSurface() {
    // This may destroy the parent if this sub-surface was its last holder.
    parent->release();
}

void TSubSurface::prepareMirror() {
    parent->prepareMirror();
}

void TSubSurface::draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) {
    // Draws the whole sub-surface as the parent's subRect region, limited to its own clipRect.
    parent->drawRegion(x, y, subRect, clipRect, flipH, flipV, alpha);
}

void TSubSurface::drawRegion(int32_t x, int32_t y, const TRect& region, const TRect& clip,
                             bool flipH, bool flipV, float alpha) {
    // The region and clip arrive in this surface's coordinates and are moved by subRect's
    // top-left. The clip is then cut to clipRect. For example, with subRect and clipRect both
    // (32,0)-(64,32), a clip of (0,0)-(16,16) becomes (32,0)-(48,16).
    TRect movedRegion{region.x1 + subRect.x1, region.y1 + subRect.y1, region.x2 + subRect.x1,
                      region.y2 + subRect.y1};
    TRect movedClip{
        std::max(clip.x1 + subRect.x1, clipRect.x1), std::max(clip.y1 + subRect.y1, clipRect.y1),
        std::min(clip.x2 + subRect.x1, clipRect.x2), std::min(clip.y2 + subRect.y1, clipRect.y2)};
    // A clip of zero width or height still goes on to the parent; only crossed edges stop the draw
    // here.
    if (movedClip.x2 < movedClip.x1 || movedClip.y2 < movedClip.y1) {
        return;
    }
    parent->drawRegion(x, y, movedRegion, movedClip, flipH, flipV, alpha);
}

void TSubSurface::drawTransformed(const TTransform& transform) {
    // The whole subRect is passed with the parent-coordinate clipRect, unlike
    // drawRegionTransformed, which pulls the clip's far edges in by one.
    parent->drawRegionTransformed(transform, subRect, clipRect);
}

void TSubSurface::drawRegionTransformed(const TTransform& transform, const TRect& region,
                                        const TRect& clip) {
    TRect movedRegion{region.x1 + subRect.x1, region.y1 + subRect.y1, region.x2 + subRect.x1,
                      region.y2 + subRect.y1};
    // The far edges stop one pixel inside the clip rectangle, and no emptiness test is made.
    TRect movedClip{std::max(clip.x1 + subRect.x1, clipRect.x1),
                    std::max(clip.y1 + subRect.y1, clipRect.y1),
                    std::min(clip.x2 + subRect.x1, clipRect.x2 - 1),
                    std::min(clip.y2 + subRect.y1, clipRect.y2 - 1)};
    parent->drawRegionTransformed(transform, movedRegion, movedClip);
}
