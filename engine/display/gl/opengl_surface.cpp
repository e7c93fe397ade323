// OpenGL surfaces: the power-of-two texture built from a picture, its upload, and the four ways
// of drawing it as one textured quad in the display's 640 x 480 coordinates.
#include "engine/display/gl/opengl_surface.h"

#include "engine/display/textured_quad.h"

#include "engine/display/gl/opengl_display.h"
#include "engine/res/image.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Doubles from 1 until the size is reached: 100 gives 128, 256 stays 256, and 0 or a negative size
// gives 1.
int32_t PowerOfTwoAtLeast(int32_t size) {
    int32_t power = 1;
    while (power < size) {
        power <<= 1;
    }
    return power;
}

} // namespace

// The padded pixel buffer is built first, then the surface joins the display's list, then the
// texture is uploaded.
TOpenGLSurface::TOpenGLSurface(TOpenGLDisplay& display, const char* name, const TImage& image,
                               int32_t left, int32_t top, int32_t width, int32_t height)
    : TSurface(&display, name, width, height), owner(&display) {
    // Only 32-bit images keep alpha; 8-bit and 24-bit ones are stored as 3-byte pixels.
    hasAlpha = image.GetBpp() == 32;
    textureWidth = PowerOfTwoAtLeast(width);
    textureHeight = PowerOfTwoAtLeast(height);
    // Bits are rounded up to whole bytes: 8 gives 1, 24 gives 3, 32 gives 4.
    const int32_t sourceBytes = (image.GetBpp() + 7) / 8;
    const size_t bytes = hasAlpha ? 4 : 3;
    // Rows are as wide as the padded texture. For example, a 100-pixel picture at 24 bits gets a
    // 128-pixel row of 384 bytes.
    const size_t rowBytes = static_cast<size_t>(textureWidth) * bytes;
    pixels = std::make_unique<uint8_t[]>(rowBytes * static_cast<size_t>(textureHeight));

    for (int32_t y = 0; y < height; ++y) {
        // Source rows are stepped by the image's pitch, not by width times bytes, and start left
        // pixels into the row.
        const uint8_t* source =
            image.GetData() + static_cast<size_t>(top + y) * static_cast<size_t>(image.GetPitch()) +
            static_cast<size_t>(left) * static_cast<size_t>(sourceBytes);
        uint8_t* row = pixels.get() + static_cast<size_t>(y) * rowBytes;
        if (sourceBytes == 1) {
            // Grey pictures become opaque colour ones.
            for (int32_t x = 0; x < width; ++x) {
                // Each grey byte is written into all three channels.
                std::memset(row + static_cast<size_t>(x) * 3, source[x], 3);
            }
        } else {
            // At 24 and 32 bits the source pixel and the buffer pixel are the same size, so a row
            // is copied as it stands.
            std::memcpy(row, source, static_cast<size_t>(width) * bytes);
        }
        // Repeating the edge keeps a quad whose sampling lands just past the picture from
        // showing a seam of padding.
        for (int32_t x = width; x < textureWidth; ++x) {
            std::memcpy(row + static_cast<size_t>(x) * bytes,
                        row + static_cast<size_t>(width - 1) * bytes, bytes);
        }
    }
    // The rows below copy the last picture row after its right edge was padded, so the
    // bottom-right padding repeats the picture's corner pixel.
    for (int32_t y = height; y < textureHeight; ++y) {
        std::memcpy(pixels.get() + static_cast<size_t>(y) * rowBytes,
                    pixels.get() + static_cast<size_t>(height - 1) * rowBytes, rowBytes);
    }

    // The surface is attached before the upload, so any later device rebuild reaches it even when
    // this first upload finds no device.
    display.attachSurface(this);
    restoreDevice();
}

// A detached surface has neither a texture nor a place in the display's list, so only an attached
// one releases and detaches here.
TOpenGLSurface::~TOpenGLSurface() {
    if (owner != nullptr) {
        releaseDevice();
        owner->detachSurface(this);
    }
}

void TOpenGLSurface::detach() {
    // The name is dropped without a GL call. With owner null, every later draw, release and
    // restore does nothing.
    textureName = 0;
    owner = nullptr;
}

