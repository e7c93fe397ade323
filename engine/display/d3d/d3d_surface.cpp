// Direct3D-like surfaces: texture sizing, the kept pixels, and each drawing call as one quad.
#include "engine/display/d3d/d3d_surface.h"

#include "engine/display/textured_quad.h"

#include "engine/display/d3d/d3d_display.h"
#include "engine/res/image.h"

#include <algorithm>
#include <utility>

namespace {

// Stops doubling at 1 << 30 so the next shift cannot overflow int32_t; any larger value gets 1 <<
// 30.
int32_t PowerOfTwoAtLeast(int32_t value) {
    int32_t power = 1;
    while (power < value && power < (1 << 30)) {
        power <<= 1;
    }
    return power;
}

} // namespace

// Example with minimums no larger than the results and a ratio of 8: 300 x 20 becomes 512 x 32;
// 512 / 32 = 16 exceeds 8, so the height doubles to 64, and 512 / 64 = 8 stops the loop.
void ComputeTextureSize(const TD3DCaps& caps, int32_t width, int32_t height, int32_t& textureWidth,
                        int32_t& textureHeight) {
    textureWidth = std::max(PowerOfTwoAtLeast(width), caps.minTextureWidth);
    textureHeight = std::max(PowerOfTwoAtLeast(height), caps.minTextureHeight);
    const int32_t ratio = caps.maxTextureAspectRatio;
    // A ratio of zero or less means the device sets no limit, so the power-of-two sizes stand.
    if (ratio <= 0) {
        return;
    }
    // Integer division, so a side is doubled only while the larger is more than ratio times the
    // smaller, rounded down.
    while (textureHeight / textureWidth > ratio) {
        textureWidth *= 2;
    }
    while (textureWidth / textureHeight > ratio) {
        textureHeight *= 2;
    }
}

TD3DSurface::TD3DSurface(TD3DDisplay& display, const char* name, const TImage& image)
    : TSurface(&display, name, image.GetWidth(), image.GetHeight()), attached(&display),
      hasAlpha(image.GetBpp() == 32) {
    // width and height here are the base's fields, already set from the image.
    ComputeTextureSize(display.getCaps(), width, height, textureWidth, textureHeight);
    const int32_t bytes = hasAlpha ? 4 : 3;
    // The added columns and rows are transparent black, so that filtering at the picture's
    // right and bottom edges fades out instead of picking up noise.
    pixels.assign(static_cast<size_t>(textureWidth) * static_cast<size_t>(textureHeight) *
                      static_cast<size_t>(bytes),
                  0);
    const uint8_t* data = image.GetData();
    if (data != nullptr) {
        // Rows are written with the texture's stride (textureWidth * bytes) and read with the
        // image's pitch; a null data pointer leaves the buffer all zero.
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* from = data + static_cast<ptrdiff_t>(y) * image.GetPitch();
            uint8_t* to = pixels.data() + static_cast<ptrdiff_t>(y) * textureWidth * bytes;
            for (int32_t x = 0; x < width; ++x, from += bytes, to += bytes) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                if (hasAlpha) {
                    to[3] = from[3];
                }
            }
        }
    }
    // Registered before restoreDevice, so a surface made while no device exists still gets its
    // texture when setUpDevice later restores every registered surface.
    display.attachSurface(this);
    restoreDevice();
}

TD3DSurface::~TD3DSurface() {
    // Runs while still attached, so the display's state cache and device drop the texture before
    // it is freed; a detached surface only frees it.
    releaseDevice();
    if (attached != nullptr) {
        attached->detachSurface(this);
    }
}

void TD3DSurface::releaseDevice() {
    if (!texture) {
        return;
    }
    // Told before the reset, so neither the state cache nor the device keeps a pointer to freed
    // memory.
    if (TD3DDisplay* display = owner()) {
        display->forgetTexture(texture.get());
    }
    texture.reset();
}

