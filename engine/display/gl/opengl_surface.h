// TOpenGLSurface: a picture held as one OpenGL texture, with its pixels kept so that the texture
// can be made again after the device is rebuilt.
#pragma once

#include "engine/display/surface.h"

#include <cstdint>
#include <memory>

class TImage;
struct TTexturedQuad;
class TOpenGLDisplay;

class TOpenGLSurface : public TSurface {
public:
    // The width x height part of image at (left, top) becomes the picture. The texture is the
    // smallest power of two on each side that holds it; the picture sits at its top-left and the
    // extra columns and rows repeat its right and bottom edges. Images of 32 bits keep their
    // alpha; 24-bit and grey images are opaque. The texture is made at once.
    TOpenGLSurface(TOpenGLDisplay& display, const char* name, const TImage& image, int32_t left,
                   int32_t top, int32_t width, int32_t height);
    ~TOpenGLSurface() override;

    // The texture goes; the pixels stay.
    void releaseDevice() override;
    // A new texture from the kept pixels (nothing while the display has no device).
    void restoreDevice() override;
    void drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                               const TRect& clipRect) override;
    void drawTransformed(const TTransform& transform) override;
    void drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect, bool flipH,
                    bool flipV, float alpha) override;
    void draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) override;

    // The display is going away: the texture has been released and nothing is drawn from now.
    void detach();

    uint32_t getTextureName() const { return textureName; }
    int32_t getTextureWidth() const { return textureWidth; }
    int32_t getTextureHeight() const { return textureHeight; }
    bool getHasAlpha() const { return hasAlpha; }

private:
    friend class TOpenGLDisplay; // keeps the surface's place in its list of live surfaces

    // False when nothing can be drawn now (no display, no device, no texture).
    bool canDraw() const;
    // Culling of an untransformed quad against the screen.
    bool isOffScreen(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    // One textured quad; corners clockwise from the top-left, the wanted texture coordinates
    // alongside.
    // On a smooth scale the coordinates move half a texel inwards, so that the texels beside
    // the region drawn (the next glyph, the texture's padding) never blend into its edges.
    void drawQuad(const float corners[4][2], const float wanted[4][2], const TColor& colour,
                  bool blend) const;
    // Sets the texture's filter to the display's scale, when it changed.
    void followScale() const;
    // An untransformed quad, white with the given alpha.
    void drawPlaced(const TTexturedQuad& placed, float alpha) const;

    TOpenGLDisplay* owner;
    size_t listIndex = 0;
    uint32_t textureName = 0;
    std::unique_ptr<uint8_t[]> pixels;
    int32_t textureHeight = 1;
    int32_t textureWidth = 1;
    bool hasAlpha = false;
    mutable bool smooth = false; // the texture's filter is linear
};