void TOpenGLSurface::releaseDevice() {
    // The name belongs to the display's own context, which need not be the current one.
    if (textureName != 0 && owner != nullptr && owner->makeCurrent()) {
        GLuint name = textureName;
        glDeleteTextures(1, &name);
    }
    // The name is forgotten even when the context could not be made current; that texture is then
    // not deleted.
    textureName = 0;
}

void TOpenGLSurface::restoreDevice() {
    // Without a device, textureName stays 0, so canDraw refuses every draw until a later restore
    // succeeds.
    if (owner == nullptr || !owner->makeCurrent()) {
        return;
    }
    releaseDevice(); // never leak the texture of an earlier restore
    GLuint name = 0;
    glGenTextures(1, &name);
    textureName = name;
    glBindTexture(GL_TEXTURE_2D, name);
    // Clamping keeps the sampling at one edge from wrapping around to texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The texture starts with nearest filtering, and smooth records that, so followScale changes
    // the filter only when the display's scale is smooth.
    smooth = false;
    const GLenum format = hasAlpha ? GL_RGBA : GL_RGB;
    // The whole padded buffer is uploaded, so both sides are powers of two as OpenGL 1.1 requires.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), textureWidth, textureHeight, 0,
                 format, GL_UNSIGNED_BYTE, pixels.get());
}

bool TOpenGLSurface::canDraw() const {
    // Drawing goes to the owner's context, even when another display's became current since.
    return owner != nullptr && textureName != 0 && owner->makeCurrent();
}

bool TOpenGLSurface::isOffScreen(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    // This is compared against the display's own width and height. A quad that only touches an
    // edge, such as one with right == 0, still counts as on screen. The owner must be set, which
    // canDraw checks before every call.
    return left > owner->getWidth() || top > owner->getHeight() || right < 0 || bottom < 0;
}

void TOpenGLSurface::followScale() const {
    // The filter belongs to the bound texture, so drawQuad binds before calling this, and each
    // surface keeps its own flag.
    if (smooth == owner->isSmoothScale()) {
        return;
    }
    smooth = owner->isSmoothScale();
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void TOpenGLSurface::drawQuad(const float corners[4][2], const float wanted[4][2],
                              const TColor& colour, bool blend) const {
    glBindTexture(GL_TEXTURE_2D, textureName);
    followScale();
    float coords[4][2];
    std::memcpy(coords, wanted, sizeof(coords));
    if (smooth) {
        // For example, a 256-wide texture gives halfU = 1/512. A region from u = 0 to 0.25 is then
        // sampled from about 0.00195 to 0.248.
        const float halfU = 0.5f / static_cast<float>(textureWidth);
        const float halfV = 0.5f / static_cast<float>(textureHeight);
        // Corners 0 and 2 are opposite: each coordinate moves towards the other's.
        const float minU = std::min(wanted[0][0], wanted[2][0]);
        const float maxU = std::max(wanted[0][0], wanted[2][0]);
        const float minV = std::min(wanted[0][1], wanted[2][1]);
        const float maxV = std::max(wanted[0][1], wanted[2][1]);
        for (auto& coord : coords) {
            // A region at most one texel across would have its edges meet or cross, so that axis
            // keeps the wanted coordinates.
            if (maxU - minU > 2.0f * halfU) {
                // The exact comparison holds because coords starts as a copy of wanted, and the
                // minimum is one of those values.
                coord[0] += coord[0] == minU ? halfU : -halfU;
            }
            if (maxV - minV > 2.0f * halfV) {
                coord[1] += coord[1] == minV ? halfV : -halfV;
            }
        }
    }
    glEnable(GL_TEXTURE_2D);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    // Blending is enabled only for this quad, and both it and texturing are disabled again once
    // the quad is drawn.
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glBegin(GL_QUADS);
    for (int32_t i = 0; i < 4; ++i) {
        glTexCoord2f(coords[i][0], coords[i][1]);
        glVertex2f(corners[i][0], corners[i][1]);
    }
    glEnd();
    if (blend) {
        glDisable(GL_BLEND);
    }
    glDisable(GL_TEXTURE_2D);
}

void TOpenGLSurface::draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) {
    // The whole surface at (x, y) is culled here. Its full rectangle is both the source and the
    // clip.
    if (!canDraw() || isOffScreen(x, y, x + width, y + height)) {
        return;
    }
    const TRect whole{0, 0, width, height};
    drawPlaced(TTexturedQuad::Place(x, y, whole, whole, flipH, flipV, textureWidth, textureHeight),
               alpha);
}

