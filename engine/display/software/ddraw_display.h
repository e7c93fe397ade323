// TDDrawDisplay: the display of render modes DDraw and Software, drawing with the software
// blitters into a DirectDraw-like screen of our own; and TDDrawSurface, its surface, which
// loads and keeps its own picture by name.
#pragma once

#include "engine/display/software/blit_surface.h"
#include "engine/display/software/ddraw_screen.h"
#include "engine/display/software/frame_queue.h"
#include "engine/display/window_display.h"

#include <memory>

class TImage;

class TDDrawDisplay : public TWindowDisplay {
public:
    // software: render mode Software (system-memory back buffer, real blending); otherwise
    // render mode DDraw. Throws TError code 4 "Can´t create a window" or "Can´t inicialize
    // screen".
    TDDrawDisplay(TFileSystem& fileSystem, const char* title, int32_t width, int32_t height,
                  int32_t bpp, bool fullScreen, bool software, TInputDevices devices = {},
                  TClock* clock = nullptr);
    ~TDDrawDisplay() override;

    // A surface that reads, decodes and keeps its own picture: TError code 8 (missing) or 16
    // (undecodable) with the name.
    TSurface* loadSurface(const char* name) override;
    void present() override;
    // Every cached surface gives up its pictures, the screen is set up again in the new form,
    // and every cached surface reloads from its file.
    void setFullScreen(bool value) override;
    bool beginFrame() override;
    void endFrame() override;
    void clear(const TColor& colour) override;
    void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) override;
    void fillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const TColor& colour) override;

    bool isSoftware() const { return software; }
    // The screen, its back buffer holding every drawing so far (those held back are made).
    TDDrawScreen& getScreen() {
        settle();
        return screen;
    }
    // The drawings held back until the back buffer is needed (tests and benchmarks).
    TFrameQueue& getFrameQueue() { return queue; }
    const TColor& getLastClear() const { return lastClear; }
    // The back buffer as a 24-bit image (channels widened to 8 bits); false without one.
    bool readBackBuffer(TImage& image) const;
    bool readDrawnFrame(TImage& image) override { return readBackBuffer(image); }

private:
    friend class TDDrawSurface;

    // Makes the drawings held back. Clears, fills and blits wait in the queue until the back
    // buffer is needed (lines, quads, reading it, presenting it, a picture going away), so that
    // what later opaque drawings overwrite is never drawn.
    void settle() const;

    TDDrawScreen screen;
    bool software;
    TColor lastClear{0.0f, 0.0f, 0.0f, 1.0f};
    mutable TFrameQueue queue;
};

class TDDrawSurface : public TSurface {
public:
    // Loads the picture at once (see TDDrawDisplay::loadSurface for the errors).
    TDDrawSurface(TDDrawDisplay& display, const char* name);
    ~TDDrawSurface() override;

    // Drops both pictures; restoreDevice reloads them from the file.
    void releaseDevice() override;
    void restoreDevice() override;
    // Makes the mirrored copy: TError code 0 "Can´t clone surface" when it cannot.
    void prepareMirror() override;
    void drawRegionTransformed(const TTransform& transform, const TRect& subRect,
                               const TRect& clipRect) override;
    void drawTransformed(const TTransform& transform) override;
    void drawRegion(int32_t x, int32_t y, const TRect& subRect, const TRect& clipRect, bool flipH,
                    bool flipV, float alpha) override;
    void draw(int32_t x, int32_t y, bool flipH, bool flipV, float alpha) override;

    TBlitSurface* getImage() const { return image.get(); }
    TBlitSurface* getMirrored() const { return mirrored.get(); }
    bool hasMirrorCopy() const { return hasMirror; }

private:
    // Makes the display's held drawings when one of them draws from this surface's pictures,
    // before those change or go.
    void settleDrawings();
    // Reads and decodes the file, then makes the picture (and the mirrored copy when there
    // was one).
    void load();
    // Copies a decoded image into the pictures again after the screen lost them.
    void reload();
    void fillPictures(const TImage& decoded);
    // The shared rules of draw and drawRegion, for src placed at (x, y).
    void blitWithAlpha(TBlitSurface& source, int32_t x, int32_t y, const TRect& src, float alpha,
                       bool region);
    void drawQuadOf(const TTransform& transform, const TRect& corners, const TRect& src);

    TDDrawDisplay& owner;
    std::unique_ptr<TBlitSurface> image;
    std::unique_ptr<TBlitSurface> mirrored;
    bool hasMirror = false;
};
