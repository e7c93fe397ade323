// The recording display used by tests.
#include "recording_display.h"

#include "engine/res/image.h"

#include <algorithm>

// The surface keeps the display by reference, so it must not outlive it; every draw method below
// records on that display, and the untransformed ones also paint into its canvas.
TRecordingSurface::TRecordingSurface(TRecordingDisplay& display, const char* name, int32_t width,
                                     int32_t height, std::vector<uint32_t> pixels)
    : TSurface(&display, name, width, height), owner(display), pixels(std::move(pixels)) {}

namespace {

TDrawCall Call(TDrawCall::Kind kind) {
    TDrawCall call{};
    call.kind = kind;
    return call;
}

// Tiles made by createSurface have a null name and are recorded with an empty name, so callsOf
// with a name filter never returns them.
TDrawCall SurfaceCall(TDrawCall::Kind kind, const TSurface& surface) {
    TDrawCall call{};
    call.kind = kind;
    call.surface = surface.getName() != nullptr ? surface.getName() : "";
    return call;
}

} // namespace

// Transformed draws are only recorded and never painted, so the canvas keeps what was under them;
// only the transform's colour is kept, not its matrix.
void TRecordingSurface::drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                                              const TRect& clipRect) {
    TDrawCall call = SurfaceCall(TDrawCall::DRAW_REGION_TRANSFORMED, *this);
    call.subRect = subRect;
    call.clipRect = clipRect;
    call.colour = transform.colour;
    owner.record(call);
}

void TRecordingSurface::drawTransformed(const TTransform& transform) {
    TDrawCall call = SurfaceCall(TDrawCall::DRAW_TRANSFORMED, *this);
    call.colour = transform.colour;
    owner.record(call);
}

// The call is recorded before painting, so it appears in the list even when none of its pixels
// land on the canvas.
void TRecordingSurface::drawRegion(int32_t x, int32_t y, const TRect& subRect,
                                   const TRect& clipRect, bool flipH, bool flipV, float alpha) {
    TDrawCall call = SurfaceCall(TDrawCall::DRAW_REGION, *this);
    call.x = x;
    call.y = y;
    call.subRect = subRect;
    call.clipRect = clipRect;
    call.flipH = flipH;
    call.flipV = flipV;
    call.alpha = alpha;
    owner.record(call);
    owner.paintRegion(*this, x, y, subRect, clipRect, flipH, flipV, alpha);
}

void TRecordingSurface::draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) {
    TDrawCall call = SurfaceCall(TDrawCall::DRAW, *this);
    call.x = x;
    call.y = y;
    call.flipH = flipH;
    call.flipV = flipV;
    call.alpha = alpha;
    owner.record(call);
    // A whole draw is painted as a region whose source and clip are the full surface, so draw(10,
    // 20) puts texel (0, 0) at canvas (10, 20).
    TRect whole{0, 0, width, height};
    owner.paintRegion(*this, x, y, whole, whole, flipH, flipV, alpha);
}

// The canvas starts all zero and stays that way until clear, fillRect or a surface paints it; the
// size_t product keeps width times height from overflowing int.
TRecordingDisplay::TRecordingDisplay(TFileSystem& fileSystem, TClock* clock, int32_t width,
                                     int32_t height)
    : TDisplay(fileSystem, width, height, 32, false, clock),
      canvas(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

// Releases the base display's cache while this object's own members are still alive.
TRecordingDisplay::~TRecordingDisplay() {
    releaseCache();
}

TSurface* TRecordingDisplay::createSurface(const char* name, const TImage& image) {
    int32_t imageWidth = image.GetWidth();
    int32_t imageHeight = image.GetHeight();
    // Rounds bits up to bytes: 24 bits gives 3 and 32 gives 4; any other depth, or an empty image,
    // yields no surface.
    int32_t bytes = (image.GetBpp() + 7) / 8;
    if (image.IsEmpty() || (bytes != 3 && bytes != 4)) {
        return nullptr;
    }
    // Copies a rectangle of the image into 0xAARRGGBB, reading the bytes as R, G, B and then A; a
    // 24-bit image becomes fully opaque. For example, bytes 10, 20, 30 give 0xFF0A141E.
    auto pixelsOf = [&](int32_t left, int32_t top, int32_t w, int32_t h) {
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t* p =
                    image.GetData() + (top + y) * image.GetPitch() + (left + x) * bytes;
                uint32_t a = bytes == 4 ? p[3] : 255u;
                pixels[static_cast<size_t>(y * w + x)] =
                    (a << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            }
        }
        return pixels;
    };
    // An image within the largest texture size becomes one plain surface. A larger image is handed
    // to TTiledSurface::build with those limits, and each tile it asks for is filled from that
    // rectangle of the image.
    if (imageWidth <= maxTextureWidth && imageHeight <= maxTextureHeight) {
        return new TRecordingSurface(*this, name, imageWidth, imageHeight,
                                     pixelsOf(0, 0, imageWidth, imageHeight));
    }
    return TTiledSurface::build(
        *this, name, imageWidth, imageHeight, maxTextureWidth, maxTextureHeight,
        [&](int32_t x, int32_t y, int32_t w, int32_t h) -> TSurface* {
            return new TRecordingSurface(*this, nullptr, w, h, pixelsOf(x, y, w, h));
        });
}

