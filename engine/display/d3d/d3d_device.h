// The Direct3D-like device of our own over SDL_Renderer: the capability record, the system
// that lists devices and video modes and makes devices, the device with its textures, and the
// render-state cache that sends only what changed.
#pragma once

#include "engine/platform/letterbox.h"
#include "engine/platform/sdl_session.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

// What one device can do. Filled from the renderer; tests may replace any value.
struct TD3DCaps {
    // Taken when the renderer states no limit for its largest texture.
    static constexpr int32_t UNSTATED_TEXTURE_LIMIT = 4096;

    int32_t driverIndex = -1;
    std::string name;
    bool accelerated = false;
    // Blends textures by source alpha and modulates them by a colour, and can render into a
    // texture (the back buffer is one).
    bool blendsTextures = false;
    int32_t maxTextureWidth = UNSTATED_TEXTURE_LIMIT;
    int32_t maxTextureHeight = UNSTATED_TEXTURE_LIMIT;
    int32_t minTextureWidth = 1;
    int32_t minTextureHeight = 1;
    // Largest ratio between the longer and the shorter side of a texture; 0: no limit.
    int32_t maxTextureAspectRatio = 0;
    // Bits per pixel of the display mode the device draws to (bytes per pixel x 8).
    int32_t displayBpp = 32;
    // SDL pixel formats the device takes textures in.
    std::vector<uint32_t> textureFormats;

    // Lower is better: accelerated devices before the software one.
    int32_t hardwareLevel() const { return accelerated ? 0 : 1; }
    bool rendersBits(int32_t bits) const;
};

struct TD3DVideoMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bpp = 0;
};

// Texture formats by the display's depth.
enum class TD3DFormat {
    A8R8G8B8, // 32 bits with alpha
    X8R8G8B8, // 32 bits
    A4R4G4B4, // 16 bits with alpha
    R5G6B5,   // 16 bits
};

// How texture stage 0 makes a pixel's colour and alpha.
enum class TD3DStageOp {
    SELECT_FACTOR,  // no texture: the texture factor alone
    SELECT_TEXTURE, // the texture alone (a white factor)
    MODULATE,       // texture x texture factor
};

// A position in window pixels (integer values lie on pixel edges) and a texture coordinate.
struct TD3DVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
};

// How often each state reached the renderer: what the state cache is judged by.
struct TD3DDeviceCounters {
    int32_t alphaBlendSends = 0;
    int32_t textureFactorSends = 0;
    int32_t stageSends = 0;
    int32_t textureSends = 0;
    int32_t primitives = 0;
};

class TD3DDevice;

class TD3DTexture {
public:
    ~TD3DTexture();
    TD3DTexture(const TD3DTexture&) = delete;
    TD3DTexture& operator=(const TD3DTexture&) = delete;

    // Level 0 from rows of 8-8-8-8 (blue, green, red, alpha bytes) or 8-8-8 (blue, green, red)
    // pixels, converted to the texture's format. False when the renderer refuses.
    bool loadLevel0(const uint8_t* pixels, bool sourceHasAlpha, int32_t pitch);

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    TD3DFormat getFormat() const { return format; }
    // Null once the device that made it is gone.
    SDL_Texture* getHandle() const { return texture; }

private:
    friend class TD3DDevice;
    TD3DTexture(TD3DDevice* device, SDL_Texture* texture, int32_t width, int32_t height,
                TD3DFormat format)
        : device(device), texture(texture), width(width), height(height), format(format) {}

    TD3DDevice* device;
    SDL_Texture* texture;
    int32_t width;
    int32_t height;
    TD3DFormat format;
    bool blending = false; // the blend mode last set on the SDL texture
};

// One renderer on the window, drawing into a back-buffer texture of the picture's size that
// present scales into the window.
class TD3DDevice {
public:
    // Takes over the renderer and its back buffer.
    TD3DDevice(SDL_Renderer* renderer, SDL_Texture* backBuffer, int32_t width, int32_t height);
    virtual ~TD3DDevice();
    TD3DDevice(const TD3DDevice&) = delete;
    TD3DDevice& operator=(const TD3DDevice&) = delete;

    // A texture of exactly that size; null when the renderer refuses.
    std::unique_ptr<TD3DTexture> createTexture(int32_t width, int32_t height, TD3DFormat format);

