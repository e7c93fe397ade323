// TD3DSurface: a picture of the Direct3D-like display, one texture with a kept copy of its
// pixels so that the texture can be made again after the device is rebuilt.
#pragma once

#include "engine/display/d3d/d3d_device.h"
#include "engine/display/surface.h"

#include <memory>
#include <vector>

class TD3DDisplay;
class TImage;

// Powers of two at least the image's size, raised to the device's minimum, then the smaller
// side doubled until the sides' ratio is within the device's largest aspect ratio.
void ComputeTextureSize(const TD3DCaps& caps, int32_t width, int32_t height, int32_t& textureWidth,
                        int32_t& textureHeight);

class TD3DSurface : public TSurface {
public:
    // image: 24 or 32 bits per pixel, no larger than the device's largest texture. Its pixels
    // are copied with red and blue exchanged (the texture rows are blue, green, red (, alpha))
    // into a buffer enlarged at the right and bottom to the texture size; then the texture is
    // made.
    TD3DSurface(TD3DDisplay& display, const char* name, const TImage& image);
    ~TD3DSurface() override;

    void releaseDevice() override;
    void restoreDevice() override;
    void drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                               const TRect& clipRect) override;
    void drawTransformed(const TTransform& transform) override;
    void drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect, bool flipH,
                    bool flipV, float alpha) override;
    void draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) override;

    bool getHasAlpha() const { return hasAlpha; }
    int32_t getTextureWidth() const { return textureWidth; }
    int32_t getTextureHeight() const { return textureHeight; }
    // Null while released (or when the device refused the texture).
    TD3DTexture* getTexture() const { return texture.get(); }
    // The kept pixels, textureWidth x textureHeight, blue, green, red (, alpha) bytes.
    const std::vector<uint8_t>& getPixels() const { return pixels; }
    // The display is going: from now on this surface draws nothing and only frees itself.
    void detach() { attached = nullptr; }

private:
    // The display while this surface is still attached to one, else null.
    TD3DDisplay* owner() const { return attached; }
    // Whole-surface culling against the display's picture.
    bool isOutside(TD3DDisplay& display, int32_t x, int32_t y) const;
    void drawCorners(TD3DDisplay& display, const TTransform& transform, const TRect& area,
                     int32_t dx, int32_t dy);

    TD3DDisplay* attached;
    bool hasAlpha;
    std::vector<uint8_t> pixels;
    int32_t textureHeight = 1;
    int32_t textureWidth = 1;
    std::unique_ptr<TD3DTexture> texture;
};
