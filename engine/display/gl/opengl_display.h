// TOpenGLDisplay: render mode OpenGL. Draws textured quads with OpenGL 1.1 into a
// double-buffered SDL window and is the one backend that saves screenshots.
#pragma once

#include "engine/display/window_display.h"
#include "engine/platform/letterbox.h"

#include <memory>
#include <vector>

class TImage;
class TOpenGLSurface;

class TOpenGLDisplay : public TWindowDisplay {
public:
    // The largest texture side when the driver does not say.
    static constexpr int32_t DEFAULT_MAX_TEXTURE = 256;

    // Opens the window and sets the device up; TError code 4 when either fails.
    TOpenGLDisplay(TFileSystem& fileSystem, const char* title, int32_t width, int32_t height,
                   int32_t bpp, bool fullScreen, TInputDevices devices = {},
                   TClock* clock = nullptr);
    ~TOpenGLDisplay() override;

    // One texture surface when the image fits the largest texture, else tiles of that size;
    // null for an empty image or one of a depth other than 8, 24 or 32 bits.
    TSurface* createSurface(const char* name, const TImage& image) override;
    // The picture as an upright 24-bit PNG; false when it cannot be read or written.
    bool saveScreenshot(const char* fileName) override;
    // False once the window is gone, else the window level's update.
    bool update() override;
    // Swaps the buffers, then counts the frame.
    void present() override;
    // Shuts the device down, switches the window, sets the device up again: every surface
    // keeps its pixels and gets its texture back. TError code 4 when the set-up fails.
    void setFullScreen(bool value) override;
    // Places the picture in the window (black bars around it when the window is larger);
    // false only when the device is gone.
    bool beginFrame() override;
    void clear(const TColor& colour) override;
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) override;
    void fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) override;

    // The picture in the back buffer, width x height, rows top first, at 24 or 32 bits. A
    // picture scaled into a larger window is sampled back to its own size.
    bool readFrame(TImage& image, int32_t bits);
    bool readDrawnFrame(TImage& image) override { return readFrame(image, 24); }

    bool hasDevice() const { return context != nullptr; }
    // Makes this display's context the current one: another display may have drawn since (SDL
    // checks first, so this is cheap when nothing changed). False without a device.
    bool makeCurrent();
    int32_t getMaxTextureWidth() const { return maxTextureWidth; }
    int32_t getMaxTextureHeight() const { return maxTextureHeight; }
    // Replaces the driver's limit (0 gives it back), so that tiling shows with small pictures.
    void setMaxTextureSize(int32_t maxWidth, int32_t maxHeight);
    // Where the picture lies in the window's drawable, top-left origin.
    const TViewport& getViewport() const { return viewport; }
    // True when the picture is drawn at a fraction of a whole multiple of its size: pictures
    // are then sampled smoothly instead of pixel for pixel.
    bool isSmoothScale() const { return smoothScale; }

    // Every live OpenGL surface of this display, cached or not, follows the device.
    void attachSurface(TOpenGLSurface* surface);
    void detachSurface(TOpenGLSurface* surface);

private:
    class TGlLibrary;

    TOpenGLDisplay(TFileSystem& fileSystem, const char* title, int32_t width, int32_t height,
                   int32_t bpp, bool fullScreen, TInputDevices devices, TClock* clock,
                   std::unique_ptr<TGlLibrary> library);

    bool windowExists() const;
    void setUpDevice();
    void shutDownDevice();
    // Forgets the device without a GL call, for when the window has gone under it.
    void abandonDevice();
    void setGlState();
    // Follows the window's drawable size; true when it changed.
    bool placeViewport();

    std::unique_ptr<TGlLibrary> library;
    void* context = nullptr; // the SDL GL context
    uint32_t windowId = 0;
    int32_t driverMaxTexture = DEFAULT_MAX_TEXTURE;
    int32_t maxTextureWidth = DEFAULT_MAX_TEXTURE;
    int32_t maxTextureHeight = DEFAULT_MAX_TEXTURE;
    int32_t maxTextureOverrideWidth = 0;
    int32_t maxTextureOverrideHeight = 0;
    TViewport viewport;
    bool smoothScale = false;
    TPictureScaling placedScaling = TPictureScaling::FIT; // the scaling the viewport follows
    int32_t drawableWidth = 0;
    int32_t drawableHeight = 0;
    int32_t swapInterval = -1; // as last asked of SDL; -1 before the first present
    std::vector<TOpenGLSurface*> surfaces;
};