    // The states; each call is one send.
    void setAlphaBlend(bool enabled);
    void setTextureFactor(uint32_t argb);
    void setStageOp(TD3DStageOp op);
    void setTexture(TD3DTexture* texture);
    // A texture that is about to go: the device stops using it.
    void forgetTexture(const TD3DTexture* texture);

    // Drawing into the back buffer with the states set.
    bool beginScene();
    void endScene() {}
    void clear(uint32_t argb);
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // Four vertices in fan order, textured when the stage uses a texture.
    void drawFan(const TD3DVertex vertices[4]);
    // The back buffer into the window, letterboxed, with or without waiting for the vertical
    // blank. False when any step fails: the device must be rebuilt.
    virtual bool present(bool verticalSync);

    // The back buffer's pixels as 0xAARRGGBB, rows top first; false when they cannot be read.
    bool readBackBuffer(std::vector<uint32_t>& pixels);

    const TD3DDeviceCounters& getCounters() const { return counters; }
    SDL_Renderer* getRenderer() const { return renderer; }

private:
    friend class TD3DTexture;

    SDL_Renderer* renderer;
    SDL_Texture* backBuffer;
    // Every texture made and not yet freed: the renderer frees their handles with itself, so
    // they are cut off first.
    std::vector<TD3DTexture*> textures;
    int32_t width;
    int32_t height;
    bool alphaBlend = false;
    uint32_t textureFactor = 0xFFFFFFFFu;
    TD3DStageOp stageOp = TD3DStageOp::SELECT_FACTOR;
    TD3DTexture* texture = nullptr;
    int32_t vsync = -1; // unknown until the first present
    TD3DDeviceCounters counters;
};

// The states the device has, and those the next primitive wants: only the changes are sent.
class TD3DStateCache {
public:
    // Nothing is known of the device: the next primitive sends every state.
    void reset() { known = false; }
    // A texture that is about to go: a later one at the same address must be sent again.
    void forgetTexture(const TD3DTexture* texture);
    // Sends what differs from the device's states. texture null: an untextured primitive.
    void apply(TD3DDevice& device, bool alphaBlend, uint32_t textureFactor, TD3DTexture* texture);

private:
    bool known = false;
    bool alphaBlend = false;
    uint32_t textureFactor = 0;
    TD3DStageOp stageOp = TD3DStageOp::SELECT_FACTOR;
    TD3DTexture* texture = nullptr;
};

// The utility layer: the devices there are, their capabilities, the video modes, and the
// making of a device on a window. Each operation may be replaced, so tests can describe any
// machine.
class TD3DSystem {
public:
    TD3DSystem();
    virtual ~TD3DSystem();
    TD3DSystem(const TD3DSystem&) = delete;
    TD3DSystem& operator=(const TD3DSystem&) = delete;

    // False when the video system cannot start; nothing else works then.
    virtual bool initialize();
    virtual int32_t getDeviceCount();
    // Reads device index's capabilities by making it once on a hidden window; false when the
    // device cannot be made here (an accelerated renderer without a GL display, for example).
    virtual bool getDeviceCaps(int32_t index, TD3DCaps& caps);
    // The video modes of the first screen; depth is bytes per pixel x 8.
    virtual std::vector<TD3DVideoMode> getVideoModes();
    // Makes the device described by caps on the window, with a back buffer of width x height.
    // Null on failure.
    virtual std::unique_ptr<TD3DDevice> createDevice(SDL_Window* window, const TD3DCaps& caps,
                                                     int32_t width, int32_t height,
                                                     bool verticalSync);

protected:
    // Fills caps from a renderer made for driver index.
    static bool ReadRendererCaps(SDL_Renderer* renderer, int32_t index, TD3DCaps& caps);
    // Wraps a made renderer and its back buffer; the last step of createDevice.
    virtual std::unique_ptr<TD3DDevice> makeDevice(SDL_Renderer* renderer, SDL_Texture* backBuffer,
                                                   int32_t width, int32_t height);

private:
    std::unique_ptr<TSdlSession> session;
    std::vector<int8_t> capsRead; // per device: 0 not yet, 1 read, -1 cannot be made
    std::vector<TD3DCaps> capsCache;
};

// The first device that blends textures, replaced by a later one of a lower hardware level.
// -1 when none qualifies.
int32_t ChooseDevice(TD3DSystem& system, TD3DCaps& chosen);

// Packs a colour as ARGB from its channels x 255 (integer parts).
uint32_t PackColour(float r, float g, float b, float a);