TSurface* TRecordingDisplay::createPixelSurface(const char* name, int32_t w, int32_t h,
                                                const std::vector<uint32_t>& pixels) {
    return new TRecordingSurface(*this, name, w, h, pixels);
}

// The file name is recorded in the surface field. The image is written as R, G, B bytes taken from
// the canvas, with alpha dropped.
bool TRecordingDisplay::saveScreenshot(const char* fileName) {
    TDrawCall call{};
    call.kind = TDrawCall::SCREENSHOT;
    call.surface = fileName;
    record(call);
    TImage image;
    if (!image.Create(width, height, 24)) {
        return false;
    }
    uint8_t* p = image.GetData();
    for (uint32_t pixel : canvas) {
        *p++ = static_cast<uint8_t>(pixel >> 16);
        *p++ = static_cast<uint8_t>(pixel >> 8);
        *p++ = static_cast<uint8_t>(pixel);
    }
    return image.Save(fileName);
}

void TRecordingDisplay::showCursor(bool wanted) {
    TDrawCall call{};
    call.kind = TDrawCall::SHOW_CURSOR;
    call.flag = wanted;
    record(call);
}

// The hook runs after inputStep, so it sees this step's key state; the value returned is always
// inputStep's result, whatever the hook does.
bool TRecordingDisplay::update() {
    ++updates;
    bool running = inputStep();
    if (onUpdate) {
        onUpdate(*this);
    }
    return running;
}

// Keys set with setKey reach the keyboard only at the next device read, not at the moment they are
// set.
void TRecordingDisplay::readInputDevices() {
    for (int32_t k = 0; k < KEY_COUNT; ++k) {
        keyboard.setDown(k, keys[k]);
    }
}

void TRecordingDisplay::present() {
    record(Call(TDrawCall::PRESENT));
    TDisplay::present();
}

void TRecordingDisplay::setFullScreen(bool value) {
    TDrawCall call{};
    call.kind = TDrawCall::SET_FULL_SCREEN;
    call.flag = value;
    record(call);
    TDisplay::setFullScreen(value);
}

// The call is recorded even when frameReady is false, which lets a test make frames refuse to
// start.
bool TRecordingDisplay::beginFrame() {
    record(Call(TDrawCall::BEGIN_FRAME));
    return frameReady;
}

void TRecordingDisplay::endFrame() {
    record(Call(TDrawCall::END_FRAME));
}

namespace {

// Each channel is clamped to 0..1, scaled by 255 and truncated: 0.5 gives 127 and 0.75 gives 191.
uint32_t Pack(const TColor& colour) {
    auto channel = [](float value) {
        return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
    };
    return (channel(colour.a) << 24) | (channel(colour.r) << 16) | (channel(colour.g) << 8) |
           channel(colour.b);
}

} // namespace

void TRecordingDisplay::clear(const TColor& colour) {
    TDrawCall call{};
    call.kind = TDrawCall::CLEAR;
    call.colour = colour;
    record(call);
    // Every canvas pixel is overwritten with the packed colour, alpha included; nothing is
    // blended.
    std::fill(canvas.begin(), canvas.end(), Pack(colour));
}

