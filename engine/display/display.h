// TDisplay: the one object through which the game reaches the screen, the window, input and
// timing; RenderMode, the backends it can be built with. The backends (software, OpenGL,
// Direct3D-style) derive from TWindowDisplay; tests use a recording display.
#pragma once

#include "engine/display/color.h"
#include "engine/display/resource_manager.h"
#include "engine/display/surface.h"
#include "engine/display/timer.h"
#include "engine/input/joystick.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/platform/clock.h"

#include <cstdint>
#include <memory>
#include <vector>

class TFileSystem;
class TImage;
class TSoundSystem;

enum RenderMode : int32_t {
    RENDER_DDRAW = 0,
    RENDER_SOFTWARE = 1,
    RENDER_OPENGL = 2,
    RENDER_D3D = 3,
    RENDER_MEJOR_POSIBLE = 10,
};

class TDisplay {
public:
    static constexpr int32_t CACHE_BUCKETS = 4096;

    // clock null: the machine's own clock.
    TDisplay(TFileSystem& fileSystem, int32_t width, int32_t height, int32_t bpp, bool fullScreen,
             TClock* clock = nullptr);
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    // name may be null. Null when this display cannot hold the image.
    virtual TSurface* createSurface(const char* name, const TImage& image);
    // Opens, decodes and hands the image to createSurface; null when the file cannot be opened.
    virtual TSurface* loadSurface(const char* name);
    // Writes the current frame as PNG; false when this display cannot.
    virtual bool saveScreenshot(const char* fileName);
    // The frame drawn so far as a 24-bit picture of the display's size (for tests and
    // automation); false when this display has no frame to read.
    virtual bool readDrawnFrame(TImage& image);
    // Frees every cached surface that no one holds any more.
    virtual ~TDisplay();
    // Blocks while the window is inactive, until something happens to it.
    virtual void waitMessage() {}
    virtual void showCursor(bool wanted);
    // The per-frame input step; false once the program must end.
    virtual bool update();
    // Shows the finished frame and counts it.
    virtual void present();
    virtual std::unique_ptr<TSoundSystem> createSoundSystem();
    virtual void setTitle(const char* text);
    virtual void setIcon(int32_t resourceId);
    virtual void setFullScreen(bool value);
    virtual int32_t getBpp();
    // False when nothing can be drawn now.
    virtual bool beginFrame();
    virtual void endFrame() {}
    virtual void clear(const TColor& colour);
    virtual void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour);
    virtual void fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour);
    virtual void* getWindowHandle();
    virtual void* getInstanceHandle();

    bool isActive() const { return active; }
    void requestQuit() { quit = true; }
    void setCloseQuits(bool value) { closeQuits = value; }
    bool isCloseRequested() const { return closeRequested; }
    void setCloseRequested(bool value) { closeRequested = value; }
    float getFps() const { return fps; }
    TKeyboard& getKeyboard() { return keyboard; }
    TMouse& getMouse() { return mouse; }
    // Null for anything but 0 and 1.
    TJoystick* getJoystick(int32_t i);
    // Saves under the first of "Foto000.png" ... "Foto999.png" in the working directory that
    // does not exist yet; false when all do or the save fails.
    bool saveScreenshotFile();

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    bool isFullScreen() const { return fullScreen; }
    TFileSystem& getFileSystem() const { return *fileSystem; }
    TClock& getClock() const { return *clock; }

    // The named-image cache: a surface sits at the front of the bucket of its name's hash.
    static uint32_t HashName(const char* name);
    void linkSurface(TSurface* surface);
    void unlinkSurface(TSurface* surface);
    // Unlinks and deletes a surface whose last holder let go.
    void destroySurface(TSurface* surface);
    // The cached surface of that name (names compared without regard to letter case), or null.
    TSurface* findSurface(const char* name) const;
    // Asks every cached surface, around a device switch.
    void releaseDevices();
    void restoreDevices();

    // The resource manager this display carries (images by name, resource lists, fonts).
    TResourceManager& getResourceManager() { return resourceManager; }
    TSurface* GetImage(const char* name) { return resourceManager.GetImage(name); }
    TSurface* GetSubImage(TSurface* parent, const char* name, const TRect& sourceRect,
                          const TRect& clipRect) {
        return resourceManager.GetSubImage(parent, name, sourceRect, clipRect);
    }
    TSurface* GetSubImageOf(const char* parentName, const char* name, const TRect& sourceRect,
                            const TRect& clipRect) {
        return resourceManager.GetSubImageOf(parentName, name, sourceRect, clipRect);
    }
    void Release(TSurface* image) { resourceManager.Release(image); }
    void LoadResourceList(const char* name) { resourceManager.LoadResourceList(name); }
    TFont* LoadFont(const char* name) { return resourceManager.LoadFont(name); }

    bool verticalSync = false;

protected:
    // The per-frame input step: edge state rolls over, the devices are read; returns running.
    bool inputStep();
    // Reads the keyboard and joysticks into their state (nothing here: no devices).
    virtual void readInputDevices() {}
    // Frees the fonts and resource lists, then deletes every cached surface without holders;
    // those still held are cut off from this display instead. Backends call it in their
    // destructor, while their surfaces can still reach the device.
    void releaseCache();

    int32_t bucketCount = CACHE_BUCKETS;
    std::vector<TSurface*> buckets;
    // After the buckets: its fonts give back their images while the cache still exists.
    TResourceManager resourceManager;
    TFileSystem* fileSystem;
    TKeyboard keyboard;
    TMouse mouse;
    TJoystick joysticks[2];
    TSystemClock systemClock;
    TClock* clock;
    TTimer fpsTimer;
    float fps = 0.0f;
    int32_t framesCounted = 0;
    bool active = true;
    bool closeRequested = false;
    bool closeQuits = true;
    bool quit = false;
    int32_t width;
    int32_t height;
    int32_t bpp;
    bool fullScreen;
};
