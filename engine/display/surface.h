// TSurface, the drawable image every backend makes, and TSubSurface, a rectangle of another
// surface. Surfaces are shared by reference count through the display's named cache.
#pragma once

#include "engine/core/text_string.h"
#include "engine/display/transform.h"

#include <cstdint>

class TDisplay;

// x2 and y2 are exclusive.
struct TRect {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
};

class TSurface {
public:
    // name may be null (tiles and anonymous sub-surfaces have none).
    TSurface(TDisplay* display, const char* name, int32_t width, int32_t height);
    TSurface(const TSurface&) = delete;
    TSurface& operator=(const TSurface&) = delete;

    // Deleting a surface that still has holders is TError code 18 with its name; the surface
    // leaves the cache either way.
    virtual ~TSurface() noexcept(false);
    // Device objects are dropped before a full-screen switch and made again after it.
    virtual void releaseDevice() {}
    virtual void restoreDevice() {}
    virtual void prepareMirror() {}
    // The clipRect part of subRect through the transform.
    virtual void drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                                       const TRect& clipRect) = 0;
    virtual void drawTransformed(const TTransform& transform) = 0;
    // The clipRect part of the surface, placed as if subRect's top-left were at (x, y).
    virtual void drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect,
                            bool flipH, bool flipV, float alpha) = 0;
    virtual void draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) = 0;

    void addRef() { ++refCount; }
    // One holder less; the last one makes the display unlink and delete the surface.
    void release();

    TDisplay* getDisplay() const { return display; }
    int32_t getRefCount() const { return refCount; }
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    // Null for an anonymous surface.
    const char* getName() const { return name.Get(); }

protected:
    int32_t width;
    int32_t height;

private:
    friend class TDisplay; // the cache owns the links

    TDisplay* display;
    TSurface* next = nullptr;
    TSurface* previous = nullptr;
    int32_t refCount = 0;
    TString name;
    bool cached = false;
};

// A rectangle of a parent surface; holds one reference to the parent for its whole life.
class TSubSurface : public TSurface {
public:
    // subRect: the parent rectangle that maps onto (0, 0)-(width, height) of this surface (it
    // may reach beyond the parent); clipRect: the part of the parent that is visible.
    TSubSurface(TDisplay* display, const char* name, TSurface& parent, const TRect& subRect,
                const TRect& clipRect);
    ~TSubSurface() override;

    void prepareMirror() override;
    void drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                               const TRect& clipRect) override;
    void drawTransformed(const TTransform& transform) override;
    void drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect, bool flipH,
                    bool flipV, float alpha) override;
    void draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) override;

    TSurface& getParent() const { return *parent; }
    const TRect& getSubRect() const { return subRect; }
    const TRect& getClipRect() const { return clipRect; }

private:
    TSurface* parent;
    TRect clipRect;
    TRect subRect;
};
