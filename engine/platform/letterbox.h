// Where the game's fixed-size picture sits in a window of any size, and the way back for the
// mouse: the picture keeps its aspect ratio, grows by whole multiples when it fits, and the rest
// of the window is black.
#pragma once

#include <cstdint>

struct TViewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The rectangle of an outer area (window or screen) that shows a width x height picture.
TViewport ComputeLetterbox(int32_t outerWidth, int32_t outerHeight, int32_t width, int32_t height);

// A point of the outer area in picture coordinates, held inside 0..width-1 and 0..height-1.
void MapToPicture(const TViewport& viewport, int32_t width, int32_t height, int32_t outerX,
                  int32_t outerY, int32_t& x, int32_t& y);
