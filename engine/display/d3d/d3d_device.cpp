// The Direct3D-like device over SDL_Renderer. A frame is drawn into a target texture of the
// picture's size (the back buffer) with textured quads as SDL geometry, the texture factor
// riding on the vertex colours; present copies that texture into the window, letterboxed, and
// points the renderer back at it.
#include "engine/display/d3d/d3d_device.h"

#include <SDL.h>

#include <algorithm>

namespace {

// Maps the texture format to the SDL pixel format it is made in; a value outside the four listed
// falls through to ARGB8888.
uint32_t SdlFormat(TD3DFormat format) {
    switch (format) {
    case TD3DFormat::A8R8G8B8:
        return SDL_PIXELFORMAT_ARGB8888;
    case TD3DFormat::X8R8G8B8:
        return SDL_PIXELFORMAT_RGB888;
    case TD3DFormat::A4R4G4B4:
        return SDL_PIXELFORMAT_ARGB4444;
    case TD3DFormat::R5G6B5:
        return SDL_PIXELFORMAT_RGB565;
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

// Splits 0xAARRGGBB into SDL's r, g, b, a order; 0x80FF0000, for example, gives r 255, g 0, b 0
// and alpha 128.
SDL_Color UnpackColour(uint32_t argb) {
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                     static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24)};
}

uint8_t ChannelByte(float value) {
    // The integer part of value x 255, held to a byte so that out-of-range colours cannot wrap.
    float scaled = value * 255.0f;
    // The negated test also catches NaN, which compares false with everything, so NaN gives 0 like
    // any negative value.
    if (!(scaled > 0.0f)) {
        return 0;
    }
    // 0.5 gives 127.5 and so 127; 1.0 and anything above give 255.
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}

} // namespace

// True when some listed format that is not a FOURCC (packed-plane) format has that many bits per
// pixel; ARGB8888, with 4 bytes, answers 32.
bool TD3DCaps::rendersBits(int32_t bits) const {
    return std::any_of(textureFormats.begin(), textureFormats.end(), [bits](uint32_t format) {
        return SDL_BYTESPERPIXEL(format) * 8 == static_cast<uint32_t>(bits) &&
               !SDL_ISPIXELFORMAT_FOURCC(format);
    });
}

// Alpha goes in the top byte, then red, green and blue; (1, 0, 0, 1) gives 0xFFFF0000.
uint32_t PackColour(float r, float g, float b, float a) {
    return (uint32_t{ChannelByte(a)} << 24) | (uint32_t{ChannelByte(r)} << 16) |
           (uint32_t{ChannelByte(g)} << 8) | ChannelByte(b);
}

// A device that is already gone has set device and texture to null here, so a texture outliving
// its device touches neither.
TD3DTexture::~TD3DTexture() {
    if (device != nullptr) {
        // Unbinds this texture if the device still has it set, so drawFan cannot reach it after it
        // is freed; the erase keeps the device's destructor from touching it again.
        device->forgetTexture(this);
        std::erase(device->textures, this);
    }
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
}

// pixels must hold height rows of width pixels each, pitch bytes apart.
bool TD3DTexture::loadLevel0(const uint8_t* pixels, bool sourceHasAlpha, int32_t pitch) {
    if (texture == nullptr) {
        return false;
    }
    const uint32_t source = sourceHasAlpha ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_BGR24;
    const uint32_t target = SdlFormat(format);
    // SDL's BGRA32 names a byte order, so on machines where it is the same value as the target
    // format the rows are uploaded as they are; BGR24 never matches, having 3 bytes a pixel.
    if (source == target) {
        return SDL_UpdateTexture(texture, nullptr, pixels, pitch) == 0;
    }
    // The converted copy is packed tight: 64 pixels wide in ARGB4444 gives 128 bytes a row.
    const int32_t targetPitch = width * SDL_BYTESPERPIXEL(target);
    std::vector<uint8_t> converted(static_cast<size_t>(targetPitch) * static_cast<size_t>(height));
    if (SDL_ConvertPixels(width, height, source, pixels, pitch, target, converted.data(),
                          targetPitch) != 0) {
        return false;
    }
    return SDL_UpdateTexture(texture, nullptr, converted.data(), targetPitch) == 0;
}

TD3DDevice::TD3DDevice(SDL_Renderer* renderer, SDL_Texture* backBuffer, int32_t width,
                       int32_t height)
    : renderer(renderer), backBuffer(backBuffer), width(width), height(height) {}

