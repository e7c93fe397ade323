// TD3DDisplay: render mode D3D, textured quads on the Direct3D-like device over SDL_Renderer.
#pragma once

#include "engine/display/d3d/d3d_device.h"
#include "engine/display/window_display.h"

#include <memory>
#include <vector>

class TD3DSurface;

class TD3DDisplay : public TWindowDisplay {
public:
    // Builds the window and the device (TError code 4 "Can't init D3D" when no device
    // qualifies, the display has 8 bits per pixel or less, or the device cannot be made).
    // system null: the machine's own devices.
    TD3DDisplay(TFileSystem& fileSystem, const char* title, int32_t width, int32_t height,
                int32_t bpp, bool fullScreen, std::unique_ptr<TD3DSystem> system = nullptr,
                TInputDevices devices = {}, TClock* clock = nullptr);
    ~TD3DDisplay() override;

    // One texture surface, or a tiled surface when the image is larger than the device's
    // largest texture; null for an image that is not 24 or 32 bits per pixel.
    TSurface* createSurface(const char* name, const TImage& image) override;
    // The back buffer into the window; a failure rebuilds the device.
    void present() override;
    // Rebuilds the device around the window's switch; every cached surface keeps its picture.
    void setFullScreen(bool value) override;
    bool beginFrame() override;
    void endFrame() override;
    void clear(const TColor& colour) override;
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) override;
    void fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) override;

    // What the surfaces draw through.
    TD3DDevice* getDevice() const { return device.get(); }
    const TD3DCaps& getCaps() const { return caps; }
    // One fan of four vertices with the states it wants; only changed states are sent.
    void drawFan(const TD3DVertex quad[4], bool alphaBlend, uint32_t textureFactor,
                 TD3DTexture* texture);
    // A texture about to be freed: neither the cache nor the device may use it again.
    void forgetTexture(const TD3DTexture* texture);
    // The picture drawn so far, 0xAARRGGBB, rows top first; false when it cannot be read.
    bool readFrame(std::vector<uint32_t>& pixels);
    // The same as a 24-bit picture.
    bool readDrawnFrame(TImage& image) override;
    // Every texture surface of this display, cached or not, is known to it: their textures
    // follow the device, and they are cut off when the display goes.
    void attachSurface(TD3DSurface* surface);
    void detachSurface(TD3DSurface* surface);

private:
    void setUpDevice();
    void shutDownDevice();

    std::unique_ptr<TD3DSystem> system;
    TD3DCaps caps;
    std::unique_ptr<TD3DDevice> device;
    TD3DStateCache stateCache;
    std::vector<TD3DSurface*> surfaces;
};
