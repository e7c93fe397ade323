// The Direct3D-like display. Set-up: the device is chosen by its capabilities, made on the
// window with a back buffer of the picture's size, given its first states, and every cached
// surface makes its texture again. Shut-down (full-screen switch, failed present, destructor)
// releases every cached surface's texture first; their pixels stay.
#include "engine/display/d3d/d3d_display.h"

#include "engine/core/error.h"
#include "engine/display/d3d/d3d_surface.h"
#include "engine/display/tiled_surface.h"
#include "engine/res/image.h"

namespace {

constexpr const char* INIT_FAILED = "Can't init D3D";
constexpr uint32_t WHITE = 0xFFFFFFFFu;

} // namespace

TD3DDisplay::TD3DDisplay(TFileSystem& fileSystem, const char* title, int32_t width, int32_t height,
                         int32_t bpp, bool fullScreen, std::unique_ptr<TD3DSystem> deviceSystem,
                         TInputDevices devices, TClock* clock)
    : TWindowDisplay(fileSystem, title, width, height, bpp, fullScreen, TWindowApi::PLAIN,
                     std::move(devices), clock),
      system(std::move(deviceSystem)) {
    if (!system) {
        system = std::make_unique<TD3DSystem>();
    }
    setUpDevice();
}

TD3DDisplay::~TD3DDisplay() {
    shutDownDevice();
    // The surfaces without holders go now; those still held are cut off from this display.
    releaseCache();
    for (TD3DSurface* surface : surfaces) {
        surface->detach();
    }
}

void TD3DDisplay::attachSurface(TD3DSurface* surface) {
    surfaces.push_back(surface);
}

void TD3DDisplay::detachSurface(TD3DSurface* surface) {
    std::erase(surfaces, surface);
}

void TD3DDisplay::setUpDevice() {
    if (!system->initialize() || ChooseDevice(*system, caps) < 0) {
        throw TError(ERR_DEVICE, INIT_FAILED);
    }
    if (caps.displayBpp <= 8) {
        throw TError(ERR_DEVICE, INIT_FAILED);
    }
    device = system->createDevice(window->GetHandle(), caps, width, height, verticalSync);
    if (!device) {
        throw TError(ERR_DEVICE, INIT_FAILED);
    }
    // The first states: no blending, a white factor, no texture.
    stateCache.reset();
    stateCache.apply(*device, false, WHITE, nullptr);
    // The cache's surfaces, and texture surfaces that no cache holds, such as ones the game
    // keeps for itself.
    restoreDevices();
    for (TD3DSurface* surface : surfaces) {
        surface->restoreDevice();
    }
}

void TD3DDisplay::shutDownDevice() {
    releaseDevices();
    for (TD3DSurface* surface : surfaces) {
        surface->releaseDevice();
    }
    stateCache.reset();
    device.reset();
}

TSurface* TD3DDisplay::createSurface(const char* name, const TImage& image) {
    const int32_t imageBpp = image.GetBpp();
    if (image.IsEmpty() || (imageBpp != 24 && imageBpp != 32)) {
        return nullptr;
    }
    const int32_t imageWidth = image.GetWidth();
    const int32_t imageHeight = image.GetHeight();
    if (imageWidth <= caps.maxTextureWidth && imageHeight <= caps.maxTextureHeight) {
        return new TD3DSurface(*this, name, image);
    }
    return TTiledSurface::build(
        *this, name, imageWidth, imageHeight, caps.maxTextureWidth, caps.maxTextureHeight,
        [&](int32_t x, int32_t y, int32_t tileWidth, int32_t tileHeight) -> TSurface* {
            TImage tile;
            if (!tile.Create(tileWidth, tileHeight, imageBpp)) {
                return nullptr;
            }
            image.CopyTo(tile, -x, -y);
            return createSurface(nullptr, tile);
        });
}

bool TD3DDisplay::beginFrame() {
    if (device && device->beginScene()) {
        return true;
    }
    // A lost scene: the device is made again and the scene begun once more.
    shutDownDevice();
    setUpDevice();
    return device->beginScene();
}

void TD3DDisplay::endFrame() {
    if (device) {
        device->endScene();
    }
}

void TD3DDisplay::present() {
    // A rebuild that failed before has already been reported; without a device there is
    // nothing to show.
    if (device && !device->present(verticalSync)) {
        shutDownDevice();
        setUpDevice();
    }
    TDisplay::present();
}

void TD3DDisplay::setFullScreen(bool value) {
    if (value == fullScreen) {
        return;
    }
    shutDownDevice();
    TWindowDisplay::setFullScreen(value);
    setUpDevice();
}

void TD3DDisplay::clear(const TColor& colour) {
    if (!device) {
        return;
    }
    device->clear(PackColour(colour.r, colour.g, colour.b, colour.a));
}

void TD3DDisplay::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) {
    if (!device) {
        return;
    }
    stateCache.apply(*device, !colour.isOpaque(),
                     PackColour(colour.r, colour.g, colour.b, colour.a), nullptr);
    device->drawLine(x1, y1, x2, y2);
}

void TD3DDisplay::fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) {
    const auto left = static_cast<float>(x1);
    const auto top = static_cast<float>(y1);
    const auto right = static_cast<float>(x2);
    const auto bottom = static_cast<float>(y2);
    const TD3DVertex quad[4] = {{left, top, 0.0f, 0.0f},
                                {right, top, 0.0f, 0.0f},
                                {right, bottom, 0.0f, 0.0f},
                                {left, bottom, 0.0f, 0.0f}};
    // Alpha 0 still draws, blended, which leaves the pixels as they were.
    drawFan(quad, !colour.isOpaque(), PackColour(colour.r, colour.g, colour.b, colour.a), nullptr);
}

void TD3DDisplay::drawFan(const TD3DVertex quad[4], bool alphaBlend, uint32_t textureFactor,
                          TD3DTexture* texture) {
    if (!device) {
        return;
    }
    stateCache.apply(*device, alphaBlend, textureFactor, texture);
    device->drawFan(quad);
}

void TD3DDisplay::forgetTexture(const TD3DTexture* texture) {
    stateCache.forgetTexture(texture);
    if (device) {
        device->forgetTexture(texture);
    }
}

bool TD3DDisplay::readFrame(std::vector<uint32_t>& pixels) {
    return device && device->readBackBuffer(pixels);
}

bool TD3DDisplay::readDrawnFrame(TImage& image) {
    std::vector<uint32_t> pixels;
    if (!readFrame(pixels) ||
        pixels.size() != static_cast<size_t>(getWidth()) * static_cast<size_t>(getHeight()) ||
        !image.Create(getWidth(), getHeight(), 24)) {
        return false;
    }
    uint8_t* out = image.GetData();
    for (uint32_t pixel : pixels) {
        *out++ = static_cast<uint8_t>(pixel >> 16);
        *out++ = static_cast<uint8_t>(pixel >> 8);
        *out++ = static_cast<uint8_t>(pixel);
    }
    return true;
}