TD3DDevice::~TD3DDevice() {
    // Each texture still alive loses its handle and its device here, before the renderer goes, so
    // its own destructor later does nothing.
    for (TD3DTexture* made : textures) {
        SDL_DestroyTexture(made->texture);
        made->texture = nullptr;
        made->device = nullptr;
    }
    SDL_DestroyTexture(backBuffer);
    SDL_DestroyRenderer(renderer); // also frees any texture still made by it
}

std::unique_ptr<TD3DTexture> TD3DDevice::createTexture(int32_t textureWidth, int32_t textureHeight,
                                                       TD3DFormat format) {
    // Static access: contents come only through loadLevel0.
    SDL_Texture* handle = SDL_CreateTexture(renderer, SdlFormat(format), SDL_TEXTUREACCESS_STATIC,
                                            textureWidth, textureHeight);
    if (handle == nullptr) {
        return nullptr;
    }
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    // Blending starts off, matching the texture's blending field; drawFan changes it when the
    // device's alpha blend differs.
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_NONE);
    std::unique_ptr<TD3DTexture> made(
        new TD3DTexture(this, handle, textureWidth, textureHeight, format));
    // Recorded so the device's destructor can cut the texture off; the texture's destructor
    // removes the entry.
    textures.push_back(made.get());
    return made;
}