void TRecordingDisplay::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                 const TColor& colour) {
    TDrawCall call{};
    call.kind = TDrawCall::LINE;
    // The endpoints are stored in clipRect; lines are recorded but never painted.
    call.clipRect = {x1, y1, x2, y2};
    call.colour = colour;
    record(call);
}

void TRecordingDisplay::fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                 const TColor& colour) {
    TDrawCall call{};
    call.kind = TDrawCall::FILL_RECT;
    call.clipRect = {x1, y1, x2, y2};
    call.colour = colour;
    record(call);
    // A fully transparent rectangle is recorded but paints nothing.
    if (colour.a <= 0.0f) {
        return;
    }
    // The rectangle is clipped to the canvas, with x2 and y2 exclusive, and pixels are replaced
    // without blending. For example, fillRect(-10, 0, 5, 2) writes x 0 to 4 on rows 0 and 1.
    for (int32_t y = std::max(0, y1); y < std::min(height, y2); ++y) {
        for (int32_t x = std::max(0, x1); x < std::min(width, x2); ++x) {
            canvas[static_cast<size_t>(y * width + x)] = Pack(colour);
        }
    }
}

// Zero alpha paints nothing. Any other alpha paints opaque texels at full strength, because alpha
// only gates the draw and is never blended.
void TRecordingDisplay::paintRegion(const TRecordingSurface& surface, int32_t x, int32_t y,
                                    const TRect& subRect, const TRect& clipRect, bool flipH,
                                    bool flipV, float alpha) {
    if (alpha <= 0.0f) {
        return;
    }
    // The clip is placed as if subRect's corner sat at (x, y), and is mirrored within subRect when
    // flipped. For example, with subRect {0,0,64,64}, clip {16,16,48,48} and x 176, left is 192.
    // With subRect {0,0,48,32} flipped horizontally, clip {24,0,48,32} and x 144, left is 144 and
    // sourceX runs from 47 down to 24.
    int32_t left = flipH ? x + (subRect.x2 - clipRect.x2) : x + (clipRect.x1 - subRect.x1);
    int32_t top = flipV ? y + (subRect.y2 - clipRect.y2) : y + (clipRect.y1 - subRect.y1);
    int32_t regionWidth = clipRect.x2 - clipRect.x1;
    int32_t regionHeight = clipRect.y2 - clipRect.y1;
    for (int32_t j = 0; j < regionHeight; ++j) {
        for (int32_t i = 0; i < regionWidth; ++i) {
            int32_t sourceX = flipH ? clipRect.x2 - 1 - i : clipRect.x1 + i;
            int32_t sourceY = flipV ? clipRect.y2 - 1 - j : clipRect.y1 + j;
            int32_t targetX = left + i;
            int32_t targetY = top + j;
            // Pixels falling outside the surface or the canvas are skipped one by one, so a partly
            // off-screen draw still paints its visible part.
            if (sourceX < 0 || sourceY < 0 || sourceX >= surface.getWidth() ||
                sourceY >= surface.getHeight() || targetX < 0 || targetY < 0 || targetX >= width ||
                targetY >= height) {
                continue;
            }
            uint32_t pixel =
                surface.getPixels()[static_cast<size_t>(sourceY * surface.getWidth() + sourceX)];
            // Texels with zero alpha leave the canvas untouched; any other alpha replaces the
            // canvas pixel outright.
            if ((pixel >> 24) != 0) {
                canvas[static_cast<size_t>(targetY * width + targetX)] = pixel;
            }
        }
    }
}

int32_t TRecordingDisplay::count(TDrawCall::Kind kind) const {
    return static_cast<int32_t>(std::count_if(calls.begin(), calls.end(),
                                              [&](const TDrawCall& c) { return c.kind == kind; }));
}

std::vector<TDrawCall> TRecordingDisplay::callsOf(TDrawCall::Kind kind,
                                                  const std::string& surface) const {
    std::vector<TDrawCall> found;
    for (const TDrawCall& call : calls) {
        // An empty surface name matches calls on every surface, named or not.
        if (call.kind == kind && (surface.empty() || call.surface == surface)) {
            found.push_back(call);
        }
    }
    return found;
}