void TOpenGLSurface::drawPlaced(const TTexturedQuad& placed, float alpha) const {
    const float corners[4][2] = {{placed.left, placed.top},
                                 {placed.right, placed.top},
                                 {placed.right, placed.bottom},
                                 {placed.left, placed.bottom}};
    const float coords[4][2] = {{placed.u1, placed.v1},
                                {placed.u2, placed.v1},
                                {placed.u2, placed.v2},
                                {placed.u1, placed.v2}};
    // Blending is on when the picture has its own alpha or when alpha is anything but 1.
    drawQuad(corners, coords, {1.0f, 1.0f, 1.0f, alpha}, hasAlpha || alpha != 1.0f);
}

void TOpenGLSurface::drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect,
                                bool flipH, bool flipV, float alpha) {
    if (!canDraw()) {
        return;
    }
    // Only the picture itself is ever sampled: a clip rectangle reaching past it is cut back,
    // which moves nothing that stays inside.
    const TRect clip{std::max(clipRect.x1, 0), std::max(clipRect.y1, 0),
                     std::min(clipRect.x2, width), std::min(clipRect.y2, height)};
    // A clip that is empty once cut back draws nothing. For example, x1 = 120 on a 100-wide
    // picture gives x1 120 and x2 100.
    if (clip.x2 <= clip.x1 || clip.y2 <= clip.y1) {
        return;
    }
    const TTexturedQuad placed =
        TTexturedQuad::Place(x, y, subRect, clip, flipH, flipV, textureWidth, textureHeight);
    // The quad itself is tested, not the whole surface at (x, y): a tile of a larger picture
    // lies far from that point and must not be dropped while it is on the screen.
    if (isOffScreen(static_cast<int32_t>(placed.left), static_cast<int32_t>(placed.top),
                    static_cast<int32_t>(placed.right), static_cast<int32_t>(placed.bottom))) {
        return;
    }
    drawPlaced(placed, alpha);
}

void TOpenGLSurface::drawTransformed(const TTransform& transform) {
    // The full picture is both source and clip, so the corners run from (0, 0) to (width, height)
    // before the transform.
    drawRegionTransformed(transform, {0, 0, width, height}, {0, 0, width, height});
}

void TOpenGLSurface::drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                                           const TRect& clipRect) {
    if (!canDraw()) {
        return;
    }
    const TRect clip{std::max(clipRect.x1, 0), std::max(clipRect.y1, 0),
                     std::min(clipRect.x2, width), std::min(clipRect.y2, height)};
    if (clip.x2 <= clip.x1 || clip.y2 <= clip.y1) {
        return;
    }
    // The clip is placed relative to subRect's top-left. For example, subRect starting at (32, 0)
    // with clip (40, 8)-(64, 24) gives local corners (8, 8)-(32, 24).
    const auto x1 = static_cast<float>(clip.x1 - subRect.x1);
    const auto y1 = static_cast<float>(clip.y1 - subRect.y1);
    const auto x2 = static_cast<float>(clip.x2 - subRect.x1);
    const auto y2 = static_cast<float>(clip.y2 - subRect.y1);
    float corners[4][2];
    transform.apply(x1, y1, corners[0][0], corners[0][1]);
    transform.apply(x2, y1, corners[1][0], corners[1][1]);
    transform.apply(x2, y2, corners[2][0], corners[2][1]);
    transform.apply(x1, y2, corners[3][0], corners[3][1]);
    const auto textureW = static_cast<float>(textureWidth);
    const auto textureH = static_cast<float>(textureHeight);
    // Texture coordinates are the clip's own position in the picture over the padded texture size.
    // For example, x from 40 to 64 in a 128-wide texture gives u from 0.3125 to 0.5.
    const float u1 = static_cast<float>(clip.x1) / textureW;
    const float u2 = static_cast<float>(clip.x2) / textureW;
    const float v1 = static_cast<float>(clip.y1) / textureH;
    const float v2 = static_cast<float>(clip.y2) / textureH;
    const float coords[4][2] = {{u1, v1}, {u2, v1}, {u2, v2}, {u1, v2}};
    // Only the picture's own alpha turns blending on here; the tint's alpha does not.
    drawQuad(corners, coords, transform.colour, hasAlpha);
}
