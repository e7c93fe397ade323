// A display backend for tests: it records every drawing and window call, paints plain surfaces
// into a canvas of 0xAARRGGBB pixels, and takes its keys and activity from the test. Also a
// clock that moves only when told.
#pragma once

#include "engine/display/display.h"
#include "engine/display/tiled_surface.h"
#include "engine/platform/clock.h"

#include <functional>
#include <string>
#include <vector>

class TFakeClock : public TClock {
public:
    uint32_t GetTicks() override {
        uint32_t ticks = now;
        now += stepPerRead;
        return ticks;
    }
    // Sleeping moves the clock on, as a real sleep would.
    void Sleep(uint32_t milliseconds) override {
        sleeps.push_back(milliseconds);
        now += milliseconds;
    }

    uint32_t now = 1000;
    uint32_t stepPerRead = 0;
    std::vector<uint32_t> sleeps;
};

struct TDrawCall {
    enum Kind {
        BEGIN_FRAME,
        END_FRAME,
        PRESENT,
        CLEAR,
        LINE,
        FILL_RECT,
        DRAW,
        DRAW_REGION,
        DRAW_TRANSFORMED,
        DRAW_REGION_TRANSFORMED,
        SET_FULL_SCREEN,
        SHOW_CURSOR,
        SCREENSHOT,
    };
    Kind kind;
    std::string surface; // the drawn surface's name, "" for anonymous ones
    int32_t x = 0;
    int32_t y = 0;
    TRect subRect;
    TRect clipRect;
    bool flipH = false;
    bool flipV = false;
    float alpha = 1.0f;
    TColor colour;
    bool flag = false; // SET_FULL_SCREEN and SHOW_CURSOR: the value passed
};

class TRecordingDisplay;

// A surface of plain pixels; the recording display's createSurface makes these (or tiles of
// them when the image is larger than its largest texture).
class TRecordingSurface : public TSurface {
public:
    TRecordingSurface(TRecordingDisplay& display, const char* name, int32_t width, int32_t height,
                      std::vector<uint32_t> pixels);

    void drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                               const TRect& clipRect) override;
    void drawTransformed(const TTransform& transform) override;
    void drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect, bool flipH,
                    bool flipV, float alpha) override;
    void draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) override;

    const std::vector<uint32_t>& getPixels() const { return pixels; }

private:
    TRecordingDisplay& owner;
    std::vector<uint32_t> pixels;
};

class TRecordingDisplay : public TDisplay {
public:
    TRecordingDisplay(TFileSystem& fileSystem, TClock* clock = nullptr, int32_t width = 640,
                      int32_t height = 480);
    ~TRecordingDisplay() override;

    TSurface* createSurface(const char* name, const TImage& image) override;
    // Writes the canvas as PNG.
    bool saveScreenshot(const char* fileName) override;
    void waitMessage() override { ++waits; }
    void showCursor(bool wanted) override;
    bool update() override;
    void present() override;
    void setFullScreen(bool value) override;
    bool beginFrame() override;
    void endFrame() override;
    void clear(const TColor& colour) override;
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) override;
    void fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) override;

    // A surface straight from pixels (0xAARRGGBB, rows top first).
    TSurface* createPixelSurface(const char* name, int32_t width, int32_t height,
                                 const std::vector<uint32_t>& pixels);

    void record(const TDrawCall& call) { calls.push_back(call); }
    // Paints the clipRect part of a plain surface as the 3D backends place it.
    void paintRegion(const TRecordingSurface& surface, int32_t x, int32_t y, const TRect& subRect,
                     const TRect& clipRect, bool flipH, bool flipV, float alpha);
    int32_t count(TDrawCall::Kind kind) const;
    // The recorded calls of that kind, in order; only those on the named surface when one is given.
    std::vector<TDrawCall> callsOf(TDrawCall::Kind kind, const std::string& surface = "") const;

    // Keys held in the next reads, by KeyCode.
    void setKey(int32_t k, bool down) { keys[k] = down; }
    void setActive(bool value) { active = value; }
    void setCloseRequestedByWindow() { closeRequested = true; }

    std::vector<TDrawCall> calls;
    std::vector<uint32_t> canvas;
    int32_t maxTextureWidth = 1 << 16;
    int32_t maxTextureHeight = 1 << 16;
    bool frameReady = true;
    int32_t waits = 0;
    int32_t updates = 0;
    // Runs at the end of every update, after the devices were read.
    std::function<void(TRecordingDisplay&)> onUpdate;

protected:
    void readInputDevices() override;

private:
    bool keys[KEY_COUNT] = {};
};
