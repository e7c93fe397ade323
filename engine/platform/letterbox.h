// Where the game's fixed-size picture sits in a window of any size, and the way back for the
// mouse: the picture keeps its aspect ratio and the rest of the window is black. By default it
// grows to the largest size that fits (fractional scaling); a player may keep it to whole
// multiples, which keep every pixel the same size.
#pragma once

#include <cstdint>

struct TViewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

enum class TPictureScaling {
    FIT,   // the largest size that fits
    WHOLE, // the largest whole multiple that fits (fitted down when not even one does)
};

// The scaling every display uses; FIT at start.
void SetPictureScaling(TPictureScaling scaling);
TPictureScaling GetPictureScaling();

// The rectangle of an outer area (window or screen) that shows a width x height picture.
TViewport ComputeLetterbox(int32_t outerWidth, int32_t outerHeight, int32_t width, int32_t height,
                           TPictureScaling scaling);
// The same with the scaling set for the process.
TViewport ComputeLetterbox(int32_t outerWidth, int32_t outerHeight, int32_t width, int32_t height);

// True when the viewport shows each of the picture's pixels as the same whole square of
// pixels (1 x 1 too): such a picture is copied by its nearest pixel, any other is filtered, so
// that a fractional scale does not draw some pixels a row or a column thicker than others.
bool IsWholeScale(const TViewport& viewport, int32_t width, int32_t height);

// A point of the outer area in picture coordinates, held inside 0..width-1 and 0..height-1.
void MapToPicture(const TViewport& viewport, int32_t width, int32_t height, int32_t outerX,
                  int32_t outerY, int32_t& x, int32_t& y);

// Room a window manager takes around a window (title bar, borders), in pixels.
constexpr int32_t WINDOW_FRAME_ALLOWANCE = 64;

// The whole multiple of a width x height window that fits on a desktop of the given usable size
// with room for the window's frame; at least 1.
int32_t ComfortableWindowScale(int32_t desktopWidth, int32_t desktopHeight, int32_t width,
                               int32_t height);

struct TWindowSize {
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const TWindowSize& other) const = default;
};

// The size a window for a width x height picture opens at on that desktop: the size remembered
// from the last run when there is one (0 x 0: none), kept on the desktop and no smaller than a
// quarter of the picture; else the comfortable whole multiple.
TWindowSize StartWindowSize(int32_t desktopWidth, int32_t desktopHeight, int32_t width,
                            int32_t height, TWindowSize remembered);