void TD3DDevice::setAlphaBlend(bool enabled) {
    // Counted on every call, changed or not; TD3DStateCache is what keeps repeats away.
    ++counters.alphaBlendSends;
    alphaBlend = enabled;
    // Untextured primitives blend by the renderer's mode, textured ones by their texture's.
    SDL_SetRenderDrawBlendMode(renderer, enabled ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void TD3DDevice::setTextureFactor(uint32_t argb) {
    ++counters.textureFactorSends;
    // Only stored: drawLine and drawFan turn it into the vertex or draw colour at each primitive.
    textureFactor = argb;
}

void TD3DDevice::setStageOp(TD3DStageOp op) {
    ++counters.stageSends;
    stageOp = op;
}

// Not owned; the texture's destructor clears it through forgetTexture.
void TD3DDevice::setTexture(TD3DTexture* value) {
    ++counters.textureSends;
    texture = value;
}

void TD3DDevice::forgetTexture(const TD3DTexture* value) {
    if (texture == value) {
        texture = nullptr;
    }
}

bool TD3DDevice::beginScene() {
    // Skips the switch when the renderer already draws into the back buffer, which is the case
    // after every successful present.
    return SDL_GetRenderTarget(renderer) == backBuffer ||
           SDL_SetRenderTarget(renderer, backBuffer) == 0;
}

void TD3DDevice::clear(uint32_t argb) {
    // Leaves the renderer's draw colour set; drawLine sets its own before drawing.
    SDL_Color colour = UnpackColour(argb);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderClear(renderer);
}

void TD3DDevice::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ++counters.primitives;
    // A line is drawn in the texture factor's colour and blends by the renderer's mode that
    // setAlphaBlend sets.
    SDL_Color colour = UnpackColour(textureFactor);
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
}

void TD3DDevice::drawFan(const TD3DVertex vertices[4]) {
    ++counters.primitives;
    SDL_Texture* handle = nullptr;
    SDL_Color colour = UnpackColour(textureFactor);
    // With SELECT_FACTOR the handle stays null, so SDL fills the quad in the vertex colour alone.
    if (stageOp != TD3DStageOp::SELECT_FACTOR) {
        if (texture == nullptr) {
            return; // a textured stage with nothing bound draws nothing
        }
        handle = texture->getHandle();
        if (handle == nullptr) {
            return;
        }
        // The texture's blend mode is brought to the device's only when it differs, which saves an
        // SDL call per quad.
        if (texture->blending != alphaBlend) {
            SDL_SetTextureBlendMode(handle, alphaBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            texture->blending = alphaBlend;
        }
        if (stageOp == TD3DStageOp::SELECT_TEXTURE) {
            // White vertex colours leave the texture unchanged; with MODULATE the factor's colour
            // multiplies it.
            colour = SDL_Color{255, 255, 255, 255};
        }
    }
    SDL_Vertex points[4];
    for (int i = 0; i < 4; ++i) {
        points[i].position = SDL_FPoint{vertices[i].x, vertices[i].y};
        points[i].color = colour;
        points[i].tex_coord = SDL_FPoint{vertices[i].u, vertices[i].v};
    }
    // Two triangles, 0-1-2 and 0-2-3, cover the quad given in fan order.
    static const int FAN[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, handle, points, 4, FAN, 6);
}

bool TD3DDevice::present(bool verticalSync) {
    const int32_t wanted = verticalSync ? 1 : 0;
    if (vsync != wanted) {
        // Renderers that cannot wait for the blank simply do not; that is no failure.
        SDL_RenderSetVSync(renderer, wanted);
        vsync = wanted;
    }
    // Drawing now goes to the window itself rather than the back buffer.
    if (SDL_SetRenderTarget(renderer, nullptr) != 0) {
        return false;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) {
        return false;
    }
    // The picture's rectangle inside the window; what lies outside it stays the black of the clear
    // below.
    TViewport viewport = ComputeLetterbox(outputWidth, outputHeight, width, height);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (viewport.width > 0 && viewport.height > 0) {
        SDL_Rect target{viewport.x, viewport.y, viewport.width, viewport.height};
        // Nearest sampling when the picture is enlarged by a whole multiple, linear otherwise.
        SDL_SetTextureScaleMode(backBuffer, IsWholeScale(viewport, width, height)
                                                ? SDL_ScaleModeNearest
                                                : SDL_ScaleModeLinear);
        if (SDL_RenderCopy(renderer, backBuffer, nullptr, &target) != 0) {
            return false;
        }
    }
    SDL_RenderPresent(renderer);
    // Points the renderer back at the back buffer so the next frame draws there; failing here is
    // failure too.
    return SDL_SetRenderTarget(renderer, backBuffer) == 0;
}

bool TD3DDevice::readBackBuffer(std::vector<uint32_t>& pixels) {
    // Makes sure the pixels read are the back buffer's and not the window's.
    if (!beginScene()) {
        return false;
    }
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Rows are width x 4 bytes apart, one 32-bit value a pixel.
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                width * 4) == 0;
}

void TD3DStateCache::forgetTexture(const TD3DTexture* value) {
    if (texture == value) {
        // Forgetting marks every state unknown, so the next apply sends all four.
        known = false;
    }
}

void TD3DStateCache::apply(TD3DDevice& device, bool wantedBlend, uint32_t wantedFactor,
                           TD3DTexture* wantedTexture) {
    // Null texture: untextured; factor 0xFFFFFFFF (opaque white): the texture alone; any other
    // factor, such as 0x80FFFFFF, modulates.
    TD3DStageOp wantedOp = wantedTexture == nullptr      ? TD3DStageOp::SELECT_FACTOR
                           : wantedFactor == 0xFFFFFFFFu ? TD3DStageOp::SELECT_TEXTURE
                                                         : TD3DStageOp::MODULATE;
    if (!known || alphaBlend != wantedBlend) {
        device.setAlphaBlend(wantedBlend);
        alphaBlend = wantedBlend;
    }
    if (!known || textureFactor != wantedFactor) {
        device.setTextureFactor(wantedFactor);
        textureFactor = wantedFactor;
    }
    if (!known || stageOp != wantedOp) {
        device.setStageOp(wantedOp);
        stageOp = wantedOp;
    }
    if (!known || texture != wantedTexture) {
        device.setTexture(wantedTexture);
        texture = wantedTexture;
    }
    known = true;
}

TD3DSystem::TD3DSystem() = default;

TD3DSystem::~TD3DSystem() = default;

bool TD3DSystem::initialize() {
    if (!session) {
        // A session that fails to start is dropped, so a later call tries again.
        auto started = std::make_unique<TSdlSession>(TSdlSession::VIDEO);
        if (!started->IsReady()) {
            return false;
        }
        session = std::move(started);
    }
    return true;
}

int32_t TD3DSystem::getDeviceCount() {
    // SDL reports an error as a negative count; that is taken as no devices.
    return std::max(0, SDL_GetNumRenderDrivers());
}

bool TD3DSystem::ReadRendererCaps(SDL_Renderer* renderer, int32_t index, TD3DCaps& caps) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return false;
    }
    caps.driverIndex = index;
    caps.name = info.name != nullptr ? info.name : "";
    caps.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    caps.maxTextureWidth =
        info.max_texture_width > 0 ? info.max_texture_width : TD3DCaps::UNSTATED_TEXTURE_LIMIT;
    caps.maxTextureHeight =
        info.max_texture_height > 0 ? info.max_texture_height : TD3DCaps::UNSTATED_TEXTURE_LIMIT;
    caps.minTextureWidth = 1;
    caps.minTextureHeight = 1;
    // 0: SDL states no aspect limit.
    caps.maxTextureAspectRatio = 0;
    caps.textureFormats.assign(info.texture_formats,
                               info.texture_formats + info.num_texture_formats);
    // Blending and modulation are asked of a real texture: a renderer that refuses either
    // cannot draw the game's pictures.
    bool blends = false;
    // Without render-to-texture support the probe is not made and the renderer counts as unable to
    // blend, since the back buffer is a target texture.
    if ((info.flags & SDL_RENDERER_TARGETTEXTURE) != 0) {
        SDL_Texture* probe =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (probe != nullptr) {
            blends = SDL_SetTextureBlendMode(probe, SDL_BLENDMODE_BLEND) == 0 &&
                     SDL_SetTextureColorMod(probe, 128, 128, 128) == 0 &&
                     SDL_SetTextureAlphaMod(probe, 128) == 0;
            SDL_DestroyTexture(probe);
        }
    }
    caps.blendsTextures = blends;
    SDL_DisplayMode mode;
    // From the desktop mode of the first display; 0 when it cannot be read. RGB888 and ARGB8888
    // both give 32, being 4 bytes a pixel.
    caps.displayBpp = SDL_GetDesktopDisplayMode(0, &mode) == 0
                          ? static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8
                          : 0;
    return true;
}