void TD3DSurface::restoreDevice() {
    TD3DDisplay* display = owner();
    // An existing texture is kept, so restoring twice makes no second texture.
    if (texture || display == nullptr || display->getDevice() == nullptr) {
        return;
    }
    TD3DFormat format = hasAlpha ? TD3DFormat::A8R8G8B8 : TD3DFormat::X8R8G8B8;
    // A 16-bit display gets 16-bit formats, a 4-bit alpha one when the picture has alpha.
    if (display->getBpp() == 16) {
        format = hasAlpha ? TD3DFormat::A4R4G4B4 : TD3DFormat::R5G6B5;
    }
    texture = display->getDevice()->createTexture(textureWidth, textureHeight, format);
    if (texture &&
        !texture->loadLevel0(pixels.data(), hasAlpha, textureWidth * (hasAlpha ? 4 : 3))) {
        texture.reset(); // a texture without its picture would draw garbage
    }
}

bool TD3DSurface::isOutside(TD3DDisplay& display, int32_t x, int32_t y) const {
    // Culls by the whole surface's size, even for a region; a position exactly at the display's
    // width or height still counts as inside.
    return x > display.getWidth() || y > display.getHeight() || x + width < 0 || y + height < 0;
}

void TD3DSurface::draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) {
    const TRect whole{0, 0, width, height};
    drawRegion(x, y, whole, whole, flipH, flipV, alpha);
}

void TD3DSurface::drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect,
                             bool flipH, bool flipV, float alpha) {
    TD3DDisplay* display = owner();
    if (display == nullptr || !texture || isOutside(*display, x, y)) {
        return;
    }
    const TTexturedQuad placed =
        TTexturedQuad::Place(x, y, subRect, clipRect, flipH, flipV, textureWidth, textureHeight);
    const TD3DVertex quad[4] = {{placed.left, placed.top, placed.u1, placed.v1},
                                {placed.right, placed.top, placed.u2, placed.v1},
                                {placed.right, placed.bottom, placed.u2, placed.v2},
                                {placed.left, placed.bottom, placed.u1, placed.v2}};
    // Blending is on for pictures with alpha or any fade; the white factor carries only the alpha.
    display->drawFan(quad, hasAlpha || alpha != 1.0f, PackColour(1.0f, 1.0f, 1.0f, alpha),
                     texture.get());
}

void TD3DSurface::drawCorners(TD3DDisplay& display, const TTransform& transform, const TRect& area,
                              int32_t dx, int32_t dy) {
    // The texture is sampled over area; the quad's corners are area's moved by (dx, dy) and
    // then transformed.
    const auto tw = static_cast<float>(textureWidth);
    const auto th = static_cast<float>(textureHeight);
    const int32_t corners[4][2] = {
        {area.x1, area.y1}, {area.x2, area.y1}, {area.x2, area.y2}, {area.x1, area.y2}};
    TD3DVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        transform.apply(static_cast<float>(corners[i][0] + dx),
                        static_cast<float>(corners[i][1] + dy), quad[i].x, quad[i].y);
        // Coordinates are divided by the padded texture size: x2 = 300 in a 512-wide texture gives
        // u of about 0.586, so the padding is never sampled.
        quad[i].u = static_cast<float>(corners[i][0]) / tw;
        quad[i].v = static_cast<float>(corners[i][1]) / th;
    }
    const TColor& tint = transform.colour;
    display.drawFan(quad, hasAlpha || tint.a != 1.0f, PackColour(tint.r, tint.g, tint.b, tint.a),
                    texture.get());
}

void TD3DSurface::drawTransformed(const TTransform& transform) {
    if (TD3DDisplay* display = owner(); display != nullptr && texture) {
        drawCorners(*display, transform, {0, 0, width, height}, 0, 0);
    }
}

void TD3DSurface::drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                                        const TRect& clipRect) {
    if (TD3DDisplay* display = owner(); display != nullptr && texture) {
        // Moving by -subRect.x1 puts the sub-image's origin at the transform's origin: with
        // subRect.x1 = 64 and clipRect.x1 = 64, the left corner samples u = 64 / textureWidth and
        // is placed at x 0 before transforming.
        drawCorners(*display, transform, clipRect, -subRect.x1, -subRect.y1);
    }
}