bool TD3DSystem::getDeviceCaps(int32_t index, TD3DCaps& caps) {
    // The index is checked before initialize, so a bad index never starts video.
    if (index < 0 || index >= getDeviceCount() || !initialize()) {
        return false;
    }
    const auto slot = static_cast<size_t>(index);
    if (capsRead.size() <= slot) {
        // New slots start at 0, not yet read.
        capsRead.resize(slot + 1, 0);
        capsCache.resize(slot + 1);
    }
    if (capsRead[slot] == 0) {
        // Marked unmakeable before trying, so a failure is remembered and the hidden window is not
        // made again for this index.
        capsRead[slot] = -1;
        SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                              16, 16, SDL_WINDOW_HIDDEN);
        if (window != nullptr) {
            if (SDL_Renderer* renderer = SDL_CreateRenderer(window, index, 0)) {
                if (ReadRendererCaps(renderer, index, capsCache[slot])) {
                    capsRead[slot] = 1;
                }
                SDL_DestroyRenderer(renderer);
            }
            SDL_DestroyWindow(window);
        }
    }
    if (capsRead[slot] != 1) {
        return false;
    }
    caps = capsCache[slot];
    return true;
}

std::vector<TD3DVideoMode> TD3DSystem::getVideoModes() {
    std::vector<TD3DVideoMode> modes;
    if (!initialize()) {
        return modes;
    }
    // A negative count (an error) runs the loop zero times.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0) {
            modes.push_back(
                {mode.w, mode.h, static_cast<int32_t>(SDL_BYTESPERPIXEL(mode.format)) * 8});
        }
    }
    return modes;
}

std::unique_ptr<TD3DDevice> TD3DSystem::createDevice(SDL_Window* window, const TD3DCaps& caps,
                                                     int32_t width, int32_t height,
                                                     bool verticalSync) {
    if (window == nullptr || !initialize()) {
        return nullptr;
    }
    // Render-to-texture is always asked for, because all drawing goes into the back buffer.
    uint32_t flags = SDL_RENDERER_TARGETTEXTURE;
    if (verticalSync) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, caps.driverIndex, flags);
    if (renderer == nullptr) {
        return nullptr;
    }
    SDL_Texture* backBuffer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                SDL_TEXTUREACCESS_TARGET, width, height);
    // The renderer is freed here by hand; from makeDevice on, the device owns both.
    if (backBuffer == nullptr) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    // Whole-multiple scaling keeps pixels square and sharp.
    SDL_SetTextureScaleMode(backBuffer, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(backBuffer, SDL_BLENDMODE_NONE);
    std::unique_ptr<TD3DDevice> device = makeDevice(renderer, backBuffer, width, height);
    // On failure the returned device is destroyed, taking the renderer and the back buffer with
    // it.
    if (!device->beginScene()) {
        return nullptr;
    }
    return device;
}

std::unique_ptr<TD3DDevice> TD3DSystem::makeDevice(SDL_Renderer* renderer, SDL_Texture* backBuffer,
                                                   int32_t width, int32_t height) {
    return std::make_unique<TD3DDevice>(renderer, backBuffer, width, height);
}

// Devices that cannot be made or cannot blend are skipped; with software at 0 and accelerated at 1
// and 2, index 1 is chosen, since only a strictly lower level replaces the current choice.
int32_t ChooseDevice(TD3DSystem& system, TD3DCaps& chosen) {
    int32_t best = -1;
    const int32_t count = system.getDeviceCount();
    for (int32_t i = 0; i < count; ++i) {
        TD3DCaps caps;
        if (!system.getDeviceCaps(i, caps) || !caps.blendsTextures) {
            continue;
        }
        if (best < 0 || caps.hardwareLevel() < chosen.hardwareLevel()) {
            // The chosen record carries the index it was found at, which createDevice uses to make
            // the renderer.
            caps.driverIndex = i;
            chosen = caps;
            best = i;
        }
    }
    return best;
}
